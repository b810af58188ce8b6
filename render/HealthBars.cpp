// Health bars and hit-stop.
#include "render/HealthBars.h"

#include "core/Camera.h"
#include "core/Window.h"

#include <imgui.h>

#include <algorithm>

namespace {

constexpr float kOffscreenMargin = 420.0f;  // pixels beyond the window in which bars are still drawn
constexpr float kHalfWidth = 22.0f;         // the bar is 44 x 9 pixels ...
constexpr float kTopAbove = 25.0f;          // ... its top 25 pixels above the projected point
constexpr float kBottomAbove = 16.0f;       // ... its bottom 16 pixels above it, at every zoom

constexpr std::uint32_t kHealthyFill = 0xff5cd668;  // green, above 60%
constexpr std::uint32_t kHurtFill = 0xff3ebee8;     // amber, above 30%
constexpr std::uint32_t kDyingFill = 0xff3e4ce2;    // red
constexpr std::uint32_t kWhiteTint = 0xffffffff;

std::vector<HealthBarEntry> g_Entries;

float g_Freeze = 0.0f;    // seconds of freeze left
float g_Cooldown = 0.0f;  // seconds before the next freeze may start

std::uint32_t FillFor(float fraction) {
    if (fraction > 0.6f) return kHealthyFill;
    if (fraction > 0.3f) return kHurtFill;
    return kDyingFill;
}

} // namespace

namespace HealthBarQueue {

void Push(float x, float y, float hp, float maxHp) {
    if (maxHp <= 0.0f) return;
    const float ratio = hp / maxHp;
    if (ratio >= 0.999f) return;
    g_Entries.push_back({x, y, std::clamp(ratio, 0.0f, 1.0f)});
}

const std::vector<HealthBarEntry>& Entries() { return g_Entries; }

bool Layout(const HealthBarEntry& entry, const Camera& camera, int screenWidth, int screenHeight,
            HealthBarRect& out) {
    const float scale = camera.EffectiveScale();
    const float width = static_cast<float>(screenWidth);
    const float height = static_cast<float>(screenHeight);
    const float sx = (entry.x - camera.m_X) * scale + width / 2.0f;
    if (sx < -kOffscreenMargin || sx > width + kOffscreenMargin) return false;
    const float sy = (entry.y - camera.m_Y) * scale + height / 2.0f;
    if (sy < -kOffscreenMargin || sy > height + kOffscreenMargin) return false;
    out = {sx - kHalfWidth, sy - kTopAbove, sx + kHalfWidth, sy - kBottomAbove, entry.fraction,
           FillFor(entry.fraction)};
    return true;
}

void DrawAndClear(const Camera& camera, const Window& window, ProgressBarPainter paintBar) {
    if (g_Entries.empty()) return;
    ImDrawList* drawList = ImGui::GetBackgroundDrawList();
    for (const HealthBarEntry& entry : g_Entries) {
        HealthBarRect bar{};
        if (paintBar == nullptr || !Layout(entry, camera, window.GetWidth(), window.GetHeight(), bar)) continue;
        paintBar(drawList, ImVec2(bar.minX, bar.minY), ImVec2(bar.maxX, bar.maxY), bar.fraction,
                                  bar.fill, kWhiteTint);
    }
    g_Entries.clear();  // keeps its capacity for the next frame
}

} // namespace HealthBarQueue

namespace HitStop {

void Start(float duration) {
    if (g_Cooldown > 0.0f) return;
    g_Freeze = std::min(duration, kMaxFreeze);
    g_Cooldown = g_Freeze + kCooldown;
}

bool Tick(float dt) {
    if (g_Cooldown > 0.0f) g_Cooldown = std::max(g_Cooldown - dt, 0.0f);
    if (g_Freeze <= 0.0f) return false;
    g_Freeze = std::max(g_Freeze - dt, 0.0f);
    return true;
}

float RemainingFreeze() { return g_Freeze; }
float RemainingCooldown() { return g_Cooldown; }

} // namespace HitStop
