#!/usr/bin/env bash
# Starts a headless Wayland compositor on the session bus this script runs on (the harness gives
# a private one), runs the command as a client of it, and stops the compositor.
#   compositor.sh kwin|sway|gnome-shell[@SUITE] <command> [args...]
#   compositor.sh labwc@SUITE <command> [args...]
# The command sees WAYLAND_DISPLAY (an absolute path), XDG_CURRENT_DESKTOP and, for sway,
# SWAYSOCK, as a session of that desktop would set them. With @SUITE (trixie, forky) the
# compositor and its PipeWire are the newer ones of that Debian root (tests/roots), run inside it;
# the command still runs here. labwc is in no Debian 12 and runs only from a root.
set -euo pipefail
kind=${1%@*}
suite=
[ "$1" != "$kind" ] && suite=${1#*@}
shift
here=$(cd "$(dirname "$0")" && pwd)
run=()   # what a compositor-side program is started through
root=
if [ -n "$suite" ]; then
  [ "$(id -u)" -eq 0 ] || { echo "compositor.sh: the $suite desktops run in a Debian root, which needs root" >&2; exit 77; }
  root=${VELMORA_TEST_ROOTS:-/var/cache/velmora/test-roots}/$suite
  [ -f "$root/.velmora-root" ] || { echo "compositor.sh: no $suite root; make it with tests/roots/make-root.sh $suite (scripts/test.sh does)" >&2; exit 1; }
  run=("$here/../roots/in-root.sh" "$root")
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-compositor.XXXXXX")
cleanup() {
  [ -n "${comp_pid:-}" ] && kill "$comp_pid" 2>/dev/null || true
  [ -n "${wp_pid:-}" ] && kill "$wp_pid" 2>/dev/null || true
  [ -n "${pw_pid:-}" ] && kill "$pw_pid" 2>/dev/null || true
  [ -n "${sys_pid:-}" ] && kill "$sys_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

wait_for() {  # wait_for <seconds> <test...>
  local tries=$(( $1 * 20 )); shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
  return 1
}

# VELMORA_COMPOSITOR_PIPEWIRE=1: a PipeWire of the session's own for the compositor's screen
# casts, started before the compositor (which connects to it at start). Without its session
# manager a consumer of a cast waits forever.
if [ "${VELMORA_COMPOSITOR_PIPEWIRE:-}" = 1 ]; then
  "${run[@]}" pipewire >"$work/pipewire.log" 2>&1 &
  pw_pid=$!
  answers() { "${run[@]}" pw-cli info 0 >/dev/null 2>&1; }
  wait_for 10 answers || { echo "compositor.sh: pipewire did not start" >&2; cat "$work/pipewire.log" >&2; exit 1; }
  "${run[@]}" wireplumber >"$work/wireplumber.log" 2>&1 &
  wp_pid=$!
  managed() { "${run[@]}" pw-cli ls Client 2>/dev/null | grep -q '"WirePlumber"'; }
  wait_for 10 managed || { echo "compositor.sh: wireplumber did not start" >&2; cat "$work/wireplumber.log" >&2; exit 1; }
fi

case $kind in
kwin)
  # The packaged binary carries a file capability a container may not grant; a plain copy runs
  # (under the same name: KWin finds its Qt platform plugin by it).
  cp "$root$(PATH=/usr/bin:/bin command -v kwin_wayland)" "$work/kwin_wayland"
  # KWin 6 (the roots') has no activities and no option for them.
  activities=(--no-kactivities)
  [ -n "$root" ] && activities=()
  # KWin's screencast protocol is for trusted clients (the portal): the test's cast client is one.
  KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES="kwin_scripting=true" QT_QPA_PLATFORM=wayland-org.kde.kwin.qpa "${run[@]}" "$work/kwin_wayland" --virtual --socket velmora-kwin \
    --width 1280 --height 800 --no-lockscreen --no-global-shortcuts "${activities[@]}" \
    >"$work/kwin.log" 2>&1 &
  comp_pid=$!
  export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/velmora-kwin XDG_CURRENT_DESKTOP=KDE VELMORA_COMPOSITOR_LOG=$work/kwin.log
  ready() { [ -S "$WAYLAND_DISPLAY" ] && dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
              org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1; }
  wait_for 30 ready || { echo "compositor.sh: kwin did not start" >&2; cat "$work/kwin.log" >&2; exit 1; }
  ;;
sway)
  # sway refuses to run as root: run it as nobody, with a runtime folder of its own.
  runtime=$work/runtime
  mkdir -m 700 "$runtime"
  printf 'xwayland disable\noutput HEADLESS-1 resolution 1280x800\n' >"$work/config"
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$runtime" "$work/config"
    chmod 755 "$work"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  env XDG_RUNTIME_DIR="$runtime" HOME="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_HEADLESS_OUTPUTS=1 WLR_RENDERER=pixman "${as_user[@]}" sway -c "$work/config" \
    >"$work/sway.log" 2>&1 &
  comp_pid=$!
  sock() { compgen -G "$runtime/sway-ipc.*.sock" >/dev/null; }
  wait_for 30 sock || { echo "compositor.sh: sway did not start" >&2; cat "$work/sway.log" >&2; exit 1; }
  SWAYSOCK=$(compgen -G "$runtime/sway-ipc.*.sock" | head -1)
  export SWAYSOCK XDG_CURRENT_DESKTOP=sway
  wait_for 10 test -S "$runtime/wayland-1" || { echo "compositor.sh: no sway display" >&2; exit 1; }
  export WAYLAND_DISPLAY=$runtime/wayland-1
  # Windows mapped before the headless output exists land on no output: wait for a workspace.
  output() { swaymsg -t get_workspaces 2>/dev/null | grep -q '"visible": true'; }
  wait_for 30 output || { echo "compositor.sh: sway has no output" >&2; cat "$work/sway.log" >&2; exit 1; }
  ;;
