// CaveWorldGenerator chunk generation: the ground layers, the space line, caves near the surface,
// the sea and its floor, ponds, water veins, magma, the detail passes and chunks at the edges of
// the world.
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/worldgen/GeneratedCells.h"
#include "world/StructureDatabase.h"
#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/ValueNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The default layer depths, used to turn a depth below the surface into a layer. The Forest cases
// of the layer test show the split: rows 1..2 are the top layer (kG), 3..82 the second (kG + kD =
// 82), 83..382 the third (kG + kD + kS = 382) and 383 on the deepest.
constexpr int kG = 2;    // default grassDepth
constexpr int kD = 80;   // default dirtDepth
constexpr int kS = 300;  // default stoneDepth

class CaveWorldGeneratorChunkTest : public ::testing::Test {
protected:
    // The shipped material and structure tables are loaded before the generator is built. Every
    // MaterialId and FindIdByName call in these tests looks names up in those tables.
    void SetUp() override {
        LoadShippedTables();
        // Default settings, which the assertion messages below call seed 42.
        m_Generator = std::make_unique<CaveWorldGenerator>(WorldGenSettings{});
        m_Cells = std::make_unique<GeneratedCells>(*m_Generator);
    }

    CaveWorldGenerator& G() { return *m_Generator; }
    // y grows downward: a cell's depth below the ground is y minus SurfaceHeight(x), and
    // SurfaceHeight itself is the last row of open air.
    const Cell& At(int x, int y) { return m_Cells->At(x, y); }

    // A land column whose top rows only the layer rule shapes: no sea, pond, vein, volcano, arena
    // or shaft.
    bool IsPlainLandColumn(int x) {
        CaveWorldGenerator& g = G();
        // With a Spore Mother lair, columns within 24 of its shaft are left out; for example,
        // shaft 1000 excludes 976..1024. With no lair (kLairNone) the shaft is not looked at.
        return !g.OceanBandAt(x) && !g.NearVolcano(x) && !g.NearFrostColossus(x) && !g.NearDeepShark(x) &&
               !g.IsPondColumn(x) && !g.IsCaveMouthColumn(x) &&
               (g.m_SporeMotherX == kLairNone || std::abs(x - g.m_SporeShaftX) > 24);
    }

    // Chunks of soil, stone and hard stone: the spawn's surface and the rock below it, the two
    // surface chunks of the first soil-covered columns left and right of it, the tundra of the Frost
    // Colossus and a deep chunk.
    std::vector<std::pair<int, int>> SampleChunks() {
        // Fixed picks: the spawn's surface chunk and the rock under it, chunks (19, 0) and (19,
        // 1), and the deep chunk (0, 3). At most two more chunks per side are added below, so the
        // list holds five to nine chunks.
        std::vector<std::pair<int, int>> chunks = {{0, 0}, {0, 1}, {19, 0}, {19, 1}, {0, 3}};
        for (const int step : {-1, 1}) {
            // Walks outward one chunk at a time, up to |cx| = 59, testing only each chunk's first
            // column. It skips sea, the volcano and any biome but Forest and Swamp. The first hit
            // adds two chunks and ends that side; a side with no hit adds nothing.
            for (int cx = step; std::abs(cx) < 60; cx += step) {
                const int x = cx * 256;
                const BiomeId biome = G().ColumnBiome(x);
                if (G().OceanBandAt(x) || G().NearVolcano(x) || (biome != BiomeId::Forest && biome != BiomeId::Swamp)) {
                    continue;
                }
                // A floor division by the 256-row chunk height, negatives included, of the row 10
                // cells under the surface. For example, surface 250 gives 260 >> 8 = 1, and
                // surface -30 gives -20 >> 8 = -1.
                const int cy = (G().SurfaceHeight(x) + 10) >> 8;
                chunks.insert(chunks.end(), {{cx, cy}, {cx, cy + 1}});
                break;
            }
        }
        return chunks;
    }

