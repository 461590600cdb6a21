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
  | sort -k1,1 -k2,2n \
  | awk '# sorted by program, then time: the median and the ends of each program'"'"'s run
         { n[$1]++; v[$1, n[$1]] = $2 }
         END {
           for (k in n) {
             c = n[k]
             m = (c % 2) ? v[k, (c + 1) / 2] : (v[k, c / 2] + v[k, c / 2 + 1]) / 2
             printf "%-8s median %7.1f ms  min %7.1f  max %7.1f  (%d runs)\n", k, m, v[k, 1], v[k, c], c
             med[k] = m
           }
           if (med["minimal"] > 0)
             printf "ratio    %.2fx the empty Qt window\n", med["velmora"] / med["minimal"]
         }'
