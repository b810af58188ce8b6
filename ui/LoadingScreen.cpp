// LoadingScreen: the hourglass, the title plate and the progress panel.
#include "ui/LoadingScreen.h"

#include "ui/LurrinUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr ImU32 kFill = IM_COL32(8, 8, 14, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kTitleColour = IM_COL32(64, 40, 16, 255);
constexpr ImU32 kGlassFill = IM_COL32(150, 190, 225, 28);
constexpr ImU32 kGlassEdge = IM_COL32(180, 205, 230, 120);
constexpr ImU32 kSand = IM_COL32(223, 196, 130, 255);
constexpr ImU32 kSandEdge = IM_COL32(190, 160, 95, 255);
constexpr ImU32 kBarFill = IM_COL32(255, 196, 90, 255);
constexpr ImU32 kBarFillNarrow = IM_COL32(224, 164, 70, 255);
constexpr ImVec4 kStageColour(0.3f, 0.18f, 0.06f, 1.0f);
constexpr ImVec4 kTipColour(0.42f, 0.28f, 0.12f, 1.0f);
constexpr ImVec4 kSeedColour(0.48f, 0.36f, 0.22f, 1.0f);

constexpr float kTitleRise = 96.0f;       // the plate's centre above the screen's centre
constexpr float kGlassRise = 200.0f;      // the hourglass's neck above the screen's centre
constexpr float kBarWidth = 408.0f;
constexpr float kBarHeight = 20.0f;
constexpr float kBarInset = 3.0f;
constexpr float kNarrowestSkinnedFill = 14.0f;  // a nine-slice needs room for its corners

// The sand as progress runs: a negative (or not-a-number) progress counts as 0.
float HeldProgress(float progress) {
    return progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
}

void DrawTitlePlate(ImDrawList* drawList, ImVec2 centre, float u) {
    const char* title = "ZERIVAN";
    const ImVec2 size = ImGui::CalcTextSize(title);
    const ImVec2 half((size.x + 56.0f * u) * 0.5f, (size.y + 20.0f * u) * 0.5f);
    LurrinUI::DrawNineSlice(drawList, ImVec2(centre.x - half.x, centre.y - half.y),
                            ImVec2(centre.x + half.x, centre.y + half.y), LurrinUI::kPanelTile, 8.0f * u, kWhite);
    drawList->AddText(ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), kTitleColour, title);
}

