#!/usr/bin/env bash
# What a screen recording sees of a guarded window: ffmpeg's x11grab records the whole private
# Xvfb screen at 60 frames a second while a guarded window of one unique colour is launched
# again and again, then activated again and again; every recorded frame showing that colour is
# counted. One private Xvfb per window manager.
#   launches: an xterm of class BenchWin with that background, each waited for until iconic;
#   activations: one test-client window activated as a task bar does (_NET_ACTIVE_WINDOW),
#   each waited for until iconic again.
# Hiders: the guard, devilspie2 (a rule that minimises the class; it acts on new windows only,
# so it has no activation run) and the window manager's floor (launches: `xterm -iconic`, which
# asks to start iconic itself; activations: a window that iconifies itself whenever shown).
#   bench/x11/recording.sh [build-dir] [launches] [activations]     (default build/release, 100, 20)
#   WMS="openbox kwin" bench/x11/recording.sh ...   only those (names below)
#   COMPARE_BUILD=dir ...   also records the guard of another build (its bench/x11/x11_bench)
# Window managers: openbox, icewm (no compositing), xfwm4 and xfwm4-composited, kwin and
# kwin-composited (KWin on X11), marco and marco-composited, mutter (GNOME Shell 43 on X11,
# always compositing). Every window manager runs with its default settings, except openbox with
# its iconify animation off (tests/openbox-rc.xml).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
launches=${2:-100}
activations=${3:-20}
wms=${WMS:-openbox icewm xfwm4 xfwm4-composited kwin kwin-composited marco marco-composited mutter}
"$root/scripts/install-deps.sh" bench
# The frame counter is built in whichever bench folder CMake reaches first.
find_counter() { ls "$build"/bench/*/frame_colour_count 2>/dev/null | head -1; }
if [ -z "$(find_counter)" ] || [ ! -x "$build/bench/x11/x11_bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target x11_bench bench_x11_client frame_colour_count
fi
bin=$build/bench/x11
counter_bin=$(find_counter)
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

# record NAME COMMAND...: runs the command while recording; prints the frame counts.
record() {
  local name=$1; shift
  rm -f "$scratch/frames"; mkfifo "$scratch/frames"
  "$counter_bin" ${size/x/ } $colour <"$scratch/frames" >"$scratch/count" &
  local counter=$!
  ffmpeg -loglevel error -nostdin -f x11grab -framerate 60 -video_size $size -i "$DISPLAY" \
    -f rawvideo -pix_fmt rgb24 - >"$scratch/frames" 2>"$scratch/ffmpeg.log" &
  local rec=$!
  sleep 1  # ffmpeg is recording
  local started ended result
  started=$(date +%s.%N)
  result=$("$@" 2>&1 || true)
  ended=$(date +%s.%N)
  kill -INT $rec 2>/dev/null || true
  wait $rec $counter || true
  printf '  %-24s %-30s %s in %.1f s, load %s\n' "$name" "$result" "$(cat "$scratch/count")" \
    "$(echo "$ended - $started + 1" | bc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
}

# start_wm NAME: the window manager on $DISPLAY, its pid in wm_pid, once it manages windows.
start_wm() {
  local log=$scratch/$1.log
  case $1 in
    openbox)
      mkdir -p "$XDG_CONFIG_HOME/openbox"; cp "$root/tests/openbox-rc.xml" "$XDG_CONFIG_HOME/openbox/rc.xml"
      openbox --sm-disable --config-file "$XDG_CONFIG_HOME/openbox/rc.xml" >"$log" 2>&1 & ;;
    icewm) icewm >"$log" 2>&1 & ;;
    xfwm4) dbus-run-session -- xfwm4 --compositor=off >"$log" 2>&1 & ;;
    xfwm4-composited) dbus-run-session -- xfwm4 --compositor=on >"$log" 2>&1 & ;;
    kwin) dbus-run-session -- env KWIN_COMPOSE=N kwin_x11 >"$log" 2>&1 & ;;
    kwin-composited) dbus-run-session -- kwin_x11 >"$log" 2>&1 & ;;
    marco) dbus-run-session -- marco --no-composite >"$log" 2>&1 & ;;
    marco-composited) dbus-run-session -- marco --composite >"$log" 2>&1 & ;;
    mutter)
      # The shell aborts without a system bus: a private one.
      dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/system-bus" >/dev/null 2>&1 &
      pids+=($!)
      for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/system-bus" ] && break; sleep 0.05; done
      DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/system-bus dbus-run-session -- gnome-shell --x11 >"$log" 2>&1 & ;;
    *) echo "unknown window manager $1" >&2; return 1 ;;
  esac
  wm_pid=$!
  pids+=($wm_pid)
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "$1 did not start: $(tail -2 "$log" | tr '\n' ' ')"
    return 1
  fi
  sleep 2  # its own start-up windows (panels, desktops) settle
}

# No accessibility bus for the window managers' toolkits (it would outlive the run).
export NO_AT_BRIDGE=1 GTK_A11Y=none
echo "ffmpeg x11grab 60 fps of a ${size} Xvfb; $launches launches, $activations activations; $(nproc) cores"
for wm in $wms; do
  export HOME=$scratch/home-$wm XDG_CONFIG_HOME=$scratch/home-$wm/config XDG_RUNTIME_DIR=$scratch/run-$wm
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 ${size}x24 -nolisten tcp -noreset >"$scratch/xvfb-$wm.log" 2>&1 &
  x_pid=$!; pids+=($x_pid)
  read -r -t 10 -u "$fd" num
  export DISPLAY=:$num
  if ! start_wm "$wm"; then kill $x_pid; continue; fi
  echo "$wm ($("$bin/x11_bench" compositing))"

  "$bin/x11_bench" guard >"$scratch/guard.out" 2>&1 &
  guard=$!; pids+=($guard)
  for _ in $(seq 100); do grep -q ready "$scratch/guard.out" && break; sleep 0.05; done
  record "guard, launches" "$bin/x11_bench" xterm-launches "$launches" $colour
  record "guard, activations" "$bin/x11_bench" activations "$activations" $colour
  kill "$guard"; wait "$guard" 2>/dev/null || true

  if [ -n "${COMPARE_BUILD:-}" ]; then
    "$COMPARE_BUILD/bench/x11/x11_bench" guard >"$scratch/guard.out" 2>&1 &
    guard=$!; pids+=($guard)
    for _ in $(seq 100); do grep -q ready "$scratch/guard.out" && break; sleep 0.05; done
    record "other build, launches" "$bin/x11_bench" xterm-launches "$launches" $colour
    record "other build, activations" "$bin/x11_bench" activations "$activations" $colour
    kill "$guard"; wait "$guard" 2>/dev/null || true
  fi

  devilspie2 -f "$here/devilspie2" >"$scratch/devilspie2.log" 2>&1 &
  dp=$!; pids+=($dp)
  sleep 1  # devilspie2 says nothing when it is ready
  record "devilspie2, launches" "$bin/x11_bench" xterm-launches "$launches" $colour
  kill "$dp"; wait "$dp" 2>/dev/null || true

  record "floor, launches" "$bin/x11_bench" xterm-launches "$launches" $colour self
  record "floor, activations" "$bin/x11_bench" activations "$activations" $colour self

  kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true
  kill "$x_pid" 2>/dev/null || true; wait "$x_pid" 2>/dev/null || true
done
