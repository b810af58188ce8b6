// CellSimulation: the fixed step, the scan, displacement, powders, liquids and water foam, vessel
// exhaust and fuel, blast powder, soil growth, and the two rules that keep cells from being lost
// (no move into a chunk that is not loaded; a move between a kept and an unkept chunk keeps both).
#include "world/CellSimulation.h"

#include "tests/world/RuleTables.h"
#include "world/ExplosionSystem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace RuleTables;

namespace {

constexpr float kOneStep = 0.05f;  // more than 1/30 s: exactly one step per call

class CellSimulationTest : public ::testing::Test {
protected:
    void SetUp() override { RuleTables::Load(); }

    // One step around (cx, cy).
    void Step(int cx = 100, int cy = 100) { m_Sim.Step(m_World.Get(), static_cast<float>(cx), static_cast<float>(cy), kOneStep); }
    // One step somewhere empty, so that the next UpdateCell runs with stamp 1 and left-to-right rows.
    void StepElsewhere() { m_Sim.Step(m_World.Get(), 100000.0f, 100000.0f, kOneStep); }

    TestWorld m_World{-1, 1, -1, 1};  // cells -256 .. 511 on both axes
    CellSimulation m_Sim;
};

} // namespace

TEST_F(CellSimulationTest, AccumulatorTakesAtMostOneStepPerCall) {
    struct Case {
        float dt;
        std::vector<int> stepsAfterEachCall;
    };
    const Case cases[] = {
        {0.02f, {0, 1, 1, 2}},  // 0.02; 0.04 -> step, 0.0067 kept; 0.0267; 0.0467 -> step
        {0.05f, {1, 2, 3, 4, 5, 6}},
        {1.0f, {1, 2, 3}},            // a long frame is not caught up
        {1.0f / 30.0f, {1, 2, 3}},
        {0.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        CellSimulation sim;
        for (std::size_t call = 0; call < c.stepsAfterEachCall.size(); ++call) {
            sim.Step(m_World.Get(), 0.0f, 0.0f, c.dt);
            EXPECT_EQ(sim.GetStepCount(), c.stepsAfterEachCall[call]) << "dt " << c.dt << " call " << call;
        }
    }
}

TEST_F(CellSimulationTest, BacklogStopsAtATenthOfASecond) {
    for (int i = 0; i < 10; ++i) m_Sim.Step(m_World.Get(), 0.0f, 0.0f, 0.05f);
    EXPECT_NEAR(m_Sim.GetAccumulator(), 0.1f - 1.0f / 30.0f, 1e-6f);
    m_Sim.Step(m_World.Get(), 0.0f, 0.0f, 5.0f);
    EXPECT_EQ(m_Sim.GetStepCount(), 11);
    EXPECT_NEAR(m_Sim.GetAccumulator(), 0.1f - 1.0f / 30.0f, 1e-6f);
}

TEST_F(CellSimulationTest, StampCyclesFromOneTo255AndRowsAlternate) {
    Step();
    EXPECT_EQ(m_Sim.GetFrameStamp(), 1);
    EXPECT_TRUE(m_Sim.ScansLeftToRight());
    Step();
    EXPECT_EQ(m_Sim.GetFrameStamp(), 2);
    EXPECT_FALSE(m_Sim.ScansLeftToRight());
    for (int i = 2; i < 255; ++i) StepElsewhere();
    EXPECT_EQ(m_Sim.GetFrameStamp(), 255);
    StepElsewhere();
    EXPECT_EQ(m_Sim.GetFrameStamp(), 1);
    EXPECT_EQ(m_Sim.GetStepCount(), 256);
}

TEST_F(CellSimulationTest, DisplacementRule) {
    struct Case {
        std::uint8_t mover, target;
        bool displaces;
    };
    const Case cases[] = {
        {kAir, kAir, false},       {kSand, kSand, false},      {kSand, kAir, true},         {kSand, kWater, true},
        {kSand, kStone, false},    {kSand, kGrit, false},      {kWater, kAir, true},        {kWater, kSand, false},
        {kBrine, kWater, true},    {kWater, kBrine, false},    {kSwamp, kWater, false},     {kWater, kSwamp, false},
        {kMagma, kWater, true},    {kWater, kFire, true},      {kWater, kExhaust, true},    {kStone, kAir, true},
        {kStone, kWater, false},   {kFuel, kExhaust, true},    {kExhaust, kWater, false},   {kWater, kWater, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellSimulation::CanDisplace(c.mover, c.target), c.displaces) << int{c.mover} << " -> " << int{c.target};
    }
}

TEST_F(CellSimulationTest, PowderFallsFiveCellsPerStep) {
    m_World.Put(100, 50, kSand);
    m_World.Fill(90, 110, 61, 61, kStone);  // ten cells of air below the sand
    Step();
    EXPECT_EQ(m_World.Material(100, 55), kSand);
    EXPECT_EQ(m_World.Material(100, 50), kAir);
    EXPECT_EQ(m_World.At(100, 55).stamp, 1);
    Step();
    EXPECT_EQ(m_World.Material(100, 60), kSand);
    Step();
    EXPECT_EQ(m_World.Material(100, 60), kSand);  // landed
    EXPECT_EQ(m_World.Count(90, 110, 40, 70, kSand), 1);
}

TEST_F(CellSimulationTest, PowderSwapsWithTheLiquidFiveCellsBelow) {
    m_World.Fill(99, 99, 50, 71, kStone);
    m_World.Fill(101, 101, 50, 71, kStone);
    m_World.Fill(100, 100, 51, 70, kWater);
    m_World.Fill(100, 100, 71, 71, kStone);
    m_World.Put(100, 50, kSand);
    Step();
    EXPECT_EQ(m_World.Material(100, 55), kSand);
    EXPECT_EQ(m_World.Material(100, 50), kWater);  // the cells between keep their place
    for (int y = 51; y <= 54; ++y) EXPECT_EQ(m_World.Material(100, y), kWater) << y;
    Step();
    EXPECT_EQ(m_World.Material(100, 60), kSand);
}

TEST_F(CellSimulationTest, LiquidsMixOnlyWhenDenserByMoreThanATenth) {
    struct Case {
        std::uint8_t pool;
        std::uint8_t drop;
        bool sinks;
    };
    const Case cases[] = {
        {kWater, kSwamp, false},  // 1.05 on 1.0
        {kSwamp, kWater, false},  // 1.0 on 1.05
        {kWater, kBrine, true},   // 1.2 on 1.0
        {kBrine, kWater, false},
        {kWater, kMagma, true},
        {kWater, kOil, false},
    };
    for (const Case& c : cases) {
        TestWorld world(0, 0, 0, 0);
        world.Fill(89, 111, 62, 62, kStone);
        world.Fill(89, 89, 55, 61, kStone);
        world.Fill(111, 111, 55, 61, kStone);
        world.Fill(90, 110, 60, 61, c.pool);
        world.Put(100, 59, c.drop);
        CellSimulation sim;
        sim.Step(world.Get(), 100.0f, 100.0f, kOneStep);
        EXPECT_EQ(world.Material(100, 60) == c.drop, c.sinks) << int{c.drop} << " on " << int{c.pool};
        for (int i = 0; i < 20; ++i) sim.Step(world.Get(), 100.0f, 100.0f, kOneStep);
        const int poolLeft = world.Count(90, 110, 60, 61, c.pool);
        EXPECT_EQ(poolLeft, c.sinks ? 41 : 42) << int{c.drop} << " on " << int{c.pool};
        EXPECT_EQ(world.Count(90, 110, 55, 61, c.drop), 1);
    }
}

TEST_F(CellSimulationTest, StuckPowderLeansByColumnParity) {
    struct Case {
        int x;
        int expectedX;  // where it lands on the first step (rows left to right)
    };
    // Preferred side: left when the row direction (left to right on the first step) matches the
    // column's oddness.
    for (const Case c : {Case{100, 101}, Case{101, 100}, Case{-5, -6}, Case{-4, -3}}) {
        TestWorld world(-1, 0, 0, 0);
        world.Put(c.x, 61, kStone);  // a one-cell floor: both diagonals below are open
        world.Put(c.x, 60, kSand);
        CellSimulation sim;
        sim.Step(world.Get(), static_cast<float>(c.x), 60.0f, kOneStep);
        EXPECT_EQ(world.Material(c.expectedX, 61), kSand) << c.x;
        EXPECT_EQ(world.Material(c.x, 60), kAir) << c.x;
    }
    TestWorld blocked(0, 0, 0, 0);
    blocked.Fill(99, 101, 61, 61, kStone);
    blocked.Put(100, 60, kSand);
    CellSimulation sim;
    for (int i = 0; i < 3; ++i) sim.Step(blocked.Get(), 100.0f, 60.0f, kOneStep);
    EXPECT_EQ(blocked.Material(100, 60), kSand);  // spread 0: it never slides sideways
}

TEST_F(CellSimulationTest, SidewaysFlowJumpsOverLiquidButNotOverSolid) {
    for (const std::uint8_t between : {kBrine, kStone}) {
        TestWorld world(0, 0, 0, 0);
        world.Fill(90, 110, 61, 61, kStone);
        world.Put(97, 60, kStone);
        world.Put(102, 60, kStone);
        world.Put(101, 60, kSand);  // a powder beside it: the brine is not settled
        world.PutRaw(99, 60, {between, 0, 0, 1});  // already moved in step 1
        world.Put(100, 60, kBrine);
        CellSimulation sim;
        sim.Step(world.Get(), 100.0f, 60.0f, kOneStep);  // rows left to right: brine prefers the left
        if (between == kBrine) {
            EXPECT_EQ(world.Material(98, 60), kBrine);
            EXPECT_EQ(world.Material(100, 60), kAir);
        } else {
            EXPECT_EQ(world.Material(98, 60), kAir);
            EXPECT_EQ(world.Material(100, 60), kBrine);
        }
    }
}

TEST_F(CellSimulationTest, EnclosedSeaWaterFoamsTowardItsSurfaceShadeAndStays) {
    m_World.Fill(94, 106, 62, 62, kStone);
    m_World.Fill(94, 94, 58, 61, kStone);
    m_World.Fill(106, 106, 58, 61, kStone);
    for (int y = 60; y <= 61; ++y) {
        for (int x = 95; x <= 105; ++x) m_World.PutRaw(x, y, {kWater, kOceanWaterBit, 0, 0});
    }
    const int expected[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 110, 110};
    for (const int shade : expected) {
        Step();
        const Cell cell = m_World.At(100, 60);
        ASSERT_EQ(cell.material, kWater);
        EXPECT_EQ(cell.health & kWaterShadeMask, shade);
        EXPECT_EQ(cell.health & kOceanWaterBit, kOceanWaterBit);
    }
    // Fresh water under air settles at 80; water below the surface sinks to 1 by fours.
    m_World.PutRaw(100, 60, {kWater, 100, 0, 0});
    Step();
    EXPECT_EQ(m_World.At(100, 60).health, 96);
    EXPECT_EQ(m_World.Count(95, 105, 60, 61, kWater), 22);
}

TEST_F(CellSimulationTest, WaterOpenOnOneSideChurnsAndFlows) {
    m_World.Fill(95, 105, 61, 61, kStone);
    m_World.Put(99, 60, kStone);
    m_World.PutRaw(100, 60, {kWater, kOceanWaterBit | 120, 0, 0});
    Step();  // not enclosed: target 110 + 30, capped at 127; left blocked, so it flows right
    EXPECT_EQ(m_World.Material(100, 60), kAir);
    EXPECT_EQ(m_World.At(101, 60).material, kWater);
    EXPECT_EQ(m_World.At(101, 60).health, kOceanWaterBit | 127);
}

TEST_F(CellSimulationTest, ExhaustBurnsOutAndDriftsOnlyIntoAir) {
    struct Case {
        std::uint8_t lifetime;
        int visitsToVanish;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{5, 5}}) {
        TestWorld world(0, 0, 0, 0);
        world.PutRaw(100, 60, {kExhaust, c.lifetime, 7, 0});
        world.Get().Chunks().FindChunk(0, 0)->SetActive(true);  // exhaust alone does not wake a chunk
        CellSimulation sim;
        for (int step = 1; step <= c.visitsToVanish; ++step) {
            sim.Step(world.Get(), 100.0f, 60.0f, kOneStep);
            const int left = world.Count(90, 110, 50, 70, kExhaust);
            EXPECT_EQ(left, step < c.visitsToVanish ? 1 : 0) << "lifetime " << int{c.lifetime} << " step " << step;
        }
        if (c.lifetime <= 1) {
            EXPECT_EQ(world.At(100, 60).structure, 7);  // burnt out in place
        }
    }
    // Walled in on all four sides it stays and burns down one per step.
    m_World.Put(100, 59, kStone);
    m_World.Put(100, 61, kStone);
    m_World.Put(99, 60, kStone);
    m_World.Put(101, 60, kStone);
    m_World.PutRaw(100, 60, {kExhaust, 10, 0, 0});
    m_World.Get().Chunks().FindChunk(0, 0)->SetActive(true);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(m_World.At(100, 60).material, kExhaust);
    EXPECT_EQ(m_World.At(100, 60).health, 5);
}

