#!/usr/bin/env bash
# What a screen recording sees of a guarded window: ffmpeg's x11grab records the whole private
# Xvfb screen at 60 frames a second while a client whose window is one unique colour is launched
# 100 times, then activated 100 times; every recorded frame showing that colour is counted.
# Hiders: the guard, devilspie2 (a rule that minimises the class) and the window manager's floor
# (the window iconifies itself). devilspie2 acts on new windows only, so it has no activation run.
#   bench/x11/recording.sh [build-dir] [rounds]     (default build/release, 100)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
rounds=${2:-100}
"$root/scripts/install-deps.sh" bench
if [ ! -x "$build/bench/x11/frame_colour_count" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target x11_bench bench_x11_client frame_colour_count
fi
bin=$build/bench/x11
colour=00FF7F
size=640x480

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
Xvfb -displayfd "$fd" -screen 0 ${size}x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 -u "$fd" num
export DISPLAY=:$num
openbox --sm-disable --config-file "$XDG_CONFIG_HOME/openbox/rc.xml" --startup "touch $scratch/wm-ready" \
  >"$scratch/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  [ -e "$scratch/wm-ready" ] && break
  sleep 0.05
done
echo "Xvfb :$num ${size}, openbox with animateIconify off, ffmpeg x11grab 60 fps, $rounds rounds"

# record NAME COMMAND...: runs the command while recording; prints the frame counts.
record() {
  local name=$1; shift
  rm -f "$scratch/frames"; mkfifo "$scratch/frames"
  "$bin/frame_colour_count" ${size/x/ } $colour <"$scratch/frames" >"$scratch/count" &
  local counter=$!
  ffmpeg -loglevel error -nostdin -f x11grab -framerate 60 -video_size $size -i "$DISPLAY" \
    -f rawvideo -pix_fmt rgb24 - >"$scratch/frames" 2>"$scratch/ffmpeg.log" &
  local rec=$!
  sleep 1  # ffmpeg is recording
  local started ended result
  started=$(date +%s.%N)
  result=$("$@")
  ended=$(date +%s.%N)
  kill -INT $rec 2>/dev/null || true
  wait $rec $counter || true
  printf '%-22s %-30s %s in %.1f s\n' "$name" "$result" "$(cat "$scratch/count")" "$(echo "$ended - $started + 1" | bc)"
}

"$bin/x11_bench" guard >"$scratch/guard.out" 2>&1 &
guard=$!; pids+=($guard)
for _ in $(seq 100); do grep -q ready "$scratch/guard.out" && break; sleep 0.05; done
record "guard, launches" "$bin/x11_bench" launches "$rounds" $colour
record "guard, activations" "$bin/x11_bench" activations "$rounds" $colour
kill "$guard"; wait "$guard" 2>/dev/null || true

devilspie2 -f "$here/devilspie2" >"$scratch/devilspie2.log" 2>&1 &
dp=$!; pids+=($dp)
sleep 1  # devilspie2 says nothing when it is ready
record "devilspie2, launches" "$bin/x11_bench" launches "$rounds" $colour
kill "$dp"; wait "$dp" 2>/dev/null || true

record "floor, launches" "$bin/x11_bench" launches "$rounds" $colour self
record "floor, activations" "$bin/x11_bench" activations "$rounds" $colour self
