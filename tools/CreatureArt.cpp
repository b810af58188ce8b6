// CreatureArt: the horse and eagle sheets, drawn pose by pose from small integer tables.
//
// [SECTION] Drawing on one cell
// [SECTION] The horse
// [SECTION] The eagle
// [SECTION] Sheets and files
#include "tools/CreatureArt.h"

#include "tools/ArtCanvas.h"

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

namespace CreatureArt {

namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Drawing on one cell
// ---------------------------------------------------------------------------------------------

constexpr ArtRgba kOutline{28, 20, 16, 255};
// Colour toward which every Dot of a hurt pen is mixed; Outline writes kOutline directly, so the
// rim of a hurt frame stays untinted.
constexpr ArtRgba kHurtTint{255, 70, 60, 255};
constexpr int kHurtMix = 110;  // of 255

// A pen on one cell of the sheet: cell coordinates, a fixed grain per pixel, an optional tint.
class CellPen {
public:
    // All drawing coordinates are relative to the cell, whose top-left pixel is column and row
    // times the cell size; the salt feeds the per-pixel grain, so the same pixel gets the same
    // grain on every run.
    CellPen(ArtCanvas& canvas, int column, int row, int salt)
        : m_Canvas(canvas), m_X0(column * kCellWidth), m_Y0(row * kCellHeight), m_Salt(salt) {}

    // The tint reaches Dot and so Ellipse, Line and Triangle, which all draw through Dot; Outline
    // bypasses it.
    void SetTint(bool hurt) { m_Hurt = hurt; }

    // One pixel, inside the cell only, with a little grain and a light-from-above shade.
    void Dot(int x, int y, ArtRgba c, int shade = 0) {
        // Clipping to the cell keeps a shape that overhangs its cell, such as a wide line near the
        // edge, from spilling into the neighbouring pose.
        if (x < 0 || y < 0 || x >= kCellWidth || y >= kCellHeight) return;
        // The hash's remainder by 9, shifted down by 4 and doubled, steps by 2 (for a remainder of
        // 0 to 8, from -8 to +8); the caller's shade is added on top, e.g. remainder 7 with shade
        // -10 gives 6 - 10 = -4.
        const int grain = (ArtHash(m_X0 + x, m_Y0 + y, m_Salt) % 9 - 4) * 2 + shade;
        // The same offset on all three colour channels changes brightness and keeps the hue; alpha
        // is left as given.
        ArtRgba shaded{c.r + grain, c.g + grain, c.b + grain, c.a};
        // The tint is mixed after the grain, so the grain still shows under it.
        if (m_Hurt) shaded = MixRgba(shaded, kHurtTint, kHurtMix);
        m_Canvas.Set(m_X0 + x, m_Y0 + y, shaded);
    }

    // A filled ellipse with half-widths a across and b down; the test is the ellipse equation
    // multiplied through by a*a*b*b to avoid division, and the shade -dy*5 lightens rows above the
    // centre, e.g. the top row of a b = 4 body gets +20 and the bottom row -20.
    void Ellipse(int cx, int cy, int a, int b, ArtRgba c) {
        for (int dy = -b; dy <= b; ++dy) {
            for (int dx = -a; dx <= a; ++dx) {
                if (dx * dx * b * b + dy * dy * a * a <= a * a * b * b) Dot(cx + dx, cy + dy, c, -dy * 5);
            }
        }
    }

    // A line of square dots width wide (Bresenham).
    void Line(int x0, int y0, int x1, int y1, int width, ArtRgba c) {
        // All-direction Bresenham: dy is kept negative so that error starts as dx + dy and one
        // loop handles every slope.
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            // The square of dots is anchored at the current point's top-left, so a wider line
            // thickens to the right and downward rather than around its centre.
            for (int oy = 0; oy < width; ++oy) {
                for (int ox = 0; ox < width; ++ox) Dot(x0 + ox, y0 + oy, c);
            }
            // Both end points are drawn, since the check comes after plotting.
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * error;
            // Both steps can fire in one pass, which is how a diagonal move happens.
            if (e2 >= dy) {
                error += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }

    // Scans the bounding box with edge functions; area is twice the signed area, so a zero-area
    // (collinear) triangle draws nothing, and its sign picks which side counts as inside, so
    // either vertex order fills, edges included.
    void Triangle(int x0, int y0, int x1, int y1, int x2, int y2, ArtRgba c) {
        auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
            return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        };
        const int area = edge(x0, y0, x1, y1, x2, y2);
        if (area == 0) return;
        for (int y = std::min({y0, y1, y2}); y <= std::max({y0, y1, y2}); ++y) {
            for (int x = std::min({x0, x1, x2}); x <= std::max({x0, x1, x2}); ++x) {
                const int w0 = edge(x1, y1, x2, y2, x, y), w1 = edge(x2, y2, x0, y0, x, y), w2 = edge(x0, y0, x1, y1, x, y);
                const bool inside = area > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
                if (inside) Dot(x, y, c);
            }
        }
    }

