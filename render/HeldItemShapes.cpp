// HeldItemShapes: the held sprite's squares and the procedural tool's strokes.
#include "render/HeldItemShapes.h"

#include "render/HeldSpriteLoader.h"

#include <algorithm>
#include <cmath>

namespace {

// Colour channels in 0 .. 1; Lighter can push them above 1.
struct Rgb {
    float r, g, b;
};

enum class HeadKind { Bar, Spike, Blade };

// A tool's look: the handle dash colour, the head colour and the shape drawn at the tip.
struct ToolLook {
    Rgb handle;
    Rgb head;
    HeadKind kind;
};

// Indexed by tool id 1 .. 6; row 0 for any other id.
constexpr ToolLook kToolLooks[7] = {
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, HeadKind::Bar},
    {{0.52f, 0.32f, 0.12f}, {0.7f, 0.55f, 0.25f}, HeadKind::Bar},
    {{0.52f, 0.32f, 0.12f}, {0.6f, 0.65f, 0.7f}, HeadKind::Bar},
    {{0.52f, 0.32f, 0.12f}, {0.6f, 0.65f, 0.7f}, HeadKind::Spike},
    {{0.52f, 0.32f, 0.12f}, {0.8f, 0.5f, 0.2f}, HeadKind::Spike},
    {{0.52f, 0.32f, 0.12f}, {0.7f, 0.55f, 0.25f}, HeadKind::Blade},
    {{0.52f, 0.32f, 0.12f}, {0.6f, 0.65f, 0.7f}, HeadKind::Spike},
};

// Caps the reach for a far aim: an aim 40 units away still puts the item only 14 units from the
// hand.
constexpr float kMaxReach = 14.0f;  // a held item never reaches further from the hand