    std::unique_ptr<CaveWorldGenerator> m_Generator;
    // Declared after m_Generator, so it is destroyed first and never outlives the generator it was
    // built from.
    std::unique_ptr<GeneratedCells> m_Cells;
};

// Ids of several names of the loaded table.
std::set<std::uint8_t> Ids(std::initializer_list<const char*> names) {
    std::set<std::uint8_t> ids;
    // A name given twice yields one id, since the result is a set.
    for (const char* name : names) ids.insert(MaterialId(name));
    return ids;
}

} // namespace

TEST_F(CaveWorldGeneratorChunkTest, EachBiomeHasItsLayersFromTheTop) {
    struct Case {
        BiomeId biome;
        int depth;
        const char* material;
    };
    // Each pair of neighbouring cases pins both sides of a layer boundary. For example, Desert is
    // sand through depth 42, clay from 43 to 62 and stone from 63. Depth 0 and negative depths are
    // air.
    const Case cases[] = {
        {BiomeId::Forest, 0, "air"},           {BiomeId::Forest, -5, "air"},
        {BiomeId::Forest, 1, "grass"},         {BiomeId::Forest, 2, "grass"},
        {BiomeId::Forest, 3, "dirt"},          {BiomeId::Forest, 82, "dirt"},
        {BiomeId::Forest, 83, "stone"},        {BiomeId::Forest, 382, "stone"},
        {BiomeId::Forest, 383, "hard_stone"},  {BiomeId::Desert, 42, "sand"},
        {BiomeId::Desert, 43, "clay"},         {BiomeId::Desert, 62, "clay"},
        {BiomeId::Desert, 63, "stone"},        {BiomeId::Tundra, 4, "snow"},
        {BiomeId::Tundra, 5, "frozen_dirt"},   {BiomeId::Tundra, 84, "frozen_dirt"},
        {BiomeId::Tundra, 85, "stone"},        {BiomeId::Swamp, 28, "mud"},
        {BiomeId::Swamp, 29, "clay"},          {BiomeId::Swamp, 68, "clay"},
        {BiomeId::Swamp, 69, "stone"},         {BiomeId::CavernSurface, 1, "stone"},
        {BiomeId::CavernSurface, 383, "hard_stone"}, {BiomeId::Rainforest, 5, "mud"},
        {BiomeId::Rainforest, 6, "dirt"},      {BiomeId::Rainforest, 65, "dirt"},
        {BiomeId::Rainforest, 66, "clay"},     {BiomeId::Rainforest, 91, "clay"},
        {BiomeId::Rainforest, 92, "stone"},    {BiomeId::Vales, 3, "grass"},
        {BiomeId::Vales, 4, "dirt"},           {BiomeId::Vales, 102, "dirt"},
        {BiomeId::Vales, 103, "stone"},        {BiomeId::Mountains, 15, "stone"},
        {BiomeId::Mountains, 16, "hard_stone"}, {BiomeId::Mountains, 200, "hard_stone"},
        {BiomeId::Jungle, 5, "grass"},         {BiomeId::Jungle, 6, "tropical_soil"},
        {BiomeId::Jungle, 45, "tropical_soil"}, {BiomeId::Jungle, 46, "clay"},
        {BiomeId::Jungle, 75, "clay"},         {BiomeId::Jungle, 76, "stone"},
        {BiomeId::Volcanic, 10, "ash"},        {BiomeId::Volcanic, 11, "volcanic_rock"},
        {BiomeId::Volcanic, 70, "volcanic_rock"}, {BiomeId::Volcanic, 71, "basalt"},
        {BiomeId::Volcanic, 370, "basalt"},    {BiomeId::Volcanic, 371, "obsidian"},
        {BiomeId::MushroomGrotto, 7, "mycelium"}, {BiomeId::MushroomGrotto, 8, "dirt"},
        {BiomeId::MushroomGrotto, 83, "stone"}, {BiomeId::CoralShallows, 8, "sea_sand"},
        {BiomeId::CoralShallows, 9, "sand"},   {BiomeId::CoralShallows, 38, "sand"},
        {BiomeId::CoralShallows, 39, "stone"}, {BiomeId::TropicalForest, 5, "grass"},
        {BiomeId::TropicalForest, 6, "tropical_soil"}, {BiomeId::TropicalForest, 25, "tropical_soil"},
        {BiomeId::TropicalForest, 26, "dirt"}, {BiomeId::TropicalForest, 55, "dirt"},
        {BiomeId::TropicalForest, 56, "stone"},
    };
    for (const Case& c : cases) {
        // BiomeId is printed as an int so the failure message can show it.
        EXPECT_EQ(G().PickLayerMaterial(c.depth, c.biome), MaterialId(c.material))
            << "biome " << static_cast<int>(c.biome) << " depth " << c.depth;
    }
}

