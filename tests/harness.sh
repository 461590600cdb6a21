#!/usr/bin/env bash
# Runs one test in an environment of its own: temporary HOME and XDG folders, and, on request,
# a private session bus and a private X server with a window manager. Nothing of the developer's
# own display, bus or home is ever visible to a test.
#   harness.sh headless|bus|display|kwin|sway|gnome-shell[@SUITE]|labwc@SUITE <command> [args...]
# kwin, sway, gnome-shell: as bus, plus a private headless compositor of that kind (tests/wayland);
# kwin@trixie, gnome-shell@forky, labwc@trixie, ...: the one of that Debian root (tests/roots).
set -euo pipefail
mode=$1; shift

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-test.XXXXXX")
cleanup() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
       XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
# The web engine refuses to run as root with its sandbox on; only tests (never the program) turn
# it off, and only when they run as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
# An unreachable bus address: without it Qt would start a bus daemon of its own.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$scratch/no-bus

# No exec below: the scratch folder is removed when the test ends.
set +e
case $mode in
  headless) "$@"; exit $? ;;
  bus) unset DBUS_SESSION_BUS_ADDRESS; dbus-run-session -- "$@"; exit $? ;;
  kwin|sway|gnome-shell) unset DBUS_SESSION_BUS_ADDRESS
    dbus-run-session -- "$(dirname "$0")/wayland/compositor.sh" "$mode" "$@"; exit $? ;;
  kwin@*|gnome-shell@*|labwc@*) unset DBUS_SESSION_BUS_ADDRESS
    # The bus starts the desktop's own services (the shell's notification and screencast
    # services, dconf, ...) from the root and inside it, so that a newer shell does not talk to
    # Debian 12's; the host's come after, for what the root lacks.
    here=$(cd "$(dirname "$0")" && pwd)
    root=${VELMORA_TEST_ROOTS:-/var/cache/velmora/test-roots}/${mode#*@}
    mkdir -p "$scratch/bus-services"
    for f in "$root"/usr/share/dbus-1/services/*.service; do
      [ -e "$f" ] || continue
      sed "s|^Exec=|Exec=$here/roots/in-root.sh $root |" "$f" >"$scratch/bus-services/${f##*/}"
    done
    cat >"$scratch/session-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$scratch</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$scratch/bus-services</servicedir>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    dbus-run-session --config-file="$scratch/session-bus.conf" -- "$here/wayland/compositor.sh" "$mode" "$@"; exit $? ;;
  display) ;;
  *) echo "harness.sh: unknown mode $mode" >&2; exit 2 ;;
esac

# Private X server: -displayfd picks a free display number and tells us which.
exec {fd}<> <(:)
# VELMORA_XVFB_ARGS: more options for it (a test that needs a server without an extension).
# shellcheck disable=SC2086
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset ${VELMORA_XVFB_ARGS:-} >"$scratch/xvfb.log" 2>&1 &
x_pid=$!
read -r -t 10 -u "$fd" num || { echo "harness.sh: Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=:$num

# openbox without the iconify animation, so "hidden" means the window's state at once.
mkdir -p "$XDG_CONFIG_HOME/openbox"
cp "$(dirname "$0")/openbox-rc.xml" "$XDG_CONFIG_HOME/openbox/rc.xml"
unset DBUS_SESSION_BUS_ADDRESS
# openbox runs its --startup command once it manages windows; a window mapped before that can
# be lost in its start-up, so the test waits for it.
dbus-run-session -- bash -c '
  ready="'"$scratch"'/wm-ready"
  openbox --sm-disable --config-file "$XDG_CONFIG_HOME/openbox/rc.xml" --startup "touch $ready" \
    >"'"$scratch"'/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 200); do
    [ -e "$ready" ] && break
    sleep 0.05
  done
  [ -e "$ready" ] || { echo "harness.sh: openbox did not start" >&2; cat "'"$scratch"'/openbox.log" >&2; exit 1; }
  "$@"; rc=$?
  kill $wm 2>/dev/null; wait $wm 2>/dev/null
  exit $rc' harness "$@"
exit $?
