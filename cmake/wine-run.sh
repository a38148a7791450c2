#!/bin/sh
# wine-run.sh <wine> <program.exe> [argument...]: runs a Windows program
# under Wine as the tests run any program: quiet, and with its standard
# streams its own.
#
# The first Wine program of a session starts the wine server and Wine's own
# services, and they keep that program's standard streams open until the
# session ends, so whoever reads them waits long after the program has ended.
# The session is therefore started here, once, with its streams on /dev/null,
# and the server stays 30 seconds after its last program.
set -eu
: "${WINEDEBUG:=-all}"
: "${WINEPREFIX:=$HOME/.wine}"
export WINEDEBUG WINEPREFIX

wine=$1
shift
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

mkdir -p "$WINEPREFIX"
(
  flock 9
  # The session must not hold the lock either.
  if "$wineserver" -p30 </dev/null >/dev/null 2>&1 9>&-; then
    # This call started the server: bring up the services (and make the
    # prefix, the first time) while nobody's streams are at stake.
    "$wine" wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
) 9>"$WINEPREFIX/.session-lock"
exec "$wine" "$@"
