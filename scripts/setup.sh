#!/usr/bin/env bash
# One-time (and idempotent) machine set-up for building Orvane on Debian 12.
#
#  1. Installs the toolchain and the development packages from the machine's own suite.
#  2. Builds SDL3 (3.2 series) from Debian's newer source package into a cache folder
#     outside the clone, and unpacks Dear ImGui's sources (1.92 series) next to it.
#     The newer suites are added as *source lists only*, in a private apt state folder,
#     so the machine's own package lists are never touched.
#  3. Cross-builds the same SDL3 sources for 64-bit Windows with MinGW-w64 (cmake/MingwToolchain.cmake)
#     into the cache, for the Windows target that the tests run under wine.
#
# Everything it fetches comes from Debian's archive through apt; nothing else is downloaded.
# The cache is reused: a second run with a complete cache does nothing but check.
set -euo pipefail

CACHE_ROOT="${ORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane-deps}"
JOBS="${JOBS:-$(nproc)}"
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SDL_PIN="3.2.10+ds-1"
IMGUI_PIN="1.92.2b+ds-1"

log() { printf '[setup] %s\n' "$*"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache dpkg-dev python3
    libgl-dev libegl-dev libgles-dev libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev
    libxfixes-dev libxss-dev libxtst-dev libxkbcommon-dev libasound2-dev libpulse-dev libdbus-1-dev
    libudev-dev
    libstb-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
    vorbis-tools  # oggenc, for the Ogg Vorbis files of the sound tests (tests/audio/data)
    xvfb xauth xdotool x11-utils libgl1-mesa-dri libegl-mesa0 libglx-mesa0
    # The Windows target: the cross compiler (posix threads), GoogleTest's sources, and wine to run
    # it, with the X11 and GL libraries that wine's display driver loads at run time.
    g++-mingw-w64-x86-64-posix mingw-w64-tools googletest wine64
    libgl1 libxrender1 libxrandr2 libxi6 libxfixes3 libxcursor1 libxinerama1 libxcomposite1 libxxf86vm1
)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        log "system packages present"
        return
    fi
    log "installing: ${missing[*]}"
    if ! ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then
        as_root apt-get update -q
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The Debian archive this machine already uses, read from its own apt configuration
# (deb822 ".sources" files or one-line ".list" files).
debian_archive_uri() {
    local uri=""
    uri=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i !~ /security/ && $i ~ /debian\/?$/) { print $i; exit } }' \
        /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    if [ -z "$uri" ]; then
        uri=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) { print $i; exit } }' \
            /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | grep -E 'debian/?$' | head -n 1 || true)
    fi
    printf '%s' "${uri%/}"
}

PRIVATE_APT="$CACHE_ROOT/apt"
private_apt() {
    local tool=$1; shift
    "$tool" -q \
        -o Dir::Etc::sourcelist="$PRIVATE_APT/sources.list" \
        -o Dir::Etc::sourceparts=- \
        -o Dir::State::Lists="$PRIVATE_APT/lists" \
        -o Dir::Cache="$PRIVATE_APT/cache" \
        -o Acquire::Check-Valid-Until=false \
        -o APT::Sandbox::User=root \
        "$@"
}

prepare_private_apt() {
    [ -f "$PRIVATE_APT/.updated" ] && return
    local uri
    uri=$(debian_archive_uri)
    if [ -z "$uri" ]; then
        log "ERROR: could not find the Debian archive in the apt configuration"
        exit 1
    fi
    mkdir -p "$PRIVATE_APT/lists/partial" "$PRIVATE_APT/cache/archives/partial"
    printf 'deb-src %s trixie main\ndeb-src %s forky main\n' "$uri" "$uri" > "$PRIVATE_APT/sources.list"
    log "updating private source lists (trixie, forky)"
    private_apt apt-get update >"$PRIVATE_APT/update.log" 2>&1 || { cat "$PRIVATE_APT/update.log"; exit 1; }
    touch "$PRIVATE_APT/.updated"
}

