// Health bars and hit-stop: two small pieces of game feel kept at file level.
//
// HealthBarQueue gathers one bar per wounded creature while the drawers run and draws them all at
// once over the world. HitStop freezes the game for a few hundredths of a second when a hit lands;
// the main loop scales its frame step while a freeze runs, and a cooldown keeps hits from chaining.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

class Camera;
class Window;

struct HealthBarEntry {
    float x, y;      // world position the bar hangs above
    float fraction;  // health fraction, 0 .. 1
};

// A bar on screen: its rectangle in pixels and its fill colour (packed ABGR).
struct HealthBarRect {
    float minX, minY, maxX, maxY;
    float fraction;
    std::uint32_t fill;
};

// Draws one progress bar over [min, max] filled to fraction, colours packed ABGR. The interface's
// skin supplies it (the application hands it in), so the world's overlays never reach up into the
// interface layer.
using ProgressBarPainter = void (*)(ImDrawList* drawList, ImVec2 min, ImVec2 max, float fraction, ImU32 fill,
                                    ImU32 tint);

namespace HealthBarQueue {

// Queues a bar; nothing when maxHp <= 0 or the creature is unhurt (hp / maxHp >= 0.999).
void Push(float x, float y, float hp, float maxHp);

// Draws every queued bar through the skin's progress bar and empties the queue (a null painter
// draws nothing).
void DrawAndClear(const Camera& camera, const Window& window, ProgressBarPainter paintBar);

// The queued bars in push order.
const std::vector<HealthBarEntry>& Entries();

// Where a bar lands on a screen of the given size, or false when it is too far off screen to draw.
bool Layout(const HealthBarEntry& entry, const Camera& camera, int screenWidth, int screenHeight,
            HealthBarRect& out);

} // namespace HealthBarQueue

namespace HitStop {

constexpr float kMaxFreeze = 0.09f;  // seconds
constexpr float kCooldown = 0.24f;   // seconds after a freeze before the next may start

// Starts a freeze of min(duration, kMaxFreeze) unless one is cooling down.
void Start(float duration);

// Advances both timers by dt; true when a freeze was running at the call.
bool Tick(float dt);

float RemainingFreeze();
float RemainingCooldown();

} // namespace HitStop