TEST_F(CellSimulationTest, FuelCatchesFromExhaustOrFlameBeside) {
    struct Case {
        int dx, dy;
        std::uint8_t neighbour;
        bool catches;
    };
    const Case cases[] = {
        {0, 1, kFire, true},     {0, -1, kFire, true},    {1, 0, kExhaust, true}, {-1, 0, kExhaust, true},
        {1, -1, kFire, false},    {0, 1, kStone, false},   {-1, 0, kTorch, false},
    };
    for (const Case& c : cases) {
        TestWorld world(0, 0, 0, 0);
        CellSimulation sim;
        sim.Step(world.Get(), 100000.0f, 0.0f, kOneStep);  // stamp 1
        world.Fill(90, 110, 61, 61, kStone);
        world.PutRaw(100, 60, {kFuel, 20, 3, 0});
        world.PutRaw(100 + c.dx, 60 + c.dy, {c.neighbour, 40, 0, 0});
        sim.UpdateCell(world.Get(), 100, 60);
        const Cell cell = world.At(100, 60);
        if (c.catches) {
            EXPECT_EQ(cell.material, kExhaust) << c.dx << "," << c.dy;
            EXPECT_EQ(cell.health, 30);
            EXPECT_EQ(cell.structure, 3);
            EXPECT_EQ(cell.stamp, 1);
        } else {
            EXPECT_EQ(cell.material, kFuel) << c.dx << "," << c.dy;
        }
    }
}

