// WorldChunk: a chunk written cell by cell shows the right colour in its pixel buffer — jitter by
// world position, tiles, damage shading, structure tint, water depth and foam — and never a stale one.
#include "world/WorldChunk.h"

#include "tests/support/TempDir.h"
#include "tests/world/AtlasTestFiles.h"
#include "tests/world/TestTables.h"
#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/WaterStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

using namespace TestTables;

namespace {

using Rgba = std::array<int, 4>;

Rgba Texel(const WorldChunk& chunk, int lx, int ly) {
    const std::uint8_t* p = chunk.Pixels().Data() + (static_cast<std::size_t>(ly) * WorldChunk::kSize + lx) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::vector<std::uint8_t> Picture(const WorldChunk& chunk) {
    const std::uint8_t* data = chunk.Pixels().Data();
    return {data, data + static_cast<std::size_t>(WorldChunk::kCellCount) * 4};
}

// Loads the test tables and an atlas without tiles.
class WorldChunkTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestTables::Load();
        ScopedWorkingDir in(m_Dir.Path());
        MaterialTextureAtlas::Load();
        GetWaterStyle() = WaterStyle{};
    }

    TempDir m_Dir{"orvane-chunk"};
};

} // namespace

TEST_F(WorldChunkTest, ANewChunkIsAirWithAWhollyDirtyPicture) {
    const WorldChunk chunk(3, -2);
    EXPECT_EQ(chunk.GetChunkX(), 3);
    EXPECT_EQ(chunk.GetChunkY(), -2);
    EXPECT_FALSE(chunk.IsModified());
    EXPECT_FALSE(chunk.IsActive());
    for (int i = 0; i < WorldChunk::kCellCount; ++i) {
        const Cell& cell = chunk.Cells()[i];
        ASSERT_EQ(cell.material | cell.health | cell.structure | cell.stamp, 0) << i;
    }
    const PixelBuffer& pixels = chunk.Pixels();
    EXPECT_EQ(pixels.GetWidth(), 256);
    EXPECT_TRUE(pixels.IsDirty());
    EXPECT_EQ(pixels.DirtyX1() - pixels.DirtyX0(), 256);
    EXPECT_EQ(pixels.DirtyY1() - pixels.DirtyY0(), 256);
    EXPECT_EQ(pixels.GetTexture(), 0u);  // made later, on the main thread
    const std::vector<std::uint8_t> picture = Picture(chunk);
    EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](std::uint8_t b) { return b == 0; }));  // air: #00000000
}

TEST_F(WorldChunkTest, JitterFollowsTheWorldPositionAcrossChunks) {
    // (chunk x, chunk y, local x, local y) -> grainy (200, 100, 50) with noise 0.1 at that world cell.
    struct Case {
        int cx, cy, lx, ly;
        Rgba colour;
    };
    const Case cases[] = {
        {0, 0, 255, 5, {195, 97, 48, 255}},     // world (255, 5)
        {1, 0, 0, 5, {186, 93, 46, 255}},       // world (256, 5), across the border
        {-1, -1, 255, 255, {193, 96, 48, 255}}, // world (-1, -1)
        {0, -1, 12, 253, {198, 99, 49, 255}},   // world (12, -3)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " " << c.lx << "," << c.ly);
        WorldChunk first(c.cx, c.cy);
        WorldChunk second(c.cx, c.cy);  // another instance: the same colour
        first.SetCell(c.lx, c.ly, kGrainy);
        second.SetCell(c.lx, c.ly, kGrainy);
        EXPECT_EQ(Texel(first, c.lx, c.ly), c.colour);
        EXPECT_EQ(Texel(second, c.lx, c.ly), c.colour);
    }
}

