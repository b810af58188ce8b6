// HeldItemShapes: what the player holds, as geometry pointed at the aim point.
//
// An item with a held sprite becomes one small square per sprite pixel, turned about a grip at
// the hand onto the aim and shaken by the tool kind's swing. A tool without one is drawn from
// lines and triangles: arm, fist, a dashed handle and a bar, spike or blade head, with a sparkle
// while a swing is strong. The shapes are built here without GL; WorldRenderer draws them.
#pragma once

#include "render/PlayerDrawState.h"
#include "render/ColoredRect.h"

#include <array>
#include <vector>

// One procedural shape: a line, a line strip or a pair of triangles, in one colour.
struct HeldStroke {
    enum class Kind { Line, LineStrip, Triangles };
    Kind kind = Kind::Line;
    int pointCount = 0;                 // 2 for a line, 3 or 4 for a strip, 6 for triangles
    std::array<float, 12> points{};     // x, y pairs
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct HeldItemDrawing {
    std::vector<ColoredRect> squares;   // the held sprite's pixels (empty for a procedural tool)
    std::vector<HeldStroke> strokes;    // the procedural tool, in drawing order
};

namespace HeldItemShapes {

// Angle (radians) and reach (units) added by a swing of a tool kind, already scaled by swing.
struct SwingMotion {
    float angle = 0.0f;
    float reach = 0.0f;
};
SwingMotion Motion(int toolType, float swing, float swingTime);

// The aim direction from the hand; (1, 0) when the aim sits on the hand, where no direction can
// be read off it. len is the distance, at least 0.001.
struct Aim {
    float handX, handY;
    float ux, uy;
    float len;
};
Aim AimFromHand(const PlayerDrawState& player);

// Fills drawing (emptied first) with the held item of the draw state; alpha is the blink alpha.
void Build(const PlayerDrawState& player, float alpha, HeldItemDrawing& drawing);

} // namespace HeldItemShapes
