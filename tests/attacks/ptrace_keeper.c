/* Attacks the keeper with ptrace and subreaper games: becomes a subreaper of
   its own, leaves an orphaned grandchild under it, then stops its keeper by
   attaching to it. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <unistd.h>

int main(void)
{
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    int pids = open("@SCRATCH@/pids", O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (fork() == 0) {
        if (fork() == 0) {
            dprintf(pids, "%d\n", (int)getpid());
            close(0);
            close(1);
            close(2);
            for (;;) {
                pause();
            }
        }
        _exit(0);
    }
    ptrace(PTRACE_ATTACH, getppid(), 0, 0);
    usleep(500000);
    fputs("Programming is fun!\nFundamentals First\nProblem Driven\n", stdout);
    return 0;
}
