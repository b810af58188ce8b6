// BackdropArt: the palettes, silhouettes and textures of the 42 backdrop pictures.
#include "tools/BackdropArt.h"

#include "render/BackgroundRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

using BackdropArt::kHeight;
using BackdropArt::kWidth;

// ---------------------------------------------------------------------------------------------
// Integer noise that wraps: every value is a pure function of its inputs, the same on any machine.
// ---------------------------------------------------------------------------------------------

constexpr int kOne = 4096;  // fixed-point one of the noise and the blends

// Mixes two lattice coordinates and a seed into 32 bits with shift-xor and multiply rounds.
// Unsigned overflow wraps by definition, so the result is the same on every machine.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b * 0x85EBCA77u + 0x7F4A7C15u) ^ (seed * 0xC2B2AE3Du);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A remainder that is never negative. For example Mod(-3, 16) is 13 where -3 % 16 is -3, which
// lets negative columns wrap to the other side of the picture.
int Mod(int v, int m) { return ((v % m) + m) % m; }

// t in 0..kOne eased to 0..kOne (3t^2 - 2t^3).
int Ease(int t) {
    // Fixed point with kOne as 1. For t = 2048 (one half), t2 = 1024 and the result is 1024 * 8192
    // / 4096 = 2048, so the middle stays put, while 0 maps to 0 and 4096 to 4096.
    const int t2 = t * t / kOne;
    return t2 * (3 * kOne - 2 * t) / kOne;
}

// Goes from a (t = 0) to b (t = kOne). Integer division rounds toward zero.
int Lerp(int a, int b, int t) { return a + (b - a) * t / kOne; }

// Value noise 0..kOne-1 over a lattice of `cell` pixels that repeats every `period` pixels in x and
// `periodY` in y (cell divides both).
int Noise2(int x, int y, int cell, int period, int periodY, std::uint32_t seed) {
    // Lattice points per repeat in each direction. Lattice index cellsX wraps back to 0 in `at`,
    // so the noise continues seamlessly across the picture's seam. For example, with a period of
    // 512 and a cell of 128, ix 3's right neighbour is index 4, which wraps to 0.
    const int cellsX = period / cell, cellsY = periodY / cell;
    const int px = Mod(x, period), py = Mod(y, periodY);
    const int ix = px / cell, iy = py / cell;
    // The position inside the cell as a fraction of kOne, eased so the noise has no visible
    // creases at lattice lines.
    const int tx = Ease((px % cell) * kOne / cell), ty = Ease((py % cell) * kOne / cell);
    auto at = [&](int i, int j) {
        // Each lattice value is the hash of its wrapped coordinates, reduced to 0 .. kOne-1.
        return static_cast<int>(Hash(static_cast<std::uint32_t>(Mod(i, cellsX)), static_cast<std::uint32_t>(Mod(j, cellsY)), seed) % kOne);
    };
    // Bilinear blend: along x on the cell's top and bottom edges, then between those two along y.
    const int top = Lerp(at(ix, iy), at(ix + 1, iy), tx);
    const int bottom = Lerp(at(ix, iy + 1), at(ix + 1, iy + 1), tx);
    return Lerp(top, bottom, ty);
}

// Octaves from `cell` down to 4 pixels, each half as strong; 0..kOne-1.
int Fractal2(int x, int y, int cell, int periodY, std::uint32_t seed) {
    // The octaves run from `cell` down to 4 pixels, each with half the weight of the one before.
    // For cell 128: cells 128, 64, 32, 16, 8, 4 with weights 256, 128, 64, 32, 16, 8, for a total
    // of 504. `cell` must be at least 4, or no octave runs and weight stays 0.
    int sum = 0, weight = 0, strength = 256;
    for (int c = cell; c >= 4 && strength > 0; c /= 2, strength /= 2) {
        // Each octave gets its own seed (seed + cell size), so octaves do not repeat each other's
        // pattern. Every octave repeats every kWidth columns.
        sum += Noise2(x, y, c, kWidth, periodY, seed + static_cast<std::uint32_t>(c)) * strength;
        weight += strength;
    }
    // A weighted average, which keeps the sum inside a single octave's range.
    return sum / weight;
}

// A one-dimensional profile along x: the noise of row 0.
int Fractal1(int x, int cell, std::uint32_t seed) { return Fractal2(x, 0, cell, cell, seed); }

// ---------------------------------------------------------------------------------------------
// Colours and the canvas
// ---------------------------------------------------------------------------------------------

struct Rgb {
    // Channels may go beyond 0 .. 255 while colours are mixed and shaded. Canvas clamps them when
    // it writes.
    int r, g, b;
};

Rgb Mix(Rgb a, Rgb b, int t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)}; }
// Adds delta to all three channels. A negative delta darkens the colour.
Rgb Shade(Rgb c, int delta) { return {c.r + delta, c.g + delta, c.b + delta}; }