TEST_F(CaveWorldGeneratorChunkTest, ChunksHighInTheSkyHoldOnlyAirAndSpaceRock) {
    const std::set<std::uint8_t> spaceRock = Ids({"air", "meteorite_ore", "cosmic_crystal", "dark_matter",
                                                  "star_fragment", "void_shard", "alien_lava", "plasma", "magma"});
    std::vector<SpaceBody> bodies;
    // Fills bodies with what lies at that point of the sky; exactly one body is required there.
    G().QuerySpaceBodies(2391.0f, -3678.0f, 0.0f, bodies);
    ASSERT_EQ(bodies.size(), 1u) << "seed 42 has an asteroid there";
    // This point lies in chunk (9, -15): -3678 falls in rows -3840..-3585. The golden test pins
    // that chunk as the asteroid.
    const WorldChunk& rocky = m_Cells->ChunkHolding(2391, -3678);
    const WorldChunk& empty = m_Cells->ChunkHolding(0, -12 * 256);
    int rock = 0;
    // Walks the flat cell array. Every cell of the rocky chunk must be air or a space material,
    // and every cell of the empty chunk must have material 0 and no structure mark.
    for (int i = 0; i < WorldChunk::kCellCount; ++i) {
        ASSERT_EQ(spaceRock.count(rocky.Cells()[i].material), 1u) << i;
        rock += rocky.Cells()[i].material != 0 ? 1 : 0;
        ASSERT_EQ(empty.Cells()[i].material, 0) << i;
        ASSERT_EQ(empty.Cells()[i].structure, 0) << i;
    }
    // Non-zero cells are counted so that a chunk of pure air cannot pass as rocky.
    EXPECT_GT(rock, 5000);
}

TEST_F(CaveWorldGeneratorChunkTest, SurfaceRowIsAirOverTheBiomesTopMaterial) {
    const std::set<std::uint8_t> flintable = Ids({"dirt", "mud", "clay"});
    const std::uint8_t flint = MaterialId("flint");
    int checked = 0;
    // About 30 columns, 1013 apart; only those where the layer rule alone shapes the top rows are
    // checked.
    for (int x = -15000; x < 15000; x += 1013) {
        if (!IsPlainLandColumn(x)) continue;
        const int s = G().SurfaceHeight(x);
        // Depth 1 is the first ground row, the row below SurfaceHeight.
        const std::uint8_t top = G().PickLayerMaterial(1, G().ColumnBiome(x));
        // A plant may stand on the ground and its roots may have replaced the top ground cell.
        const bool planted = At(x, s).material != 0;
        EXPECT_TRUE(!planted || LatePassMaterials().count(At(x, s).material) != 0) << x;
        const std::uint8_t below = At(x, s + 1).material;
        // Flint may replace the top cell only where the top material is dirt, mud or clay.
        const bool flinted = below == flint && flintable.count(top) != 0;
        // Under a plant, the cell below may hold a late-pass material such as roots instead of the
        // top material.
        const bool rooted = planted && LatePassMaterials().count(below) != 0;
        EXPECT_TRUE(below == top || flinted || rooted) << x << ": " << int(below) << " instead of " << int(top);
        ++checked;
    }
    // More than half of the samples must be plain land.
    EXPECT_GT(checked, 15);
}