TEST_F(CellSimulationTest, BlastPowderBesideHeatIsReportedOncePerStepAndStillFalls) {
    ExplosionSystem explosions;
    m_Sim.SetExplosions(&explosions);
    m_World.Put(101, 51, kTorch);
    m_World.Put(99, 49, kMagma);
    m_World.Put(100, 50, kBlastPowder);
    m_World.Fill(90, 110, 70, 70, kStone);
    Step();
    ASSERT_EQ(explosions.QueuedIgnitions().size(), 1u);
    EXPECT_EQ(explosions.QueuedIgnitions()[0].x, 100);
    EXPECT_EQ(explosions.QueuedIgnitions()[0].y, 50);
    EXPECT_EQ(m_World.Material(100, 55), kBlastPowder);
    Step();
    EXPECT_EQ(explosions.QueuedIgnitions().size(), 1u);  // fallen away from the heat

    // No explosion system: the powder only falls.
    CellSimulation quiet;
    m_World.Put(101, 41, kTorch);
    m_World.Put(100, 40, kBlastPowder);
    quiet.Step(m_World.Get(), 100.0f, 100.0f, kOneStep);
    EXPECT_EQ(m_World.Material(100, 45), kBlastPowder);
}

TEST_F(CellSimulationTest, SoilBesideASourceTurnsWetOnTheFirstSoilPass) {
    struct Case {
        std::uint8_t source;
        std::uint8_t soil;
    };
    for (const Case c : {Case{kSwamp, kSoil}, Case{kWater, kSoilToo}, Case{kFertileAsh, kSoil}}) {
        TestWorld world(0, 0, 0, 0);
        world.Fill(95, 105, 61, 61, kStone);
        world.Put(102, 60, kStone);
        world.Put(101, 60, c.source);  // held in a pocket so that it stays
        world.Put(100, 60, c.soil);
        world.PutRaw(100, 60, {c.soil, 30, 4, 0});
        world.Put(98, 60, c.soil);  // not beside the source
        CellSimulation sim;
        for (int i = 0; i < 29; ++i) sim.Step(world.Get(), 100.0f, 100.0f, kOneStep);
        EXPECT_EQ(world.Material(100, 60), c.soil);
        sim.Step(world.Get(), 100.0f, 100.0f, kOneStep);  // step 30: the soil pass
        const Cell wet = world.At(100, 60);
        EXPECT_EQ(wet.material, kWetSoil) << int{c.source};
        EXPECT_EQ(wet.health, 31);
        EXPECT_EQ(wet.structure, 4);
        EXPECT_EQ(world.Material(98, 60), c.soil);
    }
}