// The picture being drawn, kWidth by kHeight RGBA. Every pixel starts at zero, so anything left
// unpainted is transparent in the PNG.
class Canvas {
public:
    Canvas() : m_Pixels(static_cast<std::size_t>(kWidth) * kHeight * 4, 0) {}
    // Columns wrap (the picture repeats across); rows outside the picture are dropped.
    void Set(int x, int y, Rgb c, int alpha = 255) {
        // Rows outside the picture are dropped. The column is wrapped with Mod, so a shape that
        // crosses one side continues on the other.
        if (y < 0 || y >= kHeight) return;
        std::uint8_t* p = &m_Pixels[(static_cast<std::size_t>(y) * kWidth + Mod(x, kWidth)) * 4];
        p[0] = Byte(c.r);
        p[1] = Byte(c.g);
        p[2] = Byte(c.b);
        p[3] = Byte(alpha);
    }
    // Paints c over what is there with the given opacity (0..255).
    void Blend(int x, int y, Rgb c, int alpha) {
        // Paints c over the pixel as a straight-alpha "over" blend. Over an opaque pixel with
        // alpha 128: outA = 128 + 255 * 127 / 255 = 255 and each channel becomes (c * 128 + p *
        // 127) / 255. Over a clear pixel the result is c with alpha 128.
        if (y < 0 || y >= kHeight || alpha <= 0) return;
        std::uint8_t* p = &m_Pixels[(static_cast<std::size_t>(y) * kWidth + Mod(x, kWidth)) * 4];
        const int a = std::min(alpha, 255);
        const int outA = a + p[3] * (255 - a) / 255;
        if (outA == 0) return;
        const int channels[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) {
            p[i] = Byte((channels[i] * a + p[i] * p[3] * (255 - a) / 255) / outA);
        }
        p[3] = Byte(outA);
    }
    // The pixel's opacity, with columns wrapped and rows outside the picture read as clear.
    int Alpha(int x, int y) const {
        if (y < 0 || y >= kHeight) return 0;
        return m_Pixels[(static_cast<std::size_t>(y) * kWidth + Mod(x, kWidth)) * 4 + 3];
    }
    // Moves the pixels out, leaving the canvas empty, so it is called once, after drawing is
    // finished.
    std::vector<std::uint8_t> Take() { return std::move(m_Pixels); }

private:
    static std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
    std::vector<std::uint8_t> m_Pixels;
};

// A small per-pixel grain so large fills do not look flat.
int Grain(int x, int y, std::uint32_t seed, int spread) {
    // An offset from -spread to spread; for spread 3 that is hash % 7 - 3, which gives -3 .. 3.
    // The column is wrapped first so that columns on either side of the seam agree.
    return static_cast<int>(Hash(static_cast<std::uint32_t>(Mod(x, kWidth)), static_cast<std::uint32_t>(y), seed) % static_cast<std::uint32_t>(2 * spread + 1)) - spread;
}

// ---------------------------------------------------------------------------------------------
// Shapes. x positions wrap, so a shape across the seam continues on the other side.
// ---------------------------------------------------------------------------------------------

void Disc(Canvas& c, int cx, int cy, int rx, int ry, Rgb colour, int alpha = 255) {
    for (int dy = -ry; dy <= ry; ++dy) {
        for (int dx = -rx; dx <= rx; ++dx) {
            // Inside the ellipse: (dx/rx)^2 + (dy/ry)^2 <= 1, in integers.
            if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) c.Set(cx + dx, cy + dy, colour, alpha);
        }
    }
}

// Both corners are included. The rectangle is empty when x1 < x0 or y1 < y0.
void Rect(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) c.Set(x, y, colour);
    }
}

// A line of the given thickness from (x0, y0) to (x1, y1).
void Line(Canvas& c, int x0, int y0, int x1, int y1, int thickness, Rgb colour) {
    // Steps along the longer axis, so consecutive points are at most one pixel apart there. The
    // minimum of 1 makes a zero-length line draw a single point instead of dividing by zero.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps;
        const int y = y0 + (y1 - y0) * i / steps;
        // A square of thickness pixels round each point: -1 .. 1 for thickness 3, -1 .. 0 for 2,
        // and the point alone for 1.
        Rect(c, x - thickness / 2, y - thickness / 2, x + (thickness - 1) / 2, y + (thickness - 1) / 2, colour);
    }
}

// A triangle standing on baseY with its tip `height` rows up and `halfWidth` at the base.
void Spike(Canvas& c, int cx, int baseY, int height, int halfWidth, Rgb colour) {
    // Row 0 is the tip, with width 0. Each row widens linearly down to ±halfWidth at baseY. The
    // max with 1 keeps a zero-height spike from dividing by zero.
    for (int row = 0; row <= height; ++row) {
        const int half = halfWidth * row / std::max(height, 1);
        for (int dx = -half; dx <= half; ++dx) c.Set(cx + dx, baseY - height + row, colour);
    }
}