TEST_F(WorldChunkTest, JitterStaysWithinTheNoiseAndTheByte) {
    WorldChunk chunk(0, 0);
    int brightest = 0, darkest = 255, distinct = 0, previous = -1;
    for (int lx = 0; lx < 256; ++lx) {
        chunk.SetCell(lx, 0, kGrainy);
        chunk.SetCell(lx, 1, kBright);
        chunk.SetCell(lx, 2, kInvisible);
        const Rgba grainy = Texel(chunk, lx, 0);
        const float factor = static_cast<float>(grainy[0]) / 200.0f;  // red 200
        EXPECT_GE(factor, 0.895f) << lx;
        EXPECT_LT(factor, 1.1f) << lx;
        distinct += grainy[0] != previous;
        previous = grainy[0];
        const Rgba bright = Texel(chunk, lx, 1);  // 200 with noise 0.5: 100 .. 300, held to 255
        brightest = std::max(brightest, bright[0]);
        darkest = std::min(darkest, bright[0]);
        EXPECT_EQ(Texel(chunk, lx, 2), (Rgba{200, 200, 200, 0})) << "no jitter on an invisible material";
    }
    EXPECT_GT(distinct, 100);
    EXPECT_EQ(brightest, 255);
    EXPECT_GE(darkest, 100);
    EXPECT_LT(darkest, 120);
}

TEST_F(WorldChunkTest, DamageDarkensInTwoStepsTowardAWarmGrey) {
    // plain: (100, 150, 200), base health 30.
    struct Case {
        int health;
        Rgba colour;
    };
    const Case cases[] = {
        {30, {100, 150, 200, 255}}, {21, {100, 150, 200, 255}},  // above two thirds: unchanged
        {20, {69, 98, 127, 255}},   {11, {69, 98, 127, 255}},    // x0.65 with 8 % grey
        {10, {50, 62, 75, 255}},    {0, {50, 62, 75, 255}},      // x0.35 with 18 % grey
    };
    WorldChunk chunk(0, 0);
    chunk.SetCell(4, 4, kPlain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        chunk.SetCellHealth(4, 4, static_cast<std::uint8_t>(c.health));
        EXPECT_EQ(chunk.GetCell(4, 4).health, c.health);
        EXPECT_EQ(Texel(chunk, 4, 4), c.colour);
    }
    chunk.SetCell(5, 4, kBedrock);  // base health 0: indestructible, never shaded
    chunk.SetCellHealth(5, 4, 1);
    EXPECT_EQ(Texel(chunk, 5, 4), (Rgba{32, 32, 32, 255}));
}

TEST_F(WorldChunkTest, StructureTintMixesWithTheCellByItsHealth) {
    // plain (100, 150, 200) under the green tint (0, 255, 0) at alpha 128.
    struct Case {
        int health;
        Rgba colour;
    };
    const Case cases[] = {
        {30, {49, 202, 99, 255}},  // s = 1
        {15, {24, 165, 49, 255}},  // s = 0.5: half-darkened colour and tint about equally
        {3, {9, 142, 19, 255}},    // s = 0.1, held at 0.2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        WorldChunk chunk(0, 0);
        chunk.SetCell(7, 7, kPlain);
        chunk.SetCellHealth(7, 7, static_cast<std::uint8_t>(c.health));
        chunk.SetCellStructure(7, 7, kGreenTint);
        EXPECT_EQ(chunk.GetCell(7, 7).structure, kGreenTint);
        EXPECT_EQ(chunk.GetCell(7, 7).material, kPlain);  // the structure keeps the material
        EXPECT_EQ(Texel(chunk, 7, 7), c.colour);
    }
    WorldChunk chunk(0, 0);
    chunk.SetCell(1, 1, kPlain);
    chunk.SetCellStructure(1, 1, kNoTint);
    EXPECT_EQ(Texel(chunk, 1, 1), (Rgba{100, 150, 200, 255}));  // alpha 0: no visible tint
    chunk.SetCellStructure(2, 2, kGreenTint);                   // air takes no structure
    EXPECT_EQ(chunk.GetCell(2, 2).structure, 0);
    EXPECT_EQ(Texel(chunk, 2, 2), (Rgba{0, 0, 0, 0}));
}

