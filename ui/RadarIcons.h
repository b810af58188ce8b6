// RadarIcons: the six animated icons of the space radar.
//
// Each kind is a horizontal strip of square frames (frame side = the strip's height) read once at
// start-up from "<base>/textures/radar/radar_<stem>_strip.png", or "radar_<stem>.png" as one
// still frame when no strip file exists. The icons run at 6 frames per second, each kind offset by
// 1.7 frames so icons of different kinds never blink in step. A kind without an icon draws nothing
// and the radar draws its own mark. Free functions over file-level state; main thread only.
#pragma once

#include <imgui.h>

#include <string>

enum class RadarIconKind : int {
    Meteorite = 0,
    Crystal = 1,
    DarkMatter = 2,
    Void = 3,
    Star = 4,
    Ship = 5,
};

namespace RadarIcons {

constexpr int kKindCount = 6;
constexpr double kFramesPerSecond = 6.0;
constexpr double kPhasePerKind = 1.7;  // frames

// The file stem of a kind ("meteorite", "crystal", "darkmatter", "void", "star", "ship"); null
// outside 0 .. 5.
const char* Stem(int kind);

// Loads the six icons under baseDir; acts on the first call only (until Unload).
void Load(const std::string& baseDir);
// Deletes the textures and returns to the not-loaded state.
void Unload();

// kind is 0 .. 5 and has a texture.
bool HasIcon(int kind);
// The frame count of a kind's strip (0 without an icon).
int FrameCount(int kind);

// The frame a strip of frameCount frames shows for kind at time seconds.
int FrameAt(int frameCount, int kind, double seconds);

// Draws the current frame (by Dear ImGui's clock) as a size x size square centred on centre.
// Nothing when drawList is null, kind is outside 0 .. 5 or has no icon.
void Draw(ImDrawList* drawList, int kind, ImVec2 centre, float size, ImU32 tint);

} // namespace RadarIcons
