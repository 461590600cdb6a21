#!/usr/bin/env bash
# Every benchmark, one after another, on one release build. Each part runs on private servers
# (Xvfb and openbox, headless KWin and sway, a private session bus), never on your own desktop.
#   bench/run-all.sh [build-dir]     (default build/release)
# The parts can also be run alone: see bench/README.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
"$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2
echo "### $(date -u +%F) $(uname -m), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "### X11 guard (bench/x11)";           "$root/bench/x11/run.sh" "$build"
echo "### Start-up (bench/startup)";         "$root/bench/startup/run.sh" "$build"
echo "### Idle (bench/idle)";                "$root/bench/idle/run.sh" "$build"
echo "### Catalog scan (bench/catalog)";     "$build/bench/catalog/bench_catalog" 5
echo "### Agent rules (bench/rules)";       "$build/bench/rules/bench_agent_rules" 5
echo "### Picker typing (bench/views)";      QT_QPA_PLATFORM=offscreen "$build/bench/views/bench_picker" 5
echo "### Wayland (bench/wayland)";          "$root/bench/wayland/run.sh" "$build"
echo "### GNOME screen cast (bench/wayland)"; "$root/bench/wayland/run-cast.sh" "$build"
# labwc runs only from a Debian root, which needs root.
if [ "$(id -u)" -eq 0 ]; then
  for suite in trixie forky; do
    echo "### labwc recording, $suite (bench/labwc)"; "$root/bench/labwc/run-labwc.sh" "$build" "$suite"
  done
fi
echo "### Sharing (bench/sharing)";         "$build/bench/sharing/bench_share_to_guard" 50
echo "### Banner hold (bench/notifications)"; "$root/bench/notifications/run.sh" "$build"
echo "### One-time tip (bench/support)";     "$root/bench/support/tip_memory.sh" "$build/velmora" "$(mktemp -d)"
