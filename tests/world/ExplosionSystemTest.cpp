// ExplosionSystem: powder masses going off, the crater and its fixed fire pattern, who gets hurt
// how much, the batching of requests across frames, the flash, and missing materials.
#include "world/ExplosionSystem.h"

#include "tests/support/LogCapture.h"
#include "tests/world/MatterFakes.h"
#include "tests/world/RuleTables.h"
#include "world/CellSimulation.h"
#include "world/PhysicsBodySystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace RuleTables;

namespace {

// Fixture that wires one ExplosionSystem to the shared test world and to recording fakes for
// slimes, player, particles and floating texts; animals are attached separately through
// SetAnimals.
class ExplosionSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rule tables are loaded before Init so that every material constant the tests use is
        // filled; the missing-material tests below use LoadWithout instead and build their own
        // world.
        RuleTables::Load();
        m_Explosions.Init(&m_World.Get(), &m_Slimes, &m_Player, &m_Particles, &m_Texts);
        m_Explosions.SetAnimals(&m_Animals);
    }

    // The materials of the square [x0, x1] x [y0, y1], row by row.
    std::vector<std::uint8_t> Snapshot(int x0, int x1, int y0, int y1) const {
        std::vector<std::uint8_t> cells;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) cells.push_back(m_World.Material(x, y));
        }
        return cells;
    }

    TestWorld m_World{-1, 1, -1, 1};
    ExplosionSystem m_Explosions;
    FakeCreatures m_Slimes;
    FakeCreatures m_Animals;
    FakePlayer m_Player{10000.0f, 10000.0f};  // far away unless a test moves it
    CountingParticles m_Particles;
    RecordingTexts m_Texts;
};

} // namespace

// End to end: the cell simulation only queues the ignition, and the blast itself happens inside
// Update. A single powder cell gives a request of radius 5.6, so the crater reaches 5 cells.
TEST_F(ExplosionSystemTest, PowderBesideFireGoesOffInTheFrameTheSimulationReportsIt) {
    CellSimulation simulation;
    simulation.SetExplosions(&m_Explosions);
    m_World.Put(100, 50, kBlastPowder);
    m_World.Put(101, 50, kFire);
    m_World.Fill(99, 101, 51, 51, kStone);  // the powder must not fall away first
    m_World.Put(106, 50, kStone);           // beyond R = 5

    // One fixed-length simulation step, which must see the powder beside the fire and hand it to
    // the explosion system through SetExplosions.
    simulation.Step(m_World.Get(), 100.0f, 50.0f, CellSimulation::kStepSeconds);
    ASSERT_EQ(m_Explosions.QueuedIgnitions().size(), 1u);
    // One Update turns the queued ignition into a request and runs it in the same call, so both
    // queues are empty afterwards.
    m_Explosions.Update();

    EXPECT_TRUE(m_Explosions.QueuedIgnitions().empty());
    EXPECT_TRUE(m_Explosions.PendingRequests().empty());
    ASSERT_EQ(m_Explosions.Flashes().size(), 1u);
    const ExplosionFlash& flash = m_Explosions.Flashes()[0];
    EXPECT_FLOAT_EQ(flash.x, 100.0f);
    EXPECT_FLOAT_EQ(flash.y, 50.0f);
    // The flash is three times the request radius: 5.6 × 3 = 16.8.
    EXPECT_FLOAT_EQ(flash.radius, 5.6f * 3.0f);
    ASSERT_EQ(m_Slimes.hits.size(), 1u);
    // Slimes are hit over one and a half times the radius (8.4) and take 10 damage from this
    // single-cell blast; animals below get the plain radius.
    EXPECT_FLOAT_EQ(m_Slimes.hits[0].radius, 5.6f * 1.5f);
    EXPECT_EQ(m_Slimes.hits[0].damage, 10);
    ASSERT_EQ(m_Animals.hits.size(), 1u);
    EXPECT_FLOAT_EQ(m_Animals.hits[0].radius, 5.6f);
    // R = 5: the stone shelf a row below is gone, the cell six away is not.
    EXPECT_NE(m_World.Material(100, 51), kStone);
    EXPECT_EQ(m_World.Material(106, 50), kStone);
    ASSERT_EQ(m_Texts.texts.size(), 1u);
    EXPECT_EQ(m_Texts.texts[0].text, "BOOM!");
    // The text sits 8 cells above the blast centre at y = 50.
    EXPECT_FLOAT_EQ(m_Texts.texts[0].y, 42.0f);
    EXPECT_EQ(m_Texts.texts[0].colour, 0xff5060ffu);
    // The particle fake records 15 full bursts, each of fire.
    EXPECT_EQ(m_Particles.full, std::vector<std::uint8_t>(15, kFire));
}

