// PlayerArt: the player's poses, the sheet and strips, the timing file and the tool icons.
#include "tools/PlayerArt.h"

#include "gameplay/ItemRegistry.h"
#include "gameplay/ToolDatabase.h"

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// Palette. The sheet's recolour rules read these: hair and boots are brown (red above green above
// blue, green 0.3 .. 0.62 of red), the shirt red, the trousers blue, each mid tone at the rule's
// reference brightness; skin, eye, belt, outline and the bow fall under no rule.
// ---------------------------------------------------------------------------------------------

struct Rgba {
    // Channels default to zero, so a default Rgba is fully transparent; Canvas treats alpha 0 as
    // an empty pixel, which is what Filled, Outline and the bow string test.
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
// Narrows each channel to a byte with no clamping, so callers keep r, g and b in 0 .. 255; Scale
// below clamps with std::min before it calls this.
constexpr Rgba Opaque(int r, int g, int b) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}

// Three shades of one material: light for the lit front or left edge, mid for the body, dark for
// shadow and for parts on the far side of the figure.
struct Tones {
    Rgba light, mid, dark;
};
constexpr Tones kHair{Opaque(104, 56, 24), Opaque(78, 40, 18), Opaque(60, 30, 14)};      // mid luma 48.9
constexpr Tones kSkin{Opaque(240, 196, 160), Opaque(224, 172, 136), Opaque(196, 140, 112)};
constexpr Tones kShirt{Opaque(196, 44, 40), Opaque(160, 30, 28), Opaque(118, 22, 20)};   // mid luma 68.6
constexpr Tones kTrousers{Opaque(62, 80, 156), Opaque(42, 56, 118), Opaque(28, 36, 84)}; // mid luma 58.9
constexpr Tones kBoots{Opaque(132, 72, 34), Opaque(104, 54, 26), Opaque(72, 38, 18)};    // mid luma 65.8
constexpr Rgba kEye = Opaque(24, 20, 20);
constexpr Rgba kBelt = Opaque(52, 44, 48);
constexpr Rgba kOutline = Opaque(28, 20, 24);
constexpr Rgba kBowLimb = Opaque(150, 112, 84);
constexpr Rgba kBowString = Opaque(210, 210, 200);
constexpr Rgba kToolHandle = Opaque(150, 100, 60);

// A row-major grid of Rgba that starts fully transparent. Writes outside the grid are dropped and
// reads outside return transparent, so poses may push parts past the frame edge without any bounds
// checks in the drawing code.
class Canvas {
public:
    Canvas(int width, int height) : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * height) {}
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    void Set(int x, int y, Rgba c) {
        if (x >= 0 && y >= 0 && x < m_Width && y < m_Height) m_Pixels[static_cast<size_t>(y) * m_Width + x] = c;
    }
    Rgba Get(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return {};
        return m_Pixels[static_cast<size_t>(y) * m_Width + x];
    }
    bool Filled(int x, int y) const { return Get(x, y).a != 0; }
    // Every empty pixel touching a filled one (4-neighbours) becomes the outline.
    void Outline(Rgba colour) {
        // The scan reads a snapshot so that outline pixels set during this pass do not count as
        // filled; without it the outline would keep spreading along each row. A lone filled pixel
        // gains exactly four outline pixels, left, right, above and below, while its diagonals
        // stay empty.
        Canvas before = *this;
        for (int y = 0; y < m_Height; ++y) {
            for (int x = 0; x < m_Width; ++x) {
                if (before.Filled(x, y)) continue;
                if (before.Filled(x - 1, y) || before.Filled(x + 1, y) || before.Filled(x, y - 1) ||
                    before.Filled(x, y + 1)) {
                    Set(x, y, colour);
                }
            }
        }
    }
    // Copies every source pixel, transparent ones included, so the target area is overwritten
    // rather than blended; each caller pastes a frame into its own empty cell.
    void Paste(const Canvas& source, int x0, int y0) {
        for (int y = 0; y < source.Height(); ++y) {
            for (int x = 0; x < source.Width(); ++x) Set(x0 + x, y0 + y, source.Get(x, y));
        }
    }
    // Directory errors are swallowed through the error_code, so the result comes only from
    // stbi_write_png. The row stride of m_Width * 4 relies on Rgba being four packed bytes in r,
    // g, b, a order.
    bool WritePng(const fs::path& path) const {
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        return stbi_write_png(path.string().c_str(), m_Width, m_Height, 4, m_Pixels.data(), m_Width * 4) != 0;
    }

