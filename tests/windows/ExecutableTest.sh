#!/usr/bin/env bash
# Orvane.exe is a GUI program (no console window for a player), and neither it nor SDL3.dll
# needs a DLL beyond SDL3.dll and Windows' own: the C and C++ run times and winpthread are linked
# in, so the player's folder holds no MinGW DLLs.
# Usage: ExecutableTest.sh <objdump> <Orvane.exe> <SDL3.dll>
set -euo pipefail
objdump=$1; exe=$2; sdl=$3

# Windows' own DLLs that the game and SDL use (compared without case, as Windows does).
system_dlls=(kernel32.dll user32.dll gdi32.dll shell32.dll ole32.dll oleaut32.dll advapi32.dll imm32.dll
             setupapi.dll version.dll winmm.dll msvcrt.dll)

failures=0
for file in "$exe" "$sdl"; do
    headers=$("$objdump" -p "$file") || { echo "FAIL: cannot read $file"; exit 1; }
    for dll in $(awk '/DLL Name:/ { print $3 }' <<<"$headers"); do
        lower=$(tr '[:upper:]' '[:lower:]' <<<"$dll")
        if [ "$dll" != "SDL3.dll" ] && [[ " ${system_dlls[*]} " != *" $lower "* ]]; then
            echo "FAIL: $(basename "$file") needs $dll, which is neither SDL3.dll nor a Windows DLL"
            failures=$((failures + 1))
        fi
    done
    if [ "$file" = "$exe" ]; then
        echo "imports of $(basename "$exe"): $(awk '/DLL Name:/ { printf "%s ", $3 }' <<<"$headers")"
        grep -q "Subsystem.*(Windows GUI)" <<<"$headers" || { echo "FAIL: $(basename "$exe") is not a GUI program"; failures=$((failures + 1)); }
    fi
done
[ "$failures" -eq 0 ]
