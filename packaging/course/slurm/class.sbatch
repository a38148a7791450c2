#!/bin/sh
# A class in N parts as a Slurm job array, one task a part:
#   sbatch --array=0-3 class.sbatch submissions parts
#   sbatch --dependency=afterok:JOBID --wrap 'suite_check --merge --class submissions parts/*'
# (or the merge by hand once squeue shows the array done). Task K checks part
# K of the class folder (first argument) into the folder parts/K (second
# argument), both on a file system that every node sees; other arguments are
# suite_check's options (--level sound, ...). Status 1 (a learner
# failed a case) is a finished part; any other failure fails the task.
#SBATCH --job-name=suite-class
#SBATCH --cpus-per-task=4
#SBATCH --output=suite-class-%A-%a.log
class=${1:?the class folder}
parts=${2:?the folder of the parts}
shift 2
part=$SLURM_ARRAY_TASK_ID
suite_check --class "$class" --shard "$part/$SLURM_ARRAY_TASK_COUNT" -j "${SLURM_CPUS_PER_TASK:-4}" \
  --results "$parts/$part" "$@" || [ $? -eq 1 ]
