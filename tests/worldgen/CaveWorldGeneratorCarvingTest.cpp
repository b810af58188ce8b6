// CaveWorldGenerator carving: the disc stamp, the grid's edges, the worm batches and their log
// lines, the volcano and Slime King features, and carving exactly once when two threads ask.
#include "tests/support/LogCapture.h"
#include "tests/worldgen/GeneratedCells.h"
#include "world/ChunkStore.h"
#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/Pcg32Rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

WorldGenSettings WithSeed(std::uint64_t seed) {
    WorldGenSettings settings;
    settings.seed = seed;
    return settings;
}

// Carved cells of the (2r + 1)^2 square around (x, y).
int CarvedAround(const CaveWorldGenerator& g, int x, int y, int r) {
    int carved = 0;
    for (int j = -r; j <= r; ++j) {
        for (int i = -r; i <= r; ++i) carved += g.IsCarved(x + i, y + j) ? 1 : 0;
    }
    return carved;
}

// The messages of the captured lines that start with prefix, in order.
std::vector<std::string> LinesStartingWith(const LogCapture& log, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const LoggedLine& line : log.Lines()) {
        if (line.message.rfind(prefix, 0) == 0) lines.push_back(line.message);
    }
    return lines;
}

// The cells one worm carves, replayed from the worm stream as the carving documents its draws:
// five to seed the worm (x, depth, heading, radius, length), then one turn per step; a worm that
// never forks draws nothing else.
struct WormPath {
    std::set<std::pair<int, int>> cells;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;  // the step centres
};

WormPath ReplayWorm(const CaveWorldGenerator& g, const WorldGenSettings& s, Pcg32Rng& rng, float radiusMin,
                    float radiusMax, int length, float turnRate) {
    const int x0 = static_cast<int>(rng.Next() % 32649u) - 16324;
    const int depth = rng.NextRange(s.grassDepth + 15, s.grassDepth + s.dirtDepth + s.stoneDepth - 30);
    float heading = rng.NextFloat() * 6.2831855f;
    const float radius = rng.NextFloat() * (radiusMax - radiusMin) + radiusMin;
    EXPECT_EQ(rng.NextRange(length, length), length);
    float x = static_cast<float>(x0);
    float y = static_cast<float>(g.SurfaceHeight(x0) + depth);
    WormPath path;
    for (int step = 0; step < length; ++step) {
        const int cx = static_cast<int>(std::floor(x));
        const int cy = static_cast<int>(std::floor(y));
        path.minX = std::min(path.minX, cx);
        path.maxX = std::max(path.maxX, cx);
        path.minY = std::min(path.minY, cy);
        path.maxY = std::max(path.maxY, cy);
        for (int j = -3; j <= 3; ++j) {
            for (int i = -3; i <= 3; ++i) {
                if (static_cast<float>(i * i + j * j) <= radius * radius) path.cells.insert({cx + i, cy + j});
            }
        }
        heading += rng.NextFloat() * 2.0f * turnRate - turnRate;
        heading += 0.005f;
        x += std::cos(heading) * 2.0f;
        y += std::sin(heading);
    }
    return path;
}

} // namespace