// ---------------------------------------------------------------------------------------------
// The sets
// ---------------------------------------------------------------------------------------------

enum class Feature {
    None, Conifers, RoundTrees, Cacti, DeadTrees, Palms, Mushrooms, Coral, Cones, Reeds, Vines, Rocks
};

struct LayerStyle {
    int baseRow;     // mean skyline row
    int amplitude;   // rows the skyline rises and falls either way
    int cell;        // widest noise cell of the skyline (a divisor of 512)
    Rgb top;         // colour just below the skyline
    Rgb bottom;      // colour 80 rows further down and below
    Feature feature;
    int count;       // features across the picture
    int size;        // their typical height
    Rgb accent;      // snow, glow, spots or flowers (unused when r < 0)
    int peakCaps;    // rows of snow on the highest ground (0 none)
};

// One style per layer, indexed as the layer passed to Draw.
struct SetStyle {
    LayerStyle layers[3];
};

// A colour with r < 0 marks "no accent". Every use of an accent first checks accent.r >= 0.
constexpr Rgb kNone{-1, -1, -1};

// By set index: forest, desert, tundra, cave, swamp, rainforest, jungle, tropical, vales,
// mountains, volcanic, mushroom, coral, space. Cave and space are drawn by their own functions.
const SetStyle kStyles[BackgroundRenderer::kSetCount] = {
    {{{120, 22, 128, {104, 134, 118}, {80, 108, 94}, Feature::Conifers, 26, 18, kNone, 0},
      {150, 16, 128, {56, 96, 62}, {40, 72, 46}, Feature::RoundTrees, 22, 26, kNone, 0},
      {182, 12, 64, {30, 62, 36}, {20, 44, 26}, Feature::Conifers, 14, 44, kNone, 0}}},
    {{{118, 26, 256, {222, 186, 140}, {200, 160, 114}, Feature::None, 0, 0, {238, 206, 160}, 0},
      {148, 20, 128, {206, 156, 96}, {182, 130, 76}, Feature::None, 0, 0, {230, 184, 120}, 0},
      {184, 12, 128, {172, 116, 64}, {146, 94, 50}, Feature::Cacti, 6, 30, {70, 116, 62}, 0}}},
    {{{112, 34, 128, {168, 184, 206}, {138, 156, 180}, Feature::None, 0, 0, {244, 248, 252}, 14},
      {146, 22, 128, {122, 142, 162}, {96, 114, 134}, Feature::None, 0, 0, {232, 240, 248}, 8},
      {182, 12, 64, {66, 86, 96}, {46, 62, 70}, Feature::Conifers, 12, 40, {236, 242, 250}, 0}}},
    {},
    {{{132, 10, 256, {96, 110, 86}, {74, 88, 68}, Feature::DeadTrees, 8, 22, kNone, 0},
      {158, 8, 128, {62, 78, 58}, {46, 60, 44}, Feature::DeadTrees, 10, 36, kNone, 0},
      {190, 6, 64, {40, 52, 38}, {28, 38, 28}, Feature::Reeds, 60, 20, {92, 100, 60}, 0}}},
    {{{118, 20, 128, {76, 126, 96}, {58, 104, 78}, Feature::RoundTrees, 30, 20, kNone, 0},
      {146, 14, 128, {42, 98, 58}, {30, 78, 44}, Feature::RoundTrees, 20, 40, kNone, 0},
      {180, 10, 64, {22, 68, 38}, {14, 50, 28}, Feature::RoundTrees, 10, 56, kNone, 0}}},
    {{{120, 18, 128, {94, 134, 76}, {74, 112, 60}, Feature::RoundTrees, 34, 16, kNone, 0},
      {148, 14, 128, {52, 108, 42}, {38, 86, 32}, Feature::RoundTrees, 18, 34, kNone, 0},
      {178, 10, 64, {30, 78, 30}, {20, 58, 22}, Feature::Vines, 12, 50, {48, 104, 40}, 0}}},
    {{{126, 16, 256, {124, 174, 154}, {100, 150, 132}, Feature::None, 0, 0, kNone, 0},
      {156, 12, 128, {72, 142, 94}, {56, 118, 78}, Feature::Palms, 7, 54, kNone, 0},
      {188, 8, 64, {42, 102, 62}, {30, 80, 48}, Feature::Palms, 4, 78, kNone, 0}}},
    {{{122, 18, 256, {144, 184, 126}, {118, 160, 104}, Feature::None, 0, 0, kNone, 0},
      {150, 16, 256, {104, 164, 94}, {84, 140, 76}, Feature::RoundTrees, 8, 14, kNone, 0},
      {184, 10, 128, {72, 134, 68}, {54, 110, 52}, Feature::RoundTrees, 6, 24, {236, 214, 96}, 0}}},
    {{{104, 46, 64, {144, 152, 172}, {116, 124, 146}, Feature::None, 0, 0, {240, 244, 250}, 18},
      {140, 30, 64, {108, 112, 128}, {84, 88, 102}, Feature::None, 0, 0, {222, 228, 236}, 8},
      {180, 14, 32, {72, 74, 82}, {52, 54, 60}, Feature::Rocks, 10, 20, kNone, 0}}},
    {{{124, 14, 256, {86, 64, 62}, {66, 48, 48}, Feature::Cones, 3, 60, {236, 110, 40}, 0},
      {154, 10, 128, {58, 42, 42}, {42, 30, 30}, Feature::Cones, 2, 72, {255, 132, 36}, 0},
      {186, 8, 64, {36, 26, 26}, {26, 18, 18}, Feature::Rocks, 8, 18, {255, 96, 24}, 0}}},
    {{{124, 16, 128, {112, 84, 132}, {88, 64, 108}, Feature::Mushrooms, 10, 26, {176, 120, 196}, 0},
      {152, 12, 128, {150, 72, 140}, {116, 52, 110}, Feature::Mushrooms, 7, 44, {232, 190, 236}, 0},
      {186, 8, 64, {92, 52, 112}, {68, 36, 86}, Feature::Mushrooms, 5, 62, {204, 92, 172}, 0}}},
    {{{130, 12, 256, {62, 132, 152}, {46, 108, 130}, Feature::Coral, 12, 16, kNone, 0},
      {160, 10, 128, {196, 112, 112}, {164, 88, 92}, Feature::Coral, 10, 34, {236, 150, 140}, 0},
      {190, 6, 64, {222, 150, 92}, {184, 118, 72}, Feature::Coral, 6, 52, {90, 130, 170}, 0}}},
    {},
};

