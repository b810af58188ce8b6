// The tree pass: which columns it visits, what each costs in draws, the chance and clearance
// rules, and that a chunk's plants do not depend on the thread that grows them.
#include "tests/worldgen/trees/GrowthTestSupport.h"
#include "world/StructureDatabase.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace GrowthTest;

namespace {

// Chunk width and height in cells; a chunk's local column x is world column cx * kSize + x, as the
// shaft test uses.
constexpr int kSize = 256;

// The column data the cell fill hands the pass.
struct Columns {
    // One surface row per local column; the ground row is the next row down, so a value of 99
    // means ground in row 100.
    int surface[kSize];
    BiomeId biome[kSize];

    // Every column gets the same row and biome; tests that need variety overwrite entries
    // afterwards.
    Columns(int surfaceRow, BiomeId b) {
        for (int x = 0; x < kSize; ++x) {
            surface[x] = surfaceRow;
            biome[x] = b;
        }
    }
};

class CaveWorldGeneratorTreesTest : public ::testing::Test {
protected:
    // Materials are loaded before any Id lookup, and each test gets a fresh default generator, so
    // the lair fields changed by the shaft test do not leak into other tests.
    void SetUp() override {
        LoadShippedMaterials();
        m_Generator = std::make_unique<CaveWorldGenerator>(WorldGenSettings{});
    }

    // How many columns the pass visits when no column plants (one step draw each).
    static int Visits(Pcg32Rng rng) {
        int visits = 0;
        // This copies the pass's stepping: start at column 2, and at each visit draw once and move
        // on by 14 + (draw mod 15), that is 14 to 28, stopping before column 254. Draws that are
        // always 0 give 2, 16, …, 240, which is 18 visits; steps of 28 give 2 … 226, which is 9
        // visits.
        for (int x = 2; x < 254; x += static_cast<int>(rng.Next() % 15u) + 14) ++visits;
        return visits;
    }

    // A chunk at (cx, cy) of air whose only ground is `ground` in `column`, rows j .. j + 3.
    static std::unique_ptr<WorldChunk> GroundIn(int column, int j, const char* ground, int cx = 0, int cy = 0) {
        auto chunk = std::make_unique<WorldChunk>(cx, cy);
        for (int y = j; y < j + 4; ++y) chunk->SetCell(column, y, Id(ground));
        return chunk;
    }

    std::unique_ptr<CaveWorldGenerator> m_Generator;
};

} // namespace

// In each case the pass finds nowhere to plant, so its only draws are the step draws and no cell
// changes.
TEST_F(CaveWorldGeneratorTreesTest, AChunkWithoutSurfacePlantsNothingButDrawsOncePerVisitedColumn) {
    struct Case {
        int cy;
        int surfaceRow;
        const char* where;
    };
    const Case cases[] = {
        {5, 0, "deep underground"}, {-8, 0, "high in the sky"},
        {0, 0, "ground in row 1"},  {0, 254, "ground in row 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto chunk = ChunkWithGround(0, "grass", 0, c.cy);
        const std::vector<Cell> before = Snapshot(*chunk);
        const Columns columns(c.surfaceRow, BiomeId::Forest);
        Pcg32Rng rng = Stream(11);
        const Pcg32Rng start = rng;
        m_Generator->PlaceTrees(*chunk, rng, columns.surface, columns.biome);
        EXPECT_EQ(DrawsBetween(start, rng), Visits(start));
        EXPECT_EQ(ChangesAround(before, *chunk, 0, 0).count, 0);
    }
    // 252 columns at 14 to 28 apart.
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        EXPECT_GE(Visits(Stream(seed)), 9);
        EXPECT_LE(Visits(Stream(seed)), 18);
    }
}

TEST_F(CaveWorldGeneratorTreesTest, TheEdgeColumnsAreNeverVisitedAndColumnTwoAlwaysIs) {
    const Columns columns(99, BiomeId::Forest);  // ground row 100
    // Grass only in columns 0, 1, 254 and 255: nothing is planted and no roll is drawn.
    auto edges = std::make_unique<WorldChunk>(0, 0);
    // Only the outermost two columns on each side hold grass, and the stepping never reaches them,
    // so the stream moves by step draws alone.
    for (const int x : {0, 1, 254, 255}) edges->SetCell(x, 100, Id("grass"));
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        const std::vector<Cell> before = Snapshot(*edges);
        Pcg32Rng rng = Stream(seed);
        const Pcg32Rng start = rng;
        m_Generator->PlaceTrees(*edges, rng, columns.surface, columns.biome);
        EXPECT_EQ(DrawsBetween(start, rng), Visits(start));
        EXPECT_EQ(ChangesAround(before, *edges, 0, 0).count, 0);
    }
    // Grass in column 2 and a first roll of 0: a tree stands there, trunk on the ground.
    auto second = GroundIn(2, 100, "grass");
    // A roll of 0 gives 0.0, which is within every biome's chance.
    Pcg32Rng rng = StreamWhoseNextOutputIs(0);
    m_Generator->PlaceTrees(*second, rng, columns.surface, columns.biome);
    // The trunk starts in row 99, right on top of the grass in row 100.
    EXPECT_EQ(second->GetCell(2, 99).material, Id("wood"));
}

