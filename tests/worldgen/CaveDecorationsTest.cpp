// The cave decorations: which cells each pass may touch, what it leaves alone, and that nothing it
// tests lies outside the chunk.
#include "tests/worldgen/trees/GrowthTestSupport.h"
#include "world/MaterialDatabase.h"
#include "worldgen/CaveDecorations.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace GrowthTest;

namespace {

constexpr int kSize = 256;
constexpr int kDeepRow = 3;  // with every surface at row 0, chunks of this row lie far below the layers

class CaveDecorationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadShippedMaterials();
        m_Generator = std::make_unique<CaveWorldGenerator>(WorldGenSettings{});
        for (int& row : m_FlatSurface) row = 0;
    }

    CaveDecorations Decorations(WorldChunk& chunk) { return CaveDecorations(*m_Generator, chunk, m_FlatSurface); }

    // Moves the Spore Mother's cavern onto the middle of chunk (cx, cy): its zone covers every
    // column and rows 20 .. 236 (and its high flora weight everything).
    void SporeMotherAt(int cx, int cy) {
        m_Generator->m_SporeMotherX = cx * kSize + 128;
        m_Generator->m_SporeMotherY = cy * kSize + 128;
        m_Generator->m_SporeShaftX = m_Generator->m_SporeMotherX + 5000;
    }

    static int CountOf(const WorldChunk& chunk, const char* name) {
        int count = 0;
        for (int i = 0; i < WorldChunk::kCellCount; ++i) count += chunk.Cells()[i].material == Id(name);
        return count;
    }

    static void Fill(WorldChunk& chunk, int x0, int y0, int x1, int y1, const char* material) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) chunk.SetCell(x, y, Id(material));
        }
    }

    std::unique_ptr<CaveWorldGenerator> m_Generator;
    int m_FlatSurface[kSize];
};

} // namespace

TEST_F(CaveDecorationsTest, AChunkAboveTheCaveBandIsLeftAsItIs) {
    // Every cell of chunk row -1 lies above D - 240 = 142 rows below the real surface.
    auto sky = ChunkWithGround(0, "stone", 5, -1);
    const std::vector<Cell> before = Snapshot(*sky);
    int surface[kSize];
    for (int x = 0; x < kSize; ++x) surface[x] = m_Generator->SurfaceHeight(5 * kSize + x);
    EXPECT_TRUE(CaveDecorations(*m_Generator, *sky, surface).AboveCaveBand());
    m_Generator->PlaceCaveDecorations(*sky);
    EXPECT_EQ(ChangesAround(before, *sky, 0, 0).count, 0);

    // One row past the band's top is enough to take part.
    for (int x = 0; x < kSize; ++x) surface[x] = -1000;
    surface[77] = 255 - 142;
    EXPECT_FALSE(CaveDecorations(*m_Generator, *sky, surface).AboveCaveBand());
}

TEST_F(CaveDecorationsTest, ACrustSlabWhoseVoidWouldRunPastTheChunksBottomGetsNoCrust) {
    // Even columns: a slab of five rock rows (243 .. 247) over eight empty rows, so the ten-row
    // void test reaches rows 256 and 257, outside the chunk. Odd columns: three rock rows
    // (243 .. 245) over exactly ten empty rows (246 .. 255), the deepest void that fits.
    bool crusted = false;
    for (int cx = 0; cx < 20 && !crusted; ++cx) {
        SCOPED_TRACE(cx);
        auto chunk = ChunkWithGround(0, "stone", cx, kDeepRow);
        Fill(*chunk, 0, 240, 255, 242, "air");
        for (int x = 0; x < kSize; ++x) Fill(*chunk, x, x % 2 == 0 ? 248 : 246, x, 255, "air");
        Decorations(*chunk).LayCrustBridges();
        for (int x = 0; x < kSize; x += 2) {
            ASSERT_EQ(chunk->GetCell(x, 243).material, Id("stone")) << "column " << x;
        }
        for (int x = 1; x < kSize; x += 2) {
            if (chunk->GetCell(x, 243).material != Id("gleam_moss")) continue;
            crusted = true;
            EXPECT_EQ(chunk->GetCell(x, 244).material, Id("brittle_crust"));
            EXPECT_EQ(chunk->GetCell(x, 245).material, Id("brittle_crust"));
        }
    }
    EXPECT_TRUE(crusted) << "no chunk tried lay outside the flooded zones";
}

TEST_F(CaveDecorationsTest, WallMineralsGrowOnlyOnRockThatFacesACave) {
    auto chunk = ChunkWithGround(0, "stone", 2, kDeepRow);
    // Single holes of air and of water on a grid, with hard stone beside some of them.
    for (int y = 4; y < 252; y += 8) {
        for (int x = 4; x < 252; x += 8) {
            chunk->SetCell(x, y, (x / 8) % 3 == 0 ? Id("water") : 0);
            if ((y / 8) % 2 == 0) {
                chunk->SetCell(x + 2, y, Id("hard_stone"));
                chunk->SetCell(x - 2, y, Id("hard_stone"));
            }
        }
    }
    const std::vector<Cell> before = Snapshot(*chunk);
    const auto was = [&before](int x, int y) { return before[static_cast<std::size_t>(x + y * kSize)].material; };
    const auto faces = [&](int x, int y) {
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            const std::uint8_t m = was(x + dx, y + dy);
            if (m == 0 || m == Id("water")) return true;
        }
        return false;
    };
    Decorations(*chunk).CoatWalls();

    std::set<std::string> grown;
    for (int y = 1; y < kSize - 1; ++y) {
        for (int x = 1; x < kSize - 1; ++x) {
            const std::uint8_t now = chunk->GetCell(x, y).material;
            if (now == was(x, y)) continue;
            grown.insert(MaterialDatabase::Get(now).name);
            // A changed cell faces the cave, or is hard stone that a gold cell beside it spread into.
            const bool spread = was(x, y) == Id("hard_stone") && now == Id("gold_ore") &&
                                (chunk->GetCell(x - 1, y).material == Id("gold_ore") ||
                                 chunk->GetCell(x + 1, y).material == Id("gold_ore"));
            EXPECT_TRUE(faces(x, y) || spread) << x << ", " << y;
        }
    }
    EXPECT_EQ(grown, (std::set<std::string>{"gold_ore", "crystal", "obsidian"}));
}