# Fetches a source package at the pinned version, or the newest of the series when the pin is gone.
# $1 package, $2 pinned version, $3 version prefix of the accepted series, $4 destination folder.
fetch_source() {
    local pkg=$1 pin=$2 series=$3 dest=$4
    mkdir -p "$dest"
    local version="$pin"
    local versions
    versions=$(private_apt apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/ {print $2}')
    if ! grep -qx -- "$pin" <<<"$versions"; then
        version=$(grep "^${series}" <<<"$versions" | sort -V | tail -n 1 || true)
        [ -n "$version" ] || { log "ERROR: no ${pkg} ${series}.x source available"; exit 1; }
        log "${pkg} ${pin} not available, using ${version}"
    fi
    (cd "$dest" && private_apt apt-get source --download-only "${pkg}=${version}" >/dev/null)
    local dsc
    dsc=$(ls "$dest"/*.dsc | head -n 1)
    (cd "$dest" && dpkg-source --no-check -x "$dsc" src >/dev/null)
    printf '%s' "$version" > "$dest/VERSION"
}

# Configures, builds and installs SDL3 from the fetched sources into $CACHE_ROOT/<folder>/install.
# $1 folder, then the CMake options of that target.
compile_sdl3() {
    local dir="$CACHE_ROOT/$1"; shift
    mkdir -p "$dir"
    cmake -S "$CACHE_ROOT/sdl3/src" -B "$dir/build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dir/install" -DCMAKE_INSTALL_LIBDIR=lib \
        -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_TEST_LIBRARY=OFF -DSDL_EXAMPLES=OFF \
        -DSDL_INSTALL_DOCS=OFF "$@" \
        >"$dir/configure.log" 2>&1 || { tail -40 "$dir/configure.log"; exit 1; }
    cmake --build "$dir/build" -j "$JOBS" >"$dir/build.log" 2>&1 \
        || { tail -40 "$dir/build.log"; exit 1; }
    cmake --install "$dir/build" >/dev/null
    rm -rf "$dir/build"
}

build_sdl3() {
    local prefix="$CACHE_ROOT/sdl3/install"
    if [ -f "$CACHE_ROOT/sdl3/.complete" ] && [ -f "$prefix/lib/cmake/SDL3/SDL3Config.cmake" ]; then
        log "SDL3 cached ($(cat "$CACHE_ROOT/sdl3/VERSION"))"
        return
    fi
    rm -rf "$CACHE_ROOT/sdl3"
    prepare_private_apt
    fetch_source libsdl3 "$SDL_PIN" "3.2." "$CACHE_ROOT/sdl3"
    log "building SDL3 $(cat "$CACHE_ROOT/sdl3/VERSION") with -j${JOBS}"
    compile_sdl3 sdl3 \
        -DSDL_WAYLAND=OFF -DSDL_VULKAN=OFF -DSDL_X11=ON -DSDL_OPENGL=ON \
        -DSDL_OPENGLES=ON -DSDL_ALSA=ON -DSDL_PULSEAUDIO=ON -DSDL_PIPEWIRE=OFF -DSDL_JACK=OFF \
        -DSDL_SNDIO=OFF -DSDL_KMSDRM=OFF -DSDL_OFFSCREEN=ON -DSDL_DUMMYAUDIO=ON -DSDL_DUMMYVIDEO=ON
    touch "$CACHE_ROOT/sdl3/.complete"
}

# The Windows SDL3.dll, from the sources build_sdl3 fetched. Debian's source package leaves out the
# prebuilt Direct3D shaders, so the Direct3D renderers and the GPU API stay off; the game draws
# with OpenGL. Rebuilt when the SDL3 version or the recipe below changes.
SDL_WINDOWS_OPTIONS=(-DSDL_OPENGL=ON -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_GPU=OFF -DSDL_RENDER_D3D=OFF
                     -DSDL_RENDER_D3D11=OFF -DSDL_RENDER_D3D12=OFF -DSDL_RENDER_VULKAN=OFF)
build_sdl3_windows() {
    local dir="$CACHE_ROOT/sdl3-windows"
    local toolchain="$REPO_ROOT/cmake/MingwToolchain.cmake"
    local recipe
    recipe="$(cat "$CACHE_ROOT/sdl3/VERSION") $(sha256sum <"$toolchain" | cut -c1-16) ${SDL_WINDOWS_OPTIONS[*]}"
    if [ -f "$dir/.complete" ] && [ "$(cat "$dir/.complete")" = "$recipe" ] \
        && [ -f "$dir/install/bin/SDL3.dll" ]; then
        log "SDL3 for Windows cached ($(cat "$CACHE_ROOT/sdl3/VERSION"))"
        return
    fi
    rm -rf "$dir"
    log "cross-building SDL3 $(cat "$CACHE_ROOT/sdl3/VERSION") for Windows with -j${JOBS}"
    compile_sdl3 sdl3-windows -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${SDL_WINDOWS_OPTIONS[@]}"
    printf '%s' "$recipe" > "$dir/.complete"
}

fetch_imgui() {
    if [ -f "$CACHE_ROOT/imgui/.complete" ] && [ -f "$CACHE_ROOT/imgui/src/imgui.h" ]; then
        log "Dear ImGui cached ($(cat "$CACHE_ROOT/imgui/VERSION"))"
        return
    fi
    rm -rf "$CACHE_ROOT/imgui"
    prepare_private_apt
    fetch_source imgui "$IMGUI_PIN" "1.92." "$CACHE_ROOT/imgui"
    touch "$CACHE_ROOT/imgui/.complete"
}

main() {
    local start=$SECONDS
    install_packages
    mkdir -p "$CACHE_ROOT"
    build_sdl3
    build_sdl3_windows
    fetch_imgui
    # The build reads the locations from here.
    printf 'SDL3_DIR=%s\nSDL3_WINDOWS_DIR=%s\nIMGUI_DIR=%s\n' "$CACHE_ROOT/sdl3/install/lib/cmake/SDL3" \
        "$CACHE_ROOT/sdl3-windows/install/lib/cmake/SDL3" "$CACHE_ROOT/imgui/src" > "$CACHE_ROOT/paths.env"
    log "done in $((SECONDS - start)) s (cache: $CACHE_ROOT)"
}

main "$@"