// One tunnel worm and one chamber worm, neither forking: the grid holds exactly their discs. The
// chamber worm is seeded from where the tunnel worm left the shared stream, so one draw too many
// or too few per step, or draws in another order, put it elsewhere.
TEST(CaveWorldGeneratorCarvingTest, AWormCarvesAlongThePathItsDrawsGive) {
    WorldGenSettings s = WithSeed(42);
    s.tunnelCount = 1;
    s.tunnelBranchChance = 0.0f;
    s.tunnelRadiusMin = 2.0f;
    s.tunnelRadiusMax = 3.0f;
    s.tunnelLengthMin = s.tunnelLengthMax = 40;
    s.chamberCount = 1;
    s.chamberRadiusMin = 1.5f;
    s.chamberRadiusMax = 2.5f;
    s.chamberLengthMin = s.chamberLengthMax = 25;
    s.deadEndCount = 0;
    CaveWorldGenerator g(s);
    g.EnsureCavesCarved();

    Pcg32Rng rng;
    rng.Seed(s.seed, 1);
    const WormPath tunnel = ReplayWorm(g, s, rng, 2.0f, 3.0f, 40, s.tunnelTurnRate);
    const WormPath chamber = ReplayWorm(g, s, rng, 1.5f, 2.5f, 25, s.chamberTurnRate);
    for (const WormPath* worm : {&tunnel, &chamber}) {
        // Every cell around the path, carved exactly where a disc reached.
        int carved = 0;
        for (int y = worm->minY - 6; y <= worm->maxY + 6; ++y) {
            for (int x = worm->minX - 6; x <= worm->maxX + 6; ++x) {
                const bool expected = tunnel.cells.count({x, y}) != 0 || chamber.cells.count({x, y}) != 0;
                ASSERT_EQ(g.IsCarved(x, y), expected) << x << "," << y;
                carved += expected ? 1 : 0;
            }
        }
        EXPECT_GT(carved, 40);
    }
}

TEST(CaveWorldGeneratorCarvingTest, DiscCarvesTheCellsWithinItsRadius) {
    struct Case {
        float radius;
        int cells;
    };
    // Radius 5: the 81 cells with i^2 + j^2 <= 25. A fractional radius keeps cells up to it.
    const Case cases[] = {{5.0f, 81}, {0.0f, 1}, {1.0f, 5}, {1.5f, 9}, {2.0f, 13}, {9.0f, 253}};
    for (const Case c : cases) {
        CaveWorldGenerator g(WithSeed(42));
        g.CarveDisc(100, 200, c.radius);
        EXPECT_EQ(CarvedAround(g, 100, 200, 12), c.cells) << c.radius;
        EXPECT_TRUE(g.IsCarved(100, 200));
    }
    CaveWorldGenerator g(WithSeed(42));
    g.CarveDisc(0, 0, 5.0f);
    EXPECT_TRUE(g.IsCarved(5, 0));
    EXPECT_TRUE(g.IsCarved(0, -5));
    EXPECT_TRUE(g.IsCarved(3, 4));
    EXPECT_FALSE(g.IsCarved(4, 4));
    EXPECT_FALSE(g.IsCarved(6, 0));
}