TEST_F(CellSimulationTest, CropsSproutAndGrowOnlyOnSoilPassesAndAlwaysAlike) {
    // Two identical fields, stepped alike, grow alike; growth happens only on every 30th step.
    TestWorld fields[2] = {TestWorld(0, 0, 0, 0), TestWorld(0, 0, 0, 0)};
    CellSimulation sims[2];
    for (TestWorld& field : fields) field.Fill(20, 220, 100, 100, kWetSoil);
    int grown = 0;
    for (int step = 1; step <= 600; ++step) {
        for (int i = 0; i < 2; ++i) sims[i].Step(fields[i].Get(), 120.0f, 100.0f, kOneStep);
        const int counts[2] = {201 - fields[0].Count(20, 220, 99, 99, kAir), 201 - fields[1].Count(20, 220, 99, 99, kAir)};
        ASSERT_EQ(counts[0], counts[1]);
        if (step % 30 != 0) {
            EXPECT_EQ(counts[0], grown) << "growth between soil passes at step " << step;
        }
        grown = counts[0];
    }
    EXPECT_GT(grown, 40);  // one in 64 per pass and cell: about 3 of 201 cells per pass
    int older = 0;
    for (int x = 20; x <= 220; ++x) {
        ASSERT_EQ(fields[0].At(x, 99).material, fields[1].At(x, 99).material) << x;
        const std::uint8_t stage = fields[0].Material(x, 99);
        EXPECT_TRUE(stage == kAir || stage == kSeedling || stage == kYoungCrop || stage == kGrowingCrop || stage == kRipeCrop);
        if (stage != kAir) {
            EXPECT_EQ(fields[0].At(x, 99).health, MaterialDatabase::Get(stage).baseHealth);
        }
        older += stage != kAir && stage != kSeedling ? 1 : 0;
    }
    EXPECT_GT(older, 0);
}