    // A dark rim around the figure, so it reads against any backdrop.
    void Outline() {
        // Opacity is copied before any rim pixel is written, so rim pixels set in this pass never
        // count as solid and the rim stays one pixel thick.
        std::vector<bool> solid(static_cast<std::size_t>(kCellWidth * kCellHeight));
        for (int y = 0; y < kCellHeight; ++y) {
            for (int x = 0; x < kCellWidth; ++x) solid[static_cast<std::size_t>(y * kCellWidth + x)] = Opaque(x, y);
        }
        // Anything outside the cell counts as clear, so no rim pixel is written outside the cell
        // and a figure touching the cell edge gets no rim there.
        auto at = [&solid](int x, int y) {
            return x >= 0 && y >= 0 && x < kCellWidth && y < kCellHeight && solid[static_cast<std::size_t>(y * kCellWidth + x)];
        };
        for (int y = 0; y < kCellHeight; ++y) {
            for (int x = 0; x < kCellWidth; ++x) {
                // Only the four direct neighbours count: a clear pixel touching the figure only
                // diagonally stays clear.
                if (!at(x, y) && (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1))) {
                    m_Canvas.Set(m_X0 + x, m_Y0 + y, kOutline);
                }
            }
        }
    }

private:
    // Any alpha above zero counts as part of the figure.
    bool Opaque(int x, int y) const { return m_Canvas.Get(m_X0 + x, m_Y0 + y).a > 0; }

    ArtCanvas& m_Canvas;
    int m_X0;           // the cell's top-left pixel on the sheet
    int m_Y0;
    // Per sheet: 101 plus the coat's index for horses, 211 for the eagle.
    int m_Salt;         // grain of this sheet
    bool m_Hurt = false;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] The horse
// ---------------------------------------------------------------------------------------------

struct Coat {
    // Matched by DrawSheet and used as the file name by WriteAll.
    const char* key;
    ArtRgba body, mane, legs;
};

// Order matters: the index sets each coat's salt and the order of SheetKeys.
constexpr Coat kCoats[] = {
    {"horse", {160, 82, 45, 255}, {104, 48, 24, 255}, {140, 70, 38, 255}},
    {"horse_bay", {124, 68, 36, 255}, {32, 24, 22, 255}, {38, 28, 24, 255}},
    {"horse_black", {44, 40, 44, 255}, {18, 16, 20, 255}, {34, 31, 34, 255}},
    {"horse_white", {228, 226, 218, 255}, {196, 196, 190, 255}, {214, 211, 204, 255}},
    {"horse_palomino", {214, 170, 92, 255}, {246, 236, 204, 255}, {200, 156, 84, 255}},
};
constexpr ArtRgba kHoof{46, 34, 28, 255};
constexpr ArtRgba kEye{16, 12, 12, 255};

struct HorsePose {
    int stride;     // front feet forward by this, hind feet back by it (and the other pair the other way)
    int bob;        // the body lower by this
    int headDrop;   // the head lower by this (grazing)
    int tail;       // the tail's tip shifted back by this
};

// Each table is one sheet row, its entries the columns left to right; the static_asserts below tie
// the counts to kHorseFrames.
constexpr HorsePose kHorseIdle[] = {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 1, 2}, {0, 0, 0, 1}};
constexpr HorsePose kHorseWalk[] = {{-2, 0, 0, 1}, {-1, 1, 1, 2}, {1, 0, 0, 2},
                                    {2, 0, 0, 1},  {1, 1, 1, 0},  {-1, 0, 0, 0}};
// The head sinks 3, 6, 9 and holds at 9.
constexpr HorsePose kHorseGraze[] = {{0, 0, 3, 0}, {0, 0, 6, 1}, {0, 0, 9, 1}, {0, 0, 9, 0}};
constexpr HorsePose kHorseHurt[] = {{1, -1, -1, 2}, {-1, 0, 0, 1}};

