#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# New inputs go to build/fuzz/corpus/<target>; the seeds in fuzz/corpus stay as they are. A
# target with a dictionary (fuzz/dict/<name>.dict) is given it.
# Crashes are written to build/fuzz/crashes/ and end the run with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/install-deps.sh fuzz
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build build/fuzz --target velmora_fuzzers
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/corpus/*/; do targets+=("fuzz_$(basename "$seeds")"); done
fi
mkdir -p build/fuzz/crashes
status=0
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  t=fuzz_$name  # "fuzz_x" or "x" alike
  [ -x "build/fuzz/fuzz/$t" ] || { echo "fuzz.sh: no target $t" >&2; status=1; continue; }
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  echo "== $t: ${seconds}s"
  dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  if ! build/fuzz/fuzz/"$t" -max_total_time="$seconds" -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix=build/fuzz/crashes/"$name"- "$corpus" "fuzz/corpus/$name" 2>&1 \
      | grep -E '^(stat::number_of_executed_units|stat::new_units_added|==[0-9]+==|SUMMARY|#[0-9]+ *DONE)'; then
    :
  fi
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
done
exit $status
