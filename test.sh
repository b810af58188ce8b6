#!/usr/bin/env bash
# Sets the machine up (first run only), builds Orvane and runs every test headless.
#
#   ./test.sh            build and run the whole suite
#   ./test.sh --asan     the suite under AddressSanitizer + UndefinedBehaviorSanitizer
#   ./test.sh --tsan     the thread tests (CTest label "threads") under ThreadSanitizer
#   ./test.sh --ci       all three, as CI runs them
#
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

./scripts/setup.sh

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

modes=("${@:-default}")
[ "${modes[0]}" = "--ci" ] && modes=(default --asan --tsan)

# Tests that need a display get a private X server unless one is already there.
source scripts/xvfb.sh
ensure_display

status=0
for mode in "${modes[@]}"; do
    case "$mode" in
        default)
            build release && run_tests release || status=1 ;;
        --asan)
            build asan -DORVANE_SANITIZE=address -DORVANE_BUILD_BENCH=OFF \
                && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                   run_tests asan -LE no-sanitizer || status=1 ;;
        --tsan)
            build tsan -DORVANE_SANITIZE=thread -DORVANE_BUILD_BENCH=OFF \
                && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_tests tsan -L threads || status=1 ;;
        *)
            echo "unknown option: $mode" >&2; exit 2 ;;
    esac
done
exit $status