TEST_F(CellSimulationTest, OnlyAwakeChunksInsideTheWindowMove) {
    m_World.Put(100, 50, kSand);   // inside the window around (100, 100)
    m_World.Put(300, 50, kSand);   // 200 cells to the right: outside
    m_World.Put(-100, 50, kSand);  // in chunk (-1, 0), which is put to sleep
    m_World.Get().Chunks().FindChunk(-1, 0)->SetActive(false);
    Step();
    Step(-100 + 96, 100);  // the window reaches x = -100, but its chunk is asleep
    EXPECT_EQ(m_World.Material(100, 55), kSand);
    EXPECT_EQ(m_World.Material(300, 50), kSand);
    EXPECT_EQ(m_World.Material(-100, 50), kSand);
}

TEST_F(CellSimulationTest, NothingMovesIntoAChunkThatIsNotLoaded) {
    TestWorld world(0, 0, 0, 0);  // chunk (0, 0) alone: cells 0 .. 255
    world.Put(100, 252, kSand);   // falls three cells to the bottom edge, and no further
    world.Put(253, 202, kStone);
    world.Put(254, 202, kStone);
    world.Put(255, 202, kStone);
    world.Put(255, 201, kWater);  // walled in but for the missing chunk on its right
    world.Put(254, 201, kStone);
    world.PutRaw(255, 199, {kExhaust, 50, 0, 0});  // the same for exhaust: stone left, above and below
    world.Put(254, 199, kStone);
    world.Put(255, 198, kStone);
    world.Put(255, 200, kStone);
    CellSimulation sim;
    for (int i = 0; i < 10; ++i) sim.Step(world.Get(), 170.0f, 200.0f, kOneStep);
    EXPECT_EQ(world.Material(100, 255), kSand);
    EXPECT_EQ(world.Material(255, 201), kWater);
    EXPECT_EQ(world.At(255, 199).material, kExhaust);
    EXPECT_EQ(world.At(255, 199).health, 40);
    EXPECT_EQ(world.Count(0, 255, 0, 255, kSand), 1);
    EXPECT_EQ(world.Count(0, 255, 0, 255, kWater), 1);
}