// The cases fit radius = √n × 1.6 + 4 and power = 10 + n / 2 for n powder cells, capped at 500.
// One cell gives 5.6 and 10.5, and 100 cells give 20 and 60. A 35 × 20 block has 700 cells, so 500
// are used (√500 × 1.6 + 4, and power 260) and 200 stay behind.
TEST_F(ExplosionSystemTest, APowderMassBecomesOneRequestSizedByItsCells) {
    struct Case {
        int width, height;      // of the powder block
        float radius, power;    // of the request
        int left;               // powder cells that stay
    };
    int row = 0;
    for (const Case c : {Case{1, 1, 5.6f, 10.5f, 0}, Case{10, 10, 20.0f, 60.0f, 0},
                         Case{35, 20, std::sqrt(500.0f) * 1.6f + 4.0f, 260.0f, 200}}) {
        ExplosionSystem explosions;
        // Sizing a request needs only the world, so every other collaborator is null here.
        explosions.Init(&m_World.Get(), nullptr, nullptr, nullptr, nullptr);
        const int y0 = row;
        m_World.Fill(0, c.width - 1, y0, y0 + c.height - 1, kBlastPowder);
        // Detonating one corner cell reaches the whole connected block but only queues a request;
        // nothing is blasted until Update.
        explosions.DetonateCell(0, y0);
        ASSERT_EQ(explosions.PendingRequests().size(), 1u) << c.width;
        const ExplosionRequest& request = explosions.PendingRequests()[0];
        EXPECT_NEAR(request.radius, c.radius, 1e-4f) << c.width;
        EXPECT_NEAR(request.power, c.power, 1e-4f) << c.width;
        EXPECT_EQ(m_World.Count(0, c.width - 1, y0, y0 + c.height - 1, kBlastPowder), c.left) << c.width;
        // Leaving two empty rows between blocks keeps each new block from touching, and so
        // joining, the one before it.
        row += c.height + 2;
    }
}

// Both ignitions lie in one 10-cell row. The first consumes the whole mass, so only one flash
// results and the whole row is gone.
TEST_F(ExplosionSystemTest, TwoIgnitionsOfOneMassMakeOneBlast) {
    m_World.Fill(10, 19, 10, 10, kBlastPowder);
    m_Explosions.QueueIgnition(10, 10);
    m_Explosions.QueueIgnition(15, 10);
    m_Explosions.Update();
    EXPECT_EQ(m_Explosions.Flashes().size(), 1u);
    EXPECT_EQ(m_World.Count(10, 19, 10, 10, kBlastPowder), 0);
}