TEST_F(CaveWorldGeneratorChunkTest, WormsNeverOpenTheTopLayerRows) {
    // Carving runs first, so IsCarved answers from the finished carve grid.
    G().EnsureCavesCarved();
    int checked = 0;
    // Scans every column of the carve grid, kGridMinX through kGridMinX + GRID_W - 1.
    for (int x = CaveWorldGenerator::kGridMinX; x < CaveWorldGenerator::kGridMinX + CaveWorldGenerator::GRID_W; ++x) {
        const int s = G().SurfaceHeight(x);
        // Only columns where a worm cut depth 1 or depth kG are of interest.
        if (!(G().IsCarved(x, s + 1) || G().IsCarved(x, s + kG)) || !IsPlainLandColumn(x)) continue;
        // Those top kG rows stay solid even though the worm passed through them.
        for (int depth = 1; depth <= kG; ++depth) EXPECT_NE(At(x, s + depth).material, 0) << x << " depth " << depth;
        // Below the top rows the same worm does open the ground.
        EXPECT_EQ(G().IsCarved(x, s + kG + 1), At(x, s + kG + 1).material == 0) << x;
        // Twelve columns are enough; more than three must be found.
        if (++checked == 12) break;
    }
    EXPECT_GT(checked, 3) << "some worms reach up to the surface";
}

TEST_F(CaveWorldGeneratorChunkTest, OpenSeaFillsFromSeaLevelToTheFloorOverFortyRowsOfRock) {
    G().EnsureCavesCarved();
    // Only the first ocean band is sampled, 130 cells in from each edge so the shores are left
    // out.
    const OceanBand band = G().OceanBands()[0];
    int columns = 0;
    int protectedCaves = 0;
    // More than 50 samples at a step of 17 needs a sampled stretch of over 850 cells, so a band
    // over about 1110 cells wide.
    for (int x = band.from + 130; x < band.to - 130; x += 17) {
        if (G().NearDeepShark(x)) continue;
        const int s = G().SurfaceHeight(x);
        // Row 29 is open air, and water starts at row 30. The surface must lie below row 30 so
        // that at least the rows 30..s hold water.
        ASSERT_GT(s, 30) << x;
        EXPECT_EQ(At(x, 29).material, 0) << x;
        for (int y = 30; y <= s; ++y) {
            const Cell& cell = At(x, y);
            // Coral and kelp grow up from the sea floor into the water.
            if (cell.material == MaterialId("coral") || cell.material == MaterialId("kelp")) continue;
            ASSERT_EQ(cell.material, MaterialId("water")) << x << "," << y;
            // Sea water carries kOceanWaterBit in its health.
            ASSERT_NE(cell.health & kOceanWaterBit, 0) << x << "," << y;
        }
        // The 40 rows under the floor stay solid and dry even where a worm was carved. Such cells
        // are counted to show that the floor held back a real cave.
        for (int depth = 1; depth <= 40; ++depth) {
            const Cell& cell = At(x, s + depth);
            ASSERT_NE(cell.material, 0) << x << " depth " << depth;
            ASSERT_NE(cell.material, MaterialId("water")) << x << " depth " << depth;
            protectedCaves += G().IsCarved(x, s + depth) ? 1 : 0;
        }
        ++columns;
    }
    EXPECT_GT(columns, 50);
    EXPECT_GT(protectedCaves, 0) << "some worms run under the sea and are held back by its floor";
}

