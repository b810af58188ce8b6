# Sourced by the scripts: starts a private Xvfb (1920x1080, 24-bit) when no display is set, and
# stops it when the calling script exits. Mesa's llvmpipe draws OpenGL there.
ensure_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return
    fi
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp +extension GLX 3>"$fifo" >/dev/null 2>&1 &
    ORVANE_XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
    rm -f "$fifo"
    export DISPLAY=":$number"
    trap 'kill "$ORVANE_XVFB_PID" 2>/dev/null || true' EXIT
}
