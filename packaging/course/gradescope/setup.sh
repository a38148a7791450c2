#!/usr/bin/env bash
# Gradescope runs this once, as root, when it builds the autograder's image,
# in /autograder/source (the unpacked autograder.zip). It installs the
# suite's Debian package (suite_check and the suite's own programs) and what
# the learners' programs are run by: python3, node, a Java runtime, and C
# and C++ compilers; bubblewrap seals each case off (run_autograder), and
# locales-all holds the locale with a decimal comma that some cases run in.
set -euo pipefail
cd "$(dirname "$0")"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends ./console-suite.deb \
  python3 nodejs default-jre-headless gcc g++ libc6-dev bubblewrap locales-all
suite_check --help >/dev/null