TEST_F(CellSimulationTest, CellsLeavingAKeptChunkKeepTheChunkTheyEnter) {
    // A cell crosses from chunk (0, 0) into (0, 1) below, one of them kept (modified). Both must
    // be kept afterwards: the unkept one would otherwise be dropped when far away, losing the cell
    // (or, regenerated, bring back the one that left it).
    struct Case {
        const char* what;
        std::uint8_t material;
        int keptChunkY;
        int steps;
        int landedY;
    };
    const Case cases[] = {
        {"sand placed by the player falls into a generated chunk", kSand, 0, 1, 259},
        {"water falls from a generated chunk into a kept one", kWater, 1, 2, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world(0, 0, 0, 1);
        world.Put(100, 254, c.material);
        world.Fill(90, 110, 280, 280, kStone);
        world.ClearModified();
        ChunkStore& chunks = world.Get().Chunks();
        chunks.FindChunk(0, c.keptChunkY)->SetModified(true);
        CellSimulation sim;
        for (int i = 0; i < c.steps; ++i) sim.Step(world.Get(), 100.0f, 256.0f, kOneStep);
        ASSERT_EQ(world.Material(100, c.landedY), c.material);
        EXPECT_TRUE(chunks.FindChunk(0, 0)->IsModified());
        EXPECT_TRUE(chunks.FindChunk(0, 1)->IsModified());
        chunks.UnloadChunksOutside(100, 100, 1);  // both chunks are far away now
        ASSERT_EQ(chunks.LoadedCount(), 2u);
        EXPECT_EQ(world.Material(100, c.landedY), c.material);
    }
}

TEST_F(CellSimulationTest, MovesWithinUnkeptChunksKeepNothing) {
    TestWorld world(0, 0, 0, 1);
    world.Put(100, 254, kSand);
    world.Put(120, 100, kWater);
    world.ClearModified();
    CellSimulation sim;
    for (int i = 0; i < 5; ++i) sim.Step(world.Get(), 100.0f, 200.0f, kOneStep);
    EXPECT_EQ(world.Count(90, 110, 255, 300, kSand), 1);
    EXPECT_FALSE(world.Get().Chunks().FindChunk(0, 0)->IsModified());
    EXPECT_FALSE(world.Get().Chunks().FindChunk(0, 1)->IsModified());
}