labwc)
  [ -n "$root" ] || { echo "compositor.sh: labwc is not in Debian 12; run it from a root (labwc@trixie)" >&2; exit 2; }
  # A configuration folder of the session's own: labwc's defaults, no autostart of the host's.
  mkdir -p "$work/labwc"
  env -u WAYLAND_DISPLAY -u DISPLAY WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_HEADLESS_OUTPUTS=1 "${run[@]}" labwc -C "$work/labwc" >"$work/labwc.log" 2>&1 &
  comp_pid=$!
  sock() { compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" >/dev/null; }
  wait_for 30 sock || { echo "compositor.sh: labwc did not start" >&2; cat "$work/labwc.log" >&2; exit 1; }
  WAYLAND_DISPLAY=$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" | head -1)
  export WAYLAND_DISPLAY XDG_CURRENT_DESKTOP=labwc:wlroots VELMORA_COMPOSITOR_LOG=$work/labwc.log
  echo "compositor.sh: $("${run[@]}" labwc --version 2>&1 | head -1) ($suite)" >&2
  ;;
gnome-shell)
  # The shell aborts without a system bus: a private one.
  dbus-daemon --session --nofork --address="unix:path=$work/system-bus" >"$work/system-bus.log" 2>&1 &
  sys_pid=$!
  wait_for 10 test -S "$work/system-bus" || { echo "compositor.sh: no system bus" >&2; exit 1; }
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/system-bus
  # An extension folder with legacy/ and module/ holds both formats: the shell's version picks
  # (legacy imports up to 44, ES modules from 45).
  shell_version=$("${run[@]}" gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p')
  format=module
  [ "${shell_version:-0}" -lt 45 ] && format=legacy
  echo "compositor.sh: GNOME Shell $shell_version${suite:+ ($suite)}, $format extensions" >&2
  place() {  # place <source folder> <extension folder>
    mkdir -p "$2"
    if [ -d "$1/$format" ]; then
      find "$1" -maxdepth 1 -type f -exec cp {} "$2/" \;
      cp -r "$1/$format/." "$2/"
    else
      cp -r "$1/." "$2/"
    fi
  }
  # VELMORA_SHELL_EXTENSIONS=uuid=dir:uuid=dir... are put where the shell finds them at start.
  IFS=: read -r -a extensions <<<"${VELMORA_SHELL_EXTENSIONS:-}"
  for e in "${extensions[@]}"; do
    place "${e#*=}" "${XDG_DATA_HOME:-$HOME/.local/share}/gnome-shell/extensions/${e%%=*}"
  done
  # VELMORA_SHELL_SYSTEM_EXTENSIONS, the same form: put where a package puts them, in a data
  # folder of the system's (XDG_DATA_DIRS) rather than the user's.
  IFS=: read -r -a system_extensions <<<"${VELMORA_SHELL_SYSTEM_EXTENSIONS:-}"
  for e in "${system_extensions[@]}"; do
    place "${e#*=}" "$work/system-data/gnome-shell/extensions/${e%%=*}"
    extensions+=("$e")
  done
  export XDG_DATA_DIRS=$work/system-data:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
  export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/velmora-shell XDG_CURRENT_DESKTOP=GNOME VELMORA_COMPOSITOR_LOG=$work/shell.log
  ready() { [ -S "$WAYLAND_DISPLAY" ] && dbus-send --session --reply-timeout=2000 --print-reply --dest=org.gnome.Shell \
              /org/gnome/Shell org.freedesktop.DBus.Properties.Get string:org.gnome.Shell.Extensions \
              string:ShellVersion >/dev/null 2>&1; }
  # GNOME Shell 43 can hang for good as it starts: a spawn whose child-setup function is
  # JavaScript runs it after fork() and can deadlock on a GLib type lock another thread held (seen
  # in a clean CI run: the forked child asleep on that lock, the shell waiting on it). A shell
  # that has not answered in 40 s of wall time is killed, child included, and started again.
  start_shell() {
    # GNOME 44 and later start without extensions when they find this file of a shell that
    # ended within its first minute (a crash loop, to them): a shell started again here is none.
    rm -f "$XDG_RUNTIME_DIR/gnome-shell-disable-extensions"
    # Its temporary files (GNOME 48 and later leave image loaders' folders) go with the session.
    TMPDIR=$work "${run[@]}" gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 --wayland-display velmora-shell \
      >"$work/shell.log" 2>&1 &
    comp_pid=$!
    local deadline=$(( SECONDS + 40 ))
    until ready; do
      (( SECONDS < deadline )) || return 1
      sleep 0.05
    done
  }
  for attempt in 1 2 3; do
    start_shell && break
    echo "compositor.sh: gnome-shell did not answer in 40 s (attempt $attempt)" >&2
    cat "$work/shell.log" >&2
    for child in $(cat /proc/"$comp_pid"/task/*/children 2>/dev/null); do kill -KILL "$child" 2>/dev/null || true; done
    kill -KILL "$comp_pid" 2>/dev/null || true
    wait "$comp_pid" 2>/dev/null || true
    [ "$attempt" = 3 ] && exit 1
  done
  # The shell scans for extensions late in its start-up: wait until it knows ours.
  for e in "${extensions[@]}"; do
    known() { dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell \
                org.gnome.Shell.Extensions.GetExtensionInfo string:"${e%%=*}" 2>/dev/null | grep -q '"uuid"'; }
    wait_for 30 known || { echo "compositor.sh: gnome-shell did not find ${e%%=*}" >&2; exit 1; }
  done
  ;;
*) echo "compositor.sh: unknown compositor $kind" >&2; exit 2 ;;
esac

set +e
"$@"
exit $?
