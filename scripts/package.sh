#!/usr/bin/env bash
# Builds a release of Velmora and packs it as a .deb in build/package/ (CPack; the package's
# dependencies come from dpkg-shlibdeps, plus the SVG image plugin). Install it with: sudo apt install ./build/package/velmora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build build/package
(cd build/package && cpack >/dev/null)
ls -1 build/package/velmora_*.deb
