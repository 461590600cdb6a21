#!/usr/bin/env bash
# Builds Velmora with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
# The newer desktops (GNOME Shell 48 and 50, KWin 6.3 and 6.7) run from Debian roots, made (or
# found, once made) while the program builds; making one needs root, and without it their tests
# are skipped.
roots=()
if [ "$(id -u)" -eq 0 ]; then
  for suite in trixie forky; do
    # Tried twice: a download that failed half-way is no reason to fail the run.
    { tests/roots/make-root.sh "$suite" || tests/roots/make-root.sh "$suite"; } >/dev/null &
    roots+=($!)
  done
else
  echo "test.sh: not run as root: the tests on the newer desktops (Debian roots) are skipped" >&2
fi
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON >/dev/null
cmake --build build/asan
for pid in "${roots[@]}"; do
  wait "$pid" || { echo "test.sh: a Debian root of the newer desktops could not be made" >&2; exit 1; }
done
cd build/asan
ctest --output-on-failure -j "$(nproc)" "$@"
