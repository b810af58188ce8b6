// PlayerVehicleOverlays: the four pieces of gear as rectangle lists.
#include "render/PlayerVehicleOverlays.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgb {
    float r, g, b;
};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// One rectangle by its spans; the stored alpha is the factor times the blink alpha.
void Rect(std::vector<ColoredRect>& rects, float xa, float xb, float ya, float yb, Rgb c, float factor,
          float alpha) {
    rects.push_back({xa, yb, xb, ya, c.r, c.g, c.b, factor * alpha});
}

// A flame's layers, narrow bright core first: later layers cover earlier ones.
struct FlameLayer {
    Rgb colour;
    float a;     // opacity of the layer at full thrust
    float size;  // half-height (sled) or half-width (jetpack, rocket)
};

} // namespace

namespace PlayerVehicleOverlays {

void AppendGlider(const PlayerDrawState& p, const PlayerPassContext& pass, std::vector<ColoredRect>& rects) {
    // Life 1 is fresh and 0 worn; the colour runs from orange-red through yellow at half life to
    // cyan-green, for example (0.475, 0.85, 0.45) at life 0.75.
    const float t = Clamp01(p.gear.gliderLife);
    Rgb c{};
    if (t >= 0.5f) {
        const float u = (t - 0.5f) * 2.0f;
        c = {(1.0f - u) * 0.9f + u * 0.05f, 0.85f, (1.0f - u) * 0.1f + u * 0.8f};
    } else {
        const float u = 2.0f * t;
        c = {(1.0f - u) * 0.95f + u * 0.9f, (1.0f - u) * 0.25f + u * 0.85f, 0.05f};
    }
    // Taken before the pulse, so the mast and crossbar stay steady while the canopy brightens and
    // dims.
    const Rgb dark{0.45f * c.r, 0.55f * c.g, 0.55f * c.b};
    // The pulse is 0.55 plus or minus 0.15 times life: 0.4..0.7 when fresh, a steady 0.55 when
    // worn out.
    const float pulse = std::sin(p.idleTime * 3.0f) * (0.15f * t) + 0.55f;
    c = {c.r * pulse, c.g * pulse, c.b * pulse};
    const float s = pass.s, x0 = pass.x0, y0 = pass.y0, alpha = pass.alpha;
    // The mast is 1.5 left of x0 when facing right, 3.5 right of it when facing left.
    const float mast = p.facing >= 0 ? x0 - 1.5f : x0 + 3.5f;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 0; j <= 2; ++j) {
            // Three canopy rows of three cells, each row starting 0.6 s further right: 2.4 s left
            // of the mast at row 1, 1.2 s at row 3; each third cell fades with wear from 0.8 to
            // 0.3.
            const float x = mast - (3.0f - 0.6f * static_cast<float>(i)) * s + static_cast<float>(j) * s;
            const float y = y0 + static_cast<float>(i);
            Rect(rects, x, x + 1.0f, y, y + 1.0f, c, j == 2 ? 0.5f * t + 0.3f : 0.82f, alpha);
        }
    }
    for (int i = 4; i <= 5; ++i) {
        for (int j = 0; j <= 1; ++j) {
            // Two shorter rows starting 1.5 s and 0.8 s left of the mast, with opacity from 0.65
            // fresh down to 0.2 worn.
            const float x = mast - (1.5f - 0.7f * static_cast<float>(i - 4)) * s + static_cast<float>(j) * s;
            const float y = y0 + static_cast<float>(i);
            Rect(rects, x, x + 1.0f, y, y + 1.0f, c, 0.45f * t + 0.2f, alpha);
        }
    }
    for (int i = 1; i <= 5; ++i) {
        const float y = y0 + static_cast<float>(i);
        Rect(rects, mast, mast + 1.0f, y, y + 1.0f, dark, 0.9f, alpha);
    }
    // A crossbar 0.4 tall over the four columns from x0.
    for (int k = 0; k <= 3; ++k) {
        const float x = x0 + static_cast<float>(k);
        Rect(rects, x, x + 1.0f, y0 + 3.0f, y0 + 3.4f, dark, 0.7f, alpha);
    }
}