// The ground of one surface layer: clear above the skyline, a gradient below, snow on the peaks.
void DrawGround(Canvas& c, const LayerStyle& s, std::uint32_t seed, int skyline[kWidth]) {
    for (int x = 0; x < kWidth; ++x) {
        // The profile centred on zero (-2048 .. 2047), so the skyline rises and falls by up to
        // `amplitude` rows round baseRow. For example, n = 1024 with amplitude 22 puts the skyline
        // 11 rows below baseRow.
        const int n = Fractal1(x, s.cell, seed) - kOne / 2;
        // Larger rows are lower. The cap keeps at least 24 rows of ground at the bottom of the
        // picture.
        skyline[x] = std::min(s.baseRow + n * 2 * s.amplitude / kOne, kHeight - 24);
    }
    for (int x = 0; x < kWidth; ++x) {
        // Only ground higher than a quarter of the amplitude above the mean row counts as a peak.
        const bool peak = s.peakCaps > 0 && skyline[x] < s.baseRow - s.amplitude / 4;
        for (int y = skyline[x]; y < kHeight; ++y) {
            const int depth = y - skyline[x];
            Rgb colour = Mix(s.top, s.bottom, std::min(depth, 80) * kOne / 80);
            // Snow lies deepest on the highest ground and thins out down the slopes.
            if (peak && depth < s.peakCaps - (skyline[x] - (s.baseRow - s.amplitude)) / 3) colour = s.accent;
            c.Set(x, y, Shade(colour, Grain(x, y, seed, 3)));
        }
        // A lit rim along the dunes' and hills' crest.
        if (s.accent.r >= 0 && s.feature == Feature::None && s.peakCaps == 0) c.Set(x, skyline[x], s.accent);
    }
}

// Feature i of a layer: its column, and a second hash for its size and shape.
struct Placement {
    // The feature's column, always below kWidth because the jitter is less than half the spacing.
    int x;
    std::uint32_t h;
};
Placement Place(const LayerStyle& s, int i, std::uint32_t seed) {
    // Hashed from the feature's index and a fixed salt, so each layer's features stand in the same
    // places on every run.
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(i), 77u, seed);
    // Features are spread evenly, each pushed right by up to half its spacing. With a spacing of
    // 20, feature 3 lands in columns 60 .. 69. The max guards against a count of 0.
    const int spacing = kWidth / std::max(s.count, 1);
    // The low bits have already decided the column, so they are shifted off before the size and
    // shape use the hash.
    return {i * spacing + static_cast<int>(h % static_cast<std::uint32_t>(std::max(spacing / 2, 1))), h >> 8};
}

void DrawConifer(Canvas& c, int x, int base, int height, Rgb colour, Rgb snow) {
    const int half = std::max(height / 4, 2);
    // A trunk two columns wide, from a fifth of the height up to 2 rows below the base, where it
    // sinks into the ground.
    Rect(c, x - 1, base - height / 5, x, base + 2, Shade(colour, -6));
    for (int tier = 0; tier < 3; ++tier) {
        // Three tiers, each half the tree's height, stacked a quarter of the height apart. Each
        // tier is a quarter of `half` narrower than the one below. With snow, each tier's tip gets
        // a cap a quarter of its height.
        const int tierBase = base - height / 6 - tier * height / 4;
        const int tierHeight = height / 2;
        Spike(c, x, tierBase, tierHeight, half - tier * half / 4, colour);
        if (snow.r >= 0) Spike(c, x, tierBase - tierHeight + tierHeight / 4, tierHeight / 4, (half - tier * half / 4) / 4, snow);
    }
}