struct Vec {
    float x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(float k, Vec a) { return {k * a.x, k * a.y}; }

// Packs the points as x, y pairs in the order given. Callers pass at most six points, which is all
// that points holds, and pointCount is the number passed.
HeldStroke Stroke(HeldStroke::Kind kind, std::initializer_list<Vec> points, Rgb c, float a) {
    HeldStroke stroke;
    stroke.kind = kind;
    int i = 0;
    for (const Vec& p : points) {
        stroke.points[static_cast<std::size_t>(i * 2)] = p.x;
        stroke.points[static_cast<std::size_t>(i * 2 + 1)] = p.y;
        ++i;
    }
    stroke.pointCount = i;
    stroke.r = c.r;
    stroke.g = c.g;
    stroke.b = c.b;
    stroke.a = a;
    return stroke;
}

HeldStroke Line(Vec from, Vec to, Rgb c, float a) {
    return Stroke(HeldStroke::Kind::Line, {from, to}, c, a);
}

// Two triangles (p0, p1, p2) and (p2, p3, p0): a quadrilateral.
HeldStroke Quad(Vec p0, Vec p1, Vec p2, Vec p3, Rgb c, float a) {
    return Stroke(HeldStroke::Kind::Triangles, {p0, p1, p2, p2, p3, p0}, c, a);
}

// Adds amount to every channel with no clamp, so a bright head can go past 1.
Rgb Lighter(Rgb c, float amount) {
    return {c.r + amount, c.g + amount, c.b + amount};
}

void BuildSprite(const std::vector<HeldPixel>& sprite, const PlayerDrawState& p, const HeldItemShapes::Aim& aim,
                 float alpha, std::vector<ColoredRect>& squares) {
    // A 16-pixel icon has scale 1 and so 0.4 units per pixel; a 32-pixel icon has scale 0.5,
    // giving 0.2, so both come out the same size.
    const float pitch = HeldSpriteLoader::GetScale(p.heldItem) * 0.4f;  // units per sprite pixel
    const float half = 0.85f * pitch;  // squares overlap so no gaps open between turned pixels
    const HeldItemShapes::SwingMotion motion = HeldItemShapes::Motion(p.toolType, p.swing, p.swingTime);
    // Turns the sprite so the direction it points in lies along the aim. An icon pointing straight
    // up has a stored angle near -pi/2; with aim (1, 0) theta is pi/2, and its offset (0, -1)
    // lands at (1, 0), along the aim.
    const float theta = std::atan2(aim.uy, aim.ux) - HeldSpriteLoader::GetAngle(p.heldItem) + motion.angle;
    const float c = std::cos(theta), s = std::sin(theta);
    // The grip sits at 0.75 of the aim distance, capped at 14, plus the swing's reach: an aim 8
    // units away puts it 6 units out.
    const float reach = std::min(kMaxReach, 0.75f * aim.len) + motion.reach;
    const float gx = aim.handX + reach * aim.ux, gy = aim.handY + reach * aim.uy;
    squares.reserve(sprite.size());
    for (const HeldPixel& pixel : sprite) {
        const float lx = static_cast<float>(pixel.px) * pitch, ly = static_cast<float>(pixel.py) * pitch;
        // Rotates each pixel offset by theta about the grip point.
        const float cx = gx + lx * c - ly * s, cy = gy + ly * c + lx * s;
        squares.push_back({cx - half, cy + half, cx + half, cy - half, pixel.r / 255.0f, pixel.g / 255.0f,
                           pixel.b / 255.0f, alpha});
    }
}

void BuildProceduralTool(const PlayerDrawState& p, const HeldItemShapes::Aim& aim, std::vector<HeldStroke>& strokes) {
    // An id outside 1 .. 6 gets row 0, which is all black with a bar head.
    const ToolLook& look = kToolLooks[(p.toolId >= 1 && p.toolId <= 6) ? p.toolId : 0];
    const Rgb head = Lighter(look.head, 0.4f * p.swing);  // brighter while swinging; not clamped
    const Vec hand{aim.handX, aim.handY}, u{aim.ux, aim.uy}, n{-aim.uy, aim.ux};
    const float reach = std::min(kMaxReach, 0.7f * aim.len);
    const Vec tip = hand + reach * u;
    // The fist sits 3.5 units from the hand, and the handle starts there.
    const Vec fist = hand + 3.5f * u;
    strokes.push_back(Line(hand, fist, {0.9f, 0.72f, 0.55f}, 0.9f));
    strokes.push_back(Line(fist - 0.6f * n, fist + 0.6f * n, {0.95f, 0.78f, 0.6f}, 0.9f));
    // Splits fist to tip into five equal slots, with a dash over 0.7 of each. With reach 14, f0 is
    // 0.25, and dash 0 runs from 3.5 to about 4.97 units out. Alpha falls from 0.75 to 0.27 toward
    // the tip.
    const float f0 = 3.5f / reach, span = 1.0f - f0;
    for (int i = 0; i < 5; ++i) {
        const float fi = static_cast<float>(i);
        const Vec from = hand + ((f0 + span * fi / 5.0f) * reach) * u;
        const Vec to = hand + ((f0 + span * (fi + 0.7f) / 5.0f) * reach) * u;
        strokes.push_back(Line(from, to, look.handle, 0.75f - 0.12f * fi));
    }
    switch (look.kind) {
    case HeadKind::Bar: {
        // A head 6 units wide across the aim, running from 0.5 behind the tip to 1 past it; the
        // lighter strip traces its back edge and one side.
        const Vec a = tip + 3.0f * n - 0.5f * u, b = tip - 3.0f * n - 0.5f * u;
        const Vec c = tip - 3.0f * n + u, d = tip + 3.0f * n + u;
        strokes.push_back(Quad(a, b, c, d, head, 0.95f));
        strokes.push_back(Stroke(HeldStroke::Kind::LineStrip, {a, b, c}, Lighter(head, 0.2f), 0.9f));
        break;
    }
    case HeadKind::Spike: {
        // A crossbar 3 units wide, a point 3 units ahead and a darker stub 1.5 units back. Then a
        // white 0.8-unit square sits at the point, aligned to the axes rather than to the aim.
        strokes.push_back(Line(tip + 1.5f * n, tip - 1.5f * n, head, 0.95f));
        strokes.push_back(Line(tip, tip + 3.0f * u, head, 0.95f));
        strokes.push_back(Line(tip, tip - 1.5f * u, {0.8f * head.r, 0.8f * head.g, 0.8f * head.b}, 0.85f));
        const Vec point = tip + 3.0f * u;
        const float h = 0.4f;
        strokes.push_back(Quad(point + Vec{-h, h}, point + Vec{h, h}, point + Vec{h, -h}, point + Vec{-h, -h},
                               {1.0f, 1.0f, 1.0f}, 0.8f));
        break;
    }
    case HeadKind::Blade: {
        const Vec p1 = tip + 2.5f * n, q = tip - 0.5f * n, r1 = tip - 0.5f * n + 3.0f * u, s = p1 + 1.8f * u;
        strokes.push_back(Quad(p1, q, r1, s, head, 0.95f));
        // r1 is repeated, so the strip has four points; it outlines the blade's back edge and its
        // cutting side.
        strokes.push_back(Stroke(HeldStroke::Kind::LineStrip, {p1, q, r1, r1}, Lighter(head, 0.2f), 0.9f));
        break;
    }
    }
    if (p.swing > 0.1f) {
        // A sparkle is an axis-aligned cross with half-length 3 * swing + 1.5, so 4.5 units at
        // full swing, fading with swing.
        const float z = 3.0f * p.swing + 1.5f;
        const Vec k = look.kind == HeadKind::Bar ? tip : tip + 2.5f * u;
        const Rgb sparkle = Lighter(head, 0.3f);
        strokes.push_back(Line(k - Vec{z, 0.0f}, k + Vec{z, 0.0f}, sparkle, 0.9f * p.swing));
        strokes.push_back(Line(k - Vec{0.0f, z}, k + Vec{0.0f, z}, sparkle, 0.9f * p.swing));
    }
}

} // namespace