TEST_F(CaveWorldGeneratorChunkTest, PondsStandAtTheirHigherBankAndAreFresh) {
    int ponds = 0;
    int unevenBanks = 0;
    for (int x = -12000; x < 12000 && ponds < 6; ++x) {
        // Only the first column of each pond is taken, where the column to its left is not a pond
        // column.
        if (!G().IsPondColumn(x) || G().IsPondColumn(x - 1) || G().OceanBandAt(x) || G().NearVolcano(x) ||
            G().NearFrostColossus(x)) {
            continue;
        }
        // A whole pond, x .. right - 1, in one non-dry stretch: its banks are x - 1 and right.
        int right = x;
        while (G().IsPondColumn(right)) ++right;
        // Ponds narrower than three columns are skipped.
        if (right - x < 3) continue;
        // y grows downward, so the smaller surface row is the higher bank. For example, banks at
        // rows 100 and 104 give top 100: rows 100 and 101 stay air and rows 102..111 hold water.
        const int top = std::min(G().SurfaceHeight(x - 1), G().SurfaceHeight(right));
        unevenBanks += G().SurfaceHeight(x - 1) != G().SurfaceHeight(right) ? 1 : 0;
        for (int c = x; c < right; ++c) {
            if (G().InSporeMotherZone(c, top) || G().IsCaveMouthColumn(c)) continue;
            for (int y = top; y < top + 12; ++y) {
                // A vein ridge may cut through the pond, so its cells are not judged.
                if (G().IsVeinRidge(c, y)) continue;
                const Cell& cell = At(c, y);
                if (cell.material != 0 && cell.material != MaterialId("water") &&
                    LatePassMaterials().count(cell.material) != 0) {
                    continue;  // a plant from the bank reaching over the pond
                }
                if (y < top + 2) {
                    EXPECT_EQ(cell.material, 0) << c << "," << y;
                } else {
                    EXPECT_EQ(cell.material, MaterialId("water")) << c << "," << y;
                    EXPECT_EQ(cell.health & kOceanWaterBit, 0) << "pond water is fresh";
                }
            }
            // Where the pond column's own ground rises above top, the cells between it and top may
            // only be late-pass materials.
            for (int y = G().SurfaceHeight(c); y < top; ++y) {
                EXPECT_EQ(LatePassMaterials().count(At(c, y).material), 1u) << "bank above the water";
            }
        }
        ++ponds;
        // The loop's ++x then moves past the bank column right.
        x = right;
    }
    // Exactly six full ponds must turn up in the range, and at least one of them must sit between
    // banks of unequal height.
    EXPECT_EQ(ponds, 6);
    EXPECT_GT(unevenBanks, 0);
}

TEST_F(CaveWorldGeneratorChunkTest, VeinsReachTheSurfaceEvenInDesertsButNeverNearTheVolcano) {
    int desertMouths = 0;
    for (int x = -16000; x < 16000 && desertMouths < 3; ++x) {
        if (G().ColumnBiome(x) != BiomeId::Desert || G().OceanBandAt(x) || G().NearVolcano(x) ||
            G().NearFrostColossus(x)) {
            continue;
        }
        const int s = G().SurfaceHeight(x);
        // Only desert columns whose surface row lies on a vein ridge count; that row must hold
        // water.
        if (!G().IsVeinRidge(x, s)) continue;
        EXPECT_EQ(At(x, s).material, MaterialId("water")) << x;
        ++desertMouths;
    }
    EXPECT_EQ(desertMouths, 3);

    int volcanoRidges = 0;
    // Every ridge cell within 219 columns of the volcano, and from its surface down 600 rows, must
    // not be water.
    for (int x = G().m_VolcanoX - 219; x <= G().m_VolcanoX + 219; ++x) {
        const int s = G().SurfaceHeight(x);
        for (int y = s; y < s + 600; ++y) {
            if (!G().IsVeinRidge(x, y)) continue;
            EXPECT_NE(At(x, y).material, MaterialId("water")) << x << "," << y;
            ++volcanoRidges;
        }
    }
    EXPECT_GT(volcanoRidges, 10);
}

