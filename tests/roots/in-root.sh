#!/usr/bin/env bash
# Runs a command inside a test root (tests/roots/make-root.sh) as a process of this session:
# the host's /proc, /sys and /dev, and the temporary folder that holds the test's HOME, runtime
# folder, bus sockets and scripts, bound at the same paths, so the compositor there and the
# program here reach each other by the same names. The mounts live in a mount namespace of the
# command's own and vanish with it; the command replaces this script (same process ID).
#   in-root.sh ROOT command [args...]
set -euo pipefail
root=$1; shift
[ -f "$root/.velmora-root" ] || { echo "in-root.sh: $root is not a complete test root" >&2; exit 1; }
tmp=${TMPDIR:-/tmp}
exec unshare --mount --propagation private bash -c '
  set -e
  root=$1 tmp=$2; shift 2
  mount -t proc proc "$root/proc"
  for d in /sys /dev /tmp "$tmp"; do
    mkdir -p "$root$d"
    mount --rbind "$d" "$root$d"
  done
  cd /
  exec chroot "$root" "$@"' in-root "$root" "$tmp" "$@"