private:
    int m_Width;
    int m_Height;
    std::vector<Rgba> m_Pixels;
};

// a / b rounded to the nearest whole number, halves away from zero (b > 0).
int RoundDiv(int a, int b) {
    // Worked values: RoundDiv(5, 2) = 12 / 4 = 3; RoundDiv(-5, 2) = -(12 / 4) = -3; RoundDiv(3, 4)
    // = 10 / 8 = 1; RoundDiv(1, 4) = 6 / 8 = 0.
    return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

// ---------------------------------------------------------------------------------------------
// The figure, facing right: head at rows 4 .. 12, shirt 14 .. 20, trousers from 21 and boots on
// rows 28 .. 31. A pose moves the parts; "front" is the side the player faces.
// ---------------------------------------------------------------------------------------------

constexpr int kFrameW = 16;
constexpr int kFrameH = 32;
// Row 31, the lowest row of the frame; DrawLeg ends every leg here minus its lift.
constexpr int kFeetRow = kFrameH - 1;

struct Hand {
    // The hand's offset from the shoulder; the default of 6 rows straight down is the hanging arm.
    int dx = 0;  // from the shoulder
    int dy = 6;
};

struct Pose {
    // DrawPlayer clamps this to 0 .. 4 and lowers the shoulders, hips and head by it, while the
    // feet stay on kFeetRow.
    int crouch = 0;                 // the upper body sinks this many rows (0 .. 4)
    int lean = 0;                   // the head leans this many columns (negative: back)
    int backLegDx = 0, backLift = 0;    // stride of the far leg at the foot, and how far the foot is raised
    int frontLegDx = 0, frontLift = 0;  // the near leg
    Hand backHand{0, 6};
    Hand frontHand{0, 6};
    bool squint = false;            // hurt: the eye pressed shut
    // -1, the default, means no bow is drawn.
    int bowPull = -1;               // >= 0: a bow held forward, string pulled back this far
};

// Plots max(|dx|, |dy|) + 1 pixels from the shoulder to the hand, each placed with RoundDiv. Hand
// {4, -3} gives offsets (0,0), (1,-1), (2,-2), (3,-2), (4,-3). Up to the first three pixels, never
// the last, are sleeve and the rest skin, with the hand at the end; the back arm uses the darker
// tone of each pair. A zero offset draws only the hand.
void DrawArm(Canvas& c, int shoulderX, int shoulderY, Hand hand, bool front) {
    const int steps = std::max(std::abs(hand.dx), std::abs(hand.dy));
    const Tones& sleeve = kShirt;
    for (int i = 0; i <= steps; ++i) {
        const int x = shoulderX + (steps ? RoundDiv(hand.dx * i, steps) : 0);
        const int y = shoulderY + (steps ? RoundDiv(hand.dy * i, steps) : 0);
        const bool inSleeve = i < 3 && i < steps;
        Rgba colour = inSleeve ? (front ? sleeve.mid : sleeve.dark) : (front ? kSkin.mid : kSkin.dark);
        if (i == steps) colour = front ? kSkin.light : kSkin.mid;  // the hand
        c.Set(x, y, colour);
    }
}

// Each row from the hip down to the foot is three pixels wide and slides linearly toward strideDx
// at the foot; span is at least 1 so the division never uses zero. With hip 21, no lift and stride
// 3 the bottom is row 31, span is 10, and row 26 is shifted RoundDiv(15, 10) = 2. The last four
// rows are boot, the sole row dark, and the two lowest rows add a toe pixel at column x + 3.
void DrawLeg(Canvas& c, int hipX, int hipY, int strideDx, int lift, bool front) {
    const int bottom = kFeetRow - lift;
    const int span = std::max(1, bottom - hipY);
    const Tones& cloth = kTrousers;
    for (int y = hipY; y <= bottom; ++y) {
        const int x = hipX + RoundDiv(strideDx * (y - hipY), span);
        const bool boot = y > bottom - 4;
        for (int k = 0; k < 3; ++k) {
            Rgba colour;
            if (boot) {
                colour = y == bottom ? kBoots.dark : (k == 0 && front ? kBoots.light : kBoots.mid);
            } else {
                // Lit from the front left; the far leg has no light edge.
                colour = k == 2 ? cloth.dark : (k == 0 && front ? cloth.light : cloth.mid);
            }
            c.Set(x + k, y, colour);
        }
        if (boot && y >= bottom - 1) c.Set(x + 3, y, y == bottom ? kBoots.dark : kBoots.mid);  // the toe
    }
}

// Seven rows of six columns, 5 .. 10, light on the left and dark on the right, with the bottom row
// as the belt.
void DrawTorso(Canvas& c, int top) {
    for (int y = top; y < top + 7; ++y) {
        for (int x = 5; x <= 10; ++x) {
            Rgba colour = x == 5 ? kShirt.light : (x == 10 ? kShirt.dark : kShirt.mid);
            if (y == top + 6) colour = kBelt;
            c.Set(x, y, colour);
        }
    }
}

// A 6 x 9 pattern; '.' falls into the default case and is skipped, so whatever lies behind the
// head shows there. The eye sits in the rightmost column because the figure faces right, and
// squint paints it as skin shadow. The two neck pixels go on the row just below the pattern.
void DrawHead(Canvas& c, int x0, int y0, bool squint) {
    // Rows of the head: 'L', 'M', 'D' hair tones, 's' skin, 'h' skin shadow, 'e' the eye.
    static constexpr std::array<const char*, 9> kRows = {
        ".LLLL.",
        "LLLLMM",
        "MMMMMM",
        "DDDsss",
        "DDssse",
        "Dsssss",
        "hsssss",
        ".sssss",
        ".hhhh.",
    };
    for (int row = 0; row < static_cast<int>(kRows.size()); ++row) {
        for (int col = 0; col < 6; ++col) {
            Rgba colour;
            switch (kRows[static_cast<size_t>(row)][col]) {
            case 'L': colour = kHair.light; break;
            case 'M': colour = kHair.mid; break;
            case 'D': colour = kHair.dark; break;
            case 's': colour = col == 5 ? kSkin.light : kSkin.mid; break;
            case 'h': colour = kSkin.dark; break;
            case 'e': colour = squint ? kSkin.dark : kEye; break;
            default: continue;
            }
            c.Set(x0 + col, y0 + row, colour);
        }
    }
    c.Set(x0 + 2, y0 + 9, kSkin.dark);  // the neck
    c.Set(x0 + 3, y0 + 9, kSkin.dark);
}

void DrawBow(Canvas& c, int handX, int handY, int pull) {
    // The limb is 11 pixels tall one column in front of the hand, bulging one more column forward
    // where |dy| < 3 and stepping one column back at the tips, |dy| = 5.
    for (int dy = -5; dy <= 5; ++dy) c.Set(handX + 1 + (std::abs(dy) < 3 ? 1 : 0) - (std::abs(dy) == 5 ? 1 : 0), handY + dy, kBowLimb);
    // The string runs from the limb tips to the drawing hand.
    for (int dy = -4; dy <= 4; ++dy) {
        // At dy = 0 the string is pulled back by pull; by |dy| = 4 it is back at handX. For pull
        // 3, rows 0, 2 and 4 land at handX - 3, handX - 1 and handX, since RoundDiv(6, 4) = 2. The
        // Filled check keeps it from painting over the hand or the limb.
        const int x = handX - pull + RoundDiv(pull * std::abs(dy), 4);
        if (!c.Filled(x, handY + dy)) c.Set(x, handY + dy, kBowString);
    }
}

// Parts are drawn from back to front, each overwriting the one before: back arm, back leg, torso,
// front leg, head, front arm, then the bow in the front hand. Outline runs last so it wraps the
// whole figure. Because legs are measured from kFeetRow, crouching shortens them instead of moving
// the feet.
Canvas DrawPlayer(const Pose& pose) {
    Canvas c(kFrameW, kFrameH);
    const int d = std::clamp(pose.crouch, 0, 4);
    const int shoulderY = 14 + d;
    DrawArm(c, 4, shoulderY, pose.backHand, false);
    DrawLeg(c, 5, 21 + d, pose.backLegDx, pose.backLift, false);
    DrawTorso(c, 14 + d);
    DrawLeg(c, 8, 21 + d, pose.frontLegDx, pose.frontLift, true);
    DrawHead(c, 5 + pose.lean, 4 + d, pose.squint);
    DrawArm(c, 11, shoulderY, pose.frontHand, true);
    if (pose.bowPull >= 0) DrawBow(c, 11 + pose.frontHand.dx, shoulderY + pose.frontHand.dy, pose.bowPull);
    c.Outline(kOutline);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Animations
// ---------------------------------------------------------------------------------------------

struct Animation {
    const char* file;           // under sprites/
    const char* name;           // the timing file's key
    std::vector<Pose> frames;
    // Written unchanged into the timing file, so it is kept as long as frames.
    std::vector<int> holds;     // hold units per frame, as many as frames
};

// The back leg mirrors the front stride, and the hands swing against it by two thirds of the
// stride, truncated toward zero: a stride of 3 gives -2, 1 gives 0, -3 gives 2. Lift raises the
// passing foot, and kDown sinks the body one row on the down frames.
std::vector<Pose> WalkCycle() {
    // Contact, down, passing, for each leg in turn; the arms swing against the legs.
    constexpr int kFront[6] = {3, 1, 0, -3, -1, 0};
    constexpr int kFrontLift[6] = {0, 0, 0, 0, 0, 2};
    constexpr int kBackLift[6] = {0, 0, 2, 0, 0, 0};
    constexpr int kDown[6] = {0, 1, 0, 0, 1, 0};
    std::vector<Pose> frames;
    for (int i = 0; i < 6; ++i) {
        Pose p;
        p.frontLegDx = kFront[i];
        p.backLegDx = -kFront[i];
        p.frontLift = kFrontLift[i];
        p.backLift = kBackLift[i];
        p.crouch = kDown[i];
        p.frontHand = {-kFront[i] * 2 / 3, 6};
        p.backHand = {-p.frontHand.dx, 6};
        frames.push_back(p);
    }
    return frames;
}

// WriteSheet finds these by name and picks frames by index (the fourth bow frame, for one), and
// WriteTiming matches them by name to kRates, so renaming or reordering frames changes both files.
std::vector<Animation> Animations() {
    std::vector<Animation> all;
    Pose idle;
    Pose breathe;
    breathe.crouch = 1;
    breathe.frontHand = {0, 5};
    breathe.backHand = {0, 5};
    all.push_back({"Sprite-Idle.png", "idle", {idle, breathe}, {5, 3}});
    all.push_back({"Sprite-Walk.png", "walk", WalkCycle(), {1, 1, 1, 1, 1, 1}});

    Pose jump0;
    jump0.frontLift = 3;
    jump0.frontLegDx = 1;
    jump0.backLift = 1;
    jump0.backLegDx = -1;
    jump0.frontHand = {2, -5};
    jump0.backHand = {-2, -4};
    Pose jump1 = jump0;
    jump1.frontHand = {3, -4};
    jump1.frontLift = 2;
    all.push_back({"Sprite-Jump.png", "jump", {jump0, jump1}, {1, 2}});

    Pose fall0;
    fall0.frontLegDx = 2;
    fall0.backLegDx = -2;
    fall0.backLift = 1;
    fall0.frontHand = {4, -3};
    fall0.backHand = {-4, -3};
    Pose fall1 = fall0;
    fall1.frontHand = {4, -4};
    fall1.backHand = {-4, -2};
    all.push_back({"Sprite-Fall.png", "fall", {fall0, fall1}, {2, 2}});

    Pose raise;
    raise.frontHand = {-1, -6};
    Pose overhead;
    overhead.frontHand = {4, -4};
    overhead.lean = 1;
    Pose strike;
    strike.frontHand = {4, 4};
    strike.crouch = 1;
    strike.lean = 1;
    strike.frontLegDx = 2;
    all.push_back({"Sprite-Swing.png", "swing", {raise, overhead, strike}, {1, 1, 2}});

    std::vector<Pose> bow;
    // Four draw frames with the string pulled 0 .. 3; the back hand reaches max(1, 6 - pull)
    // columns past the back shoulder at x 4, so it lands on x 10, 9, 8 and 7 as the pull grows.
    for (int pull = 0; pull <= 3; ++pull) {
        Pose p;
        p.frontHand = {4, 0};
        p.backHand = {std::max(1, 6 - pull), 0};
        p.bowPull = pull;
        p.frontLegDx = 2;
        p.backLegDx = -1;
        bow.push_back(p);
    }
    // The fifth frame, the release: the rest pose of frame 0 with the drawing hand dropped behind.
    Pose release = bow.front();
    release.backHand = {-2, 2};
    release.bowPull = 0;
    bow.push_back(release);
    all.push_back({"Sprite-Bow.png", "bow", bow, {1, 1, 1, 2, 2}});

    Pose hurt0;
    hurt0.lean = -1;
    hurt0.squint = true;
    hurt0.frontHand = {2, -3};
    hurt0.backHand = {-3, -2};
    hurt0.frontLegDx = -1;
    Pose hurt1 = hurt0;
    hurt1.crouch = 1;
    hurt1.frontHand = {3, -1};
    all.push_back({"Sprite-Hurt.png", "hurt", {hurt0, hurt1}, {1, 1}});

    std::vector<Pose> swim;
    // The back hand uses the stroke two steps ahead, mirrored in x, so the arms stay half a cycle
    // apart; the legs kick in turn, lifting on alternate frames.
    constexpr Hand kStroke[4] = {{4, -3}, {4, 2}, {1, 5}, {2, -5}};
    for (int i = 0; i < 4; ++i) {
        Pose p;
        p.frontHand = kStroke[i];
        p.backHand = {-kStroke[(i + 2) % 4].dx, kStroke[(i + 2) % 4].dy};
        p.frontLegDx = i % 2 ? -1 : 1;
        p.backLegDx = -p.frontLegDx;
        p.frontLift = i % 2;
        p.backLift = 1 - i % 2;
        swim.push_back(p);
    }
    all.push_back({"Sprite-Swim.png", "swim", swim, {2, 1, 2, 1}});

    Pose land0;
    land0.crouch = 3;
    land0.frontHand = {3, 3};
    land0.backHand = {-3, 3};
    land0.frontLegDx = 1;
    land0.backLegDx = -1;
    Pose land1 = land0;
    land1.crouch = 1;
    land1.frontHand = {1, 5};
    land1.backHand = {-1, 5};
    all.push_back({"Sprite-Land.png", "land", {land0, land1}, {1, 2}});

    Pose crouch0;
    crouch0.crouch = 4;
    crouch0.frontHand = {2, 4};
    crouch0.backHand = {-1, 4};
    crouch0.frontLegDx = 2;
    crouch0.backLegDx = -2;
    Pose crouch1 = crouch0;
    crouch1.crouch = 3;
    all.push_back({"Sprite-Crouch.png", "crouch", {crouch0, crouch1}, {1, 2}});
    return all;
}

bool WriteStrips(const std::vector<Animation>& animations, const fs::path& dataDir, std::vector<std::string>& written) {
    for (const Animation& animation : animations) {
        // One 16 x 32 cell per frame, laid left to right.
        Canvas strip(kFrameW * static_cast<int>(animation.frames.size()), kFrameH);
        for (size_t i = 0; i < animation.frames.size(); ++i) {
            strip.Paste(DrawPlayer(animation.frames[i]), static_cast<int>(i) * kFrameW, 0);
        }
        const std::string file = std::string("sprites/") + animation.file;
        if (!strip.WritePng(dataDir / file)) return false;
        written.push_back(file);
    }
    return true;
}

// The sheet: the cells the drawer falls back to when a strip is missing, taken from the strips'
// poses (idle 0-1, walk 2-7, jump 8, fall 9, swing 10-12, full draw of the bow 13, hurt 14, swim 15).
bool WriteSheet(const std::vector<Animation>& animations, const fs::path& dataDir, std::vector<std::string>& written) {
    // Looks an animation up by name, falling back to the first one; every name asked for below is
    // defined in Animations.
    auto find = [&](const char* name) -> const Animation& {
        for (const Animation& animation : animations) {
            if (std::string(animation.name) == name) return animation;
        }
        return animations.front();
    };
    std::vector<Pose> cells;
    for (const char* name : {"idle", "walk"}) {
        for (const Pose& pose : find(name).frames) cells.push_back(pose);
    }
    cells.push_back(find("jump").frames[0]);
    cells.push_back(find("fall").frames[0]);
    for (const Pose& pose : find("swing").frames) cells.push_back(pose);
    cells.push_back(find("bow").frames[3]);
    cells.push_back(find("hurt").frames[0]);
    cells.push_back(find("swim").frames[0]);
    // 128 x 128 holds 8 columns by 4 rows of 16 x 32 cells. The 16 poses fill the first two rows,
    // idle 2 and walk 6 in the first, then jump, fall, three swing, the full bow draw, hurt and
    // swim; cell k goes to column k % 8 and row k / 8.
    Canvas sheet(128, 128);
    for (size_t k = 0; k < cells.size(); ++k) {
        sheet.Paste(DrawPlayer(cells[k]), static_cast<int>(k % 8) * kFrameW, static_cast<int>(k / 8) * kFrameH);
    }
    const std::string file = "sprites/player_sheet.png";
    if (!sheet.WritePng(dataDir / file)) return false;
    written.push_back(file);
    return true;
}

// The built-in defaults, with hold lists as long as the strips drawn here.
bool WriteTiming(const std::vector<Animation>& animations, const fs::path& dataDir, std::vector<std::string>& written) {
    struct Rate {
        const char* name;
        const char* key;  // "fps" or "duration"
        double value;
    };
    constexpr Rate kRates[] = {{"idle", "fps", 8}, {"walk", "fps", 11},      {"jump", "fps", 12},
                               {"fall", "fps", 8}, {"swing", "duration", 0.2}, {"bow", "fps", 8},
                               {"hurt", "duration", 0.3}, {"swim", "fps", 8}, {"land", "duration", 0.22},
                               {"crouch", "fps", 14}};
    // ordered_json keeps the keys in kRates order. Each entry holds its fps or duration plus the
    // holds of the animation with the same name, if there is one. A failed write shows in the
    // stream state and returns false.
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (const Rate& rate : kRates) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry[rate.key] = rate.value;
        for (const Animation& animation : animations) {
            if (std::string(animation.name) == rate.name) entry["holds"] = animation.holds;
        }
        root[rate.name] = entry;
    }
    const std::string file = "player_anim.json";
    std::ofstream out(dataDir / file, std::ios::binary);
    out << root.dump(2) << '\n';
    if (!out) return false;
    written.push_back(file);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Tool icons: upright, handle down the middle, the head on top in the item's colour
// ---------------------------------------------------------------------------------------------

void DrawToolHead(Canvas& icon, ToolType type, Rgba head, Rgba shade) {
    // Fills columns x0 .. x1, both inclusive, on one row.
    auto fill = [&](int x0, int x1, int y, Rgba c) {
        for (int x = x0; x <= x1; ++x) icon.Set(x, y, c);
    };
    switch (type) {
    case ToolType::Pickaxe:
        fill(5, 10, 2, head);
        fill(3, 12, 3, head);
        fill(2, 4, 4, shade);
        fill(11, 13, 4, shade);
        icon.Set(2, 5, shade);
        icon.Set(13, 5, shade);
        break;
    case ToolType::Shovel:
        for (int y = 1; y <= 6; ++y) fill(5, 10, y, y < 3 ? head : shade);
        fill(6, 9, 7, shade);
        break;
    case ToolType::Axe:
        // The blade covers columns 9 .. 12, narrowed to 11 on its first and last rows, head colour
        // on the top three rows and shade below; a short spur at columns 6 .. 8 points the other
        // way.
        for (int y = 1; y <= 6; ++y) fill(9, y == 1 || y == 6 ? 11 : 12, y, y < 4 ? head : shade);
        fill(6, 8, 3, head);
        fill(6, 8, 4, shade);
        break;
    case ToolType::Bow:
        for (int y = 1; y <= 14; ++y) {
            // The limb is at x 4 within 2 rows of the middle, x 5 further out and x 6 at the ends,
            // so it bows out to the left of a straight string at x 11.
            const int bend = std::abs(y - 8) < 3 ? 0 : (std::abs(y - 8) < 6 ? 1 : 2);
            icon.Set(4 + bend, y, head);
            icon.Set(11, y, kBowString);
        }
        break;
    case ToolType::Pump:
        for (int y = 2; y <= 7; ++y) fill(5, 10, y, y < 4 ? head : shade);
        fill(7, 8, 1, shade);
        break;
    case ToolType::Flamethrower:
        for (int y = 1; y <= 8; ++y) fill(7, 8, y, shade);
        for (int y = 5; y <= 9; ++y) fill(5, 10, y, head);
        icon.Set(7, 0, Opaque(255, 150, 40));
        icon.Set(8, 0, Opaque(255, 210, 80));
        break;
    case ToolType::FreezeWand:
    case ToolType::Generic:
    default:
        for (int y = 0; y <= 5; ++y) {
            // half runs 0, 1, 2, 2, 1, 0, giving a diamond of widths 2, 4, 6, 6, 4, 2 centred on
            // columns 7 and 8.
            const int half = y <= 2 ? y : 5 - y;
            fill(7 - half, 8 + half, y, y < 3 ? head : shade);
        }
        break;
    }
}

// Scales each channel by percent and clamps at 255: at 115 percent, 200 becomes 230 and 240
// becomes 276, clamped to 255.
Rgba Scale(Rgba c, int percent) {
    return Opaque(std::min(255, c.r * percent / 100), std::min(255, c.g * percent / 100),
                  std::min(255, c.b * percent / 100));
}

bool WriteToolIcons(const fs::path& sourceRoot, const fs::path& dataDir, std::vector<std::string>& written) {
    if (!ToolDatabase::Load((sourceRoot / "data" / "tools.json").string())) return false;
    // Every id from kFirstItemId to 255 is asked for, and an entry is skipped when its stored id
    // differs from the one asked for or it is not a tool. The colour is unpacked with red in the
    // low byte, then green, then blue.
    for (int id = ItemRegistry::kFirstItemId; id <= 255; ++id) {
        const ItemInfo& item = ItemRegistry::GetItemInfo(static_cast<std::uint8_t>(id));
        if (item.id != id || !item.isTool) continue;
        const ToolType type = ToolDatabase::Get(item.toolId).type;
        const Rgba colour = Opaque(static_cast<int>(item.color & 0xFF), static_cast<int>((item.color >> 8) & 0xFF),
                                   static_cast<int>((item.color >> 16) & 0xFF));
        Canvas icon(16, 16);
        // Bows get no handle; every other type gets a two-column handle, its right column at 75
        // percent.
        if (type != ToolType::Bow) {
            for (int y = 6; y <= 15; ++y) icon.Set(7, y, kToolHandle);
            for (int y = 6; y <= 15; ++y) icon.Set(8, y, Scale(kToolHandle, 75));
        }
        DrawToolHead(icon, type, Scale(colour, 115), Scale(colour, 85));
        // The outline, at 35 percent of the item colour, goes on a copy of the finished icon.
        Canvas outlined = icon;
        outlined.Outline(Scale(colour, 35));
        const std::string file = "icons/" + std::to_string(id) + ".png";
        if (!outlined.WritePng(dataDir / file)) return false;
        written.push_back(file);
    }
    return true;
}

} // namespace

namespace PlayerArt {

// Tools are read from sourceRoot, while every file goes under outputRoot/data. The steps run in
// order, sheet, strips, timing, icons, and the first failure returns empty, though files written
// before it stay on disk. Creating data/sprites also creates data/, which the timing file needs
// because its stream creates no directories.
std::vector<std::string> WriteAll(const fs::path& sourceRoot, const fs::path& outputRoot) {
    const fs::path dataDir = outputRoot / "data";
    std::error_code error;
    fs::create_directories(dataDir / "sprites", error);
    fs::create_directories(dataDir / "icons", error);
    const std::vector<Animation> animations = Animations();
    std::vector<std::string> written;
    if (!WriteSheet(animations, dataDir, written) || !WriteStrips(animations, dataDir, written) ||
        !WriteTiming(animations, dataDir, written) || !WriteToolIcons(sourceRoot, dataDir, written)) {
        return {};
    }
    return written;
}

} // namespace PlayerArt
