#!/usr/bin/env bash
# Sets the machine up (first run only), builds Orvane and starts it from the repository folder.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target Orvane
exec ./build/release/Orvane "$@"