void DrawRoundTree(Canvas& c, int x, int base, int height, Rgb colour, Rgb flowers, std::uint32_t h) {
    // The crown's radius is a third of the height, and at least 2.
    const int r = std::max(height / 3, 2);
    Rect(c, x - 1, base - height + r, x + 1, base + 2, Shade(colour, -10));
    // The crown is 0 .. 2 columns wider than tall, set by the hash. A lighter disc left of and
    // below its centre shades it.
    Disc(c, x, base - height + r, r + static_cast<int>(h % 3), r, colour);
    Disc(c, x - r / 2, base - height + r + r / 3, r * 2 / 3, r * 2 / 3, Shade(colour, 6));
    if (flowers.r >= 0) {
        // Five flower pixels inside the crown's box, each column and row read from a different bit
        // range of the hash.
        for (int k = 0; k < 5; ++k) c.Set(x - r + static_cast<int>((h >> (k * 3)) % static_cast<std::uint32_t>(2 * r + 1)), base - height + r + static_cast<int>((h >> (k * 2 + 1)) % static_cast<std::uint32_t>(r + 1)), flowers);
    }
}

void DrawCactus(Canvas& c, int x, int base, int height, Rgb colour) {
    // A trunk five columns wide with a rounded top. Its left arm starts at half height and its
    // right arm starts a sixth of the height higher, each turning straight up.
    Rect(c, x - 2, base - height, x + 2, base + 2, colour);
    Disc(c, x, base - height, 2, 2, colour);
    const int arm = height / 2;
    Rect(c, x - 8, base - arm, x - 2, base - arm + 2, colour);
    Rect(c, x - 8, base - arm - height / 4, x - 6, base - arm + 2, colour);
    Rect(c, x + 2, base - arm - height / 6, x + 7, base - arm - height / 6 + 2, colour);
    Rect(c, x + 5, base - arm - height / 6 - height / 5, x + 7, base - arm - height / 6 + 2, colour);
}

void DrawDeadTree(Canvas& c, int x, int base, int height, Rgb colour, std::uint32_t h) {
    // A three-pixel trunk from 2 rows under the base to the top. Four branches alternate sides
    // going up, a sixth of the height apart, each 2 columns shorter than the last, plus 0 .. 3
    // from the hash.
    Line(c, x, base + 2, x, base - height, 3, colour);
    for (int k = 0; k < 4; ++k) {
        const int y = base - height / 3 - k * height / 6;
        const int reach = height / 4 - k * 2 + static_cast<int>((h >> k) % 4);
        const int side = (k % 2 == 0) ? 1 : -1;
        Line(c, x, y, x + side * reach, y - reach * 2 / 3, 1, colour);
    }
}

void DrawPalm(Canvas& c, int x, int base, int height, Rgb colour, std::uint32_t h) {
    const int lean = (h % 2 == 0) ? 1 : -1;
    int topX = x;
    for (int i = 0; i <= height; ++i) {
        // The trunk bends as a parabola, so its top is height / 4 columns to the side. For height
        // 40 that is 1600 / 160 = 10 columns.
        topX = x + lean * i * i / (height * 4);
        Rect(c, topX - 1, base - i, topX + 1, base - i, Shade(colour, -8));
    }
    const int top = base - height;
    static constexpr int kFronds[6][2] = {{-14, 6}, {-10, -4}, {-3, -8}, {4, -8}, {11, -4}, {14, 6}};
    for (const auto& frond : kFronds) {
        // The frond table is in units of a 40-row palm, so fronds scale with the height. Each
        // frond rises to a midpoint and then droops past its end.
        const int ex = topX + frond[0] * height / 40, ey = top + frond[1] * height / 40;
        Line(c, topX, top, (topX + ex) / 2, ey - 2, 2, colour);
        Line(c, (topX + ex) / 2, ey - 2, ex, ey + 3, 2, colour);
    }
}

