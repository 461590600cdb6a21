#!/usr/bin/env bash
# Runs the window-guard benchmarks on a private Xvfb with openbox (iconify animation off, so
# "hidden" is the window's state, not the end of an animation).
#   bench/x11/run.sh [build-dir]     (default build/release, configured and built if missing)
#   IDLE_SECONDS=20 bench/x11/run.sh to shorten the idle measurement (default 60)
#   FLOOD_SIZES="200 500" bench/x11/run.sh for fewer windows at once (default 200 500 2000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
"$root/scripts/install-deps.sh" bench
if [ ! -x "$build/bench/x11/x11_bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target x11_bench hide_latency_probe bench_x11_client
fi
bin=$build/bench/x11

scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_CONFIG_HOME/openbox" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
cp "$root/tests/openbox-rc.xml" "$XDG_CONFIG_HOME/openbox/rc.xml"

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 -u "$fd" num
export DISPLAY=:$num
# openbox runs its --startup command once it manages windows.
openbox --sm-disable --config-file "$XDG_CONFIG_HOME/openbox/rc.xml" --startup "touch $scratch/wm-ready" \
  >"$scratch/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  [ -e "$scratch/wm-ready" ] && break
  sleep 0.05
done
echo "Xvfb :$num, openbox with animateIconify off"

echo "== Hide on appearance: map -> iconified, 100 launches"
"$bin/x11_bench" guard >"$scratch/guard.out" 2>&1 &
guard=$!; pids+=($guard)
for _ in $(seq 100); do grep -q ready "$scratch/guard.out" && break; sleep 0.05; done
printf 'Velmora:    '; "$bin/hide_latency_probe" 100
kill "$guard"; wait "$guard" 2>/dev/null || true

devilspie2 -f "$here/devilspie2" >"$scratch/devilspie2.log" 2>&1 &
dp=$!; pids+=($dp)
sleep 1  # devilspie2 says nothing when it is ready
printf 'devilspie2: '; "$bin/hide_latency_probe" 100
kill "$dp"; wait "$dp" 2>/dev/null || true
# The window manager's own floor: the window asks to be iconified the moment it is reparented.
printf 'floor:      '; "$bin/hide_latency_probe" 100 self

echo "== Hide many"
"$bin/x11_bench" hideall 100

echo "== Many windows at once: opened while guarding, open before the guard starts, the floors"
"$bin/x11_bench" flood ${FLOOD_SIZES:-200 500 2000}

echo "== Count"
"$bin/x11_bench" count 10 100 500

echo "== Idle"
"$bin/x11_bench" idle 50 "${IDLE_SECONDS:-60}"
