#!/usr/bin/env bash
# Builds Orvane for Windows and lays out the folder a player unzips and runs:
#   dist/Orvane/Orvane.exe, dist/Orvane/SDL3.dll, dist/Orvane/data/
# Usage: scripts/package-windows.sh [destination folder]
set -euo pipefail
cd "$(dirname "$0")/.."
dest="${1:-dist/Orvane}"

./scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# The same build folder and type as the tests, so packaging after ./test.sh rebuilds nothing.
cmake -S . -B build/windows -G Ninja --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/MingwToolchain.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON -DORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build/windows -j "${JOBS:-$(nproc)}" --target Orvane
rm -rf "$dest"
cmake --install build/windows --prefix "$dest" --strip >/dev/null  # --strip: no debug information
echo "Windows build in $dest: $(ls "$dest" | tr '\n' ' ')"
