// UiArt: the drawing of the interface art, pixel by pixel.
#include "tools/UiArt.h"

#include "world/MaterialDatabase.h"
#include "gameplay/ItemRegistry.h"

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba kClear{0, 0, 0, 0};

Rgba Opaque(int r, int g, int b) {
    return {r, g, b, 255};
}

Rgba Shade(Rgba c, int percent) {
    auto scale = [percent](int v) { return std::clamp(v * percent / 100, 0, 255); };
    return {scale(c.r), scale(c.g), scale(c.b), c.a};
}

// An RGBA picture, top row first.
class Canvas {
public:
    Canvas(int width, int height) : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * height * 4, 0) {}

    void Set(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
        std::uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
        p[0] = static_cast<std::uint8_t>(c.r);
        p[1] = static_cast<std::uint8_t>(c.g);
        p[2] = static_cast<std::uint8_t>(c.b);
        p[3] = static_cast<std::uint8_t>(c.a);
    }

    bool WritePng(const fs::path& path) const {
        fs::create_directories(path.parent_path());
        return stbi_write_png(path.string().c_str(), m_Width, m_Height, 4, m_Pixels.data(), m_Width * 4) != 0;
    }

private:
    int m_Width;
    int m_Height;
    std::vector<std::uint8_t> m_Pixels;
};

// How far a pixel lies inside a w x h box with corners rounded by radius: 0 on the outermost ring,
// growing inward; -1 outside the rounded shape.
int DepthInRoundedBox(int x, int y, int w, int h, int radius) {
    const int cx = std::clamp(x, radius, w - 1 - radius);
    const int cy = std::clamp(y, radius, h - 1 - radius);
    const int dx = x - cx, dy = y - cy;
    if (dx == 0 && dy == 0) return std::min({x, y, w - 1 - x, h - 1 - y});
    const int distance = static_cast<int>(std::lround(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
    if (distance > radius) return -1;
    return radius - distance;
}

// One panel look: the thick outline, a light and a dark bevel, the fill.
struct PanelLook {
    Rgba outline, light, dark, fill;
    int outlineWidth;
    bool inset;  // the bevel is reversed: dark on top and left, like a hole
};

void DrawPanelTile(Canvas& sheet, int col, int row, const PanelLook& look) {
    constexpr int kTile = 32;
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const int depth = DepthInRoundedBox(x, y, kTile, kTile, 5);
            Rgba c = kClear;
            if (depth < 0) {
                c = kClear;
            } else if (depth < look.outlineWidth) {
                c = look.outline;
            } else if (depth < look.outlineWidth + 2) {
                const bool topLeft = x + y < kTile;
                c = (topLeft != look.inset) ? look.light : look.dark;
            } else {
                c = look.fill;
            }
            sheet.Set(col * kTile + x, row * kTile + y, c);
        }
    }
}

// The bar: a dark outline, a bronze frame and a deep trough inside the 4-pixel inset where the
// fill goes. The middle is the same in every column, so stretching it shows no seams.
void DrawBarArt(Canvas& sheet) {
    constexpr int kLeft = 128, kTop = 194, kWidth = 96, kHeight = 28;
    const Rgba outline = Opaque(52, 32, 18);
    const Rgba frameLight = Opaque(214, 168, 98);
    const Rgba frame = Opaque(168, 120, 64);
    const Rgba trough = Opaque(58, 40, 30);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int depth = DepthInRoundedBox(x, y, kWidth, kHeight, 6);
            Rgba c = kClear;
            if (depth >= 4) c = trough;
            else if (depth >= 2) c = y < kHeight / 2 ? frameLight : frame;
            else if (depth >= 0) c = outline;
            sheet.Set(kLeft + x, kTop + y, c);
        }
    }
}

