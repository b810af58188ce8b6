#!/usr/bin/env bash
# End to end on Windows, under wine on the current X display: the folder a player unzips
# (cmake --install of the Windows build) starts, logs the same start-up lines as on Linux in the
# same order, gets an OpenGL 4.x core context through WGL, draws frames (F12 saves a 1600 x 900
# screenshot of one), quits cleanly with exit code 0 when its window is asked to close, and leaves
# "crash_log.txt" in its working folder. With an unusable video driver it ends with exit code 1.
# Usage: SmokeTest.sh <Windows build folder>
set -euo pipefail
build=$1
source "$(dirname "$0")/../../scripts/wine.sh"
wine_setup_env
export SDL_AUDIO_DRIVER=dummy

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvane-windows-XXXXXX")
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The log's messages without their "[time] [LEVEL] " prefix; the file has Windows line ends.
messages() { tr -d '\r' 2>/dev/null <"$1/crash_log.txt" | sed -E 's/^\[[^]]*\] \[[^]]*\] //'; }

# Waits until a log message contains the text; false on time-out (seconds, 90 unless given) or
# when the game has ended.
wait_for_message() {
    local folder=$1 text=$2 deadline=$((SECONDS + ${3:-90}))
    while [ $SECONDS -lt $deadline ]; do
        messages "$folder" | grep -F -- "$text" >/dev/null && return 0
        kill -0 "$game_pid" 2>/dev/null || { messages "$folder" | grep -F -- "$text" >/dev/null; return; }
        sleep 0.2
    done
    return 1
}

# Checks that every text appears in a log message, in this order.
expect_in_order() {
    local folder=$1; shift
    local rest
    rest=$(messages "$folder")
    for text in "$@"; do
        local line
        # grep finds nothing for a missing text; that is a failure to report, not one that ends the script.
        line=$(grep -nF -m1 -- "$text" <<<"$rest" | cut -d: -f1 || true)
        if [ -z "$line" ]; then
            fail "missing or out of order: $text"
            return
        fi
        rest=$(tail -n +$((line + 1)) <<<"$rest")
    done
}

# Starts Orvane.exe in the folder (its working folder, as a player's double-click would make it).
start_game() {
    local folder=$1; shift
    (cd "$folder" && exec env "$@" "$ORVANE_WINE" Orvane.exe >stdout.txt 2>&1) &
    game_pid=$!
}

# Waits for the game to end and keeps its exit code in exit_code ("timeout" when it did not end).
exit_code=""
wait_for_exit() {
    local deadline=$((SECONDS + 60))
    while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
    if kill -0 "$game_pid" 2>/dev/null; then
        exit_code=timeout
        return
    fi
    exit_code=0
    wait "$game_pid" || exit_code=$?
    game_pid=""
}

# The X window wine made for the game's window (empty when none appeared in time).
find_window() {
    local deadline=$((SECONDS + 30)) found=""
    while [ -z "$found" ] && [ $SECONDS -lt $deadline ]; do
        found=$(xdotool search --onlyvisible --name '^ZERIVAN Demo$' 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] || sleep 0.2
    done
    echo "$found"
}

player=$scratch/Orvane
cmake --install "$build" --prefix "$player" --strip >/dev/null

# The sounds of the catalogue in registration order (audio/SoundCatalogue.cpp). The folder has no
# data/sfx/, so start-up logs the device, then one fallback warning per sound, in this order.
sound_names=(
    dig_dirt step_dirt place_dirt dig_stone step_stone place_stone dig_wood step_wood place_wood dig_grass
    step_grass place_grass dig_sand step_sand place_sand jump land eat horse_neigh spawn_pop crystal_chime eagle_cry
    pump_slurp flame_burst freeze_crackle bow_shoot player_hurt player_death enemy_hurt enemy_death slime_squish
    slime_death bat_squeak bat_death flame_loop pump_loop pickup_pop splash swim_loop step_water hotbar_tick
    craft_done bag_open bag_close swing_whoosh arrow_thunk amulet_fanfare guardian_wake guardian_step guardian_toss
    guardian_death matriarch_screech bat_dive scorpion_strike phantom_wail heartbeat_loop burn_sizzle eye_charge
    eye_beam eye_blink eye_burst shark_lunge shark_bite shark_thrash shark_death leviathan_rumble leviathan_erupt
    leviathan_roar leviathan_death colossus_step colossus_slam ice_shatter colossus_death spore_puff mother_groan
    mother_scream mother_death gallop_loop saddle_mount saddle_dismount horse_exhausted wingbeat_loop player_whistle
    snare_snap rope_deploy rope_creak sheep_baa cow_moo deer_snort camel_grunt cat_growl horse_snort slime_idle
    slime_hop king_bellow bat_flutter worm_rustle scorpion_click phantom_whisper vessel_board vessel_thrust
    splash_stinger splash_rise swarm_stirring meteor_incoming meteor_fall meteor_impact volcano_rumble
    volcano_eruption click
)
sound_lines=("SFX: Audio device opened successfully (ID=")
for name in "${sound_names[@]}"; do
    sound_lines+=("SFX: Could not load '$name' from 'data/sfx/$name.ogg', generated procedural fallback (5 takes)")
done
[ "${#sound_lines[@]}" -eq 111 ] || fail "the list holds ${#sound_lines[@]} sound lines, expected 1 + 110"

# 1. Start, draw, screenshot, close.
# Straight from the splash into a world, as the Linux end-to-end tests start it.
start_game "$player" ORVANE_SKIP_FRONT_END=1
if ! wait_for_message "$player" "Entering main loop..."; then
    fail "the game did not reach its main loop"
    messages "$player"
    exit 1
