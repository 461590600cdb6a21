#!/usr/bin/env bash
# The banner-hold benchmark against dunst and xfce4-notifyd, each on a private Xvfb and bus.
#   bench/notifications/run.sh [build-dir] [rounds]     (default build/release, 20 rounds)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
rounds=${2:-20}
"$root/scripts/install-deps.sh" bench
if [ ! -x "$build/bench/notifications/bench_banner_hold" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target bench_banner_hold
fi
bench=$build/bench/notifications/bench_banner_hold
xfce=/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd

scratch=$(mktemp -d)
cleanup() {
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_CONFIG_HOME/dunst" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
# Every banner on screen at once, so that each one that slips through is counted.
printf '[global]\n    notification_limit = 0\n    idle_threshold = 0\n' >"$XDG_CONFIG_HOME/dunst/dunstrc"

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
x_pid=$!
read -r -t 10 -u "$fd" num
export DISPLAY=:$num

# Waiting asks the bus who owns the name: asking the server itself would start one by activation.
for daemon in ${DAEMONS:-dunst "$xfce"}; do
  echo "## $(basename "$daemon")"
  dbus-run-session -- bash -c '
    "$1" >"$HOME/daemon.log" 2>&1 & d=$!
    for _ in $(seq 100); do
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q true && break
      sleep 0.05
    done
    "$2" "$3" || true
    kill $d 2>/dev/null || true' _ "$daemon" "$bench" "$rounds" 2>&1 |
    grep -v -e dbus-daemon -e SpiRegistry -e xfconfd -e "No icon found" || true
done
