#!/usr/bin/env bash
# The README on a fresh machine: a minimal Debian 12 root (debootstrap
# --variant=minbase, from this machine's own mirror) in which the apt lines of
# the README's "Prerequisites" run as written, and then the two commands of its
# "Quick start", as root and as a plain user, each in a fresh clone of this
# repository's HEAD. A test that fails there, or that is skipped as root (a
# tool it wants is missing), fails the stage and is named; one skipped as
# awaiting work still to land (its reason starts "awaits") does not. Where
# this machine cannot make such a root (no root rights, no debootstrap,
# mounts denied), the stage says so and fails. With a script named, the root serves that
# script's stage instead (see below).
#
# The finished base root is kept as a tarball between runs, one a day for each
# mirror, in ${XDG_CACHE_HOME:-/var/cache}/console-suite/fresh-root/. The
# root itself lives in a folder of this run under ${TMPDIR:-/var/tmp}, its
# mounts in a mount namespace of its own, each command in the root in a PID
# namespace of its own; all of it goes when the stage ends, however it ends.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

cannot() {
  echo "fresh root: cannot make a root on this machine: $*" >&2
  echo "fresh root: FAILED (the stage needs root rights, debootstrap and mounts)" >&2
  exit 1
}

# First, outside: what the stage needs, then the same script again in a
# mount namespace of its own, so that no mount outlives it.
if [ -z "${FRESH_ROOT_IN_NAMESPACE:-}" ]; then
  [ "$(id -u)" -eq 0 ] || cannot "it runs as $(id -un), not as root"
  for tool in debootstrap unshare pivot_root git; do
    command -v "$tool" >/dev/null || cannot "$tool is not installed"
  done
  unshare --mount --propagation private true 2>/dev/null || cannot "unshare --mount is denied"
  FRESH_ROOT_IN_NAMESPACE=1 exec unshare --mount --propagation private "$BASH" "$0" "$@"
fi

# The mirror: the first Debian URI of this machine's configured sources
# (signed by Debian's archive keyring, or by the keys apt trusts anyway) that
# is not the security archive: deb822 .sources files, then sources.list lines.
debian_uris() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        uris = ""; signed = ""; deb = 0
        for (i = 1; i <= NF; ++i) {
          if ($i ~ /^URIs:/) uris = substr($i, 6)
          if ($i ~ /^Signed-By:/) signed = $i
          if ($i ~ /^Types:.*deb( |$)/) deb = 1
        }
        if (deb && (signed == "" || signed ~ /debian-archive-keyring/)) {
          n = split(uris, list, " ")
          for (j = 1; j <= n; ++j) print list[j]
        }
      }' "$file"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk '$1 == "deb" && ($0 !~ /signed-by=/ || $0 ~ /signed-by=[^] ]*debian-archive-keyring/) {
      for (i = 2; i <= NF; ++i) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i; break }
    }' "$file"
  done
}
mirror=$(debian_uris | grep -v -- '-security' | head -n 1 || true)
security=$(debian_uris | grep -- '-security' | head -n 1 || true)
[ -n "$mirror" ] || cannot "no Debian mirror in /etc/apt/sources.list or sources.list.d"
mirror=${mirror%/}

logs=$(mktemp -d "${TMPDIR:-/var/tmp}/fresh-root-logs.XXXXXX")
root=$(mktemp -d "${TMPDIR:-/var/tmp}/fresh-root.XXXXXX")