TEST_F(ExplosionSystemTest, ACraterSparesOnlyWhatResistsAtLeastNineTenthsAndBurnsTheSameCellsEachTime) {
    for (const int cx : {100, 300}) {
        m_World.Fill(cx - 12, cx + 12, 88, 112, kStone);
        m_World.Put(cx + 3, 100, kBlastDoor);
        m_World.Put(cx - 3, 100, kThinPlate);
        // The braces give x, y, radius and power. Explode runs at once, with no Update.
        m_Explosions.Explode({static_cast<float>(cx), 100.0f, 10.0f, 20.0f});
        // The blast door survives and the thin plate does not: only a resistance of at least 0.9
        // spares a cell.
        EXPECT_EQ(m_World.Material(cx + 3, 100), kBlastDoor);
        EXPECT_NE(m_World.Material(cx - 3, 100), kThinPlate);
    }
    int fires = 0;
    int cleared = 0;
    for (int dy = -10; dy <= 10; ++dy) {
        for (int dx = -10; dx <= 10; ++dx) {
            // Only cells inside the radius-10 circle are checked, and the surviving blast door is
            // left out.
            if (dx * dx + dy * dy > 100 || (dx == 3 && dy == 0)) continue;
            // FireRoll depends only on the cell's coordinates, so the test can predict which cells
            // the crater must have lit.
            const bool rolled = ExplosionSystem::FireRoll(100 + dx, 100 + dy);
            const std::uint8_t left = m_World.Material(100 + dx, 100 + dy);
            // The rim ring may light a cell the roll left bare; everything else is air or rolled fire.
            if (rolled) {
                EXPECT_EQ(left, kFire) << dx << "," << dy;
            }
            if (left == kFire) ++fires;
            if (left == kAir) ++cleared;
        }
    }
    EXPECT_GT(fires, 20);     // about 18 in 100 of the 316 cells, plus the ring
    // Most of the 316 cells inside the circle end up as plain air.
    EXPECT_GT(cleared, 200);
    EXPECT_EQ(m_World.Material(100, 111), kStone);  // just outside R
}

// Two separate worlds and systems get the same blast at a fractional centre; identical results
// show the fire pattern carries no state from one run to the next.
TEST_F(ExplosionSystemTest, TheSameBlastBurnsTheSameCellsInAnotherWorld) {
    std::vector<std::uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        TestWorld world(-1, 1, -1, 1);
        world.Fill(80, 120, 80, 120, kStone);
        ExplosionSystem explosions;
        explosions.Init(&world.Get(), nullptr, nullptr, nullptr, nullptr);
        explosions.Explode({100.5f, 100.5f, 15.0f, 30.0f});
        std::vector<std::uint8_t> cells;
        for (int y = 80; y <= 120; ++y) {
            for (int x = 80; x <= 120; ++x) cells.push_back(world.Material(x, y));
        }
        if (run == 0) {
            first = cells;
        } else {
            EXPECT_EQ(cells, first);
        }
    }
}

TEST_F(ExplosionSystemTest, ThePlayerIsHurtByDistanceUnlessShielded) {
    struct Case {
        float distance;
        bool immune;
        std::vector<int> damages;
    };
    // Radius 10, power 40: full power at the centre, nothing from 15 cells out.
    for (const Case& c : {Case{0.0f, false, {40}}, Case{7.5f, false, {20}}, Case{14.0f, false, {2}},
                         Case{14.9f, false, {}}, Case{15.0f, false, {}}, Case{0.0f, true, {}}}) {
        // Each case uses its own player and system, placed along x from the centre at (200, 100).
        FakePlayer player(200.0f + c.distance, 100.0f);
        player.immune = c.immune;
        ExplosionSystem explosions;
        explosions.Init(&m_World.Get(), nullptr, &player, nullptr, nullptr);
        explosions.Explode({200.0f, 100.0f, 10.0f, 40.0f});
        EXPECT_EQ(player.damages, c.damages) << c.distance << " immune " << c.immune;
    }
}

TEST_F(ExplosionSystemTest, RequestsMadeAfterTheUpdateRunInTheNextFrame) {
    // This Update runs with nothing pending, so the later request must wait for the next frame.
    m_Explosions.Update();
    m_Explosions.RequestExplosion(100.0f, 100.0f, 5.0f, 10.0f);
    EXPECT_EQ(m_Explosions.Flashes().size(), 0u);
    m_Explosions.Update();
    EXPECT_EQ(m_Explosions.Flashes().size(), 1u);
    EXPECT_TRUE(m_Explosions.PendingRequests().empty());
}

TEST_F(ExplosionSystemTest, BlastsPushBodiesThroughTheBodySystem) {
    PhysicsBodySystem bodies;
    m_Explosions.SetBodies(&bodies);
    // A 2 × 2 slab body at (110, 99), to the right of the blast; the first body spawned gets index
    // 0.
    ASSERT_EQ(bodies.SpawnBody(std::vector<std::uint8_t>(4, kSlab), 2, 2, 110.0f, 99.0f, m_World.Get()), 0);
    m_Explosions.Explode({100.0f, 100.0f, 8.0f, 20.0f});
    // The blast must act through SetBodies to move the body.
    EXPECT_GT(bodies.Bodies()[0].vx, 0.0f);  // away from the blast
}