TEST_F(CaveWorldGeneratorTreesTest, ARollEqualToTheChancePlantsAndOneAboveItDoesNot) {
    struct Case {
        BiomeId biome;
        const char* ground;
        float chance;
    };
    const Case cases[] = {
        {BiomeId::Forest, "grass", 0.55f},          {BiomeId::Desert, "sand", 0.3f},
        {BiomeId::Tundra, "snow", 0.25f},           {BiomeId::Swamp, "mud", 0.45f},
        {BiomeId::Rainforest, "dirt", 0.8f},        {BiomeId::Rainforest, "mud", 0.8f},
        {BiomeId::Vales, "grass", 0.65f},           {BiomeId::Mountains, "stone", 0.08f},
        {BiomeId::Jungle, "tropical_soil", 0.75f},  {BiomeId::MushroomGrotto, "mycelium", 0.5f},
        {BiomeId::CoralShallows, "sea_sand", 0.4f}, {BiomeId::TropicalForest, "grass", 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground + std::string(" in biome ") + std::to_string(static_cast<int>(c.biome)));
        const Columns columns(149, c.biome);  // ground row 150: kelp may grow
        // Scaling the chance by 2³² gives the raw output whose roll equals the chance; the ASSERT
        // checks that this round trip is exact for each chance.
        const auto exact = static_cast<std::uint32_t>(c.chance * 0x1p32f);
        ASSERT_EQ(static_cast<float>(exact) * 0x1p-32f, c.chance);

        auto planted = GroundIn(2, 150, c.ground);
        const std::vector<Cell> before = Snapshot(*planted);
        Pcg32Rng rng = StreamWhoseNextOutputIs(exact);
        m_Generator->PlaceTrees(*planted, rng, columns.surface, columns.biome);
        // A roll equal to the chance plants, so the comparison includes the chance itself.
        EXPECT_GT(ChangesAround(before, *planted, 0, 0).count, 0);

        // The next float above the chance (outputs are exact in steps of 256 there).
        auto bare = GroundIn(2, 150, c.ground);
        Pcg32Rng above = StreamWhoseNextOutputIs(exact + 256);
        ASSERT_GT(static_cast<float>(exact + 256) * 0x1p-32f, c.chance);
        const Pcg32Rng start = above;
        m_Generator->PlaceTrees(*bare, above, columns.surface, columns.biome);
        EXPECT_EQ(ChangesAround(before, *bare, 0, 0).count, 0);
        // At column 2 the roll is drawn before that column's step draw, so the remaining draws
        // equal Visits started one output later.
        Pcg32Rng afterRoll = start;
        afterRoll.Next();
        EXPECT_EQ(DrawsBetween(start, above), 1 + Visits(afterRoll));
    }
}