fi
# The same lines as the Linux start-up test (tests/e2e/StartupTest.cpp) expects; keep them in step.
expect_in_order "$player" "Logging system initialized" "=== Orvane Engine v0.1.0 ===" "ZERIVAN" \
    "Demo build: Steam integration compiled out." "SDL3 initialized" "Creating window: 1600x900 \"ZERIVAN Demo\"" \
    "Window created successfully" "Renderer initialized (OpenGL + Dear ImGui)" \
    "MaterialDatabase: Loaded " "MaterialTextureAtlas: loaded " "ToolDatabase: Loaded 17 tools from data/tools.json" \
    "StructureDatabase: loaded " "PlantDatabase: loaded " "[ItemIconAtlas] Loaded " "[LurrinUI] Loaded tilesheet " \
    "[RadarIcons] Loaded 6/6 radar icons" "CaveWorldGenerator: " "Using CaveWorldGenerator (seed 42)" \
    "EditorLayout initialized." "CreatureSpriteSheet: " "WorldRenderer initialized" \
    "PostProcessSystem initialized (bloom/grade/vignette/sharpen)." "${sound_lines[@]}" \
    "Game mode — entering splash screen." "Entering main loop..."
# No music ships: its thread reports the missing file (at its own pace, so only its presence counts).
wait_for_message "$player" "Failed to open OGG file. Music will not play. Error: 0" || fail "no line of the missing music"
# The splash hands over to the world build; world entry builds the renderers again.
wait_for_message "$player" "Scene transition: Loading -> InGame" || fail "the world was not entered"
expect_in_order "$player" "Entering main loop..." "LiquidRenderer: initialized." \
    "PostProcessSystem initialized (bloom/grade/vignette/sharpen)." "WeatherSystem initialized (4096 particle pool)." \
    "World systems initialized — scene 'Default'" "Scene transition: Loading -> InGame (Play mode)"
# Every shipped file is found through the game's relative paths, as on Linux.
messages "$player" | grep -F "materials from data/materials.json" >/dev/null || fail "materials not read from data/"
messages "$player" | grep -F "MaterialTextureAtlas: loaded " | grep -F "(0 custom)" >/dev/null \
    || fail "the shipped tiles are not all their manifest's placeholders"
if messages "$player" | grep -E "not found|MaterialTextureAtlas: failed" >/dev/null; then
    fail "a file or name was not found: $(messages "$player" | grep -E "not found|MaterialTextureAtlas: failed")"
fi
messages "$player" | grep -E '^OpenGL Version:  4\.[0-9]+ \(Core Profile\)' >/dev/null \
    || fail "no OpenGL 4.x core context: $(messages "$player" | grep '^OpenGL Version' || true)"

# Real key events through XTEST to wine's window for the game.
# The key goes to the focused window; wine may still be settling the new window's focus, so the
# press is repeated until the screenshot is logged. The key is held for a moment: the game reads keys
# once a frame, and a press and release within one slow frame cancel out.
window=$(find_window)
[ -n "$window" ] || fail "no window \"ZERIVAN Demo\" to send F12 to"
saved=""
for attempt in 1 2 3 4 5; do
    [ -n "$window" ] || break
    xdotool windowfocus --sync "$window" keydown F12 sleep 0.3 keyup F12 || true
    if wait_for_message "$player" "Screenshot saved: screenshots/screenshot_" 5; then
        saved=yes
        break
    fi
done
[ -n "$saved" ] || fail "no screenshot after F12"
shot=$(ls "$player"/screenshots/*.png 2>/dev/null | head -n 1 || true)
# PNG signature, then the IHDR chunk: width 1600, height 900, 8 bits, RGBA (colour type 6).
header=$(od -An -tx1 -N26 "${shot:-/dev/null}" | tr -d ' \n')
[ "$header" = "89504e470d0a1a0a0000000d4948445200000640000003840806" ] \
    || fail "the screenshot is not a 1600 x 900 RGBA PNG: ${shot:-none}"

# A close request to the game's window (Windows' WM_CLOSE), as when the player closes it.
"$ORVANE_WINE" taskkill /im Orvane.exe >/dev/null 2>&1 || fail "taskkill found no Orvane.exe"
wait_for_exit
[ "$exit_code" = 0 ] || fail "exit code $exit_code after a close request, expected 0"
# Closing the window in a game saves it into the autosave slot under the per-user folder.
expect_in_order "$player" "Autosaved to autosave slot on quit." "Main loop ended"
expect_in_order "$player" "Main loop ended" "Shutting down application..." "SFX: Cleanly shut down" \
    "WorldRenderer shut down" "Renderer shut down" "Window destroyed" "Application shut down cleanly" "Window destroyed"
[ "$(messages "$player" | grep -cF "SFX: Cleanly shut down" || true)" = 1 ] || fail "\"SFX: Cleanly shut down\" not logged once"
[ "$(messages "$player" | tail -n 1)" = "Window destroyed" ] || fail "the log does not end with \"Window destroyed\""
[ -f "$player/crash_log.txt" ] || fail "no crash_log.txt in the working folder"

# 2. A video driver that cannot start: start-up fails, shutdown still runs, exit code 1.
broken=$scratch/broken
mkdir -p "$broken"
ln -s "$player/Orvane.exe" "$player/SDL3.dll" "$player/data" "$broken/"
start_game "$broken" SDL_VIDEO_DRIVER=nonexistent
wait_for_exit
[ "$exit_code" = 1 ] || fail "exit code $exit_code with an unusable video driver, expected 1"
expect_in_order "$broken" "Failed to initialize SDL3 with audio support: " "Application initialization failed!" \
    "Shutting down application..." "Application shut down cleanly"

if [ "$failures" -ne 0 ]; then
    echo "--- log of the first run"
    messages "$player"
    exit 1
fi
echo "Orvane.exe started, drew, saved a screenshot and quit cleanly under wine"
