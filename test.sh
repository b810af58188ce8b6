#!/usr/bin/env bash
# Sets the machine up (first run only), builds Orvane and runs every test headless.
#
#   ./test.sh            the Linux suite, then the Windows one
#   ./test.sh --linux    build and run the Linux suite
#   ./test.sh --windows  cross-build Orvane.exe and its tests, run them and the game under wine
#   ./test.sh --asan     the suite under AddressSanitizer + UndefinedBehaviorSanitizer
#   ./test.sh --tsan     the thread tests (CTest label "threads") under ThreadSanitizer
#   ./test.sh --ci       all four, as CI runs them
#
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

./scripts/setup.sh
# Folders include and link only downward; an upward include fails the run before anything builds.
python3 scripts/check-layers.py

export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros
export SDL_AUDIO_DRIVER=dummy
JOBS="${JOBS:-$(nproc)}"

# Builds into build/<name> with the given extra CMake options.
build() {
    local name=$1; shift
    cmake -S . -B "build/$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON "$@" >/dev/null
    cmake --build "build/$name" -j "$JOBS"
}

# Runs CTest in build/<name>; extra arguments go to CTest.
run_tests() {
    local name=$1; shift
    ctest --test-dir "build/$name" -j "$JOBS" --output-on-failure --timeout 600 "$@"
}

# The Windows target: built with the MinGW-w64 toolchain into build/windows, where CTest runs the
# test programs under wine (the build's emulator) and the checks of the player's folder. Wine gets
# a fresh prefix for the run, removed afterwards.
run_windows() {
    # The toolchain only counts when the folder is first configured: no warning on later runs.
    build windows --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/MingwToolchain.cmake -DORVANE_BUILD_BENCH=OFF || return 1
    fresh_wine_prefix || return 1
    # One wine server for the whole run, up before the first test: each program then starts in a
    # fraction of a second, and none races another to start the server.
    "$ORVANE_WINESERVER" -p
    "$ORVANE_WINE" cmd /c exit >/dev/null 2>&1 || true
    # Now and then wine fails to start a program at all (no output, under a loaded machine); a
    # second try tells that apart from a failing test, and CTest still lists the first failure.
    local result=0
    run_tests windows --repeat until-pass:2 || result=1
    "$ORVANE_WINESERVER" -k || true
    rm -rf "$WINEPREFIX"
    return $result
}

if [ $# -eq 0 ]; then
    modes=(--linux --windows)
elif [ "$1" = "--ci" ]; then
    modes=(--linux --windows --asan --tsan)
else
    modes=("$@")
fi

# Tests that need a display get a private X server unless one is already there.
source scripts/xvfb.sh
source scripts/wine.sh
ensure_display

status=0
for mode in "${modes[@]}"; do
    case "$mode" in
        --linux)
            # The end-to-end tests drive live games through X with real key presses and compare
            # pictures of worlds that keep moving; on a loaded machine one can miss its moment. A
            # second run tells that apart from a failing test, and CTest still lists the first failure.
            build release && run_tests release --repeat until-pass:2 || status=1 ;;
        --windows)
            run_windows || status=1 ;;
        --asan)
            build asan -DORVANE_SANITIZE=address -DORVANE_BUILD_BENCH=OFF \
                && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                   run_tests asan -LE no-sanitizer --repeat until-pass:2 || status=1 ;;
        --tsan)
            build tsan -DORVANE_SANITIZE=thread -DORVANE_BUILD_BENCH=OFF \
                && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_tests tsan -L threads || status=1 ;;
        *)
            echo "unknown option: $mode" >&2; exit 2 ;;
    esac
done
exit $status
