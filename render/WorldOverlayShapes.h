// WorldOverlayShapes: the geometry of the small world overlays (arrows, aim dots, trophies).
//
// Pure shape building, kept apart from the GL passes in WorldRendererOverlays.cpp so the shapes can
// be checked without a context. Vertices are float pairs in world units, three per triangle.
#pragma once

#include "render/CabinRenderInfo.h"
#include "render/ColoredRect.h"
#include "render/ProjectileSprite.h"

#include <vector>

namespace WorldOverlayShapes {

// The three triangle lists of a volley of arrows, drawn shafts first, then fletchings, then heads.
struct ArrowLists {
    std::vector<float> shafts;
    std::vector<float> fletchings;
    std::vector<float> heads;
};
void BuildArrows(const std::vector<ProjectileSprite>& arrows, ArrowLists& out);

// The square of half-size 0.7 around a point, as two triangles (arrow heads and aim dots).
void AppendDot(std::vector<float>& vertices, float x, float y);

// The aim path's dots fade in four steps: quarter q covers points [QuarterBegin, QuarterEnd) of n,
// of which every second one (from the first) gets a dot.
constexpr float kAimDotAlpha[4] = {0.88f, 0.62f, 0.38f, 0.18f};
inline int QuarterBegin(int quarter, int pointCount) { return quarter * pointCount / 4; }
inline int QuarterEnd(int quarter, int pointCount) { return (quarter + 1) * pointCount / 4; }

// Trophy colours by expedition index (alpha 1).
constexpr float kTrophyColor[CabinRenderInfo::kTrophyCount][3] = {
    {0.62f, 0.64f, 0.68f},  // "Iron Horseshoe"
    {0.98f, 0.83f, 0.25f},  // "Golden Feather"
    {0.35f, 0.15f, 0.45f},  // "Obsidian Core"
    {0.95f, 0.94f, 0.88f},  // "Matriarch Fang"
    {0.55f, 0.85f, 1.0f},   // "Everfrost Shard"
    {1.0f, 0.45f, 0.15f},   // "Ember Heart"
    {1.0f, 0.7f, 0.2f},     // "Guardian Core"
};

// The trophy shelf: one 3 x 3 square in its trophy's colour per trophy set, in trophy order.
void BuildTrophySquares(const CabinRenderInfo& cabin, std::vector<ColoredRect>& squares);

} // namespace WorldOverlayShapes