TEST_F(WorldChunkTest, AStructureOnACellAboveItsBaseHealthIsHeldToAByte) {
    // health 255 on base health 30 scales the colour by 8.5: without a limit the channels would
    // wrap around to dark garbage.
    WorldChunk chunk(0, 0);
    chunk.SetCell(3, 3, kPlain);
    chunk.SetCellHealth(3, 3, 255);
    chunk.SetCellStructure(3, 3, kNoTint);
    EXPECT_EQ(Texel(chunk, 3, 3), (Rgba{255, 255, 255, 255}));
    chunk.SetCellStructure(3, 3, kGreenTint);
    EXPECT_EQ(Texel(chunk, 3, 3), (Rgba{255, 255, 255, 255}));
    chunk.RebakeColors();
    EXPECT_EQ(Texel(chunk, 3, 3), (Rgba{255, 255, 255, 255}));
}

TEST_F(WorldChunkTest, WaterFadesWithSeaDepthAndFoamsWithItsShade) {
    // water: (40, 80, 160), alpha 200. World row y is chunk row 0 or 1 at local row y mod 256.
    struct Case {
        int y;
        int state;
        Rgba colour;
    };
    const Case cases[] = {
        {280, 0x80, {23, 48, 107, 200}},       // 250 rows below sea level: the full strength 0.55
        {140, 0x80, {31, 64, 133, 200}},       // half the fade range
        {30, 0x80, {40, 80, 160, 200}},        // at sea level: no fade
        {280, 0x00, {40, 80, 160, 200}},       // fresh water never fades
        {30, 127, {214, 236, 222, 200}},       // full foam: the fresh foam colour
        {30, 0x80 | 110, {208, 223, 242, 200}},// sea surface foam toward the sea foam colour
        {280, 0x80 | 60, {123, 141, 176, 200}},// fade first, then foam
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " state " << c.state);
        WorldChunk chunk(0, c.y / 256);
        chunk.SetCell(9, c.y % 256, kWater);
        chunk.SetWaterShade(9, c.y % 256, static_cast<std::uint8_t>(c.state));
        EXPECT_EQ(chunk.GetCell(9, c.y % 256).health, c.state);
        EXPECT_EQ(Texel(chunk, 9, c.y % 256), c.colour);
    }
    WorldChunk chunk(0, 0);
    chunk.SetCell(1, 1, kSwamp);  // only "water" takes a shade
    chunk.SetWaterShade(1, 1, 0x80 | 50);
    EXPECT_EQ(chunk.GetCell(1, 1).health, 0);
    EXPECT_EQ(Texel(chunk, 1, 1), (Rgba{61, 107, 79, 255}));
}

