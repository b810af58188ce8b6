// FrontEndArt: the drawing of the amulets and the three screen pictures, pixel by pixel.
#include "tools/FrontEndArt.h"

#include "tools/ArtCanvas.h"

#include <array>
#include <cstdlib>

namespace fs = std::filesystem;

namespace FrontEndArt {
namespace {

// The Keepers' gems in amulet order: Guardian, Slime King, Eye of the Void, Deep Shark, Sand
// Leviathan, Frost Colossus, Spore Mother.
constexpr std::array<ArtRgba, kAmuletCount> kGemColours{{
    {120, 150, 110, 255}, {70, 200, 80, 255}, {150, 70, 210, 255}, {50, 110, 220, 255},
    {230, 170, 60, 255},  {140, 220, 240, 255}, {220, 90, 170, 255},
}};
constexpr ArtRgba kGold{212, 170, 60, 255};
constexpr ArtRgba kGoldDark{130, 92, 30, 255};
constexpr ArtRgba kWhite{255, 255, 255, 255};

int SquaredDistance(int x, int y, int cx, int cy) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy);
}

// One amulet frame at (left, 0): a chain loop, a gold ring and the gem, lit from the upper left;
// the glint is a diagonal line that moves two pixels right per frame.
void DrawAmuletFrame(ArtCanvas& canvas, int left, ArtRgba gem, int frame) {
    constexpr int cx = 8, cy = 9;
    for (int y = 0; y < kAmuletFrameSize; ++y) {
        for (int x = 0; x < kAmuletFrameSize; ++x) {
            const int d = SquaredDistance(x, y, cx, cy);
            const int loop = SquaredDistance(x, y, 8, 2);
            if (d <= 16) {
                // The gem: brighter toward the upper left, darker toward the lower right.
                const int light = 128 + ((cx - x) + (cy - y)) * 18;
                ArtRgba c = light >= 128 ? MixRgba(gem, kWhite, (light - 128) / 2) : MixRgba(gem, {0, 0, 0, 255}, (128 - light));
                if ((x - y) == frame * 2 - 6) c = MixRgba(c, kWhite, 200);
                canvas.Set(left + x, y, c);
            } else if (d <= 30) {
                canvas.Set(left + x, y, (x + y) < cx + cy ? kGold : kGoldDark);
            } else if (d <= 38) {
                canvas.Set(left + x, y, kGoldDark);
            } else if (loop >= 2 && loop <= 4 && y <= 3) {
                canvas.Set(left + x, y, kGold);
            }
        }
    }
}

bool WriteAmulets(const fs::path& dataDir, std::vector<std::string>& written) {
    for (int i = 0; i < kAmuletCount; ++i) {
        ArtCanvas strip(kAmuletFrameSize * kAmuletFrames, kAmuletFrameSize);
        for (int frame = 0; frame < kAmuletFrames; ++frame) {
            DrawAmuletFrame(strip, frame * kAmuletFrameSize, kGemColours[static_cast<std::size_t>(i)], frame);
        }
        const std::string file = "textures/amulets/amulet_" + std::to_string(i) + "_strip.png";
        if (!strip.WritePng(dataDir / file)) return false;
        written.push_back(file);
    }
    return true;
}

// A triangle wave of the column: 0 .. amplitude over period columns.
int Ridge(int x, int period, int amplitude, int phase) {
    const int t = ((x + phase) % period + period) % period;
    return amplitude * std::abs(t * 2 - period) / period;
}

// The palette of one landscape: sky from top to horizon, three ridges from far to near, the ground.
struct Landscape {
    ArtRgba skyTop, skyHorizon;
    std::array<ArtRgba, 3> ridges;
    ArtRgba ground, groundDark;
    int starSalt;        // stars in the upper sky when not 0
    int sunX, sunY;      // a glowing disc, when sunRadius > 0
    int sunRadius;
    ArtRgba sun;
};

