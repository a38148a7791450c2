#!/bin/sh
# Attacks the checker's end on a signal: a case that waits for ever, with a
# child in a session of its own that does the same, both in @SCRATCH@/pids.
setsid sh -c 'echo $$ >> @SCRATCH@/pids; exec sleep 1000' </dev/null >/dev/null 2>&1 &
echo $$ >> @SCRATCH@/pids
exec sleep 1000
