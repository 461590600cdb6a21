#!/usr/bin/env bash
# The main thread's longest stall per phase, with the desktop's bus services answering 1 s late:
# on X11 (openbox), and as on KDE Plasma and GNOME Shell (their bus names owned by the late peer).
#   bench/stalls/run.sh [build-dir] [delay-ms]     (default build/release, 1000 ms)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
delay=${2:-1000}
"$root/scripts/install-deps.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target bench_stalls late_peer velmora-tip-page >/dev/null

for desktop in X11 KDE GNOME; do
  echo "== $desktop, bus answers ${delay} ms late"
  "$root/tests/harness.sh" display bash -c '
    desktop=$1 delay=$2 bench=$3 peer=$4
    home=$(mktemp -d); export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config
    names=(org.freedesktop.Notifications)
    case $desktop in
      KDE)   names+=(org.kde.KWin); export WAYLAND_DISPLAY=velmora-bench-absent XDG_CURRENT_DESKTOP=KDE ;;
      GNOME) names+=(org.gnome.Shell); export WAYLAND_DISPLAY=velmora-bench-absent XDG_CURRENT_DESKTOP=GNOME ;;
    esac
    export QT_QPA_PLATFORM=xcb
    coproc PEER { exec "$peer" "$delay" "${names[@]}"; }  # exec: the pid killed below is the peer
    read -r -t 10 -u "${PEER[0]}" ready
    "$bench"; rc=$?
    kill $PEER_PID 2>/dev/null; rm -rf "$home"; exit $rc' bench "$desktop" "$delay" \
    "$build/bench/stalls/bench_stalls" "$build/bench/stalls/late_peer"
done
