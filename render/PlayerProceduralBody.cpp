// PlayerProceduralBody: colours of the worn pieces and the body's pixels in drawing order.
#include "render/PlayerProceduralBody.h"

#include "render/WorldRenderer.h"
#include "world/MaterialDatabase.h"

#include <algorithm>

namespace {

struct PieceColour {
    float r, g, b;
    float jitter;
};

constexpr float kBareJitter = 0.08f;  // the grain of the unequipped clothes

// The colour of a worn piece from the material record with its id, or the bare colour.
PieceColour Piece(std::uint8_t id, float r, float g, float b) {
    if (id == 0) return {r, g, b, kBareJitter};
    const Material& material = MaterialDatabase::Get(id);
    return {material.Red() / 255.0f, material.Green() / 255.0f, material.Blue() / 255.0f, material.colorNoise};
}

} // namespace

void AppendProceduralPlayerBody(const PlayerDrawState& p, const PlayerPassContext& pass,
                                std::vector<ColoredRect>& rects) {
    const float sw = p.swing;
    const PieceColour hair = Piece(p.helmet, 0.36f, 0.22f, 0.10f);
    PieceColour shirt = Piece(p.body, 0.82f + 0.18f * sw, 0.35f - 0.22f * sw, 0.23f - 0.10f * sw);
    if (p.body != 0) {
        shirt.r += 0.55f * sw;  // an equipped shirt warms like the bare one
        shirt.g -= 0.22f * sw;
        shirt.b -= 0.44f * sw;
    }
    const PieceColour trousers = Piece(p.legs, 0.25f, 0.35f, 0.48f);
    const PieceColour boots = Piece(p.shoes, 0.38f, 0.25f, 0.16f);

    const PlayerPixelPen pen{p.facing, pass.x0, pass.y0, &rects, pass.alpha};
    auto pixel = [&](float lx, float ly, float r, float g, float b, float jitter) {
        WorldRenderer::AddPlayerPixel(pen, lx, ly, r, g, b, jitter, 1.0f);
    };
    pixel(1, 0, hair.r, hair.g, hair.b, hair.jitter);
    pixel(2, 0, hair.r, hair.g, hair.b, hair.jitter);
    pixel(1, 1, 0.99f, 0.83f, 0.71f, 0.05f);
    pixel(2, 1, 0.99f, 0.83f, 0.71f, 0.05f);
    pixel(2, 1, 0.07f, 0.04f, 0.04f, 0.0f);  // the eye, over the face
    for (int row = 2; row <= 4; ++row) {
        pixel(1, static_cast<float>(row), shirt.r, shirt.g, shirt.b, shirt.jitter);
        pixel(2, static_cast<float>(row), shirt.r, shirt.g, shirt.b, shirt.jitter);
    }
    pixel(0, 2, shirt.r * 0.8f, shirt.g * 0.8f, shirt.b * 0.8f, shirt.jitter);  // the arms, in shade
    pixel(3, 2, shirt.r * 0.8f, shirt.g * 0.8f, shirt.b * 0.8f, shirt.jitter);
    const float left = std::clamp(1.0f - pass.armSwing, 0.0f, 3.0f);
    const float right = std::clamp(2.0f + pass.armSwing, 0.0f, 3.0f);
    for (const float leg : {left, right}) {
        pixel(leg, 5, trousers.r, trousers.g, trousers.b, trousers.jitter);
        pixel(leg, 6, trousers.r, trousers.g, trousers.b, trousers.jitter);
    }
    pixel(left, 7, boots.r, boots.g, boots.b, boots.jitter);
    pixel(right, 7, boots.r, boots.g, boots.b, boots.jitter);
    pixel(std::min(right + 0.8f, 3.0f), 7, boots.r * 0.75f, boots.g * 0.75f, boots.b * 0.75f, boots.jitter);  // toe
}