namespace HeldItemShapes {

// Each tool kind oscillates at its own rate with swingTime, then angle and reach are scaled by
// swing. For a pickaxe at a peak of the sine with swing 0.5, that gives 0.275 rad and 0.8 units. A
// swing of 0.01 or less returns no motion.
SwingMotion Motion(int toolType, float swing, float swingTime) {
    if (swing <= 0.01f) return {};
    const float ts = swingTime;
    SwingMotion m;
    switch (toolType) {
    case 0: {  // shovel: scoops forward
        const float v = std::sin(12.0f * ts);
        m = {0.18f * v, 3.0f * (0.5f * v + 0.5f)};
        break;
    }
    case 1: {  // pickaxe: hacks
        const float v = std::sin(14.0f * ts);
        m = {0.55f * v, 1.6f * std::fabs(v)};
        break;
    }
    case 2: {  // axe: wide chops
        const float v = std::sin(9.0f * ts);
        m = {0.85f * v, 1.2f * std::fabs(v)};
        break;
    }
    case 5:
    case 6:
    case 7:  // pump, flamethrower, freeze wand: a fast tremor
        m = {0.07f * std::sin(46.0f * ts), 0.6f * std::sin(37.0f * ts)};
        break;
    default: m = {0.2f * std::sin(8.0f * ts), 0.0f}; break;
    }
    return {m.angle * swing, m.reach * swing};
}

Aim AimFromHand(const PlayerDrawState& p) {
    Aim aim{};
    // The hand is 1.5 units toward the facing side and 2.5 units along y from the player position.
    aim.handX = p.x + static_cast<float>(p.facing) * 1.5f;
    aim.handY = p.y + 2.5f;
    const float dx = p.aimX - aim.handX, dy = p.aimY - aim.handY;
    const float length = std::sqrt(dx * dx + dy * dy);
    aim.len = std::max(length, 0.001f);
    if (length < 0.001f) {
        aim.ux = 1.0f;  // d / len would be (0, 0) here and turn the sprite onto nothing
        aim.uy = 0.0f;
    } else {
        aim.ux = dx / aim.len;
        aim.uy = dy / aim.len;
    }
    return aim;
}

// A loaded sprite always wins over the procedural tool. If neither applies, both lists stay empty
// and nothing is drawn.
void Build(const PlayerDrawState& p, float alpha, HeldItemDrawing& drawing) {
    drawing.squares.clear();
    drawing.strokes.clear();
    const Aim aim = AimFromHand(p);
    if (const std::vector<HeldPixel>* sprite = HeldSpriteLoader::GetSprite(p.heldItem)) {
        BuildSprite(*sprite, p, aim, alpha, drawing.squares);
        return;
    }
    if (p.toolId != 0 && p.heldItem >= 128 && p.heldIsTool) BuildProceduralTool(p, aim, drawing.strokes);
}

} // namespace HeldItemShapes