TEST_F(WorldChunkTest, ShadeWaterFoamsSurfacesAndShoresAndKeepsTheSeaFlag) {
    // A basin of plain walls (columns 9 and 21, floor row 104) filled with water in rows 100..103;
    // its left half is sea. Plus water in the chunk's top row and at its left edge.
    WorldChunk chunk(0, 0);
    for (int y = 100; y <= 104; ++y) {
        chunk.SetCell(9, y, kPlain);
        chunk.SetCell(21, y, kPlain);
    }
    for (int x = 9; x <= 21; ++x) chunk.SetCell(x, 104, kPlain);
    for (int y = 100; y <= 103; ++y) {
        for (int x = 10; x <= 20; ++x) {
            chunk.SetCell(x, y, kWater);
            if (x <= 15) chunk.SetWaterShade(x, y, 0x80);
        }
    }
    chunk.SetCell(50, 0, kWater);
    chunk.SetCell(0, 50, kWater);
    chunk.SetCell(0, 49, kPlain);
    chunk.ShadeWater();

    struct Case {
        int x, y, state;
        const char* where;
    };
    const Case cases[] = {
        {12, 100, 0x80 | 110, "sea under air"},
        {18, 100, 80, "fresh water under air"},
        {10, 102, 0x80 | 60, "sea beside the wall"},
        {13, 103, 0x80 | 60, "sea on the floor"},
        {20, 101, 60, "fresh beside the wall"},
        {13, 101, 0x80 | 1, "open sea below the surface"},
        {18, 102, 1, "open fresh water"},
        {50, 0, 1, "top row: the cell above lies outside and counts as water"},
        {0, 50, 1, "left edge under a wall: the outside counts as water, and a wall above is no shore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(chunk.GetCell(c.x, c.y).health, c.state);
    }
    EXPECT_EQ(Texel(chunk, 18, 100), (Rgba{149, 178, 199, 200}));  // painted with its new shade
}

TEST_F(WorldChunkTest, MovingAndBurningMaterialsWakeTheChunk) {
    struct Case {
        std::uint8_t material;
        bool wakes;
    };
    for (const Case c : {Case{kSand, true}, Case{kWater, true}, Case{kSwamp, true}, Case{kTorch, true},
                         Case{kFire, true}, Case{kPlain, false}, Case{0, false}}) {
        SCOPED_TRACE(int{c.material});
        WorldChunk chunk(0, 0);
        chunk.SetCell(5, 5, c.material);
        EXPECT_EQ(chunk.IsActive(), c.wakes);
        EXPECT_FALSE(chunk.IsModified());  // only World marks chunks modified
    }
    WorldChunk chunk(0, 0);
    chunk.SetCell(5, 5, kSand);
    chunk.SetCell(5, 5, kPlain);  // writing a Solid never puts it back to sleep
    EXPECT_TRUE(chunk.IsActive());
}

TEST_F(WorldChunkTest, SetCellWritesTheBaseHealthAndKeepsStructureAndStamp) {
    WorldChunk chunk(0, 0);
    chunk.SetCell(8, 9, kPlain);
    chunk.SetCellStructure(8, 9, kGreenTint);
    chunk.SetCell(8, 9, kFire);
    const Cell& cell = chunk.GetCell(8, 9);
    EXPECT_EQ(cell.material, kFire);
    EXPECT_EQ(cell.health, 90);  // a fire burns for its base health
    EXPECT_EQ(cell.structure, kGreenTint);
    EXPECT_EQ(cell.stamp, 0);
}

TEST_F(WorldChunkTest, WritesOutsideTheChunkChangeNothing) {
    WorldChunk chunk(0, 0);
    chunk.SetCell(5, 5, kPlain);
    const std::vector<Cell> cells(chunk.Cells(), chunk.Cells() + WorldChunk::kCellCount);
    const std::vector<std::uint8_t> picture = Picture(chunk);
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{256, 5}, std::pair{5, 256},
                               std::pair{-100000, 7}, std::pair{7, 1 << 20}}) {
        chunk.SetCell(x, y, kSand);
        chunk.SetCellHealth(x, y, 3);
        chunk.SetCellStructure(x, y, kGreenTint);
        chunk.SetWaterShade(x, y, 9);
        EXPECT_EQ(chunk.GetCell(x, y).material, 0);  // reads outside are air
    }
    EXPECT_EQ(std::memcmp(cells.data(), chunk.Cells(), cells.size() * sizeof(Cell)), 0);
    EXPECT_EQ(Picture(chunk), picture);
    EXPECT_FALSE(chunk.IsActive());
}

