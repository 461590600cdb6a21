#!/usr/bin/env bash
# Start-up time to the first shown window, Velmora against a minimal Qt Widgets program, on a
# private Xvfb with openbox and a private session bus, each with fresh settings.
#   bench/startup/run.sh [build-dir] [runs]     (default build/release, 10 runs each, interleaved)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
runs=${2:-10}
"$root/scripts/install-deps.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target velmora minimal_window first_window_probe >/dev/null

"$root/tests/harness.sh" display bash -c '
  probe=$1 velmora=$2 minimal=$3 runs=$4
  for _ in $(seq "$runs"); do
    rm -rf "$XDG_CONFIG_HOME/group.orrinvale.Velmora"
    echo "velmora $("$probe" Velmora "$velmora")"
    echo "minimal $("$probe" Empty "$minimal")"
  done' bench "$build/bench/startup/first_window_probe" "$build/velmora" "$build/bench/startup/minimal_window" "$runs" \
  | awk '{ t[$1] = t[$1] " " $2 }
         END {
           for (k in t) {
             n = split(substr(t[k], 2), v, " ")
             asort(v)
             m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
             printf "%-8s median %7.1f ms  min %7.1f  max %7.1f  (%d runs)\n", k, m, v[1], v[n], n
           }
         }'
