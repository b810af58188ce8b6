// PostFxTuningWindow: a developer window for tuning the look of the game while it runs.
//
// Edits the live water colouring table (WaterStyle) directly and recolours the loaded water on
// request; nothing is saved. The post-processing section (master switch, bloom, sharpen and the
// biome grades) joins it together with the post-processing system. Opened by the developer
// console's "/postfx"; its close box clears the same flag. Main thread only, inside a UI frame.
#pragma once

#include <cstdint>

class World;
struct WaterStyle;

namespace PostFxTuningWindow {

// Draws the window while open is set; the close box clears it.
void Draw(bool& open, World& world, WaterStyle& water);

// A colour editor over three bytes: written back (rounded, each channel held within 0 .. 255)
// only when the editor reports a change; true then.
bool ColorEditBytes(const char* label, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue);

// An integer slider lo .. hi over a byte: written back only when changed, and a value typed in
// (Ctrl+click) is held within the range like a dragged one; true when written.
bool SliderByte(const char* label, std::uint8_t& value, int lo, int hi);

} // namespace PostFxTuningWindow