// The neck sits at yc and each bulb reaches kBulbHeight·u above and below it; all sand sizes come
// from ComputeSand, so drawing and the tested geometry agree.
void DrawHourglass(ImDrawList* drawList, float cx, float yc, float progress, std::uint64_t ticksMs, float u) {
    const float bulb = LoadingScreen::kBulbHeight * u;
    const float hw = LoadingScreen::kBulbHalfWidth * u;
    const float top = yc - bulb;
    const float bottom = yc + bulb;
    const HourglassSand sand = LoadingScreen::ComputeSand(progress, u);

    // Two skinned plates, 108u wide and 12u tall, cap the glass, each overlapping the bulb's outer
    // edge by 1u so no gap shows between wood and glass.
    LurrinUI::DrawNineSlice(drawList, ImVec2(cx - 54.0f * u, top - 12.0f * u), ImVec2(cx + 54.0f * u, top + u),
                            LurrinUI::kPanelTile, 6.0f * u, kWhite);
    LurrinUI::DrawNineSlice(drawList, ImVec2(cx - 54.0f * u, bottom - u), ImVec2(cx + 54.0f * u, bottom + 12.0f * u),
                            LurrinUI::kPanelTile, 6.0f * u, kWhite);

    const ImVec2 upper[3] = {ImVec2(cx - hw, top), ImVec2(cx, yc), ImVec2(cx + hw, top)};
    const ImVec2 lower[3] = {ImVec2(cx, yc), ImVec2(cx + hw, bottom), ImVec2(cx - hw, bottom)};
    // All fills go down before any outline, so neither bulb's fill covers the other's edge where
    // they meet at the neck.
    for (const ImVec2* glass : {upper, lower}) drawList->AddTriangleFilled(glass[0], glass[1], glass[2], kGlassFill);
    for (const ImVec2* glass : {upper, lower}) drawList->AddTriangle(glass[0], glass[1], glass[2], kGlassEdge, 1.5f * u);

    if (sand.upperShown) {
        const float sh = sand.upperHeight;
        const float sw = sand.upperHalfWidth;
        // The upper sand is a triangle with its apex at the neck; its half-width follows the
        // glass's slope, so its top edge always touches the walls.
        drawList->AddTriangleFilled(ImVec2(cx - sw, yc - sh), ImVec2(cx + sw, yc - sh), ImVec2(cx, yc), kSand);
        drawList->AddLine(ImVec2(cx - sw, yc - sh), ImVec2(cx + sw, yc - sh), kSandEdge, 1.5f * u);
    }
    const float ph = sand.pileHeight;
    if (sand.pileShown) {
        const float pw = sand.pileHalfWidth;
        // The pile is a trapezoid from the full bottom width up to pileHalfWidth at pileHeight,
        // with a small 7u mound on top where the grains land.
        drawList->AddQuadFilled(ImVec2(cx - hw, bottom), ImVec2(cx + hw, bottom), ImVec2(cx + pw, bottom - ph),
                                ImVec2(cx - pw, bottom - ph), kSand);
        drawList->AddTriangleFilled(ImVec2(cx - 9.0f * u, bottom - ph), ImVec2(cx + 9.0f * u, bottom - ph),
                                    ImVec2(cx, bottom - ph - 7.0f * u), kSand);
    }
    if (!sand.streamShown) return;
    // Grains fall at 120 u pixels a second, each wobbling sideways as it goes (the clock is taken
    // within the hour, where a float still counts single milliseconds).
    const float t = static_cast<float>(ticksMs % 3600000u);
    const float spacing = 9.0f * u;
    // With a zero or negative scale the spacing would be 0 or below, and y would never advance
    // past the pile, so the loop is skipped.
    if (spacing > 0.0f) {
        // Grains start 2u below the neck and stop 2u above the pile; the fmod offset slides them
        // 0.12u pixels per millisecond and wraps every 9u, e.g. u = 1, t = 100 gives 12 mod 9 = 3,
        // so the first grain is at yc + 5.
        for (float y = yc + 2.0f * u + std::fmod(0.12f * t * u, spacing); y < bottom - ph - 2.0f * u; y += spacing) {
            const float s = 1.2f * u * std::sin(0.5f * y + 0.01f * t);
            drawList->AddRectFilled(ImVec2(cx - 1.2f * u + s, y), ImVec2(cx + 1.2f * u + s, y + 3.0f * u), kSand);
        }
    }
    // Drawn last so the knot at the neck covers the stream's start.
    drawList->AddRectFilled(ImVec2(cx - 1.5f * u, yc - 2.0f * u), ImVec2(cx + 1.5f * u, yc + 2.0f * u), kSandEdge);
}

// Draws at the current window's cursor, and the closing Dummy reserves the bar's space so the next
// widget lays out below it.
void DrawProgressBar(float progress, float u) {
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const float f = HeldProgress(progress);
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const ImVec2 trackMax(p.x + kBarWidth * u, p.y + kBarHeight * u);
    LurrinUI::DrawNineSlice(drawList, p, trackMax, LurrinUI::kSlotTile, 8.0f * u, kWhite);
    // The fill spans the track minus a 3u inset on each side, e.g. u = 1 and f = 0.5 give (408 −
    // 6) × 0.5 = 201 pixels.
    const float fillWidth = (kBarWidth * u - 2.0f * kBarInset * u) * f;
    if (fillWidth > 1.0f) {
        const ImVec2 min(p.x + kBarInset * u, p.y + kBarInset * u);
        const ImVec2 max(min.x + fillWidth, p.y + (kBarHeight - kBarInset) * u);
        // Between 1 and 14u wide the fill is a flat rounded rectangle; at 14u or more it is a
        // skinned panel.
        if (fillWidth >= kNarrowestSkinnedFill * u) {
            LurrinUI::DrawNineSlice(drawList, min, max, LurrinUI::kPanelTile, 5.0f * u, kBarFill);
        } else {
            drawList->AddRectFilled(min, max, kBarFillNarrow, 3.0f * u);
        }
    }
    // The raw progress is passed on, because PercentText holds it within 0 .. 1 itself.
    const std::string percent = LoadingScreen::PercentText(progress);
    const ImVec2 size = ImGui::CalcTextSize(percent.c_str());
    drawList->AddText(ImVec2((p.x + trackMax.x - size.x) * 0.5f, (p.y + trackMax.y - size.y) * 0.5f), kTitleColour,
                      percent.c_str());
    ImGui::Dummy(ImVec2(kBarWidth * u, kBarHeight * u));
}