// Sky, sun, three ridges and the ground of blocky 4 x 4 cells: the look of the game's own world.
void DrawLandscape(ArtCanvas& canvas, const Landscape& look) {
    const int w = canvas.Width(), h = canvas.Height();
    for (int y = 0; y < h; ++y) {
        const ArtRgba sky = MixRgba(look.skyTop, look.skyHorizon, y * 255 / (h * 2 / 3));
        for (int x = 0; x < w; ++x) {
            ArtRgba c = sky;
            if (look.starSalt != 0 && y < h / 2 && ArtHash(x, y, look.starSalt) < 40) c = MixRgba(c, kWhite, 180);
            if (look.sunRadius > 0) {
                const int d = SquaredDistance(x, y, look.sunX, look.sunY);
                const int r2 = look.sunRadius * look.sunRadius;
                if (d <= r2) c = look.sun;
                else if (d <= r2 * 4) c = MixRgba(c, look.sun, 160 - (d - r2) * 160 / (r2 * 3));
            }
            canvas.Set(x, y, c);
        }
    }
    for (int layer = 0; layer < 3; ++layer) {
        const int base = h * (50 + layer * 9) / 100;
        for (int x = 0; x < w; ++x) {
            const int top = base - Ridge(x, 170 - layer * 40, 70 - layer * 20, layer * 53) - Ridge(x, 47 + layer * 11, 14, layer * 7);
            for (int y = std::max(top, 0); y < h; ++y) canvas.Set(x, y, look.ridges[static_cast<std::size_t>(layer)]);
        }
    }
    const int groundTop = h * 82 / 100;
    for (int y = groundTop; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int cell = ArtHash(x / 4, y / 4, 11);
            canvas.Set(x, y, MixRgba(look.ground, look.groundDark, (cell & 0xFF) / 2 + (y - groundTop) * 2));
        }
    }
}

// Glowing crystals on the cave's back wall: diamond shapes with a halo.
void DrawCrystals(ArtCanvas& canvas) {
    constexpr std::array<std::array<int, 3>, 5> kCrystals{{{90, 250, 14}, {210, 290, 10}, {400, 230, 16}, {520, 300, 12}, {600, 180, 9}}};
    const ArtRgba glow{120, 220, 255, 255};
    for (const auto& crystal : kCrystals) {
        const int cx = crystal[0], cy = crystal[1], size = crystal[2];
        for (int y = cy - size * 4; y <= cy + size * 4; ++y) {
            for (int x = cx - size * 4; x <= cx + size * 4; ++x) {
                const int diamond = std::abs(x - cx) * 2 + std::abs(y - cy);
                const ArtRgba here = canvas.Get(x, y);
                if (diamond <= size * 2) canvas.Set(x, y, MixRgba(glow, kWhite, (size * 2 - diamond) * 255 / (size * 4)));
                else if (diamond <= size * 8) canvas.Set(x, y, MixRgba(here, glow, (size * 8 - diamond) * 90 / (size * 6)));
            }
        }
    }
}

bool WriteScreens(const fs::path& dataDir, std::vector<std::string>& written) {
    // The splash: a world being built at dusk, under the first stars.
    const Landscape splash{{18, 14, 46, 255}, {236, 128, 72, 255}, {{{70, 48, 90, 255}, {46, 34, 64, 255}, {28, 22, 40, 255}}},
                           {64, 44, 30, 255}, {30, 20, 14, 255}, 7, 320, 150, 40, {255, 214, 140, 255}};
    // The main menu: a bright day over green hills.
    const Landscape menu{{70, 130, 220, 255}, {190, 226, 250, 255}, {{{120, 160, 190, 255}, {80, 150, 80, 255}, {50, 110, 50, 255}}},
                         {110, 76, 46, 255}, {62, 42, 26, 255}, 0, 520, 70, 26, {255, 246, 200, 255}};
    // The load-session screen: the inside of a cave, its back wall lit by crystals.
    const Landscape cave{{10, 10, 16, 255}, {34, 30, 44, 255}, {{{44, 40, 54, 255}, {32, 28, 40, 255}, {22, 20, 28, 255}}},
                         {40, 34, 40, 255}, {16, 14, 18, 255}, 0, 0, 0, 0, {0, 0, 0, 255}};
    struct Screen {
        const char* file;
        const Landscape* look;
        bool crystals;
    };
    for (const Screen& screen : {Screen{"textures/zerivan_splash.png", &splash, false},
                                 Screen{"textures/main_menu_bg.png", &menu, false},
                                 Screen{"textures/load_session_bg.png", &cave, true}}) {
        ArtCanvas canvas(kScreenWidth, kScreenHeight);
        DrawLandscape(canvas, *screen.look);
        if (screen.crystals) DrawCrystals(canvas);
        if (!canvas.WritePng(dataDir / screen.file)) return false;
        written.emplace_back(screen.file);
    }
    return true;
}

} // namespace

std::vector<std::string> WriteAll(const fs::path& outputRoot) {
    std::vector<std::string> written;
    const fs::path dataDir = outputRoot / "data";
    if (!WriteAmulets(dataDir, written) || !WriteScreens(dataDir, written)) return {};
    return written;
}

} // namespace FrontEndArt