bool WriteSheet(const fs::path& dataDir, std::vector<std::string>& written) {
    Canvas sheet(320, 224);
    DrawPanelTile(sheet, 0, 0, {Opaque(74, 48, 28), Opaque(250, 236, 200), Opaque(196, 166, 118), Opaque(236, 214, 168), 3, false});
    DrawPanelTile(sheet, 3, 0, {Opaque(56, 36, 20), Opaque(214, 184, 136), Opaque(150, 116, 76), Opaque(196, 160, 110), 3, false});
    DrawPanelTile(sheet, 9, 0, {Opaque(74, 48, 28), Opaque(150, 118, 82), Opaque(88, 64, 42), Opaque(120, 92, 62), 2, true});
    DrawBarArt(sheet);
    const std::string sheetFile = "lurrin_ui-pack-pixel-adventure/Tilesheets/Large tiles/Thick outline/tilemap_packed.png";
    if (!sheet.WritePng(dataDir / sheetFile)) return false;
    written.push_back(sheetFile);

    const std::string licenceFile = "lurrin_ui-pack-pixel-adventure/LICENSE.txt";
    std::ofstream licence(dataDir / licenceFile, std::ios::binary);
    licence << "The interface art in this folder is Orvane's own. It is drawn by tools/UiArt.cpp\n"
               "(the ui_art program) and ships under the same terms as the rest of the game.\n"
               "The folder keeps the layout of a 32-pixel tilesheet: tile (0, 0) the panel, (3, 0) the\n"
               "dark panel, (9, 0) the item slot, and the progress bar at x 128-224, y 194-222.\n";
    if (!licence) return false;
    written.push_back(licenceFile);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Radar strips: six 16-pixel frames side by side per kind
// ---------------------------------------------------------------------------------------------

constexpr int kFrame = 16;
constexpr int kRadarFrames = 6;

int DistanceSquared(int x, int y, double cx, double cy) {
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    return static_cast<int>(dx * dx + dy * dy);
}

// The colour of one pixel (x, y in 0 .. 15) of frame f of a kind.
Rgba RadarPixel(int kind, int f, int x, int y) {
    const int d2 = DistanceSquared(x, y, 8.0, 8.0);
    switch (kind) {
    case 0: {  // meteorite: a rock with a crater turning round it
        if (d2 > 36) return kClear;
        // Round a circle of radius 3 in six steps (a table, so no library's sine decides a pixel).
        constexpr double kCraterOffset[kRadarFrames][2] = {{3.0, 0.0},  {1.5, 2.6},   {-1.5, 2.6},
                                                           {-3.0, 0.0}, {-1.5, -2.6}, {1.5, -2.6}};
        const double craterX = 8.0 + kCraterOffset[f][0], craterY = 8.0 + kCraterOffset[f][1];
        if (DistanceSquared(x, y, craterX, craterY) <= 2) return Opaque(82, 66, 54);
        return d2 > 25 ? Opaque(96, 80, 64) : Opaque(138, 116, 92);
    }
    case 1: {  // crystal: a diamond with a glint running down its face
        const int manhattan = std::abs(x - 8) + std::abs(y - 8);
        if (manhattan > 6) return kClear;
        if (y - 3 == f * 2 % 10 && manhattan < 5) return Opaque(255, 255, 255);
        return manhattan > 4 ? Opaque(40, 150, 180) : Opaque(96, 222, 240);
    }
    case 2: {  // dark matter: a violet core inside a pulsing halo
        const int halo = 4 + f % 3;
        if (d2 <= 9) return Opaque(200, 120, 255);
        if (d2 <= halo * halo) return {110, 40, 160, 255 - 30 * (f % 3)};
        return kClear;
    }
    case 3: {  // void: a black hole with a rim that brightens and fades
        if (d2 <= 20) return Opaque(8, 4, 18);
        if (d2 <= 36) {
            const int glow = 120 + 20 * (f < 3 ? f : kRadarFrames - f);
            return Opaque(glow, glow / 2, 220);
        }
        return kClear;
    }
    case 4: {  // star: a white centre with rays that grow and shrink
        const int ray = 3 + (f < 3 ? f : kRadarFrames - f);
        const int dx = std::abs(x - 8), dy = std::abs(y - 8);
        if (dx <= 1 && dy <= 1) return Opaque(255, 255, 240);
        if ((dx == 0 && dy <= ray) || (dy == 0 && dx <= ray)) return Opaque(255, 224, 110);
        return kClear;
    }
    default: {  // ship: a hull pointing right with a light that blinks
        const int dx = x - 3, dy = std::abs(y - 8);
        if (dx >= 0 && dx <= 10 && dy * 2 <= 10 - dx) {
            if (dx == 2 && dy == 0) return f % 2 == 0 ? Opaque(255, 60, 50) : Opaque(120, 30, 30);
            return dy * 2 >= 9 - dx ? Opaque(120, 130, 146) : Opaque(184, 194, 206);
        }
        return kClear;
    }
    }
}

bool WriteRadarStrips(const fs::path& dataDir, std::vector<std::string>& written) {
    constexpr const char* kStems[] = {"meteorite", "crystal", "darkmatter", "void", "star", "ship"};
    for (int kind = 0; kind < 6; ++kind) {
        Canvas strip(kFrame * kRadarFrames, kFrame);
        for (int f = 0; f < kRadarFrames; ++f) {
            for (int y = 0; y < kFrame; ++y) {
                for (int x = 0; x < kFrame; ++x) strip.Set(f * kFrame + x, y, RadarPixel(kind, f, x, y));
            }
        }
        const std::string file = std::string("textures/radar/radar_") + kStems[kind] + "_strip.png";
        if (!strip.WritePng(dataDir / file)) return false;
        written.push_back(file);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Item icons: 16 x 16, in the item's or material's colour, shaped by what it is
// ---------------------------------------------------------------------------------------------

enum class IconShape { Block, Pile, Drop, Puff, Food, Light, Gear };

bool InShape(IconShape shape, int x, int y) {
    const int d2 = DistanceSquared(x, y, 8.0, 8.0);
    switch (shape) {
    case IconShape::Block: return x >= 2 && x <= 13 && y >= 2 && y <= 13;
    case IconShape::Pile: return y >= 6 && y <= 13 && std::abs(x - 8) * 2 <= (y - 5) * 3;
    case IconShape::Drop: return (d2 <= 20 && y >= 7) || (y >= 2 && y < 9 && std::abs(x - 8) * 3 <= (y - 1) * 2);
    case IconShape::Puff: return DistanceSquared(x, y, 6.0, 9.0) <= 14 || DistanceSquared(x, y, 10.5, 8.5) <= 12 ||
                                 DistanceSquared(x, y, 8.0, 6.0) <= 10;
    case IconShape::Food: return d2 <= 30 || (x == 8 && y >= 1 && y <= 3);
    case IconShape::Light: return (x >= 7 && x <= 8 && y >= 7 && y <= 14) || DistanceSquared(x, y, 8.0, 5.0) <= 8;
    case IconShape::Gear: return d2 <= 36 && d2 >= 4;
    }
    return false;
}

bool WriteIcon(const fs::path& dataDir, int id, Rgba colour, IconShape shape, std::vector<std::string>& written) {
    Canvas icon(kFrame, kFrame);
    const Rgba outline = Shade(colour, 45);
    for (int y = 0; y < kFrame; ++y) {
        for (int x = 0; x < kFrame; ++x) {
            if (!InShape(shape, x, y)) continue;
            const bool edge = !InShape(shape, x - 1, y) || !InShape(shape, x + 1, y) || !InShape(shape, x, y - 1) ||
                              !InShape(shape, x, y + 1);
            // Lit from the top left: lighter above the diagonal, darker below it.
            const Rgba body = x + y < 14 ? Shade(colour, 118) : Shade(colour, 88);
            icon.Set(x, y, edge ? outline : body);
        }
    }
    const std::string file = "icons/" + std::to_string(id) + ".png";
    if (!icon.WritePng(dataDir / file)) return false;
    written.push_back(file);
    return true;
}

IconShape MaterialShape(MaterialCategory category) {
    switch (category) {
    case MaterialCategory::Gas: return IconShape::Puff;
    case MaterialCategory::Liquid: return IconShape::Drop;
    case MaterialCategory::Powder: return IconShape::Pile;
    case MaterialCategory::Solid: return IconShape::Block;
    }
    return IconShape::Block;
}

IconShape ItemShape(const ItemInfo& item) {
    if (item.edible) return IconShape::Food;
    if (item.emitsLight) return IconShape::Light;
    return IconShape::Gear;
}

bool WriteIcons(const fs::path& sourceRoot, const fs::path& dataDir, std::vector<std::string>& written) {
    const fs::path table = sourceRoot / "data" / "materials.json";
    if (!MaterialDatabase::Load(table.string())) return false;
    std::ifstream in(table);
    nlohmann::json materials;
    try {
        in >> materials;
    } catch (...) {
        return false;
    }
    std::vector<int> materialIds;
    for (const nlohmann::json& entry : materials) {
        const int id = entry.value("id", 0);
        if (id > 0 && id < ItemRegistry::kFirstItemId) materialIds.push_back(id);
    }
    std::sort(materialIds.begin(), materialIds.end());
    materialIds.erase(std::unique(materialIds.begin(), materialIds.end()), materialIds.end());
    for (const int id : materialIds) {
        const Material& material = MaterialDatabase::Get(static_cast<std::uint8_t>(id));
        const Rgba colour = Opaque(material.Red(), material.Green(), material.Blue());
        if (!WriteIcon(dataDir, id, colour, MaterialShape(material.category), written)) return false;
    }
    for (int id = ItemRegistry::kFirstItemId; id <= 255; ++id) {
        const ItemInfo& item = ItemRegistry::GetItemInfo(static_cast<std::uint8_t>(id));
        if (item.id != id) continue;  // a free id of the item table
        if (item.isTool) continue;    // tools are drawn upright by player_art: the hand holds that picture
        const Rgba colour = Opaque(static_cast<int>(item.color & 0xFF), static_cast<int>((item.color >> 8) & 0xFF),
                                   static_cast<int>((item.color >> 16) & 0xFF));
        if (!WriteIcon(dataDir, id, colour, ItemShape(item), written)) return false;
    }
    return true;
}

} // namespace

namespace UiArt {

std::vector<std::string> WriteAll(const fs::path& sourceRoot, const fs::path& outputRoot) {
    const fs::path dataDir = outputRoot / "data";
    std::vector<std::string> written;
    if (!WriteSheet(dataDir, written) || !WriteRadarStrips(dataDir, written) || !WriteIcons(sourceRoot, dataDir, written)) {
        return {};
    }
    return written;
}

} // namespace UiArt