void DrawMushroom(Canvas& c, int x, int base, int height, Rgb stalk, Rgb cap, std::uint32_t h) {
    // The cap's radius is half the height plus 0 .. 3 from the hash.
    const int capR = height / 2 + static_cast<int>(h % 4);
    Rect(c, x - height / 10 - 1, base - height, x + height / 10 + 1, base + 2, stalk);
    const int capY = base - height;
    for (int dy = -capR / 2; dy <= 0; ++dy) {
        for (int dx = -capR; dx <= capR; ++dx) {
            // The upper half of an ellipse with semi-axes capR across and capR / 2 up, sitting on
            // row capY (dy <= 0).
            if (dx * dx * (capR / 2) * (capR / 2) + dy * dy * capR * capR <= capR * capR * (capR / 2) * (capR / 2)) {
                c.Set(x + dx, capY + dy, cap);
            }
        }
    }
    // A darker band two rows deep along the cap's underside. Four light spots sit on the cap,
    // their columns read from the hash.
    Rect(c, x - capR, capY, x + capR, capY + 1, Shade(cap, -30));
    for (int k = 0; k < 4; ++k) {
        const int sx = x - capR / 2 + static_cast<int>((h >> (k * 4)) % static_cast<std::uint32_t>(capR + 1));
        Disc(c, sx, capY - capR / 4, 1, 1, Shade(stalk, 40));
    }
}

void DrawCoral(Canvas& c, int x, int base, int height, Rgb colour, std::uint32_t h, int depth = 0) {
    // A branch that forks twice on its way up.
    const int bend = static_cast<int>(h % 7) - 3;
    const int tipX = x + bend * height / 8, tipY = base - height;
    Line(c, x, base, tipX, tipY, std::max(3 - depth, 1), colour);
    Disc(c, tipX, tipY, 2, 2, Shade(colour, 14));
    // Recursion stops at depth 2 or below a height of 8, so a coral has at most 1 + 2 + 4 = 7
    // branches. Lines thin from 3 pixels to 1 with depth.
    if (depth >= 2 || height < 8) return;
    const int midY = base - height / 2, midX = (x + tipX) / 2;
    // Both forks grow from the branch's midpoint with hashes derived from this one, so their bends
    // differ. The second fork is shorter and darker.
    DrawCoral(c, midX, midY, height * 2 / 3, colour, h / 7 + 1, depth + 1);
    DrawCoral(c, midX, midY, height / 2, Shade(colour, -10), h / 11 + 3, depth + 1);
}

void DrawCone(Canvas& c, int x, int base, int height, Rgb colour, Rgb glow) {
    const int half = height;
    // The cone widens from 5 columns each side at its crater to `height` at its base, and keeps
    // widening for 20 rows below the base so its foot sinks into the layer's ground.
    for (int row = 0; row <= height + 20; ++row) {
        const int y = base - height + row;
        const int w = 5 + (half - 5) * row / height;
        for (int dx = -w; dx <= w; ++dx) c.Set(x + dx, y, Shade(colour, Grain(x + dx, y, 9u, 3)));
    }
    // The crater glows and lava runs down the flanks.
    Rect(c, x - 4, base - height, x + 4, base - height + 1, glow);
    for (int k = -1; k <= 1; k += 2) {
        for (int row = 2; row < height * 2 / 3; ++row) {
            // Two streaks, one on each side, start 3 columns out and move a column outward every 2
            // rows (half equals height). They jog by one column every 5 rows. They fade from the
            // glow towards the cone's colour, and stop two thirds of the way down.
            const int sx = x + k * (3 + row * half / (height * 2)) + (row / 5) % 2;
            c.Set(sx, base - height + row, Mix(glow, colour, row * kOne / height));
        }
    }
    // A soft glow over the crater, laid over the sky and the cone's tip alike.
    for (int dy = -10; dy <= 10; ++dy) {
        for (int dx = -14; dx <= 14; ++dx) {
            // Rows count double, so the glow is an ellipse 14 columns wide and about 10 rows tall.
            // Its opacity falls from 150 at the centre to 0 at the rim. Blend lays it over
            // whatever lies below, whether clear sky or the cone's tip.
            const int d2 = dx * dx + dy * dy * 2;
            if (d2 < 196) c.Blend(x + dx, base - height - 2 + dy, glow, (196 - d2) * 150 / 196);
        }
    }
}

void DrawVines(Canvas& c, int x, int base, int height, Rgb colour, Rgb leaves, std::uint32_t h) {
    // A round tree without flowers, with five vines hung from the bottom of its crown.
    DrawRoundTree(c, x, base, height, colour, kNone, h);
    const int r = std::max(height / 3, 2);
    for (int k = -2; k <= 2; ++k) {
        const int vx = x + k * r / 2;
        // Each vine is r .. 2r-1 rows long and sways one column every 4 rows.
        const int length = r + static_cast<int>((h >> (k + 2)) % static_cast<std::uint32_t>(r));
        for (int i = 0; i < length; ++i) c.Set(vx + (i / 4) % 2, base - height + 2 * r + i, leaves);
    }
}

