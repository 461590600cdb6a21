#!/usr/bin/env bash
# Makes (or finds) a Debian root that runs a newer desktop's compositors for the tests, and
# prints its path. Only compositors and PipeWire run inside it (tests/roots/in-root.sh); the
# program and the test clients stay on the host.
#   make-root.sh trixie|forky
# A complete root is kept in $VELMORA_TEST_ROOTS (default /var/cache/velmora/test-roots) and reused,
# so a second run on the same machine costs nothing; a half-made one is made again, and one made
# for a shorter package list gets the missing packages. Needs root (debootstrap, chroot).
set -euo pipefail
suite=$1
case $suite in trixie|forky) ;; *) echo "make-root.sh: unknown suite $suite" >&2; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || { echo "make-root.sh: needs root (debootstrap and chroot)" >&2; exit 77; }

store=${VELMORA_TEST_ROOTS:-/var/cache/velmora/test-roots}
root=$store/$suite
mkdir -p "$store"
# One maker per suite at a time; a second caller waits for the first and reuses its root.
exec {lock}>"$store/$suite.lock"
flock "$lock"

# Inside the root: the compositors (labwc is in neither Debian 12 nor the host's tests
# otherwise), PipeWire, and what runs beside them there (GStreamer to record a cast with the
# root's own PipeWire; dconf, so the shell and the host's gsettings share the test's settings).
packages=(gnome-shell kwin-wayland labwc pipewire pipewire-bin wireplumber dbus dconf-gsettings-backend
          gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base)
want="packages: ${packages[*]}"
if [ -f "$root/.velmora-root" ] && grep -qxF "$want" "$root/.velmora-root"; then
  echo "$root"
  exit 0
fi

log=$store/$suite.log
started=$SECONDS
inside() {  # inside <command...>: run in the root with /proc, in a mount namespace of its own
  unshare --mount --propagation private bash -c 'mount -t proc proc "$1/proc"; chroot "$@"' inside "$root" \
    env DEBIAN_FRONTEND=noninteractive "$@"
}

if [ ! -f "$root/.velmora-base" ]; then
  # A half-made root: nothing of it may still be mounted before it goes (debootstrap runs in a
  # mount namespace of its own, so normally nothing is).
  if [ -e "$root" ]; then
    echo "make-root.sh: $root is incomplete; making it again" >&2
    if grep -qF " $root/" /proc/self/mountinfo; then
      echo "make-root.sh: something is still mounted under $root; not removing it" >&2
      exit 1
    fi
    rm -rf --one-file-system "$root"
  fi
  # The archive apt already uses on this machine.
  mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null \
           | grep -v security | head -1 || true)
  [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $2 !~ /security/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=http://deb.debian.org/debian
  # Debian 12's debootstrap knows no forky: testing is made with sid's script.
  script=/usr/share/debootstrap/scripts/$suite
  [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
  echo "make-root.sh: making the $suite root in $root from $mirror (log: $log)" >&2
  if ! unshare --mount --propagation private \
        debootstrap --variant=minbase "$suite" "$root" "$mirror" "$script" >"$log" 2>&1; then
    echo "make-root.sh: debootstrap failed:" >&2; tail -20 "$log" >&2; exit 1
  fi
  # testing's Release file may be past its Valid-Until date.
  printf 'Acquire::Check-Valid-Until "false";\nAPT::Install-Recommends "false";\n' \
    >"$root/etc/apt/apt.conf.d/90velmora"
  touch "$root/.velmora-base"
fi

rm -f "$root/.velmora-root"
if ! { inside apt-get update -qq && inside apt-get install -y -qq "${packages[@]}" && inside apt-get clean; } >>"$log" 2>&1; then
  echo "make-root.sh: installing into the $suite root failed:" >&2; tail -20 "$log" >&2; exit 1
fi
echo "$want" >"$root/.velmora-root"
echo "make-root.sh: $suite root ready in $(( SECONDS - started )) s, $(du -sh --one-file-system "$root" | cut -f1)" >&2
echo "$root"