void AppendSled(const PlayerDrawState& p, const PlayerPassContext& pass, std::vector<ColoredRect>& rects) {
    const float t = Clamp01(p.gear.sledLife);
    // Speed 300 or more gives full flame and 150 gives 0.5; the sign is ignored.
    const float sp = std::min(std::fabs(p.gear.sledSpeed) / 300.0f, 1.0f);
    // Red at every wear: (0.9, 0, 0.08) worn, (0.75, 0.18, 0.08) fresh.
    const Rgb hull{0.75f + 0.15f * (1.0f - t), 0.18f * t, 0.08f};
    const Rgb end{0.55f * hull.r, 0.55f * hull.g, 0.044f};
    const float x0 = pass.x0, y0 = pass.y0, alpha = pass.alpha;
    const bool right = p.facing >= 0;
    // The tail is placed behind the player and the nozzle on its far edge, so the exhaust points
    // away from the body.
    const float tail = right ? x0 - 2.5f : x0 + 4.5f;
    const float nozzle = right ? tail - 0.5f : tail + 2.0f;
    // Six deck cells from x0 - 1, the two end cells darker.
    for (int i = 0; i <= 5; ++i) {
        const float x = x0 - 1.0f + static_cast<float>(i);
        Rect(rects, x, x + 1.0f, y0 + 8.0f, y0 + 9.0f, (i == 0 || i == 5) ? end : hull, 0.95f, alpha);
    }
    const Rgb runner{0.15f, 0.15f, 0.18f};
    Rect(rects, x0 - 1.0f, x0 + 0.5f, y0 + 9.0f, y0 + 10.0f, runner, 0.95f, alpha);
    Rect(rects, x0 + 3.5f, x0 + 5.0f, y0 + 9.0f, y0 + 10.0f, runner, 0.95f, alpha);
    for (int i = 1; i <= 4; ++i) {
        const float x = x0 - 1.0f + static_cast<float>(i);
        Rect(rects, x, x + 1.0f, y0 + 9.1f, y0 + 9.4f, {1.2f * end.r, 1.2f * end.g, 0.0616f}, 0.8f, alpha);
    }
    for (int row = 6; row <= 7; ++row) {
        const float y = y0 + static_cast<float>(row);
        Rect(rects, tail, tail + 2.0f, y, y + 1.0f, {1.5f * end.r, 0.6f * end.g, 0.0528f}, 0.92f, alpha);
    }
    Rect(rects, nozzle, nozzle + 0.5f, y0 + 6.5f, y0 + 7.5f, {0.08f, 0.08f, 0.1f}, 0.98f, alpha);
    if (sp > 0.05f) {
        // Flicker follows walkPhase; the length is 0.4..1.0 of six times the speed factor, 2.4..6
        // at full speed.
        const float w9 = 9.0f * p.walkPhase;
        const float length = (std::sin(w9 * 25.0f) * 0.3f + 0.7f) * sp * 6.0f;
        // Facing right the flame runs left from the nozzle's left edge; facing left it runs right
        // from its right edge.
        const float xa = right ? nozzle - length : nozzle + 0.5f;
        const float xb = right ? nozzle : nozzle + 0.5f + length;
        constexpr FlameLayer kLayers[] = {{{1.0f, 1.0f, 0.85f}, 0.95f, 0.35f},
                                          {{1.0f, 0.55f, 0.05f}, 0.8f, 0.55f},
                                          {{0.9f, 0.2f, 0.02f}, 0.55f, 0.8f}};
        for (const FlameLayer& layer : kLayers) {
            // Each layer is centred on row 7 with a half-height of 0.8 times its size and fades
            // with speed.
            Rect(rects, xa, xb, y0 + 7.0f - 0.8f * layer.size, y0 + 7.0f + 0.8f * layer.size, layer.colour,
                 sp * layer.a, alpha);
        }
    } else {
        // Below the flame threshold only a faint ember stays at the nozzle.
        Rect(rects, nozzle - 0.3f, nozzle + 0.8f, y0 + 6.6f, y0 + 7.1f, {0.9f, 0.35f, 0.05f}, 0.25f, alpha);
    }
}

void AppendJetpack(const PlayerDrawState& p, const PlayerPassContext& pass, std::vector<ColoredRect>& rects) {
    const float t = Clamp01(p.gear.jetpackLife);
    const float th = Clamp01(p.gear.jetpackThrust);
    // Worn is red (0.8, 0, 0), fresh is blue-violet (0.25, 0.28, 0.72).
    const Rgb light{0.25f + 0.55f * (1.0f - t), 0.28f * t, 0.72f * t};
    const Rgb dark{0.55f * light.r, 0.55f * light.g, 0.55f * light.b};
    const float x0 = pass.x0, y0 = pass.y0, alpha = pass.alpha;
    // 1.5 left of x0 facing right, 4.5 right of it facing left.
    const float px = p.facing >= 0 ? x0 - 1.5f : x0 + 4.5f;
    // Four rows, each a dark and a light half 0.8 wide.
    for (int i = 1; i <= 4; ++i) {
        const float y = y0 + static_cast<float>(i);
        Rect(rects, px, px + 0.8f, y, y + 1.0f, dark, 0.95f, alpha);
        Rect(rects, px + 0.8f, px + 1.6f, y, y + 1.0f, light, 0.95f, alpha);
    }
    // Each channel is lifted and capped at 1.
    const Rgb highlight{std::min(light.r + 0.3f, 1.0f), std::min(light.g + 0.3f, 1.0f), std::min(light.b + 0.4f, 1.0f)};
    Rect(rects, px + 0.9f, px + 1.5f, y0 + 1.0f, y0 + 1.5f, highlight, 0.7f, alpha);
    Rect(rects, px + 0.2f, px + 0.7f, y0 + 5.0f, y0 + 5.5f, dark, 0.98f, alpha);
    Rect(rects, px + 0.9f, px + 1.4f, y0 + 5.0f, y0 + 5.5f, dark, 0.98f, alpha);
    if (th > 0.04f) {
        const float w9 = 9.0f * p.walkPhase;
        // Length is 0.3..1.0 of five times the thrust; one flame runs from y0 + 5 under each
        // nozzle's centre.
        const float length = (std::sin(w9 * 28.0f) * 0.35f + 0.65f) * th * 5.0f;
        constexpr FlameLayer kLayers[] = {{{1.0f, 1.0f, 0.9f}, 0.95f, 0.2f},
                                          {{1.0f, 0.6f, 0.05f}, 0.8f, 0.35f},
                                          {{0.9f, 0.2f, 0.02f}, 0.55f, 0.48f}};
        for (const float centre : {px + 0.45f, px + 1.15f}) {
            for (const FlameLayer& layer : kLayers) {
                Rect(rects, centre - layer.size, centre + layer.size, y0 + 5.0f, y0 + 5.0f + length, layer.colour,
                     th * layer.a, alpha);
            }
        }
    } else {
        const Rgb glow{0.95f, 0.45f, 0.05f};
        Rect(rects, px + 0.1f, px + 0.9f, y0 + 5.2f, y0 + 5.8f, glow, 0.18f, alpha);
        Rect(rects, px + 0.7f, px + 1.5f, y0 + 5.2f, y0 + 5.8f, glow, 0.18f, alpha);
    }
}