TEST_F(WorldChunkTest, NoWriteLeavesATexelThatARebakeWouldChange) {
    // Sequences of writes after which the texel must already be what the cell's bytes call for.
    struct Step {
        enum Kind { Material, Health, Structure, Shade } kind;
        int value;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a new material on a cell that keeps its structure",
         {{Step::Material, kPlain}, {Step::Structure, kGreenTint}, {Step::Material, kGrainy}}},
        {"health restored on a structured cell",
         {{Step::Material, kPlain}, {Step::Structure, kGreenTint}, {Step::Health, 10}, {Step::Health, 30}}},
        {"a structure on a cell that is later dug to air",
         {{Step::Material, kPlain}, {Step::Structure, kGreenTint}, {Step::Material, 0}}},
        {"sea water rewritten as a material",
         {{Step::Material, kWater}, {Step::Shade, 0x80 | 40}, {Step::Material, kWater}}},
        {"a damaged cell rewritten",
         {{Step::Material, kPlain}, {Step::Health, 5}, {Step::Material, kPlain}}},
        {"a structure stamped onto sea water",
         {{Step::Material, kWater}, {Step::Shade, 0x80 | 40}, {Step::Structure, kGreenTint}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldChunk chunk(0, 1);
        for (const Step& step : c.steps) {
            const auto value = static_cast<std::uint8_t>(step.value);
            switch (step.kind) {
            case Step::Material: chunk.SetCell(30, 40, value); break;
            case Step::Health: chunk.SetCellHealth(30, 40, value); break;
            case Step::Structure: chunk.SetCellStructure(30, 40, value); break;
            case Step::Shade: chunk.SetWaterShade(30, 40, value); break;
            }
        }
        const Rgba written = Texel(chunk, 30, 40);
        chunk.RebakeColors();
        EXPECT_EQ(written, Texel(chunk, 30, 40));
    }
}

TEST_F(WorldChunkTest, RebakePicksUpEditedMaterialsAndDirtiesTheWholePicture) {
    WorldChunk chunk(0, 0);
    chunk.SetCell(0, 0, kPlain);
    chunk.SetCell(255, 255, kPlain);
    Material& plain = MaterialDatabase::Get(kPlain);
    const std::uint32_t before = plain.color;
    plain.color = 0xFF0A141Eu;  // what the editor's material panel does
    chunk.RebakeColors();
    plain.color = before;
    EXPECT_EQ(Texel(chunk, 0, 0), (Rgba{30, 20, 10, 255}));
    EXPECT_EQ(Texel(chunk, 255, 255), (Rgba{30, 20, 10, 255}));
    EXPECT_EQ(Texel(chunk, 1, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_TRUE(chunk.Pixels().IsDirty());
    EXPECT_EQ(chunk.Pixels().DirtyX1(), 256);
    EXPECT_EQ(chunk.Pixels().DirtyY1(), 256);
}

// Raw writes paint late from colour records copied from the table: an edit that is reported
// reaches them, and reading the picture shows the write.
TEST_F(WorldChunkTest, ARawWriteAfterAReportedEditShowsTheEditedColour) {
    WorldChunk chunk(0, 0);
    Material& plain = MaterialDatabase::Get(kPlain);
    chunk.SetCellRaw(5, 5, {kPlain, plain.baseHealth, 0, 0});
    const Rgba before = Texel(chunk, 5, 5);
    const std::uint32_t colour = plain.color;
    plain.color = 0xFF0A141Eu;  // what the editor's material panel does
    MaterialDatabase::NoteEdited();
    chunk.SetCellRaw(6, 5, {kPlain, plain.baseHealth, 0, 0});
    const Rgba edited = Texel(chunk, 6, 5);
    plain.color = colour;
    MaterialDatabase::NoteEdited();
    EXPECT_EQ(edited, (Rgba{30, 20, 10, 255}));
    EXPECT_NE(before, edited);
    EXPECT_EQ(Texel(chunk, 7, 5), (Rgba{0, 0, 0, 0}));  // air, never written
}

TEST_F(WorldChunkTest, AMaterialWithATileTakesTheTileTexelAndItsOwnAlpha) {
    TempDir dir;
    {
        ScopedWorkingDir in(dir.Path());
        std::filesystem::create_directories("data/textures");
        AtlasTestFiles::WriteGradientTile("data/textures/plain.png", 16, 16);
        AtlasTestFiles::WriteGradientTile("data/textures/water.png", 16, 16);
        MaterialTextureAtlas::Load();
    }
    WorldChunk chunk(-1, 2);  // world x = -256 + lx, y = 512 + ly
    chunk.SetCell(3, 5, kPlain);
    chunk.SetCell(255, 0, kPlain);
    chunk.SetCell(4, 4, kWater);
    EXPECT_EQ(Texel(chunk, 3, 5), (Rgba{3 * 16, 5 * 16, 7, 255}));
    EXPECT_EQ(Texel(chunk, 255, 0), (Rgba{15 * 16, 0, 7, 255}));  // world (-1, 512) wraps to (15, 0)
    EXPECT_EQ(Texel(chunk, 4, 4), (Rgba{4 * 16, 4 * 16, 7, 200}));  // the material's alpha, not the tile's
}

TEST_F(WorldChunkTest, RawWritesStoreAllFourBytesAndPaintThePlainColour) {
    WorldChunk chunk(0, 0);
    chunk.SetCellRaw(7, 8, {kPlain, 5, kGreenTint, 9});
    const Cell& cell = chunk.GetCell(7, 8);
    EXPECT_EQ(cell.material, kPlain);
    EXPECT_EQ(cell.health, 5);
    EXPECT_EQ(cell.structure, kGreenTint);
    EXPECT_EQ(cell.stamp, 9);
    EXPECT_EQ(Texel(chunk, 7, 8), (Rgba{100, 150, 200, 255}));  // neither wear nor tint
    EXPECT_FALSE(chunk.IsModified());  // cells that move by themselves do not make a chunk worth keeping
    chunk.SetCellRaw(256, 8, {kPlain, 5, 0, 0});  // outside: nothing
    EXPECT_EQ(chunk.GetCell(255, 8).material, 0);
}

TEST_F(WorldChunkTest, RawFireGlowsByItsLifetime) {
    struct Case {
        std::uint8_t lifetime;
        Rgba colour;
    };
    const Case cases[] = {
        {120, {255, 255, 180, 255}}, {60, {255, 255, 180, 255}}, {45, {255, 187, 90, 255}},
        {31, {255, 124, 5, 255}},    {30, {255, 120, 0, 255}},   {15, {187, 60, 0, 255}},
        {0, {120, 0, 0, 255}},
    };
    WorldChunk chunk(0, 0);
    for (const Case& c : cases) {
        chunk.SetCellRaw(3, 3, {kFire, c.lifetime, 0, 0});
        EXPECT_EQ(Texel(chunk, 3, 3), c.colour) << int{c.lifetime};
    }
}

TEST_F(WorldChunkTest, RawWritesWakeTheChunkForMovingAndBurningMaterials) {
    for (const std::uint8_t material : {kSand, kWater, kSwamp, kTorch, kFire, kPlain, std::uint8_t{0}}) {
        WorldChunk chunk(0, 0);
        chunk.SetCellRaw(5, 5, {material, 0, 0, 0});
        EXPECT_EQ(chunk.IsActive(), material != kPlain && material != 0) << int{material};
        chunk.SetCellRaw(5, 5, {kPlain, 0, 0, 0});  // never put back to sleep
        EXPECT_EQ(chunk.IsActive(), material != kPlain && material != 0) << int{material};
    }
}

TEST_F(WorldChunkTest, ARawWriteLeavesTheTexelARawWriteOnAFreshCellWouldPaint) {
    // However the cell was written before, the texel after a raw write is the raw colour, also
    // when only the stamp changes (a settled liquid written back every step).
    struct Case {
        const char* what;
        std::uint8_t material;
        bool structured;     // SetCellStructure first, so the earlier texel is tinted
        std::uint8_t state;  // byte 1 of the raw write
    };
    const Case cases[] = {
        {"tinted swamp water restamped", kSwamp, true, 0},
        {"untinted swamp water restamped", kSwamp, false, 0},
        {"sea water restamped", kWater, false, 0x80 | 40},
        {"water under a structure restamped", kWater, true, 12},
        {"a tinted solid restamped", kPlain, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldChunk chunk(2, 0);
        chunk.SetCell(30, 40, c.material);
        if (c.structured) chunk.SetCellStructure(30, 40, kGreenTint);
        const Cell earlier = chunk.GetCell(30, 40);
        chunk.SetCellRaw(30, 40, {c.material, c.state, earlier.structure, 3});
        chunk.SetCellRaw(30, 40, {c.material, c.state, earlier.structure, 4});
        WorldChunk fresh(2, 0);
        fresh.SetCellRaw(30, 40, {c.material, c.state, earlier.structure, 4});
        EXPECT_EQ(Texel(chunk, 30, 40), Texel(fresh, 30, 40));
        EXPECT_EQ(chunk.GetCell(30, 40).stamp, 4);
    }
}

TEST_F(WorldChunkTest, DeferredPaintingGivesEveryTexelImmediatePaintingGives) {
    // Generation defers painting and paints most cells a row at a time by the raw writers' rule;
    // fire, worn and tinted cells go the slow way. Each kind of cell, written the same way into a
    // deferring and an immediate chunk, must come out the same, with tiles and without.
    struct Write {
        std::uint8_t material;
        int health;     // -1: leave the base health
        int structure;  // 0: none
        int shade;      // -1: not water shading
    };
    const Write writes[] = {
        {0, -1, 0, -1},            {kPlain, -1, 0, -1},        {kGrainy, -1, 0, -1},
        {kBright, -1, 0, -1},      {kInvisible, -1, 0, -1},    {kSand, -1, 0, -1},
        {kBedrock, -1, 0, -1},     {kFire, -1, 0, -1},         {kFire, 12, 0, -1},
        {kPlain, 5, 0, -1},        {kPlain, 15, 0, -1},        {kGrainy, 25, 0, -1},
        {kPlain, -1, kGreenTint, -1}, {kGrainy, 10, kGreenTint, -1}, {kPlain, -1, kNoTint, -1},
        {kWater, -1, 0, 0x80 | 40}, {kWater, -1, 0, 90},       {kWater, -1, kGreenTint, 0x80 | 127},
        {kSwamp, -1, 0, -1},       {kMagma, -1, 0, -1},        {kTorch, -1, 0, -1},
    };
    const auto write = [&writes](WorldChunk& chunk) {
        constexpr int kCount = static_cast<int>(std::size(writes));
        for (int ly = 0; ly < WorldChunk::kSize; ly += 3) {
            for (int lx = 0; lx < WorldChunk::kSize; ++lx) {
                const Write& w = writes[(lx + ly * 7) % kCount];
                chunk.SetCell(lx, ly, w.material);
                if (w.health >= 0) chunk.SetCellHealth(lx, ly, static_cast<std::uint8_t>(w.health));
                if (w.structure != 0) chunk.SetCellStructure(lx, ly, static_cast<std::uint8_t>(w.structure));
                if (w.shade >= 0) chunk.SetWaterShade(lx, ly, static_cast<std::uint8_t>(w.shade));
            }
        }
    };
    for (const bool tiled : {false, true}) {
        SCOPED_TRACE(tiled ? "with tiles" : "without tiles");
        TempDir dir;
        {
            ScopedWorkingDir in(dir.Path());
            if (tiled) {
                std::filesystem::create_directories("data/textures");
                AtlasTestFiles::WriteGradientTile("data/textures/plain.png", 16, 16);
                AtlasTestFiles::WriteGradientTile("data/textures/water.png", 16, 16);
            }
            MaterialTextureAtlas::Load();
        }
        WorldChunk immediate(-3, 2);
        write(immediate);
        WorldChunk deferred(-3, 2);
        deferred.DeferPainting();
        write(deferred);
        deferred.PaintDeferred();
        EXPECT_EQ(Picture(deferred), Picture(immediate));
    }
}