// Ground that does not match the biome, including air, plants nothing even with a roll of 0 and
// draws no roll at all.
TEST_F(CaveWorldGeneratorTreesTest, GroundOtherThanTheBiomesGrowsNothingAndCostsNoRoll) {
    struct Case {
        BiomeId biome;
        const char* ground;
    };
    const Case cases[] = {
        {BiomeId::Forest, "dirt"},           {BiomeId::Desert, "grass"},  {BiomeId::Tundra, "frozen_dirt"},
        {BiomeId::CavernSurface, "stone"},   {BiomeId::Volcanic, "ash"},  {BiomeId::Jungle, "mud"},
        {BiomeId::CoralShallows, "sand"},    {BiomeId::Forest, "air"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        const Columns columns(99, c.biome);
        auto chunk = ChunkWithGround(100, c.ground);
        const std::vector<Cell> before = Snapshot(*chunk);
        Pcg32Rng rng = StreamWhoseNextOutputIs(0);
        const Pcg32Rng start = rng;
        m_Generator->PlaceTrees(*chunk, rng, columns.surface, columns.biome);
        EXPECT_EQ(DrawsBetween(start, rng), Visits(start));
        EXPECT_EQ(ChangesAround(before, *chunk, 0, 0).count, 0);
    }
}

TEST_F(CaveWorldGeneratorTreesTest, MushroomsKeepThirtyColumnsClearOfTheSporeShaft) {
    ASSERT_NE(m_Generator->m_SporeMotherX, kLairNone);
    const Columns columns(99, BiomeId::MushroomGrotto);
    // 3 × 256 + 2 = 770.
    constexpr int kCx = 3;  // column 2 of this chunk is world column 770
    struct Case {
        int shaftOffset;  // shaft column minus the planted column
        bool grows;
    };
    // The shaft offset is the shaft column minus the planted column: within 30 columns either way,
    // including 30 itself, nothing grows, while 31 grows.
    for (const Case c : {Case{30, false}, Case{-30, false}, Case{0, false}, Case{31, true}, Case{-31, true}}) {
        SCOPED_TRACE(c.shaftOffset);
        m_Generator->m_SporeShaftX = kCx * kSize + 2 + c.shaftOffset;
        auto chunk = GroundIn(2, 100, "mycelium", kCx, 0);
        const std::vector<Cell> before = Snapshot(*chunk);
        Pcg32Rng rng = StreamWhoseNextOutputIs(0);
        const Pcg32Rng start = rng;
        m_Generator->PlaceTrees(*chunk, rng, columns.surface, columns.biome);
        EXPECT_EQ(ChangesAround(before, *chunk, 0, 0).count > 0, c.grows);
        // A blocked column also draws no roll, so the shaft check comes before the roll.
        if (!c.grows) {
            EXPECT_EQ(DrawsBetween(start, rng), Visits(start));
        }
    }
    // A world without the Spore Mother has no shaft to keep clear.
    m_Generator->m_SporeMotherX = kLairNone;
    m_Generator->m_SporeShaftX = kCx * kSize + 2;
    auto chunk = GroundIn(2, 100, "mycelium", kCx, 0);
    Pcg32Rng rng = StreamWhoseNextOutputIs(0);
    m_Generator->PlaceTrees(*chunk, rng, columns.surface, columns.biome);
    EXPECT_EQ(chunk->GetCell(2, 99).material, Id("mushroom_cap"));
}

TEST_F(CaveWorldGeneratorTreesTest, KelpGrowsOnlyOnSeaFloorsAboveRow150YetItsLengthIsAlwaysDrawn) {
    // A first roll that plants and a second that picks kelp over coral.
    const Pcg32Rng stream = FirstStream([](Pcg32Rng& r) { return r.NextFloat() <= 0.4f && r.NextFloat() >= 0.35f; });
    Pcg32Rng shallowRng = stream;
    Pcg32Rng deepRng = stream;
    // A surface row of 149 allows kelp and 150 does not; the ground row moves down with it.
    const Columns shallow(149, BiomeId::CoralShallows);
    const Columns deep(150, BiomeId::CoralShallows);
    auto shallowChunk = GroundIn(2, 150, "sea_sand");
    auto deepChunk = GroundIn(2, 151, "sea_sand");
    const std::vector<Cell> deepBefore = Snapshot(*deepChunk);
    m_Generator->PlaceTrees(*shallowChunk, shallowRng, shallow.surface, shallow.biome);
    m_Generator->PlaceTrees(*deepChunk, deepRng, deep.surface, deep.biome);

    int kelp = 0;
    while (shallowChunk->GetCell(2, 149 - kelp).material == Id("kelp")) ++kelp;
    EXPECT_GE(kelp, 8);
    EXPECT_LE(kelp, 20);
    EXPECT_EQ(ChangesAround(deepBefore, *deepChunk, 0, 0).count, 0);
    // The deep column plants nothing, yet both streams end in the same state, so the draw for kelp
    // length happens either way and the later columns' draws stay the same.
    EXPECT_TRUE(SameStream(shallowRng, deepRng));
}

TEST_F(CaveWorldGeneratorTreesTest, MountainTreesAreTundraTreesOfWood) {
    // The roll must fall within the 0.08 Mountains chance so that column 2 plants.
    const Pcg32Rng stream = FirstStream([](Pcg32Rng& r) { return r.NextFloat() <= 0.08f; });
    const Columns columns(99, BiomeId::Mountains);
    auto chunk = GroundIn(2, 100, "stone");
    Pcg32Rng rng = stream;
    m_Generator->PlaceTrees(*chunk, rng, columns.surface, columns.biome);
    auto bare = GroundIn(2, 100, "stone");
    // The changes are measured against a bare chunk with the same stone, so they are exactly the
    // tree's cells.
    const Changes c = ChangesAround(Snapshot(*bare), *chunk, 2, 100);
    ASSERT_GT(c.count, 0);
    EXPECT_EQ(c.materials.count("wood"), 1u);
    EXPECT_EQ(c.materials.count("dead_wood"), 0u);
}

TEST_F(CaveWorldGeneratorTreesTest, EveryBiomesPlantsComeOutTheSameOnAnyThread) {
    // Stripes of every biome on a gently rolling ground of each biome's material.
    const char* const kGround[kBiomeCount] = {"grass", "sand",     "snow",     "mud",      "stone",
                                              "mud",   "grass",    "stone",    "grass",    "ash",
                                              "mycelium", "sea_sand", "tropical_soil"};
    Columns columns(0, BiomeId::Forest);
    for (int x = 0; x < kSize; ++x) {
        // Biomes come in 18-column stripes, and the surface steps through 0..4 every 9 columns.
        // Worked for x = 40: biome (40 / 18) % 13 = 2, surface 1100 + 4 = 1104, ground row 1105 −
        // 1024 = 81 of chunk row 4.
        columns.biome[x] = static_cast<BiomeId>((x / 18) % kBiomeCount);
        columns.surface[x] = 1100 + (x / 9) % 5;  // chunk row 4: ground rows 77 .. 81 of chunk (0, 4)
    }
    const auto grow = [&](std::uint64_t seed) {
        auto chunk = std::make_unique<WorldChunk>(0, 4);
        for (int x = 0; x < kSize; ++x) {
            const int j = columns.surface[x] + 1 - 4 * kSize;
            // The ground fills from the ground row down to the bottom of the chunk, using each
            // biome's own material.
            for (int y = j; y < kSize; ++y) chunk->SetCell(x, y, Id(kGround[static_cast<int>(columns.biome[x])]));
        }
        Pcg32Rng rng = Stream(seed);
        m_Generator->PlaceTrees(*chunk, rng, columns.surface, columns.biome);
        return Snapshot(*chunk);
    };
    for (std::uint64_t seed = 0; seed < 4; ++seed) {
        std::vector<Cell> onWorker;
        std::vector<Cell> onOther;
        // Three threads grow the same seed at the same time; any difference between their results
        // shows up in the byte-for-byte comparisons below.
        std::thread worker([&] { onWorker = grow(seed); });
        std::thread other([&] { onOther = grow(seed); });
        const std::vector<Cell> onMain = grow(seed);
        worker.join();
        other.join();
        ASSERT_EQ(std::memcmp(onMain.data(), onWorker.data(), onMain.size() * sizeof(Cell)), 0);
        ASSERT_EQ(std::memcmp(onMain.data(), onOther.data(), onMain.size() * sizeof(Cell)), 0);
    }
}

TEST_F(CaveWorldGeneratorTreesTest, GeneratedChunksShowTheirBiomesPlantsAndTheirCavesDecorations) {
    // The structure data is loaded before GenerateChunk, which then runs the full chunk generation
    // instead of the tree pass alone.
    ASSERT_TRUE(StructureDatabase::Load(ORVANE_SOURCE_DIR "/data/structures.json"));
    struct Case {
        const char* what;
        int cx, cy;
        std::vector<const char*> shows;
    };
    // Seed 42: chunks holding the surface of one biome each, and a deep cave.
    const Case cases[] = {
        {"Forest", -61, -1, {"wood", "leaves"}},
        {"Desert", 7, 0, {"cactus", "dead_wood"}},
        {"Tundra", 14, -1, {"dead_wood"}},
        {"Swamp", -580, 0, {"wood"}},
        {"Jungle", 25, -1, {"wood", "vine", "bamboo"}},
        {"MushroomGrotto", -45, 0, {"mushroom_cap", "spore_block"}},
        {"CoralShallows", -3, 0, {"coral", "kelp"}},
        {"TropicalForest", -466, -1, {"palm_wood", "palm_leaf", "coconut", "tropical_flower"}},
        {"deep cave", 18, 3, {"cave_spire", "gold_ore", "blastcap", "lantern_vine", "gloomspit", "gleam_moss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldChunk chunk(c.cx, c.cy);
        m_Generator->GenerateChunk(chunk);
        for (const char* name : c.shows) {
            int count = 0;
            // The comparison counts as 1 or 0, so count is the number of cells holding that
            // material anywhere in the chunk.
            for (int i = 0; i < WorldChunk::kCellCount; ++i) count += chunk.Cells()[i].material == Id(name);
            EXPECT_GT(count, 0) << name;
        }
    }
}