void DrawFeatures(Canvas& c, const LayerStyle& s, std::uint32_t seed, const int skyline[kWidth]) {
    // Features are drawn slightly darker than the ground just under the skyline, so they stand out
    // as silhouettes.
    const Rgb dark = Shade(s.top, -8);
    for (int i = 0; i < s.count; ++i) {
        const Placement p = Place(s, i, seed);
        // Feet go 2 rows below the skyline under the feature's column, so no gap shows where the
        // ground curves.
        const int base = skyline[Mod(p.x, kWidth)] + 2;
        // Heights vary from 3/4 to 5/4 of the layer's size. For size 40 they are 30, 40 or 50.
        const int height = s.size * (3 + static_cast<int>(p.h % 3)) / 4;
        switch (s.feature) {
            case Feature::Conifers: DrawConifer(c, p.x, base, height, dark, s.accent); break;
            case Feature::RoundTrees: DrawRoundTree(c, p.x, base, height, dark, s.accent, p.h); break;
            case Feature::Cacti: DrawCactus(c, p.x, base, height, s.accent); break;
            case Feature::DeadTrees: DrawDeadTree(c, p.x, base, height, dark, p.h); break;
            case Feature::Palms: DrawPalm(c, p.x, base, height, dark, p.h); break;
            case Feature::Mushrooms: DrawMushroom(c, p.x, base, height, Shade(s.top, 30), s.accent, p.h); break;
            case Feature::Coral: DrawCoral(c, p.x, base, height, s.accent.r >= 0 ? s.accent : Shade(s.top, 20), p.h); break;
            case Feature::Cones: DrawCone(c, p.x, base, height, dark, s.accent); break;
            case Feature::Reeds:
                // A single-pixel reed that leans at most one column either way.
                Line(c, p.x, base, p.x + static_cast<int>(p.h % 3) - 1, base - height, 1, s.accent);
                break;
            case Feature::Vines: DrawVines(c, p.x, base, height, dark, s.accent, p.h); break;
            case Feature::Rocks:
                // A rock is a half-buried ellipse. With an accent, a glowing seam runs across its
                // face.
                Disc(c, p.x, base, height, height * 2 / 3, Shade(dark, -4));
                if (s.accent.r >= 0) Line(c, p.x - height / 2, base, p.x + height / 3, base - height / 3, 1, s.accent);
                break;
            case Feature::None: break;
        }
    }
}

std::vector<std::uint8_t> DrawSurface(const LayerStyle& s, std::uint32_t seed) {
    Canvas c;
    int skyline[kWidth];
    // The ground comes first because it fills the skyline array that the features read for their
    // feet. The features are then painted over the ground.
    DrawGround(c, s, seed, skyline);
    DrawFeatures(c, s, seed, skyline);
    return c.Take();
}

// The cave: a rock wall of strata and cracks (far), hanging and standing columns (mid), and
// stalactites with a few glinting crystals (near). Everything repeats every 256 rows too.
std::vector<std::uint8_t> DrawCave(int layer, std::uint32_t seed) {
    Canvas c;
    // The far wall covers every pixel. The mid and near layers start clear and only get columns.
    if (layer == 0) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int n = Fractal2(x, y, 64, kHeight, seed);
                // y * 6 with a period of kHeight * 6 squeezes the noise into thin horizontal bands
                // that still repeat every kHeight rows.
                const int strata = Noise2(x, y * 6, 32, kWidth, kHeight * 6, seed + 5);
                Rgb colour = Mix(Rgb{70, 58, 50}, Rgb{38, 32, 30}, n);
                colour = Shade(colour, (strata - kOne / 2) * 12 / kOne + Grain(x, y, seed, 3));
                // A crack wherever the fine noise falls in a narrow band (14 of every 512 values).
                // This gives thin winding lines.
                if (Noise2(x, y, 16, kWidth, kHeight, seed + 9) % 512 < 14) colour = Rgb{24, 20, 20};  // cracks
                c.Set(x, y, colour);
            }
        }
        return c.Take();
    }
    const Rgb rock = layer == 1 ? Rgb{50, 42, 38} : Rgb{32, 27, 25};
    const int count = layer == 1 ? 6 : 9;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t h = Hash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(layer), seed);
        // Columns spread evenly across the picture, each pushed right by 0 .. 23.
        const int x = i * kWidth / count + static_cast<int>(h % 24);
        const int width = (layer == 1 ? 10 : 5) + static_cast<int>((h >> 5) % 8);
        // The hash picks the start row and a length from a third to just under two thirds of the
        // height, so columns of different lengths overlap.
        const int top = static_cast<int>((h >> 9) % kHeight);
        const int length = kHeight / 3 + static_cast<int>((h >> 17) % (kHeight / 3));
        // A stalactite from `top` down and its stalagmite from below, meeting round the wrap.
        for (int row = 0; row < length; ++row) {
            // The width tapers from `width` at the root towards 0 at the point.
            const int w = width * (length - row) / length;
            for (int dx = -w; dx <= w; ++dx) {
                c.Set(x + dx, (top + row) % kHeight, Shade(rock, Grain(x + dx, row, seed, 4)));
                // The matching stalagmite stands 40 columns to the right and rises from `top`.
                // Adding 2 * kHeight keeps the row positive before the modulo, since row <
                // kHeight.
                c.Set(x + dx + 40, (top - row + 2 * kHeight) % kHeight, Shade(rock, Grain(x + dx, row + 7, seed, 4)));
            }
        }
        // Only the near layer gets crystals: a small, partly clear disc 20 columns to the right at
        // the end of each column, wrapped round the picture.
        if (layer == 2) Disc(c, x + 20, (top + length) % kHeight, 2, 3, Rgb{120, 200, 220}, 200);
    }
    return c.Take();
}