// Coloured text taken as it is: a stage or tip is never read as a format.
void ColouredText(const ImVec4& colour, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
}

} // namespace

namespace LoadingScreen {

// At u = 1 and progress 0.75: 0.25 is left, its root is 0.5, so the upper sand is 31 high and 22
// half-wide, and the pile is also 31 high with a half-width of (62 − 31) × 44 / 62 = 22.
HourglassSand ComputeSand(float progress, float uiScale) {
    HourglassSand sand;
    const float bulb = kBulbHeight * uiScale;
    sand.filled = HeldProgress(progress);
    const float left = 1.0f - sand.filled;  // the share still above the neck
    // Height goes with the square root so that the sand's area, not its height, follows progress.
    sand.upperShown = left > 0.002f;
    if (sand.upperShown) {
        sand.upperHeight = std::sqrt(left) * bulb;
        sand.upperHalfWidth = sand.upperHeight * kBulbHalfWidth / kBulbHeight;
    }
    sand.pileHeight = (1.0f - std::sqrt(std::max(left, 0.0f))) * bulb;
    sand.pileShown = sand.pileHeight > 0.5f;
    // The lower bulb narrows towards the neck, so the pile's top is as wide as the glass at its
    // height.
    sand.pileHalfWidth = sand.pileShown ? (bulb - sand.pileHeight) * kBulbHalfWidth / kBulbHeight : 0.0f;
    // The stream stops only at exactly full progress, so even 99.9 % still shows falling grains.
    sand.streamShown = sand.filled < 1.0f;
    return sand;
}

std::string StageLine(const std::string& stage, std::uint64_t ticksMs) {
    // The count cycles 0, 1, 2, 3 every 1.6 s; e.g. 1000 ms gives 1000 / 400 = 2 dots.
    const size_t dots = static_cast<size_t>((ticksMs / 400u) % 4u);
    return (stage.empty() ? std::string("Generating World") : stage) + std::string(dots, '.');
}

std::string PercentText(float progress) {
    char text[16];
    // %.0f rounds, so progress 0.996 already reads "100%".
    std::snprintf(text, sizeof(text), "%.0f%%", static_cast<double>(100.0f * HeldProgress(progress)));
    return text;
}

// The fill, plate and hourglass go on the background list, which lies behind every window; the
// panel window is then drawn over them.
void Draw(const LoadingScreenState& state) {
    const float u = state.uiScale;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float cx = display.x * 0.5f;
    const float cy = display.y * 0.5f;
    ImDrawList* background = ImGui::GetBackgroundDrawList();

    background->AddRectFilled(ImVec2(0.0f, 0.0f), display, kFill);
    DrawTitlePlate(background, ImVec2(cx, cy - kTitleRise * u), u);
    DrawHourglass(background, cx, cy - kGlassRise * u, state.progress, state.ticksMs, u);

    // The pivot 0.5, 0.5 centres the panel on the screen's centre, below the plate (96u up) and
    // the hourglass neck (200u up).
    ImGui::SetNextWindowPos(ImVec2(cx, cy), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(440.0f * u, 130.0f * u));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 10.0f * u);
    // The panel's own background is transparent so the skinned frame is its only backing; the
    // pushed colour and style are popped after End, in reverse order.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::Begin("##loading_scene", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar);
    LurrinUI::DrawWindowFrame(LurrinUI::kPanelTile, 12.0f * u, kWhite, 0.0f);
    ColouredText(kStageColour, StageLine(state.stage, state.ticksMs));
    ImGui::Spacing();
    DrawProgressBar(state.progress, u);
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    // The tip line is left out when the tip is empty, but the seed line is always shown.
    if (!state.tip.empty()) ColouredText(kTipColour, "TIP: " + state.tip);
    ColouredText(kSeedColour, "Seed: " + std::to_string(state.seed));
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

} // namespace LoadingScreen
