#!/usr/bin/env bash
# Hide on appearance under headless KWin, sway and GNOME Shell (each started privately, as the
# tests do).
#   bench/wayland/run.sh [build-dir]     (default build/release, configured and built if missing)
#   LAUNCHES=20 bench/wayland/run.sh     fewer launches (default 100)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
"$root/scripts/install-deps.sh" test
if [ ! -x "$build/bench/wayland/bench_wayland" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target bench_wayland bench_wayland_client
for compositor in kwin sway gnome-shell; do
  # GNOME Shell finds extensions only as it starts: ours and the measuring one are put in place first.
  VELMORA_SHELL_EXTENSIONS="velmora@orrinvale.com=$build/gnome-shell/legacy:velmora-bench@example.org=$here/gnome-measure" \
    "$root/tests/harness.sh" "$compositor" env QT_QPA_PLATFORM=offscreen "$build/bench/wayland/bench_wayland" 2>/dev/null
done