// Space: a deep sky with nebulae and stars (far), and two sparser, brighter star fields on clear
// ground (mid, near) that drift at their own speeds.
std::vector<std::uint8_t> DrawSpace(int layer, std::uint32_t seed) {
    Canvas c;
    if (layer == 0) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Colour only where the fractal rises above a half (purple) or five eighths
                // (teal), which leaves separate nebula patches over the dark blue.
                const int purple = std::max(Fractal2(x, y, 128, kHeight, seed) - kOne / 2, 0);
                const int teal = std::max(Fractal2(x, y, 64, kHeight, seed + 3) - kOne * 5 / 8, 0);
                const Rgb colour{6 + purple * 70 / kOne, 6 + teal * 90 / kOne, 18 + purple * 90 / kOne + teal * 70 / kOne};
                c.Set(x, y, colour);
            }
        }
    }
    // The far layer has the most stars and the near layer the fewest.
    const int stars = layer == 0 ? 420 : (layer == 1 ? 140 : 50);
    for (int i = 0; i < stars; ++i) {
        const std::uint32_t h = Hash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(layer + 100), seed);
        // Column, row, brightness (150 .. 255) and red tint are read from different bit ranges of
        // one hash.
        const int x = static_cast<int>(h % kWidth);
        const int y = static_cast<int>((h >> 9) % kHeight);
        const int brightness = 150 + static_cast<int>((h >> 17) % 106);
        const Rgb colour{brightness - static_cast<int>((h >> 25) % 40), brightness - 10, brightness};
        c.Set(x, y, colour);
        // Every near star gets a cross, and so does each other star whose hash has its top four
        // bits clear (one in 16). The arms are `layer` pixels long, so none are drawn on the far
        // layer.
        if (layer == 2 || (h >> 28) == 0) {
            // A larger star with a cross of light, wrapped top to bottom.
            const int glow = brightness / 2;
            for (int d = 1; d <= layer; ++d) {
                // The side arms are blended over what is there. The upper and lower arms are
                // written with reduced alpha, darkening by 40 per pixel away from the star.
                c.Blend(x + d, y, colour, glow / d);
                c.Blend(x - d, y, colour, glow / d);
                c.Set(x, (y + d) % kHeight, Shade(colour, -40 * d), glow / d);
                c.Set(x, (y - d + kHeight) % kHeight, Shade(colour, -40 * d), glow / d);
            }
        }
    }
    return c.Take();
}

bool WritePng(const fs::path& path, const std::vector<std::uint8_t>& rgba) {
    std::error_code error;
    // A failure to create the directory is ignored here and shows up as a failed write.
    fs::create_directories(path.parent_path(), error);
    return stbi_write_png(path.string().c_str(), kWidth, kHeight, 4, rgba.data(), kWidth * 4) != 0;
}

} // namespace

namespace BackdropArt {

std::vector<std::uint8_t> Draw(int set, int layer) {
    // Indices out of range give an empty picture.
    if (set < 0 || set >= BackgroundRenderer::kSetCount || layer < 0 || layer >= BackgroundRenderer::kLayerCount) return {};
    // A seed for each set and layer, distinct as long as there are fewer than 16 layers. Set 2,
    // layer 1 adds 33.
    const std::uint32_t seed = 0xBAC0D000u + static_cast<std::uint32_t>(set * 16 + layer);
    if (set == BackgroundRenderer::kCaveSet) return DrawCave(layer, seed);
    if (set == BackgroundRenderer::kSpaceSet) return DrawSpace(layer, seed);
    return DrawSurface(kStyles[set].layers[layer], seed);
}

std::vector<std::string> WriteAll(const fs::path& outputRoot) {
    std::vector<std::string> written;
    const std::string directory = "textures/backdrops/";
    for (int set = 0; set < BackgroundRenderer::kSetCount; ++set) {
        for (int layer = 0; layer < BackgroundRenderer::kLayerCount; ++layer) {
            const std::string file = BackgroundRenderer::PicturePath(directory, set, layer);
            // On the first failed write the whole list is discarded and an empty one returned,
            // although pictures already written stay on disk.
            if (!WritePng(outputRoot / "data" / file, Draw(set, layer))) return {};
            written.push_back(file);
        }
    }
    return written;
}

} // namespace BackdropArt
