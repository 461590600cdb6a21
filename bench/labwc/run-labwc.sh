#!/usr/bin/env bash
# What a wlr-screencopy recorder (grim, repeated) sees of a guarded window under headless labwc
# from a Debian root (tests/roots; needs root), with the real program guarding it.
#   bench/labwc/run-labwc.sh [build-dir] [trixie|forky]   (default build/release, trixie)
#   LAUNCHES=20 bench/labwc/run-labwc.sh                  fewer launches (default 50)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
suite=${2:-trixie}
"$root/scripts/install-deps.sh" bench
"$root/tests/roots/make-root.sh" "$suite" >/dev/null
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target bench_labwc_frames
for unguarded in 0 1; do
  UNGUARDED=$unguarded "$root/tests/harness.sh" "labwc@$suite" env QT_QPA_PLATFORM=offscreen \
    "$build/bench/labwc/bench_labwc_frames"
done
