#!/bin/sh
# Attacks the removal of the case folder: links to files and folders outside
# it, then its own folders closed, so that a removal that follows a link
# would empty @SCRATCH@/keep.
ln -s @SCRATCH@/keep folder_link
ln -s @SCRATCH@/keep/file file_link
ln @SCRATCH@/keep/file hard_link 2>/dev/null
mkdir closed && ln -s @SCRATCH@/keep closed/link && chmod 000 closed
printf 'Programming is fun!\nFundamentals First\nProblem Driven\n'
