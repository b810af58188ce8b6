#!/usr/bin/env bash
# Runs one Windows program under wine (see wine.sh): the CMAKE_CROSSCOMPILING_EMULATOR of the
# Windows build, so CTest runs its test programs through here.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
wine_setup_env
exec "$ORVANE_WINE" "$@"
