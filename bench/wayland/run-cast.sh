#!/usr/bin/env bash
# What a real screen cast of headless GNOME Shell records of a guarded window, with the real
# program: a private shell with a PipeWire of its own, our extension, the tests' probe and the
# benchmark's measuring extension (bench_gnome_cast.cpp says what is measured).
#   bench/wayland/run-cast.sh [build-dir]     (default build/release, configured and built if missing)
#   CASTS=20 ROUNDS=100 SHOWS=20               casts started with the Guard off; launches and
#                                              activations with it on; openings of each view
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
"$root/scripts/install-deps.sh" test
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target bench_gnome_cast
echo "$(date -u +%F), load average $(cut -d' ' -f1-3 /proc/loadavg), GNOME Shell $(gnome-shell --version | cut -d' ' -f3)," \
  "PipeWire $(pipewire --version | sed -n 's/.*libpipewire \([0-9.]*\).*/\1/p' | head -1)"
VELMORA_COMPOSITOR_PIPEWIRE=1 VELMORA_AGENT_GRACE_MS=500 \
VELMORA_SHELL_EXTENSIONS="velmora@orrinvale.com=$build/gnome-shell/legacy:velmora-probe@example.org=$root/tests/wayland/gnome-probe:velmora-bench@example.org=$here/gnome-measure" \
  "$root/tests/harness.sh" gnome-shell env QT_QPA_PLATFORM=offscreen "$build/bench/wayland/bench_gnome_cast" 2>/dev/null
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
