// LoadingScreen: the picture shown while a world is built or restored.
//
// A dark fill, an hourglass whose sand runs from the upper bulb into the lower one as the current
// step progresses, the title on a skinned plate, and a panel with the step's text and running dots,
// a progress bar with its percentage, a tip and the world's seed. It keeps no state: every frame
// follows from what it is given and the clock, so the dots and the falling grains move even while
// the progress stands still. The world building calls it between its long steps.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>

struct LoadingScreenState {
    std::string stage;          // the current step's text; "" shows "Generating World"
    float progress = 0.0f;      // 0 .. 1 (anything below counts as 0, above as 1)
    std::string tip;            // "" leaves the tip line out
    std::uint64_t seed = 0;     // the world's seed
    std::uint64_t ticksMs = 0;  // the clock the dots and grains run on
    float uiScale = 1.0f;       // the front end's pixel scale
};

// The hourglass's sand for one progress value, in pixels at the given scale.
struct HourglassSand {
    float filled = 0.0f;        // f: the progress held within 0 .. 1
    bool upperShown = false;    // sand left in the upper bulb
    float upperHeight = 0.0f;   // its height above the neck ...
    float upperHalfWidth = 0.0f;  // ... and half its top edge
    bool pileShown = false;     // sand in the lower bulb
    float pileHeight = 0.0f;    // its height above the glass's bottom ...
    float pileHalfWidth = 0.0f;   // ... and half its top edge
    bool streamShown = false;   // grains still falling through the neck
};

namespace LoadingScreen {

constexpr float kBulbHeight = 62.0f;     // per bulb, at scale 1
constexpr float kBulbHalfWidth = 44.0f;  // at the wide end

HourglassSand ComputeSand(float progress, float uiScale);

// "Carving caves.." : the stage (or "Generating World") with 0 to 3 dots, one more every 0.4 s.
std::string StageLine(const std::string& stage, std::uint64_t ticksMs);

// "0%" .. "100%".
std::string PercentText(float progress);

// One frame of the screen; call between the renderer's frame begin and end.
void Draw(const LoadingScreenState& state);

} // namespace LoadingScreen