TEST_F(ExplosionSystemTest, AFlashLightsAtFullStrengthAndFadesOutInNineTenthsOfASecond) {
    m_Explosions.Explode({100.0f, 100.0f, 10.0f, 20.0f});
    RecordingLights lights;
    m_Explosions.FeedLights(lights);
    ASSERT_EQ(lights.lights.size(), 1u);
    // Fresh flash: intensity 1.8, light radius 3 × 10 = 30, and an orange colour.
    EXPECT_FLOAT_EQ(lights.lights[0].intensity, 1.8f);
    EXPECT_FLOAT_EQ(lights.lights[0].radius, 30.0f);
    EXPECT_FLOAT_EQ(lights.lights[0].r, 1.0f);
    EXPECT_FLOAT_EQ(lights.lights[0].g, 0.55f);
    EXPECT_FLOAT_EQ(lights.lights[0].b, 0.22f);

    m_Explosions.DecayFlashes(0.45f);
    lights.lights.clear();
    m_Explosions.FeedLights(lights);
    ASSERT_EQ(lights.lights.size(), 1u);
    // The fade is linear over 0.9 s: 1.8 × (1 − 0.45 / 0.9) = 0.9.
    EXPECT_NEAR(lights.lights[0].intensity, 0.9f, 1e-5f);

    m_Explosions.DecayFlashes(0.45f);
    // Once the full 0.9 s has passed, the flash is removed from the list rather than kept at zero.
    EXPECT_TRUE(m_Explosions.Flashes().empty());
}

TEST_F(ExplosionSystemTest, WithoutAWorldRequestsAndIgnitionsOnlyWait) {
    // The system is never given Init, so it has no world; queued work stays pending instead of
    // acting.
    ExplosionSystem explosions;
    m_World.Put(5, 5, kBlastPowder);
    explosions.QueueIgnition(5, 5);
    explosions.RequestExplosion(5.0f, 5.0f, 5.0f, 5.0f);
    explosions.Update();
    // The powder is still in the shared world, and no flash was made.
    EXPECT_EQ(m_World.Material(5, 5), kBlastPowder);
    EXPECT_TRUE(explosions.Flashes().empty());
}

TEST(ExplosionSystemMissingTest, WithoutFireTheCraterIsBareAndTheGapIsWarnedOnce) {
    // Fire is left out of the tables, so the crater cannot light anything.
    RuleTables::LoadWithout({"fire"});
    LogCapture log;
    TestWorld world(-1, 1, -1, 1);
    world.Fill(80, 120, 80, 120, kStone);
    ExplosionSystem explosions;
    explosions.Init(&world.Get(), nullptr, nullptr, nullptr, nullptr);
    explosions.Explode({100.0f, 100.0f, 8.0f, 10.0f});
    explosions.Explode({110.0f, 100.0f, 8.0f, 10.0f});
    EXPECT_EQ(world.Count(80, 120, 80, 120, kFire), 0);
    EXPECT_EQ(world.Material(100, 100), kAir);
    // Two blasts, yet the gap in the tables is warned about only once.
    EXPECT_EQ(log.Count(LogLevel::WARN, "'fire' not found; nothing will match it"), 1);
}

TEST(ExplosionSystemMissingTest, WithoutBlastPowderNothingDetonates) {
    RuleTables::LoadWithout({"blast_powder"});
    LogCapture log;
    TestWorld world(-1, 1, -1, 1);
    ExplosionSystem explosions;
    explosions.Init(&world.Get(), nullptr, nullptr, nullptr, nullptr);
    // Air must not count as the missing powder: a detonation of an empty cell does nothing.
    explosions.DetonateCell(10, 10);
    // A second detonation of an empty cell; it adds no request and no further warning.
    explosions.DetonateCell(20, 10);
    EXPECT_TRUE(explosions.PendingRequests().empty());
    EXPECT_EQ(log.Count(LogLevel::WARN, "'blast_powder' not found; nothing will match it"), 1);
}

