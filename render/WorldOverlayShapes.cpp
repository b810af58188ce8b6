// WorldOverlayShapes: vertex building of arrows, aim dots and trophy squares.
#include "render/WorldOverlayShapes.h"

#include <cmath>

namespace WorldOverlayShapes {
namespace {

struct Vec2 {
    float x, y;
};
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }

// Appends six floats, one x, y pair per corner, in argument order, so the winding follows the
// order the caller passes.
void AppendTriangle(std::vector<float>& out, Vec2 a, Vec2 b, Vec2 c) {
    out.insert(out.end(), {a.x, a.y, b.x, b.y, c.x, c.y});
}

// The square (x0, y0)-(x1, y1) as two triangles.
void AppendSquare(std::vector<float>& out, float x0, float y0, float x1, float y1) {
    // Both triangles share the diagonal (x0, y0)-(x1, y1), so each square adds 12 floats.
    AppendTriangle(out, {x0, y0}, {x1, y0}, {x1, y1});
    AppendTriangle(out, {x0, y0}, {x1, y1}, {x0, y1});
}

} // namespace

void AppendDot(std::vector<float>& vertices, float x, float y) {
    // A dot at (10, 5) covers 9.3 .. 10.7 by 4.3 .. 5.7.
    AppendSquare(vertices, x - 0.7f, y - 0.7f, x + 0.7f, y + 0.7f);
}

void BuildArrows(const std::vector<ProjectileSprite>& arrows, ArrowLists& out) {
    out.shafts.clear();
    out.fletchings.clear();
    out.heads.clear();
    for (const ProjectileSprite& arrow : arrows) {
        const float speed = std::sqrt(arrow.vx * arrow.vx + arrow.vy * arrow.vy);
        // A resting arrow still needs a direction: it is drawn pointing right.
        const Vec2 d = speed > 0.001f ? Vec2{arrow.vx / speed, arrow.vy / speed} : Vec2{1.0f, 0.0f};
        // The unit normal, d turned a quarter turn; every width below is measured along it.
        const Vec2 n = {-d.y, d.x};
        const Vec2 tip = {arrow.x, arrow.y};
        // The shaft runs from 1 to 5 units behind the tip and is 0.9 wide. The head dot reaches
        // only 0.7 behind the tip, so the shaft starts just past it.
        const Vec2 b1 = tip - d;
        const Vec2 b5 = tip - d * 5.0f;
        const Vec2 halfWidth = n * 0.45f;
        AppendTriangle(out.shafts, b1 + halfWidth, b1 - halfWidth, b5 - halfWidth);
        AppendTriangle(out.shafts, b1 + halfWidth, b5 - halfWidth, b5 + halfWidth);

        AppendDot(out.heads, arrow.x, arrow.y);

        // The fletching is 0.8 long, centred on the shaft's tail. Each side is a 1-unit-wide quad
        // made of two triangles, giving four triangles per arrow.
        const Vec2 front = b5 + d * 0.4f;
        const Vec2 back = b5 - d * 0.4f;
        AppendTriangle(out.fletchings, front, back, back + n);
        AppendTriangle(out.fletchings, front, back + n, front + n);
        AppendTriangle(out.fletchings, front, back, back - n);
        AppendTriangle(out.fletchings, front, back - n, front - n);
    }
}

void BuildTrophySquares(const CabinRenderInfo& cabin, std::vector<ColoredRect>& squares) {
    // Only this call's squares remain; an unset trophy leaves its slot empty rather than shifting
    // later ones.
    squares.clear();
    for (int i = 0; i < CabinRenderInfo::kTrophyCount; ++i) {
        if (!cabin.trophy[i]) continue;
        // Slots are 5 apart with 3-wide squares, leaving 2-unit gaps: trophy 2 starts at cabinX -
        // 4. All squares span cabinY - 13 to cabinY - 10.
        const float x0 = cabin.cabinX - 14.0f + 5.0f * static_cast<float>(i);
        const float y0 = cabin.cabinY - 13.0f;
        const float* color = kTrophyColor[i];
        squares.push_back({x0, y0 + 3.0f, x0 + 3.0f, y0, color[0], color[1], color[2], 1.0f});
    }
}

} // namespace WorldOverlayShapes