TEST_F(CaveWorldGeneratorChunkTest, VolcanoHoldsMagmaUnderItsHeartChamberAndInItsPools) {
    G().EnsureCavesCarved();
    const int v = G().m_VolcanoX;
    // m_GuardianY marks the heart chamber. Ten rows below it is the magma lake, and ten rows above
    // it is open.
    EXPECT_EQ(At(v, G().m_GuardianY + 10).material, MaterialId("magma"));
    EXPECT_EQ(At(v, G().m_GuardianY - 10).material, 0) << "the chamber above the lake is open";
    // Depth kG + 1 is the first row a worm may open, and the conduit opens it at the crater.
    EXPECT_EQ(At(v, G().SurfaceHeight(v) + kG + 1).material, 0) << "the conduit opens the crater floor";
    const std::set<std::uint8_t> slope = Ids({"ash", "volcanic_rock", "basalt", "obsidian"});
    // 150 columns out, the surface cell is one of the volcanic layer materials.
    EXPECT_EQ(slope.count(At(v + 150, G().SurfaceHeight(v + 150) + 1).material), 1u);
    // A tube may climb out into the open air, where its pool holds nothing.
    int magma = 0;
    for (const MagmaPool& pool : G().MagmaPools()) {
        for (int y = pool.y0; y <= pool.y1; ++y) {
            for (int x = pool.x0; x <= pool.x1; ++x) {
                // A pool cell is judged only if it is carved, off any vein ridge and deeper than
                // kG. Open air above the ground (negative depth) and the top rows are skipped.
                if (!G().IsCarved(x, y) || G().IsVeinRidge(x, y) || y - G().SurfaceHeight(x) <= kG) continue;
                EXPECT_EQ(At(x, y).material, MaterialId("magma")) << x << "," << y;
                ++magma;
            }
        }
    }
    EXPECT_GT(magma, 100);
}

// Structure marks sit only where their rule allows; later passes may have turned the material into
// ore, flint, a plant's roots or a cave decoration (a new material keeps the mark).
TEST_F(CaveWorldGeneratorChunkTest, StructureMarksFollowTheirRules) {
    // Carving first lets IsCarved tell which marked cells border a cave.
    G().EnsureCavesCarved();
    const std::set<std::uint8_t> soil = Ids({"dirt", "mud", "frozen_dirt", "tropical_soil", "mycelium", "flint"});
    const std::set<std::uint8_t> rock = Ids({"stone", "hard_stone", "coal", "copper_ore", "iron_ore"});
    const std::set<std::uint8_t> hardRock = Ids({"hard_stone", "coal", "copper_ore", "iron_ore"});
    // These ids come from the loaded structure table.
    const std::uint8_t roots = StructureDatabase::FindIdByName("roots");
    const std::uint8_t cracked = StructureDatabase::FindIdByName("cracked");
    const std::uint8_t lattice = StructureDatabase::FindIdByName("crystal_lattice");
    const std::uint8_t support = StructureDatabase::FindIdByName("wooden_support");
    const std::uint8_t metal = StructureDatabase::FindIdByName("metal_reinforcement");
    // A cell passes if it holds a material of the given kind or any late-pass material.
    const auto holds = [](const std::set<std::uint8_t>& kind, std::uint8_t m) {
        return kind.count(m) != 0 || LatePassMaterials().count(m) != 0;
    };
    std::map<int, int> marks;
    for (const auto& [cx, cy] : SampleChunks()) {
        const WorldChunk& chunk = m_Cells->ChunkHolding(cx * 256, cy * 256);
        for (int ly = 0; ly < 256; ++ly) {
            for (int lx = 0; lx < 256; ++lx) {
                const Cell& cell = chunk.GetCell(lx, ly);
                if (cell.structure == 0) continue;
                const int x = cx * 256 + lx;
                const int y = cy * 256 + ly;
                const int depth = y - G().SurfaceHeight(x);
                const BiomeId biome = G().ColumnBiome(x);
                // Only the four side neighbours count as beside a cave.
                const bool besideCave = G().IsCarved(x + 1, y) || G().IsCarved(x - 1, y) || G().IsCarved(x, y + 1) ||
                                        G().IsCarved(x, y - 1);
                ++marks[cell.structure];
                if (cell.structure == roots) {
                    EXPECT_TRUE(holds(soil, cell.material)) << x << "," << y;
                    // Roots stay above depth kG + kD = 82, except in tundra.
                    EXPECT_TRUE(biome == BiomeId::Tundra || depth < kG + kD) << "roots stop at the soil's bottom";
                } else if (cell.structure == cracked) {
                    EXPECT_TRUE(holds(rock, cell.material)) << x << "," << y;
                    EXPECT_TRUE(besideCave) << x << "," << y;
                } else if (cell.structure == lattice) {
                    EXPECT_TRUE(holds(hardRock, cell.material)) << x << "," << y;
                    EXPECT_FALSE(besideCave) << x << "," << y;
                } else if (cell.structure == support) {
                    EXPECT_GE(depth, 20);
                    EXPECT_LE(depth, 320);
                    // The column hash uses y = 0, so it marks whole columns. It is seeded from the
                    // settings' seed.
                    EXPECT_LT(Hash2D(x, 0, G().Settings().seed ^ 0xBEA04), 0.015f) << "whole columns carry beams";
                    EXPECT_FALSE(G().IsCarved(x, y - 1) || G().IsCarved(x, y + 1));
                } else {
                    EXPECT_EQ(cell.structure, metal);
                    EXPECT_TRUE(holds(hardRock, cell.material)) << x << "," << y;
                    EXPECT_GE(depth, 160);
                }
            }
        }
    }
    // Every kind must occur at least once in the sampled chunks.
    for (const std::uint8_t mark : {roots, cracked, lattice, support, metal}) EXPECT_GT(marks[mark], 0) << int(mark);
}

