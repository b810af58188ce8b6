// FurnitureIcons: the icon tables, one run of same-coloured pixels per entry.
#include "render/FurnitureIcons.h"

#include "render/WorldRenderer.h"
#include "world/World.h"

#include <array>
#include <span>

namespace FurnitureIcons {
namespace {

// Columns dx0 .. dx1 (inclusive) of row dy, relative to the anchor, in one 0-255 colour.
struct PixelRun {
    float dy;
    int dx0, dx1;
    std::uint8_t r, g, b;
};

constexpr PixelRun kBed[] = {
    {-2.0f, -2, -2, 117, 65, 31},  {-2.0f, -1, 0, 252, 250, 242}, {-2.0f, 1, 3, 161, 56, 53},
    {-1.0f, -2, -2, 117, 65, 31},  {-1.0f, -1, 3, 161, 56, 53},
    {0.0f, -2, 3, 117, 65, 31},
    // The legs sit just under the frame, a third of a cell down.
    {0.3f, -2, -2, 85, 45, 20},    {0.3f, 3, 3, 85, 45, 20},
};

// The three tables share one shape: a top of corners and inner boards, two body rows of sides and
// two inner colours each, and two feet.
struct Rgb {
    std::uint8_t r, g, b;
};
constexpr PixelRun Run(float dy, int dx0, int dx1, Rgb c) {
    return {dy, dx0, dx1, c.r, c.g, c.b};
}
constexpr std::array<PixelRun, 13> TableIcon(Rgb corner, Rgb inner, Rgb side2, Rgb left2, Rgb right2, Rgb side1,
                                             Rgb left1, Rgb right1, Rgb feet) {
    return {Run(-3.0f, -1, -1, corner), Run(-3.0f, 2, 2, corner), Run(-3.0f, 0, 1, inner),
            Run(-2.0f, -1, -1, side2),  Run(-2.0f, 2, 2, side2),  Run(-2.0f, 0, 0, left2), Run(-2.0f, 1, 1, right2),
            Run(-1.0f, -1, -1, side1),  Run(-1.0f, 2, 2, side1),  Run(-1.0f, 0, 0, left1), Run(-1.0f, 1, 1, right1),
            Run(0.0f, -1, -1, feet),    Run(0.0f, 2, 2, feet)};
}

constexpr auto kCraftingBench = TableIcon({216, 160, 95}, {128, 77, 32}, {85, 45, 20}, {110, 110, 115},
                                          {170, 115, 65}, {85, 45, 20}, {160, 100, 50}, {170, 115, 65}, {85, 45, 20});
constexpr auto kAlchemyTable = TableIcon({90, 50, 140}, {160, 100, 220}, {60, 30, 90}, {80, 200, 120},
                                         {140, 80, 220}, {60, 30, 90}, {120, 70, 170}, {120, 70, 170}, {60, 30, 90});
constexpr auto kAssemblyTable = TableIcon({90, 110, 150}, {120, 140, 175}, {60, 78, 110}, {150, 155, 165},
                                          {176, 170, 160}, {60, 78, 110}, {80, 98, 130}, {80, 98, 130}, {60, 78, 110});

constexpr PixelRun kFireplace[] = {
    {-3.0f, -2, 2, 160, 105, 59},
    {-2.0f, -2, -2, 121, 136, 151}, {-2.0f, -1, -1, 100, 100, 105}, {-2.0f, 0, 0, 255, 165, 0},
    {-2.0f, 1, 1, 100, 100, 105},   {-2.0f, 2, 2, 121, 136, 151},
    {-1.0f, -2, -2, 121, 136, 151}, {-1.0f, -1, -1, 214, 75, 29},   {-1.0f, 0, 0, 255, 235, 80},
    {-1.0f, 1, 1, 214, 75, 29},     {-1.0f, 2, 2, 121, 136, 151},
    {0.0f, -2, -2, 121, 136, 151},  {0.0f, -1, 1, 100, 20, 10},     {0.0f, 2, 2, 121, 136, 151},
};

constexpr PixelRun kStation[] = {
    {-4.0f, 0, 0, 220, 245, 250},
    {-3.0f, -1, -1, 136, 227, 229}, {-3.0f, 1, 1, 136, 227, 229}, {-3.0f, 0, 0, 200, 245, 248},
    {-2.0f, -1, -1, 100, 190, 195}, {-2.0f, 1, 1, 100, 190, 195}, {-2.0f, 0, 0, 136, 227, 229},
    {-1.0f, -1, -1, 90, 170, 175},  {-1.0f, 1, 1, 90, 170, 175},  {-1.0f, 0, 0, 120, 200, 205},
    {0.0f, -1, -1, 121, 136, 151},  {0.0f, 1, 1, 121, 136, 151},  {0.0f, 0, 0, 90, 102, 115},
};

std::span<const PixelRun> IconOf(std::uint8_t material) {
    switch (material) {
    case 91: return kBed;
    case 92: return kCraftingBench;
    case 94: return kAlchemyTable;
    case 95: return kAssemblyTable;
    case 90: return kFireplace;
    case 93: return kStation;
    default: return {};
    }
}

} // namespace

int AddIcon(std::vector<ColoredRect>& rects, std::uint8_t material, float x, float y) {
    int added = 0;
    for (const PixelRun& run : IconOf(material)) {
        for (int dx = run.dx0; dx <= run.dx1; ++dx) {
            WorldRenderer::AddPixelRect(rects, x + static_cast<float>(dx), y + run.dy, run.r / 255.0f, run.g / 255.0f,
                                        run.b / 255.0f, 1.0f);
            ++added;
        }
    }
    return added;
}

int CollectVisibleIcons(World& world, float left, float right, float top, float bottom,
                        std::vector<ColoredRect>& rects) {
    // Beyond this margin an icon cannot reach into the view (the widest icon spans 6 cells).
    constexpr float kMargin = 10.0f;
    int icons = 0;
    for (std::uint8_t material : kIconMaterials) {
        FurnitureAnchor& anchor = world.GetAnchor(World::FurnitureIndex(material));
        if (!anchor.found) continue;
        int cx = 0, cy = 0, lx = 0, ly = 0;
        WorldToChunkCoords(static_cast<int>(anchor.x), static_cast<int>(anchor.y), cx, cy, lx, ly);
        const WorldChunk* chunk = world.Chunks().FindChunk(cx, cy);
        if (!chunk) continue;  // out of memory for now, not gone
        if (chunk->GetCell(lx, ly).material != material) {
            anchor.found = false;
            // The fireplace and the station are looked for again by the next scan that runs anyway.
            const bool rescan = material == 91 || material == 92 || material == 94 || material == 95;
            if (rescan) world.m_FurnitureScanComplete = false;
            continue;
        }
        if (anchor.x < left - kMargin || anchor.x > right + kMargin) continue;
        if (anchor.y < top - kMargin || anchor.y > bottom + kMargin) continue;
        AddIcon(rects, material, anchor.x, anchor.y);
        ++icons;
    }
    return icons;
}

} // namespace FurnitureIcons
