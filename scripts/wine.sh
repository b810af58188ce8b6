# Sourced by the scripts: runs Windows programs under wine, quietly (WINEDEBUG=-all), without the
# Mono and Gecko installers wine would otherwise offer, in a prefix of this clone's own under the
# cache folder (never the user's ~/.wine). Debian's wine64 package puts its loader outside PATH.
ORVANE_REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

wine_setup_env() {
    export WINEDEBUG="${WINEDEBUG:--all}"
    export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
    if [ -z "${WINEPREFIX:-}" ]; then
        local cache="${ORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane-deps}"
        # One prefix per clone, so that clones testing at the same time never share one.
        export WINEPREFIX="$cache/wine/prefix-$(printf '%s' "$ORVANE_REPO_ROOT" | cksum | cut -d' ' -f1)"
    fi
    ORVANE_WINE="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
    ORVANE_WINESERVER="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
}

# Replaces the prefix with a new one, so that no state of an earlier run is seen.
fresh_wine_prefix() {
    wine_setup_env
    "$ORVANE_WINESERVER" -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    # A 64-bit prefix only: wine notes the missing 32-bit side (syswow64) and goes on.
    "$ORVANE_WINE" wineboot --init >/dev/null 2>&1 || true
    # No window manager runs on the test display: wine would wait 2 s for one each time a window
    # closes, unless its windows are left unmanaged.
    "$ORVANE_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    "$ORVANE_WINESERVER" -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "wine could not create a prefix in $WINEPREFIX" >&2; return 1; }
}