# The processes started from this one, all the way down (the parent of each
# is the fourth field of its /proc/PID/stat, the second after the name).
descendants() {
  local stat line
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" && echo "${line%% *} ${line##*) }"
  done | awk -v top=$$ '{ parent[$1] = $3 }
    END {
      wanted[top] = 1
      do {
        more = 0
        for (pid in parent) if (!(pid in wanted) && (parent[pid] in wanted)) { wanted[pid] = 1; more = 1 }
      } while (more)
      for (pid in wanted) if (pid != top) print pid
    }'
}

# The end, however it comes: every process that the stage started and that
# still runs is ended, every mount under it undone (innermost first), and only then is the
# folder removed, never across a mount that stayed.
cleanup() {
  local status=$? pid mounts
  trap - EXIT INT TERM
  for pid in $(descendants); do
    kill -KILL "$pid" 2>/dev/null || true
  done
  mounts=$(awk -v root="$root" '$5 == root || index($5, root "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r)
  for mount in $mounts; do
    umount "$mount" 2>/dev/null || umount -l "$mount" || true
  done
  if awk -v root="$root" '$5 == root || index($5, root "/") == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
    echo "fresh root: a mount under $root stayed; the folder is left there" >&2
    status=1
  else
    rm -rf --one-file-system "$root" || status=1
    [ "$status" -eq 0 ] || echo "fresh root: ended with status $status; its mounts are undone and its folder removed" >&2
  fi
  rm -rf "$logs"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
chmod 755 "$root"

# The base root: today's tarball of this mirror, or debootstrap's work, kept
# as one (older ones of the same mirror removed).
arch=$(dpkg --print-architecture)
cache="${XDG_CACHE_HOME:-/var/cache}/console-suite/fresh-root"
key="bookworm-minbase-$arch-$(printf '%s' "$mirror" | tr -c 'A-Za-z0-9.-' '_')"
tarball="$cache/$key-$(date -u +%Y%m%d).tar"
started=$SECONDS
if [ -f "$tarball" ] && tar -C "$root" -xf "$tarball"; then
  echo "fresh root: base from $tarball"
else
  echo "fresh root: debootstrap --variant=minbase bookworm from $mirror"
  find "$root" -xdev -mindepth 1 -delete
  if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$logs/debootstrap.log" 2>&1; then
    cat "$logs/debootstrap.log" >&2
    cannot "debootstrap failed (its output is above)"
  fi
  if mkdir -p "$cache" && tar -C "$root" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"; then
    find "$cache" -maxdepth 1 -name "$key-*.tar" ! -path "$tarball" -delete
  else
    rm -f "$tarball.part"
    echo "fresh root: the base could not be kept in $cache (the next run makes it again)"
  fi
fi
echo "fresh root: base ready in $((SECONDS - started)) s"

# What a fresh installation sets up that debootstrap leaves out: the updates
# and security suites, and the names of this machine's name servers. The
# answers to apt's questions are given by its configuration, so that the
# README's lines run as written, with no terminal.
{
  echo "deb $mirror bookworm main"
  echo "deb $mirror bookworm-updates main"
  [ -z "$security" ] || echo "deb ${security%/} bookworm-security main"
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
printf 'APT::Get::Assume-Yes "true";\n' >"$root/etc/apt/apt.conf.d/90fresh-root-ci"

mount_in_root() {
  mount "$@" || cannot "mount $* is denied"
}
# The root is a mount point of its own, as on a machine (pivot_root, which
# bwrap uses, refuses a root that is not).
mount_in_root --bind "$root" "$root"
mount_in_root -t sysfs -o ro sysfs "$root/sys"
# The machine's cgroups, as a booted machine has them, so that suite_check
# can give each case one there as it does here.
if mountpoint -q /sys/fs/cgroup; then
  mount_in_root --rbind /sys/fs/cgroup "$root/sys/fs/cgroup"
fi
mount_in_root --bind /dev "$root/dev"
mount_in_root -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts"
mount_in_root -t tmpfs tmpfs "$root/dev/shm"

build_jobs=""

# A command in the root, in a clean environment, with no terminal. The root
# becomes the root of a mount namespace of its own (pivot_root, not chroot: in
# a chroot no user namespace can be made, and bwrap needs one), with a PID
# namespace and /proc of its own; whatever the command leaves running ends
# with it. A plain user is taken on by the root's own setpriv.
# in_root USER FOLDER COMMAND...
enter='umount -l /mnt && exec "$@"'
in_root() {
  local user=$1 folder=$2 home=/root path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  shift 2
  local as_user=()
  if [ "$user" != root ]; then
    home=/home/$user
    path=/usr/local/bin:/usr/bin:/bin
    as_user=(setpriv --reuid="$user" --regid="$user" --init-groups)
  fi
  local environment=(HOME="$home" USER="$user" LOGNAME="$user" PATH="$path" DEBIAN_FRONTEND=noninteractive)
  [ -z "$build_jobs" ] || environment+=(CMAKE_BUILD_PARALLEL_LEVEL="$build_jobs")
  # shellcheck disable=SC2016 # the words are for the shell started here
  unshare --mount --pid --fork --kill-child --propagation private \
    sh -c 'cd "$1" && shift && mount -t proc proc proc && pivot_root . mnt && exec /bin/sh -c "$0" sh "$@"' "$enter" "$root" \
    "${as_user[@]}" /usr/bin/env -i -C "$folder" "${environment[@]}" "$@" </dev/null
}

# .ci/fresh_root.sh SCRIPT: the same root for another stage, which SCRIPT
# (sourced here, with root, logs, in_root and cannot) runs in place of the
# README's lines.
if [ $# -gt 0 ]; then
  # shellcheck source=/dev/null
  . "$1"
  exit
fi

# The README of the commit that is cloned, not of the work tree.
git -C "$repo" show HEAD:README.md >"$logs/README.md"
mapfile -t apt_lines < <("$repo/.ci/readme_commands.sh" Prerequisites "$logs/README.md")
mapfile -t quick_start < <("$repo/.ci/readme_commands.sh" "Quick start" "$logs/README.md")
[ ${#apt_lines[@]} -gt 0 ] || { echo "fresh root: README.md's Prerequisites have no command" >&2; exit 1; }
[ ${#quick_start[@]} -gt 0 ] || { echo "fresh root: README.md's Quick start has no command" >&2; exit 1; }

started=$SECONDS
echo "fresh root: apt-get update, then the README's Prerequisites:"
printf '  %s\n' "${apt_lines[@]}"
prerequisites() {
  in_root root / apt-get update -q || return 1
  for line in "${apt_lines[@]}"; do
    in_root root / sh -c "$line" || return 1
  done
}
if ! prerequisites >"$logs/apt.log" 2>&1; then
  cat "$logs/apt.log"
  echo "fresh root: FAILED: the README's Prerequisites do not install (apt's output is above)" >&2
  exit 1
fi
echo "fresh root: installed in $((SECONDS - started)) s ($(in_root root / dpkg-query -W | wc -l) packages in the root)"

in_root root / useradd --create-home --shell /bin/sh learner
uid=$(in_root root / id -u learner)
gid=$(in_root root / id -g learner)

# One run of the Quick start: a fresh clone (made from here, as the root has
# no git unless the README installs it; no hard links, so that the clone's
# owner is its own), then each command as written, its output in a log.
# quick_start_as USER FOLDER (root's clone goes to /srv, not /root, which is
# closed to other users: some tests run the build as the user nobody)
quick_start_as() {
  local user=$1 home=$2 log=$logs/$1.log line
  git clone -q --no-hardlinks "$repo" "$root$home/console-suite" >"$log" 2>&1 || return 1
  [ "$user" = root ] || chown -R "$uid:$gid" "$root$home/console-suite" || return 1
  for line in "${quick_start[@]}"; do
    echo "\$ $line"
    in_root "$user" "$home/console-suite" sh -c "$line" || return 1
  done >>"$log" 2>&1
}

# One of ctest's closing lists in a run's log, a test a line:
# listed LOG "did not run" (the skipped tests) or listed LOG FAILED.
listed() {
  awk -v title="The following tests $2:" '
    $0 == title { list = 1; next }
    list && /^\t/ { print }
    list && !/^\t/ { list = 0 }' "$1"
}

# Of the tests skipped as root (ctest's list of them), those skipped for
# another reason than that they await work still to land (a skip that says
# "awaits ..."), that the row is so by design ("by design: ...") or that this
# machine lacks what no package brings ("this machine: ...", a cgroup that the
# user nobody may make): a tool is missing.
missing_tools() {
  local awaiting
  awaiting=$(in_root root /srv/console-suite ctest --test-dir build/release -V \
    -R "^($(awk '{ print $3 }' <<<"$1" | paste -sd '|'))\$" |
    awk -F': ' '{ why = substr($0, length($1) + 3) } why ~ /^(awaits |by design: |this machine: )/ { print $1 }' | sort -u)
  awk -v awaiting="$awaiting" 'BEGIN { n = split(awaiting, list, "\n"); for (i = 1; i <= n; ++i) skip[list[i]] = 1 }
    !($1 in skip) { print }' <<<"$1"
}

# The two runs, side by side where there are cores for both, each building
# with half of them; else one after the other on all of them.
cores=$(nproc)
declare -A status=([root]=0 [learner]=0)
if [ "$cores" -ge 4 ]; then
  build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$((cores / 2))}
  echo "fresh root: the Quick start as root and as learner side by side, $build_jobs build jobs each"
  started=$SECONDS
  quick_start_as root /srv &
  root_run=$!
  quick_start_as learner /home/learner &
  user_run=$!
  wait "$root_run" || status[root]=$?
  wait "$user_run" || status[learner]=$?
  both_took=$((SECONDS - started))
else
  build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$cores}
  echo "fresh root: the Quick start as root, then as learner, $build_jobs build jobs"
  started=$SECONDS
  quick_start_as root /srv || status[root]=$?
  quick_start_as learner /home/learner || status[learner]=$?
  both_took=$((SECONDS - started))
fi

failed=0
for user in root learner; do
  log=$logs/$user.log
  skipped=$(listed "$log" "did not run")
  if [ "${status[$user]}" -ne 0 ]; then
    # The whole output but the tests that started and passed: the output of
    # each failed test shows why, and ctest's list of them closes it.
    grep -v -E '^ *Start +[0-9]+: | Passed +[0-9.]+ sec$' "$log" || true
    echo "fresh root: FAILED as $user: the README's Quick start fails on a machine that ran only its Prerequisites" >&2
    failures=$(listed "$log" FAILED)
    [ -z "$failures" ] || echo "fresh root: the tests that failed as $user:"$'\n'"$failures" >&2
    failed=1
  elif [ -n "$skipped" ] && [ "$user" = root ] && [ -n "$(missing_tools "$skipped")" ]; then
    missing=$(missing_tools "$skipped")
    echo "$missing"
    in_root root /srv/console-suite ctest --test-dir build/release -V \
      -R "^($(awk '{ print $3 }' <<<"$missing" | paste -sd '|'))\$" |
      grep -A 1 ': Skipped$' | grep -v '^--$' || true
    echo "fresh root: FAILED as root: tests skipped (above, with why): a tool they want is not on the README's apt lines" >&2
    failed=1
  else
    echo "$user: $(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)"
    [ -z "$skipped" ] || { echo "$user: skipped as $user:"; echo "$skipped"; }
  fi
done
echo "fresh root: both Quick start runs took ${both_took} s"
[ "$failed" -eq 0 ] || exit 1
echo "fresh root: the README's Prerequisites and Quick start pass, as root and as a plain user"