// Ore blobs and flint sit in bands measured from the surface of the chunk's first column (a blob
// reaches up to three cells beyond the cell that seeded it).
TEST_F(CaveWorldGeneratorChunkTest, OresAndFlintStayInTheirDepthBands) {
    const std::uint8_t coal = MaterialId("coal");
    const std::uint8_t copper = MaterialId("copper_ore");
    const std::uint8_t iron = MaterialId("iron_ore");
    const std::uint8_t flint = MaterialId("flint");
    std::map<std::uint8_t, int> found;
    for (const auto& [cx, cy] : SampleChunks()) {
        const WorldChunk& chunk = m_Cells->ChunkHolding(cx * 256, cy * 256);
        // Depth is measured from the surface at the chunk's first column, not at each cell's own
        // column.
        const int surface = G().SurfaceHeight(cx * 256);
        for (int ly = 0; ly < 256; ++ly) {
            const int depth = cy * 256 + ly - surface;
            for (int lx = 0; lx < 256; ++lx) {
                const std::uint8_t m = chunk.GetCell(lx, ly).material;
                if (m == coal || m == copper) {
                    // Coal and copper lie between depths 79 (kG + kD - 3) and 384 (below kG + kD +
                    // kS + 3 = 385).
                    EXPECT_GE(depth, kG + kD - 3) << cx << "," << cy;
                    EXPECT_LT(depth, kG + kD + kS + 3) << cx << "," << cy;
                } else if (m == iron) {
                    // Iron lies at depth 330 or more (kG + kD + kS - 50 - 2).
                    EXPECT_GE(depth, kG + kD + kS - 50 - 2) << cx << "," << cy;
                } else if (m == flint) {
                    EXPECT_GE(depth, kG);
                    // Flint lies in depths 2 through 19.
                    EXPECT_LT(depth, kG + 18);
                }
                // Every material is counted, but only the four checked ones must be present.
                ++found[m];
            }
        }
    }
    for (const std::uint8_t m : {coal, copper, iron, flint}) EXPECT_GT(found[m], 0) << int(m);
}

