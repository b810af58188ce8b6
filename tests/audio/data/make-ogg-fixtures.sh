#!/usr/bin/env bash
# Makes the two small Ogg Vorbis files the sound tests decode (needs oggenc, Debian's vorbis-tools):
#   stereo_48k.ogg  0.25 s, 2 channels, 48000 Hz (440 Hz left, 660 Hz right)
#   mono_22k.ogg    0.2 s, 1 channel, 22050 Hz (330 Hz)
#   ten_channels.ogg  0.1 s, 10 channels, 8000 Hz (200 to 650 Hz): more channels than SDL plays
# The committed files were made with it; rerun only to change them.
set -euo pipefail
cd "$(dirname "$0")"
raw=$(mktemp)
trap 'rm -f "$raw"' EXIT

# encode OUT RATE SECONDS FREQ...: one sine per channel as raw 16-bit PCM, then Vorbis.
encode() {
    local out=$1 rate=$2 seconds=$3
    shift 3
    python3 - "$raw" "$rate" "$seconds" "$@" <<'PY'
import math, struct, sys
path, rate, seconds, freqs = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), [float(f) for f in sys.argv[4:]]
with open(path, "wb") as out:
    for i in range(int(rate * seconds)):
        for f in freqs:
            out.write(struct.pack("<h", int(12000 * math.sin(2 * math.pi * f * i / rate))))
PY
    oggenc -Q -r -B 16 -C $# -R "$rate" -q 0 -o "$out" "$raw"
}

encode stereo_48k.ogg 48000 0.25 440 660
encode mono_22k.ogg 22050 0.2 330
encode ten_channels.ogg 8000 0.1 200 250 300 350 400 450 500 550 600 650