TEST(CaveWorldGeneratorCarvingTest, CellsBeyondTheGridAreNeverCarvedAndCostNoMessage) {
    CaveWorldGenerator g(WithSeed(42));
    LogCapture log;
    // Discs hanging over every edge and corner of the grid.
    g.CarveDisc(16383, 0, 4.0f);
    g.CarveDisc(-16384, 1439, 4.0f);
    g.CarveDisc(0, -850, 4.0f);
    g.CarveDisc(2000000000, -2000000000, 4.0f);
    EXPECT_TRUE(g.IsCarved(16383, 0));
    EXPECT_TRUE(g.IsCarved(-16384, 1439));
    EXPECT_TRUE(g.IsCarved(0, -850));
    for (const auto& [x, y] : {std::pair{16384, 0}, std::pair{0, 1440}, std::pair{-16385, 1439}, std::pair{0, -851},
                               std::pair{INT_MIN, INT_MIN}, std::pair{INT_MAX, INT_MAX}}) {
        EXPECT_FALSE(g.IsCarved(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST(CaveWorldGeneratorCarvingTest, CarvingLogsTheGridSizeAndEachBatch) {
    CaveWorldGenerator g(WithSeed(42));
    LogCapture log;
    g.PrecomputeCaves();
    EXPECT_TRUE(g.CavesCarved());
    const std::vector<std::string> generator = LinesStartingWith(log, "CaveWorldGenerator: ");
    const std::vector<std::string> expected = {
        "CaveWorldGenerator: carving caves (seed=42). m_CarveGrid size=75038720, GRID_W=32768, GRID_H=2290",
        "CaveWorldGenerator: running Tunnels...", "CaveWorldGenerator: running Chambers...",
        "CaveWorldGenerator: running Dead ends...", "CaveWorldGenerator: done."};
    EXPECT_EQ(generator, expected);

    const std::vector<std::string> starts = LinesStartingWith(log, "RunWormBatch: starting");
    const std::vector<std::string> expectedStarts = {"RunWormBatch: starting with count=128, radiusMax=9",
                                                     "RunWormBatch: starting with count=64, radiusMax=20",
                                                     "RunWormBatch: starting with count=160, radiusMax=5"};
    EXPECT_EQ(starts, expectedStarts);
    const std::vector<std::string> seeded = LinesStartingWith(log, "RunWormBatch: seeded");
    const std::vector<std::string> expectedSeeded = {"RunWormBatch: seeded 128 initial worms",
                                                     "RunWormBatch: seeded 64 initial worms",
                                                     "RunWormBatch: seeded 160 initial worms"};
    EXPECT_EQ(seeded, expectedSeeded);
    // Tunnels fork; chambers and dead ends never do.
    const std::vector<std::string> finished = LinesStartingWith(log, "RunWormBatch: finished");
    ASSERT_EQ(finished.size(), 3u);
    EXPECT_NE(finished[0], "RunWormBatch: finished with 128 total worms in queue");
    EXPECT_EQ(finished[1], "RunWormBatch: finished with 64 total worms in queue");
    EXPECT_EQ(finished[2], "RunWormBatch: finished with 160 total worms in queue");
    EXPECT_EQ(LinesStartingWith(log, "RunWormBatch: simulated 0 / ").size(), 3u);
    EXPECT_EQ(LinesStartingWith(log, "RunWormBatch: simulated 50 / 64 worms").size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::INFO, ""), static_cast<int>(log.Lines().size())) << "every carving line is INFO";
}

TEST(CaveWorldGeneratorCarvingTest, ASecondRequestDoesNotCarveAgain) {
    CaveWorldGenerator g(WithSeed(42));
    LogCapture log;
    g.EnsureCavesCarved();
    const int guardianY = g.m_GuardianY;
    const std::size_t pools = g.MagmaPools().size();
    g.EnsureCavesCarved();
    g.PrecomputeCaves();
    EXPECT_EQ(log.Count("CaveWorldGenerator: carving caves"), 1);
    EXPECT_EQ(log.Count("CaveWorldGenerator: done."), 1);
    EXPECT_EQ(g.m_GuardianY, guardianY);
    EXPECT_EQ(g.MagmaPools().size(), pools) << "the lava tubes' pools are not appended twice";
}

TEST(CaveWorldGeneratorCarvingTest, EmptyBatchesSeedNothingAndStillReport) {
    WorldGenSettings settings = WithSeed(42);
    settings.tunnelCount = 0;
    settings.chamberCount = 0;
    settings.deadEndCount = 0;
    CaveWorldGenerator g(settings);
    LogCapture log;
    g.EnsureCavesCarved();
    EXPECT_EQ(log.Count("RunWormBatch: starting with count=0, radiusMax="), 3);
    EXPECT_EQ(log.Count("RunWormBatch: seeded 0 initial worms"), 3);
    EXPECT_EQ(log.Count("RunWormBatch: finished with 0 total worms in queue"), 3);
    EXPECT_EQ(log.Count("RunWormBatch: simulated"), 0);
    // The hand-shaped features are carved all the same.
    EXPECT_TRUE(g.IsCarved(g.m_VolcanoX, g.m_GuardianY));
}

TEST(CaveWorldGeneratorCarvingTest, ForksNeedTwentyFourStepsAndABatchHoldsAtMostFiveWormsPerSeed) {
    struct Case {
        int length;
        const char* finished;
    };
    // Every step would fork (chance 1): with 23 steps no worm has enough left; with 200 the list
    // fills up to its cap of 5 x 10.
    for (const Case c : {Case{23, "finished with 10 total worms"}, Case{200, "finished with 50 total worms"}}) {
        WorldGenSettings settings = WithSeed(42);
        settings.tunnelCount = 10;
        settings.tunnelLengthMin = c.length;
        settings.tunnelLengthMax = c.length;
        settings.tunnelBranchChance = 1.0f;
        CaveWorldGenerator g(settings);
        LogCapture log;
        g.EnsureCavesCarved();
        EXPECT_EQ(log.Count(std::string("RunWormBatch: ") + c.finished), 1) << c.length;
    }
}

// Cave tunables from outside that the carving cannot loop over fall back to their defaults.
TEST(CaveWorldGeneratorCarvingTest, UnusableCaveSettingsCarveTheDefaultCaves) {
    WorldGenSettings broken = WithSeed(42);
    broken.tunnelCount = INT_MAX;
    broken.tunnelRadiusMax = std::numeric_limits<float>::infinity();
    broken.chamberTurnRate = std::numeric_limits<float>::quiet_NaN();
    broken.deadEndLength = -7;
    LogCapture log;
    CaveWorldGenerator g(broken);
    g.EnsureCavesCarved();
    EXPECT_EQ(log.Count(LogLevel::WARN, "WorldGenSettings: "), 4);
    EXPECT_EQ(log.Count("RunWormBatch: starting with count=128, radiusMax=9"), 1);
    EXPECT_EQ(log.Count("RunWormBatch: finished with 160 total worms in queue"), 1);
    CaveWorldGenerator reference(WithSeed(42));
    reference.EnsureCavesCarved();
    for (int x = -16384; x < 16384; x += 5) {
        for (int y = -100; y < 600; y += 5) ASSERT_EQ(g.IsCarved(x, y), reference.IsCarved(x, y)) << x << "," << y;
    }
}

TEST(CaveWorldGeneratorCarvingTest, SameSettingsCarveTheSameGridAndAnotherSeedAnother) {
    CaveWorldGenerator first(WithSeed(42));
    CaveWorldGenerator second(WithSeed(42));
    CaveWorldGenerator other(WithSeed(43));
    first.EnsureCavesCarved();
    second.EnsureCavesCarved();
    other.EnsureCavesCarved();
    int carved = 0;
    int differences = 0;
    // Every column of every third row: a few million cells, every worm crosses some of them.
    using G = CaveWorldGenerator;
    for (int y = G::kGridMinY; y < G::kGridMinY + G::GRID_H; y += 3) {
        for (int x = G::kGridMinX; x < G::kGridMinX + G::GRID_W; ++x) {
            const bool a = first.IsCarved(x, y);
            ASSERT_EQ(a, second.IsCarved(x, y)) << x << "," << y;
            carved += a ? 1 : 0;
            differences += a != other.IsCarved(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(carved, 100000);
    EXPECT_GT(differences, carved / 2) << "another seed digs other caves";
}

TEST(CaveWorldGeneratorCarvingTest, VolcanoGetsAHeartChamberAConduitAndLavaTubesWithPools) {
    CaveWorldGenerator g(WithSeed(42));
    g.EnsureCavesCarved();
    const int v = g.m_VolcanoX;
    const int crater = g.SurfaceHeight(v);
    EXPECT_GE(g.m_GuardianY, crater + 140);
    EXPECT_LT(g.m_GuardianY, crater + 210);
    // The chamber: 121 columns wide, 61 rows high.
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{-60, 0}, std::pair{60, 0}, std::pair{0, -30},
                                 std::pair{0, 30}, std::pair{42, 21}}) {
        EXPECT_TRUE(g.IsCarved(v + dx, g.m_GuardianY + dy)) << dx << "," << dy;
    }
    // The conduit: every row from the crater floor down to the chamber is open near the axis.
    for (int y = crater + 2; y < g.m_GuardianY - 24; ++y) {
        int open = 0;
        for (int x = v - 40; x <= v + 40; ++x) open += g.IsCarved(x, y) ? 1 : 0;
        ASSERT_GE(open, 9) << "row " << y;
    }
    // Three to five tubes with one to three pools each, each pool lying along its tube.
    ASSERT_GE(g.MagmaPools().size(), 3u);
    ASSERT_LE(g.MagmaPools().size(), 15u);
    for (const MagmaPool& pool : g.MagmaPools()) {
        EXPECT_GE(pool.x1 - pool.x0, 20);
        EXPECT_LE(pool.x1 - pool.x0, 48);
        const int r = pool.y1 - pool.y0;
        EXPECT_TRUE(r == 3 || r == 4) << r;
        EXPECT_TRUE(g.IsCarved((pool.x0 + pool.x1) / 2, pool.y1 - r)) << "the pool's centre row lies in its tube";
        EXPECT_TRUE(g.InMagmaZone(pool.x0, pool.y0));
        EXPECT_TRUE(g.InMagmaZone(pool.x1, pool.y1));
    }
}

TEST(CaveWorldGeneratorCarvingTest, SlimeKingTunnelsLeaveBothSidesOfTheCavernClimbing) {
    CaveWorldGenerator g(WithSeed(42));
    g.EnsureCavesCarved();
    for (const int side : {-1, 1}) {
        const int startX = g.m_SlimeKingX + side * 280;
        EXPECT_TRUE(g.IsCarved(startX, g.m_SlimeKingY - 55)) << side;
        // 260 or more steps of up to one column each, climbing at least 0.2 rows per step at first.
        int highest = g.m_SlimeKingY;
        for (int dx = 0; dx <= 420; ++dx) {
            for (int y = g.m_SlimeKingY - 400; y < g.m_SlimeKingY - 55; ++y) {
                if (g.IsCarved(startX + side * dx, y)) {
                    highest = std::min(highest, y);
                    break;
                }
            }
        }
        EXPECT_LT(highest, g.m_SlimeKingY - 100) << side;
    }
}

// The worker and the main thread ask for the caves at the same moment: one carves, the other waits
// and then builds from the finished grid.
TEST(CaveWorldGeneratorCarvingTest, WorkerAndMainThreadCarveOnceBetweenThem) {
    LoadShippedTables();
    CaveWorldGenerator reference(WithSeed(42));
    WorldChunk expected(0, 1);
    reference.GenerateChunk(expected);

    LogCapture log;
    ChunkStore store;
    auto owned = MakeCaveWorldGenerator(WithSeed(42));
    CaveWorldGenerator* generator = owned.get();
    std::unique_ptr<WorldGenerator> handed = std::move(owned);
    store.SetGenerator(handed);
    store.RequestChunk(0, 1);     // the worker starts carving ...
    generator->PrecomputeCaves();  // ... while world entry asks too
    EXPECT_TRUE(generator->CavesCarved());

    std::vector<WorldChunk*> arrived;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (arrived.empty() && std::chrono::steady_clock::now() < deadline) {
        arrived = store.IntegrateReadyChunks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(ChunkHash(*arrived[0]), ChunkHash(expected));
    EXPECT_EQ(log.Count("CaveWorldGenerator: carving caves"), 1);
    EXPECT_EQ(log.Count("CaveWorldGenerator: done."), 1);
    EXPECT_EQ(log.Count("RunWormBatch: starting"), 3);
}

TEST(CaveWorldGeneratorCarvingTest, ThreadsStartedTogetherSeeOneCompleteGrid) {
    CaveWorldGenerator reference(WithSeed(7));
    reference.EnsureCavesCarved();
    CaveWorldGenerator g(WithSeed(7));
    LogCapture log;
    std::atomic<int> ready{0};
    std::atomic<int> mismatches{0};
    const auto askAndRead = [&] {
        ready.fetch_add(1);
        while (ready.load() < 4) std::this_thread::yield();
        g.EnsureCavesCarved();
        // Whoever returns sees every bit, the Guardian's row and the pools.
        if (g.m_GuardianY != reference.m_GuardianY || g.MagmaPools().size() != reference.MagmaPools().size()) {
            mismatches.fetch_add(1);
        }
        for (int x = g.m_VolcanoX - 400; x <= g.m_VolcanoX + 400; ++x) {
            for (int y = reference.m_GuardianY - 100; y <= reference.m_GuardianY + 100; y += 7) {
                if (g.IsCarved(x, y) != reference.IsCarved(x, y)) mismatches.fetch_add(1);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back(askAndRead);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(log.Count("CaveWorldGenerator: carving caves"), 1);
}