TEST_F(CaveWorldGeneratorChunkTest, OnlySeaWaterFromSeaLevelDownCarriesTheSeaFlag) {
    const std::uint8_t water = MaterialId("water");
    int sea = 0;
    int fresh = 0;
    // Open sea, a shore, the spawn's ponds and hills, a vein-cut deep chunk.
    for (const auto& [cx, cy] : {std::pair{-10, 0}, std::pair{-2, 0}, std::pair{0, 0}, std::pair{11, 0},
                                 std::pair{11, -1}, std::pair{-10, 2}, std::pair{3, 1}}) {
        const WorldChunk& chunk = m_Cells->ChunkHolding(cx * 256, cy * 256);
        for (int ly = 0; ly < 256; ++ly) {
            for (int lx = 0; lx < 256; ++lx) {
                const Cell& cell = chunk.GetCell(lx, ly);
                if (cell.material != water) continue;
                const int x = cx * 256 + lx;
                const int y = cy * 256 + ly;
                // Water carries the sea flag exactly when it lies at row 30 or below in an ocean
                // column; ponds, veins and caves stay fresh.
                const bool seaWater = y >= 30 && G().IsOceanColumn(x);
                ASSERT_EQ((cell.health & kOceanWaterBit) != 0, seaWater) << x << "," << y;
                (seaWater ? sea : fresh) += 1;
            }
        }
    }
    // Both kinds of water must appear in bulk.
    EXPECT_GT(sea, 10000);
    EXPECT_GT(fresh, 100);
}

TEST_F(CaveWorldGeneratorChunkTest, MissingStructureTypesAreNotMarkedAndGenerationGoesOn) {
    TempDir dir("orvane-structures");
    // A structure table with only roots and cracked replaces the shipped one for the chunks built
    // after this point.
    WriteTextFile(dir.Path() / "structures.json", R"([{"name": "roots"}, {"name": "cracked"}])");
    ASSERT_TRUE(StructureDatabase::Load(dir.File("structures.json")));
    LogCapture log;
    std::map<int, int> marks;
    for (const auto& [cx, cy] : SampleChunks()) {
        const WorldChunk& chunk = m_Cells->ChunkHolding(cx * 256, cy * 256);
        // Counts cells by structure id, including 0 for unmarked cells.
        for (int i = 0; i < WorldChunk::kCellCount; ++i) ++marks[chunk.Cells()[i].structure];
    }
    // Three distinct ids are expected: 0, and ids 1 and 2 for the two table entries.
    EXPECT_EQ(marks.size(), 3u) << "no marks but none, roots and cracks";
    EXPECT_GT(marks[1], 0);
    EXPECT_GT(marks[2], 0);
    // Mark types missing from the table are skipped without a warning.
    EXPECT_EQ(log.Count(LogLevel::WARN), 0);
}

TEST_F(CaveWorldGeneratorChunkTest, ChunksAtTheEdgesOfTheGridAndFarBeyondGenerateSafely) {
    LogCapture log;
    // The carve grid's corners and rows past its bottom, then chunks a billion cells out.
    for (const auto& [cx, cy] : {std::pair{-64, -4}, std::pair{63, 5}, std::pair{-65, 5}, std::pair{64, -3},
                                 std::pair{-(1 << 22), 0}, std::pair{(1 << 22) - 1, (1 << 22) - 1},
                                 std::pair{0, -(1 << 22)}}) {
        // Built and filled directly through GenerateChunk, bypassing GeneratedCells.
        WorldChunk chunk(cx, cy);
        G().GenerateChunk(chunk);
    }
    // These chunks must generate without any error or warning.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    EXPECT_EQ(log.Count(LogLevel::WARN), 0);

    // Past that the cell coordinates would leave the int range: such a chunk stays air, with a word.
    for (const auto& [cx, cy] : {std::pair{1 << 22, 0}, std::pair{0, INT_MIN}, std::pair{INT_MAX, INT_MAX}}) {
        WorldChunk chunk(cx, cy);
        G().GenerateChunk(chunk);
        for (int i = 0; i < WorldChunk::kCellCount; ++i) ASSERT_EQ(chunk.Cells()[i].material, 0);
    }
    // One warning per out-of-range chunk.
    EXPECT_EQ(log.Count(LogLevel::WARN, "lies beyond the generated world; left as air."), 3);
}