TEST_F(CaveDecorationsTest, StalactitesHangIntoAirButNeverIntoWater) {
    auto chunk = ChunkWithGround(0, "stone", 2, kDeepRow);
    Fill(*chunk, 0, 50, 127, 59, "water");  // a flooded cave on the left
    Fill(*chunk, 0, 60, 127, 255, "air");
    Fill(*chunk, 128, 50, 255, 255, "air");  // a dry one on the right
    Decorations(*chunk).HangStalactites();

    int spires = 0;
    for (int x = 0; x < kSize; ++x) {
        int length = 0;
        while (chunk->GetCell(x, 50 + length).material == Id("cave_spire")) ++length;
        if (x < 128) {
            EXPECT_EQ(length, 0) << "column " << x;
        } else if (length > 0) {
            // At least two cells; a tip can be the ceiling of a further spire, so no upper bound.
            ++spires;
            EXPECT_GE(length, 2);
        }
        // A spire grows only from the ceiling down: nothing below its tip.
        for (int y = 50 + length; y < kSize; ++y) ASSERT_NE(chunk->GetCell(x, y).material, Id("cave_spire"));
    }
    EXPECT_GT(spires, 0);
}

TEST_F(CaveDecorationsTest, TheSporeMothersZoneIsNeverHollowed) {
    constexpr int kCx = 2;
    auto plain = ChunkWithGround(0, "stone", kCx, kDeepRow);
    Decorations(*plain).OpenCavernsAndCracks();
    int hollowed = 0;
    for (int y = 20; y <= 236; ++y) {
        for (int x = 0; x < kSize; ++x) hollowed += plain->GetCell(x, y).material != Id("stone");
    }
    ASSERT_GT(hollowed, 0);

    SporeMotherAt(kCx, kDeepRow);
    auto spared = ChunkWithGround(0, "stone", kCx, kDeepRow);
    Decorations(*spared).OpenCavernsAndCracks();
    for (int y = 20; y <= 236; ++y) {
        for (int x = 0; x < kSize; ++x) ASSERT_EQ(spared->GetCell(x, y).material, Id("stone")) << x << ", " << y;
    }
}

TEST_F(CaveDecorationsTest, FloraStandsOnRockHangsFromRockAndClingsToWalls) {
    constexpr int kCx = 2;
    SporeMotherAt(kCx, kDeepRow);  // dense flora everywhere, flooded or not
    auto chunk = ChunkWithGround(0, "stone", kCx, kDeepRow);
    Fill(*chunk, 10, 60, 245, 200, "air");
    Decorations(*chunk).GrowFlora();

    const auto is = [&](int x, int y, const char* name) { return chunk->GetCell(x, y).material == Id(name); };
    const auto rock = [&](int x, int y) { return is(x, y, "stone"); };
    for (int y = 1; y < kSize - 1; ++y) {
        for (int x = 1; x < kSize - 1; ++x) {
            const bool stemOnRock = !is(x, y, "blastcap_stem") || rock(x, y + 1) || is(x, y + 1, "blastcap_stem");
            const bool vineFromRock = !is(x, y, "lantern_vine") || rock(x, y - 1) || is(x, y - 1, "lantern_vine");
            const bool spitOnWall = !is(x, y, "gloomspit") || x <= 11 || x >= 244;  // the cave spans 10 .. 245
            EXPECT_TRUE(stemOnRock && vineFromRock && spitOnWall) << x << ", " << y;
        }
    }
    for (const char* name : {"blastcap", "blastcap_stem", "lantern_vine", "lantern_bulb", "gloomspit"}) {
        EXPECT_GT(CountOf(*chunk, name), 0) << name;
    }
    EXPECT_EQ(CountOf(*chunk, "lantern_bulb") % 4, 0);  // bulbs come in 2 x 2 blocks
}

TEST_F(CaveDecorationsTest, TheSameChunkIsDecoratedAlikeOnEveryThread) {
    const auto decorate = [this] {
        auto chunk = ChunkWithGround(0, "stone", 7, 4);
        m_Generator->PlaceCaveDecorations(*chunk);
        return Snapshot(*chunk);
    };
    std::vector<Cell> onWorker;
    std::thread worker([&] { onWorker = decorate(); });
    const std::vector<Cell> onMain = decorate();
    worker.join();
    ASSERT_EQ(std::memcmp(onMain.data(), onWorker.data(), onMain.size() * sizeof(Cell)), 0);
    int changed = 0;
    for (const Cell& cell : onMain) changed += cell.material != Id("stone");
    EXPECT_GT(changed, 0);
}