void AppendRocket(const PlayerDrawState& p, const PlayerPassContext& pass, std::vector<ColoredRect>& rects) {
    const float t = Clamp01(p.gear.rocketLife);
    const float k = Clamp01(p.gear.rocketThrust);
    // Grey that lightens with life: (0.18, 0.12, 0.1) worn, (1.0, 0.92, 0.88) fresh.
    const Rgb hull{0.18f + 0.82f * t, 0.12f + 0.8f * t, 0.1f + 0.78f * t};
    const Rgb dark{0.45f * hull.r, 0.45f * hull.g, 0.45f * hull.b};
    const float x0 = pass.x0, y0 = pass.y0, alpha = pass.alpha;
    // The 4-wide body starts 3 left of x0 facing right or 4.5 right of it facing left; cx is its
    // centre.
    const float rx = p.facing >= 0 ? x0 - 3.0f : x0 + 4.5f;
    const float cx = rx + 2.0f;
    // Eight rows from y0 - 8 to y0, a dark column each side of the two-wide hull.
    for (int i = 0; i <= 7; ++i) {
        const float ya = y0 - static_cast<float>(i) - 1.0f, yb = y0 - static_cast<float>(i);
        Rect(rects, rx, rx + 1.0f, ya, yb, dark, 0.98f, alpha);
        Rect(rects, rx + 1.0f, rx + 3.0f, ya, yb, hull, 0.98f, alpha);
        Rect(rects, rx + 3.0f, rx + 4.0f, ya, yb, dark, 0.98f, alpha);
    }
    // Two red nose rows above the body, 3 and then 1.6 wide.
    Rect(rects, cx - 1.5f, cx + 1.5f, y0 - 9.0f, y0 - 8.0f, {0.9f, 0.12f, 0.05f}, 0.98f, alpha);
    Rect(rects, cx - 0.8f, cx + 0.8f, y0 - 10.0f, y0 - 9.0f, {1.0f, 0.2f, 0.05f}, 0.98f, alpha);
    const Rgb fin{0.45f, 0.45f, 0.5f};
    // Fins along the lowest three rows, 2 to 3.5 from the centre on each side.
    for (int i = 1; i <= 3; ++i) {
        const float ya = y0 - static_cast<float>(i), yb = ya + 1.0f;
        Rect(rects, cx - 3.5f, cx - 2.0f, ya, yb, fin, 0.92f, alpha);
        Rect(rects, cx + 2.0f, cx + 3.5f, ya, yb, fin, 0.92f, alpha);
    }
    Rect(rects, cx - 1.5f, cx + 1.5f, y0, y0 + 1.0f, {0.3f, 0.3f, 0.35f}, 0.98f, alpha);
    if (k > 0.04f) {
        const float w9 = 9.0f * p.walkPhase;
        // Length is 0.2..1.0 of nine times the thrust, from y0 + 1.5; the four layers widen to 3.0
        // across.
        const float length = (std::sin(w9 * 24.0f) * 0.4f + 0.6f) * k * 9.0f;
        constexpr FlameLayer kLayers[] = {{{1.0f, 1.0f, 0.9f}, 1.0f, 0.35f},
                                          {{1.0f, 0.65f, 0.1f}, 0.85f, 0.7f},
                                          {{0.9f, 0.25f, 0.02f}, 0.6f, 1.1f},
                                          {{0.6f, 0.05f, 0.4f}, 0.3f, 1.5f}};
        for (const FlameLayer& layer : kLayers) {
            Rect(rects, cx - layer.size, cx + layer.size, y0 + 1.5f, y0 + 1.5f + length, layer.colour, k * layer.a,
                 alpha);
        }
    } else {
        // Without thrust only a faint glow stays under the nozzle.
        Rect(rects, cx - 0.8f, cx + 0.8f, y0 + 1.7f, y0 + 2.7f, {1.0f, 0.55f, 0.05f}, 0.22f, alpha);
    }
}

} // namespace PlayerVehicleOverlays