// The horse faces right (head near x 27); later shapes overwrite earlier ones, so the draw order
// sets what covers what. The head's centre row is 5 + headDrop + bob, e.g. 14 in the last grazing
// frame.
void DrawHorse(CellPen& pen, const Coat& coat, const HorsePose& pose) {
    const int bob = pose.bob;
    const int head = 5 + pose.headDrop + bob;
    // Legs first, the far pair darker, so the body covers their tops.
    const ArtRgba farLegs = MixRgba(coat.legs, kHoof, 70);
    struct Leg {
        int hipX;
        int swing;
        bool far;
    };
    // Hips 8 and 20 swing by +stride and hips 10 and 22 by -stride.
    const Leg legs[] = {{10, -pose.stride, true}, {20, pose.stride, true}, {8, pose.stride, false}, {22, -pose.stride, false}};
    for (const Leg& leg : legs) {
        const ArtRgba colour = leg.far ? farLegs : coat.legs;
        // Hips ride down with bob while the feet stay on row 21 with the hoof on row 22, so
        // bobbing bends the legs instead of lifting the horse.
        pen.Line(leg.hipX, 14 + bob, leg.hipX + leg.swing, 21, 2, colour);
        pen.Line(leg.hipX + leg.swing, 22, leg.hipX + leg.swing + 1, 22, 1, kHoof);
    }
    // Drawn before the body so the body covers the tail's root.
    pen.Line(7, 10 + bob, 4 - pose.tail, 17, 2, coat.mane);   // tail
    pen.Ellipse(15, 12 + bob, 8, 4, coat.body);               // body
    pen.Line(20, 10 + bob, 25, head, 3, coat.body);           // neck
    // Drawn after the neck so the head sits over the neck's end.
    pen.Ellipse(27, head, 3, 2, coat.body);                   // head
    // Darkened by mixing the body colour toward the hoof colour.
    pen.Line(29, head + 1, 30, head + 1, 1, MixRgba(coat.body, kHoof, 90));  // muzzle
    pen.Dot(27, head - 1, kEye);
    pen.Line(25, head - 3, 25, head - 2, 1, coat.mane);       // ear
    pen.Line(24, head - 2, 20, 8 + bob, 2, coat.mane);        // mane
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The eagle
// ---------------------------------------------------------------------------------------------

constexpr ArtRgba kEagleBody{96, 62, 36, 255};
constexpr ArtRgba kEagleWing{70, 44, 26, 255};
constexpr ArtRgba kEagleWhite{240, 238, 230, 255};
constexpr ArtRgba kBeak{250, 196, 40, 255};

struct EaglePose {
    bool perched;   // wings folded, legs down
    int tipX;       // the wing's tip while flying
    int tipY;
    int headBob;    // the head lower by this
    bool talonsOut; // diving: talons reach forward
};

constexpr EaglePose kEagleIdle[] = {{true, 0, 0, 0, false}, {true, 0, 0, 1, false}, {true, 0, 0, 0, false},
                                    {true, 0, 0, -1, false}};
// The wing tip travels down from (10, 1) to (8, 18) and back up over six frames: one wingbeat.
constexpr EaglePose kEagleFly[] = {{false, 10, 1, 0, false}, {false, 6, 4, 0, false}, {false, 3, 9, 1, false},
                                   {false, 5, 15, 1, false}, {false, 8, 18, 0, false}, {false, 5, 11, 0, false}};
constexpr EaglePose kEagleDive[] = {{false, 4, 9, 1, true}, {false, 3, 10, 2, true}, {false, 3, 11, 2, true}};
constexpr EaglePose kEagleHurt[] = {{false, 6, 4, -1, false}, {false, 4, 13, 0, false}};

void DrawEagle(CellPen& pen, const EaglePose& pose) {
    const int head = 9 + pose.headBob;
    if (pose.perched) {
        // Perched legs are drawn first, in beak colour, so the body covers their tops.
        pen.Line(16, 16, 16, 20, 1, kBeak);
        pen.Line(19, 16, 19, 20, 1, kBeak);
    }
    pen.Triangle(9, 12, 9, 15, 3, 15, kEagleWhite);  // tail
    pen.Ellipse(15, 13, 7, 4, kEagleBody);
    if (pose.talonsOut) {
        pen.Line(18, 16, 22, 19, 1, kBeak);
    } else if (!pose.perched) {
        pen.Line(14, 17, 16, 17, 1, kBeak);
    }
    pen.Ellipse(23, head, 3, 3, kEagleWhite);
    pen.Line(26, head, 27, head + 1, 1, kBeak);
    pen.Dot(26, head + 1, kBeak);
    pen.Dot(24, head - 1, kEye);
    if (pose.perched) {
        pen.Ellipse(14, 12, 6, 2, kEagleWing);
    } else {
        // A broad wing: from the shoulder to the tip, and back along the trailing edge.
        const int trailY = pose.tipY + (pose.tipY < 11 ? 3 : -3);
        pen.Triangle(20, 10, 10, 12, pose.tipX, pose.tipY, kEagleWing);
        // With the first triangle, shares the shoulder and tip to form one four-sided wing.
        pen.Triangle(20, 10, pose.tipX, pose.tipY, pose.tipX + 8, trailY, kEagleWing);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Sheets and files
// ---------------------------------------------------------------------------------------------

template <typename Pose, std::size_t N, typename DrawPose>
void DrawRow(ArtCanvas& canvas, int row, int salt, const Pose (&poses)[N], bool hurt, DrawPose&& draw) {
    // A fresh pen for each cell; Outline runs after the pose so it traces the finished silhouette.
    for (std::size_t column = 0; column < N; ++column) {
        CellPen pen(canvas, static_cast<int>(column), row, salt);
        pen.SetTint(hurt);
        draw(pen, poses[column]);
        pen.Outline();
    }
}

// Row-major, top row first, four bytes per pixel in r, g, b, a order.
std::vector<std::uint8_t> Pixels(const ArtCanvas& canvas) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(kSheetWidth) * kSheetHeight * 4);
    for (int y = 0; y < kSheetHeight; ++y) {
        for (int x = 0; x < kSheetWidth; ++x) {
            const ArtRgba c = canvas.Get(x, y);
            for (int channel : {c.r, c.g, c.b, c.a}) rgba.push_back(static_cast<std::uint8_t>(channel));
        }
    }
    return rgba;
}

// Coats are tried first, then the eagle; an unknown key returns false without drawing anything.
bool DrawSheet(const std::string& key, ArtCanvas& canvas) {
    for (int coatIndex = 0; coatIndex < static_cast<int>(std::size(kCoats)); ++coatIndex) {
        const Coat& coat = kCoats[coatIndex];
        if (key != coat.key) continue;
        auto horse = [&coat](CellPen& pen, const HorsePose& pose) { DrawHorse(pen, coat, pose); };
        const int salt = 101 + coatIndex;
        DrawRow(canvas, 0, salt, kHorseIdle, false, horse);
        DrawRow(canvas, 1, salt, kHorseWalk, false, horse);
        DrawRow(canvas, 2, salt, kHorseGraze, false, horse);
        DrawRow(canvas, 3, salt, kHorseHurt, true, horse);
        return true;
    }
    if (key != "eagle") return false;
    auto eagle = [](CellPen& pen, const EaglePose& pose) { DrawEagle(pen, pose); };
    DrawRow(canvas, 0, 211, kEagleIdle, false, eagle);
    DrawRow(canvas, 1, 211, kEagleFly, false, eagle);
    DrawRow(canvas, 2, 211, kEagleDive, false, eagle);
    DrawRow(canvas, 3, 211, kEagleHurt, true, eagle);
    return true;
}

// Adding or removing a frame in a table without changing the header's count fails to compile.
static_assert(std::size(kHorseIdle) == kHorseFrames[0] && std::size(kHorseWalk) == kHorseFrames[1] &&
              std::size(kHorseGraze) == kHorseFrames[2] && std::size(kHorseHurt) == kHorseFrames[3]);
static_assert(std::size(kEagleIdle) == kEagleFrames[0] && std::size(kEagleFly) == kEagleFrames[1] &&
              std::size(kEagleDive) == kEagleFrames[2] && std::size(kEagleHurt) == kEagleFrames[3]);

} // namespace

// Built once on first use: the coat keys in kCoats order, then "eagle".
const std::vector<std::string>& SheetKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const Coat& coat : kCoats) list.emplace_back(coat.key);
        list.emplace_back("eagle");
        return list;
    }();
    return keys;
}

// Empty for a key DrawSheet does not know.
std::vector<std::uint8_t> Draw(const std::string& key) {
    ArtCanvas canvas(kSheetWidth, kSheetHeight);
    if (!DrawSheet(key, canvas)) return {};
    return Pixels(canvas);
}

// Stops at the first failed write and returns empty, though files already written stay on disk;
// DrawSheet's result is not checked because every key comes from SheetKeys.
std::vector<std::string> WriteAll(const fs::path& outputRoot) {
    std::vector<std::string> written;
    for (const std::string& key : SheetKeys()) {
        ArtCanvas canvas(kSheetWidth, kSheetHeight);
        DrawSheet(key, canvas);
        const std::string relative = "sprites/enemies/" + key + ".png";
        if (!canvas.WritePng(outputRoot / "data" / relative)) return {};
        written.push_back(relative);
    }
    return written;
}

} // namespace CreatureArt
