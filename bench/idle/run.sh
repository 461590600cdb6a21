#!/usr/bin/env bash
# The real program idle with the Guard on, against a Qt Widgets program that only shows an empty
# window: resident memory (RSS, and PSS, which splits shared pages fairly) and CPU used over a
# quiet period, on a private Xvfb with openbox and a private session bus.
#   bench/idle/run.sh [build-dir] [seconds]     (default build/release, 60 s)
# Five guarded xterms are open (and hidden) and five unguarded ones stay on screen while measured.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-60}
"$root/scripts/install-deps.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target velmora minimal_window >/dev/null

"$root/tests/harness.sh" display bash -c '
  velmora=$1 minimal=$2 seconds=$3
  kids=()
  trap "kill \${kids[*]} 2>/dev/null; wait 2>/dev/null" EXIT
  mkdir -p "$XDG_CONFIG_HOME/group.orrinvale.Velmora"
  printf "%s" "{\"guardEnabled\":true,\"guardedBundleIDs\":[\"debian-xterm\"]}" \
    >"$XDG_CONFIG_HOME/group.orrinvale.Velmora/velmora.sharedState"
  for i in 1 2 3 4 5; do xterm -e sleep 100000 & kids+=($!); done
  for i in 1 2 3 4 5; do xterm -class Unguarded -e sleep 100000 & kids+=($!); done
  ticks=$(getconf CLK_TCK)
  cpu() { awk -v t="$ticks" "{ print (\$14 + \$15) * 1000 / t }" "/proc/$1/stat"; }
  kb() { awk -v k="$2" "\$1 == k\":\" { print \$2 }" "/proc/$1/$3"; }
  measure() {
    local name=$1; shift
    "$@" >/dev/null 2>&1 & local pid=$!
    kids+=($pid)
    sleep 5   # started, first window shown, guarded windows hidden
    local c0; c0=$(cpu "$pid")
    sleep "$seconds"
    local c1; c1=$(cpu "$pid")
    awk -v n="$name" -v rss="$(kb "$pid" VmRSS status)" -v pss="$(kb "$pid" Pss smaps_rollup)" \
        -v c0="$c0" -v c1="$c1" -v s="$seconds" "BEGIN {
      printf \"%-8s RSS %6.1f MB  PSS %6.1f MB  CPU %7.1f ms over %d s (%.4f%% of one core)\\n\", n,
             rss / 1024, pss / 1024, c1 - c0, s, (c1 - c0) / (s * 10) }"
    kill "$pid"; wait "$pid" 2>/dev/null || true
  }
  measure velmora "$velmora"
  measure minimal "$minimal"
' bench "$build/velmora" "$build/bench/startup/minimal_window" "$seconds"
