// PhysicsBodySystem: falling, landing, bouncing and sleeping; floating and sinking; lifting and
// carrying the player; making room; powder going off; blasts; and bodies at the edge of the
// loaded world.
#include "world/PhysicsBodySystem.h"

#include "tests/support/LogCapture.h"
#include "tests/world/MatterFakes.h"
#include "tests/world/RuleTables.h"
#include "world/ExplosionSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace RuleTables;

namespace {

constexpr float kDt = 1.0f / 60.0f;

std::vector<std::uint8_t> Block(int width, int height, std::uint8_t material) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), material);
}

class PhysicsBodySystemTest : public ::testing::Test {
protected:
    void SetUp() override { RuleTables::Load(); }

    // A 4 x 2 body of a material with its top-left corner at (x, y); its index.
    int Slab(float x, float y, std::uint8_t material = kSlab) {
        return m_Bodies.SpawnBody(Block(4, 2, material), 4, 2, x, y, m_World.Get());
    }
    PhysicsBody& Body(int index) { return m_Bodies.Bodies()[static_cast<std::size_t>(index)]; }
    void Frame(WorldPlayer* player = nullptr, CreatureHits* enemies = nullptr, ExplosionSystem* explosions = nullptr) {
        m_Bodies.SnapshotPositions();
        m_Bodies.Update(m_World.Get(), kDt, player, enemies, explosions);
    }

    TestWorld m_World{-1, 1, -1, 1};
    PhysicsBodySystem m_Bodies;
};

} // namespace

TEST_F(PhysicsBodySystemTest, ASlabFallsLandsSlidesAndFallsAsleep) {
    m_World.Fill(0, 200, 100, 100, kStone);
    ASSERT_EQ(Slab(50.0f, 20.0f), 0);
    for (int n = 1; n <= 5; ++n) {
        Frame();
        EXPECT_NEAR(Body(0).vy, 300.0f * kDt * static_cast<float>(n), 1e-3f);
    }
    Body(0).vy = 899.0f;
    Body(0).y = -100.0f;  // high up, so the cap shows before the floor
    Frame();
    EXPECT_FLOAT_EQ(Body(0).vy, 900.0f);

    for (int n = 0; n < 600 && !Body(0).resting; ++n) Frame();
    ASSERT_TRUE(Body(0).resting);
    EXPECT_EQ(static_cast<int>(std::floor(Body(0).y)), 98);  // standing on the floor
    EXPECT_FLOAT_EQ(Body(0).vx, 0.0f);

    // Pushed along the floor it slows by 0.85 a frame and sleeps again below 4 cells/s.
    m_Bodies.PushBody(0, 800.0f);  // mass 16: +50 cells/s
    EXPECT_FALSE(Body(0).resting);
    Frame();
    EXPECT_NEAR(Body(0).vx, 50.0f * 0.85f, 1e-3f);
    for (int n = 0; n < 100 && !Body(0).resting; ++n) Frame();
    EXPECT_TRUE(Body(0).resting);
    EXPECT_GT(Body(0).x, 51.0f);
}

TEST_F(PhysicsBodySystemTest, LandingFastBouncesAFifthBackAndLandingSlowlyStops) {
    struct Case {
        float vyAtImpact;
        float after;
    };
    for (const Case c : {Case{100.0f, -20.0f}, Case{50.0f, 0.0f}}) {
        PhysicsBodySystem bodies;
        m_World.Fill(0, 200, 100, 100, kStone);
        ASSERT_EQ(bodies.SpawnBody(Block(4, 2, kSlab), 4, 2, 10.0f, 98.5f, m_World.Get()), 0);  // the floor a step away
        bodies.Bodies()[0].vy = c.vyAtImpact - 300.0f * kDt;  // gravity comes first
        bodies.Update(m_World.Get(), kDt, nullptr, nullptr, nullptr);
        EXPECT_NEAR(bodies.Bodies()[0].vy, c.after, 1e-3f) << c.vyAtImpact;
    }
}

TEST_F(PhysicsBodySystemTest, LightBodiesRiseInWaterAndHeavyOnesSinkDamped) {
    struct Case {
        std::uint8_t material;
        float vyAfterFourFrames;  // after the first liquid sample in frame 4
    };
    // Frames 1-3: gravity alone, 5 cells/s each. Frame 4: +5, then the sample: the cork (density
    // 0.5) loses 300 / 0.5 / 60 = 10; both lose 1.8 / 60 of what is left.
    for (const Case c : {Case{kCork, (20.0f - 10.0f) * (1.0f - 1.8f * kDt)}, Case{kSlab, 20.0f * (1.0f - 1.8f * kDt)}}) {
        TestWorld world(-1, 1, -1, 1);
        world.Fill(0, 100, 0, 200, kWater);
        PhysicsBodySystem bodies;
        ASSERT_EQ(bodies.SpawnBody(Block(4, 2, c.material), 4, 2, 50.0f, 100.0f, world.Get()), 0);
        for (int n = 0; n < 4; ++n) bodies.Update(world.Get(), kDt, nullptr, nullptr, nullptr);
        EXPECT_FLOAT_EQ(bodies.Bodies()[0].liquidFraction, 1.0f);
        EXPECT_NEAR(bodies.Bodies()[0].vy, c.vyAfterFourFrames, 1e-3f) << int(c.material);
    }
    // Left alone the cork comes up; the slab goes down.
    TestWorld world(-1, 1, -1, 1);
    world.Fill(0, 100, 0, 200, kWater);
    PhysicsBodySystem bodies;
    bodies.SpawnBody(Block(4, 2, kCork), 4, 2, 20.0f, 100.0f, world.Get());
    bodies.SpawnBody(Block(4, 2, kSlab), 4, 2, 60.0f, 100.0f, world.Get());
    for (int n = 0; n < 60; ++n) bodies.Update(world.Get(), kDt, nullptr, nullptr, nullptr);
    EXPECT_LT(bodies.Bodies()[0].y, 100.0f);
    EXPECT_GT(bodies.Bodies()[1].y, 100.0f);
}

TEST_F(PhysicsBodySystemTest, ARisingBodyLiftsThePlayerOnlyWithHeadroom) {
    for (const bool blocked : {false, true}) {
        TestWorld world(-1, 1, -1, 1);
        PhysicsBodySystem bodies;
        FakePlayer player(52.0f, 90.0f);  // feet at 98, on the body's top at 98
        if (blocked) world.Put(53, 87, kStone);  // inside the 5 x 4 cells above the head
        ASSERT_EQ(bodies.SpawnBody(Block(4, 2, kSlab), 4, 2, 50.0f, 98.0f, world.Get()), 0);
        bodies.Bodies()[0].vy = -120.0f;
        bodies.SnapshotPositions();
        bodies.Update(world.Get(), kDt, &player, nullptr, nullptr);
        const PhysicsBody& body = bodies.Bodies()[0];
        if (blocked) {
            EXPECT_FLOAT_EQ(body.y, 98.0f);
            EXPECT_FLOAT_EQ(body.vy, 0.0f);
            EXPECT_FLOAT_EQ(player.y, 90.0f);
            EXPECT_FALSE(bodies.DidPushPlayer(0));
        } else {
            EXPECT_LT(body.y, 98.0f);
            EXPECT_FLOAT_EQ(player.y - 90.0f, body.y - 98.0f);  // lifted by exactly the body's rise
            EXPECT_TRUE(bodies.DidPushPlayer(0));
        }
    }
}

TEST_F(PhysicsBodySystemTest, AFallingBodyStopsOnThePlayerAndNeverShovesItSideways) {
    FakePlayer player(52.0f, 90.0f);         // box 50 .. 54 by 90 .. 98
    ASSERT_EQ(Slab(50.0f, 87.95f), 0);       // just above the head
    ASSERT_EQ(Slab(54.5f, 92.0f), 1);        // just right of the body
    Body(0).vy = 100.0f;
    Body(1).vx = -100.0f;
    Frame(&player);
    EXPECT_FLOAT_EQ(Body(0).vy, 0.0f);
    EXPECT_FLOAT_EQ(Body(0).y, 87.95f);
    EXPECT_FLOAT_EQ(Body(1).vx, 0.0f);
    EXPECT_FLOAT_EQ(Body(1).x, 54.5f);
    EXPECT_FLOAT_EQ(player.x, 52.0f);
    EXPECT_FLOAT_EQ(player.y, 90.0f);
}

TEST_F(PhysicsBodySystemTest, TheCarryMovesThePlayerOnce) {
    // Riding a body that slides: carried by its move.
    m_World.Fill(0, 200, 100, 100, kStone);
    ASSERT_EQ(Slab(50.0f, 98.0f), 0);
    Body(0).vx = 60.0f;
    Frame();
    float dx = 0.0f, dy = 0.0f;
    ASSERT_TRUE(m_Bodies.CarryDelta(52.0f, 89.5f, dx, dy));  // feet at 97.5, just above the body
    EXPECT_FLOAT_EQ(dx, Body(0).x - 50.0f);
    EXPECT_GT(dx, 0.0f);
    EXPECT_FLOAT_EQ(dy, Body(0).y - 98.0f);

    // Lifted by a rising body: its update moved the player already, the carry adds nothing more.
    TestWorld world(-1, 1, -1, 1);
    PhysicsBodySystem bodies;
    FakePlayer player(52.0f, 90.0f);
    bodies.SpawnBody(Block(4, 2, kSlab), 4, 2, 50.0f, 98.0f, world.Get());
    bodies.Bodies()[0].vy = -120.0f;
    bodies.SnapshotPositions();
    bodies.Update(world.Get(), kDt, &player, nullptr, nullptr);
    ASSERT_TRUE(bodies.CarryDelta(player.x, player.y, dx, dy));
    EXPECT_FLOAT_EQ(dy, 0.0f);
    EXPECT_LT(bodies.GetBodyDeltaY(0), 0.0f);

    EXPECT_FALSE(bodies.CarryDelta(0.0f, 0.0f, dx, dy));
}

TEST_F(PhysicsBodySystemTest, FastBodiesHurtSlimesBelowThemWithACooldown) {
    FakeCreatures slimes;
    ASSERT_EQ(Slab(50.0f, 20.0f), 0);
    Body(0).vy = 100.0f;
    Frame(nullptr, &slimes);
    ASSERT_EQ(slimes.hits.size(), 1u);
    EXPECT_FLOAT_EQ(slimes.hits[0].x, Body(0).x + 2.0f);
    EXPECT_FLOAT_EQ(slimes.hits[0].y, Body(0).y + 2.0f);
    EXPECT_FLOAT_EQ(slimes.hits[0].radius, 3.0f);
    EXPECT_EQ(slimes.hits[0].damage, static_cast<int>(16.0f * 0.002f * 105.0f));
    EXPECT_FLOAT_EQ(Body(0).hitCooldown, 0.1f);  // none hit
    Frame(nullptr, &slimes);
    EXPECT_EQ(slimes.hits.size(), 1u);  // cooling down
}

TEST_F(PhysicsBodySystemTest, PowderInABodyGoesOffInFireFromTheMiddleOfThePowder) {
    ExplosionSystem explosions;
    m_World.Fill(40, 60, 50, 56, kFire);
    // A row of ten powder cells under a row of slab: the slab stays as a lighter body.
    std::vector<std::uint8_t> cells = Block(10, 2, kSlab);
    std::fill(cells.begin() + 10, cells.end(), kBlastPowder);
    ASSERT_EQ(m_Bodies.SpawnBody(cells, 10, 2, 45.0f, 49.0f, m_World.Get()), 0);
    ASSERT_EQ(m_Bodies.SpawnBody(Block(10, 1, kBlastPowder), 10, 1, 45.0f, 53.0f, m_World.Get()), 1);
    for (int n = 0; n < 3; ++n) Frame(nullptr, nullptr, &explosions);
    EXPECT_TRUE(explosions.PendingRequests().empty());  // checked every fourth frame
    Frame(nullptr, nullptr, &explosions);

    ASSERT_EQ(explosions.PendingRequests().size(), 2u);
    for (const ExplosionRequest& request : explosions.PendingRequests()) {
        EXPECT_FLOAT_EQ(request.radius, 8.5f);
        EXPECT_FLOAT_EQ(request.power, 10.0f);
        EXPECT_FLOAT_EQ(request.x, 50.0f);
    }
    EXPECT_FLOAT_EQ(explosions.PendingRequests()[0].y, 50.5f);
    EXPECT_FLOAT_EQ(explosions.PendingRequests()[1].y, 53.5f);
    ASSERT_EQ(m_Bodies.Count(), 1);  // the all-powder body is gone
    EXPECT_FLOAT_EQ(Body(0).mass, 20.0f);
    EXPECT_FALSE(Body(0).hasBlastPowder);
}

TEST_F(PhysicsBodySystemTest, BlastsPushBodiesAwayWithinTwoRadii) {
    struct Case {
        float distance;
        bool pushed;
    };
    for (const Case c : {Case{0.0f, false}, Case{5.0f, true}, Case{20.0f, true}, Case{20.01f, false}}) {
        PhysicsBodySystem bodies;
        bodies.SpawnBody(Block(2, 2, kSlab), 2, 2, 99.0f, 99.0f, m_World.Get());  // centre (100, 100)
        bodies.Bodies()[0].resting = true;
        bodies.ApplyExplosionImpulse(100.0f - c.distance, 100.0f, 10.0f, 50.0f);
        const PhysicsBody& body = bodies.Bodies()[0];
        EXPECT_EQ(body.vx > 0.0f, c.pushed) << c.distance;
        EXPECT_EQ(!body.resting, c.pushed) << c.distance;
        if (c.distance == 5.0f) {
            EXPECT_FLOAT_EQ(body.vx, 50.0f * 8.0f / 5.0f);  // mass 8: divided by 1
        }
    }
}

TEST_F(PhysicsBodySystemTest, The33rdBodySettlesTheFirstRestingOneOrIsRefused) {
    m_World.Fill(0, 400, 100, 100, kStone);
    for (int n = 0; n < PhysicsBodySystem::kMaxBodies; ++n) ASSERT_EQ(Slab(static_cast<float>(n * 6), 20.0f), n);
    EXPECT_EQ(Slab(300.0f, 20.0f), -1);  // all awake: no room

    for (int n = 0; n < 300; ++n) Frame();
    Body(0).resting = false;  // the first stays awake, so the second is the one settled
    Body(0).vy = -1.0f;
    ASSERT_TRUE(Body(1).resting);
    EXPECT_EQ(Slab(300.0f, 20.0f), PhysicsBodySystem::kMaxBodies - 1);
    EXPECT_EQ(m_World.Count(6, 9, 98, 99, kSlab), 8);  // the second body is back in the world
    EXPECT_EQ(m_World.Count(0, 3, 98, 99, kSlab), 0);
}

TEST_F(PhysicsBodySystemTest, AnEmptySpawnSettlesNothing) {
    m_World.Fill(0, 400, 100, 100, kStone);
    for (int n = 0; n < PhysicsBodySystem::kMaxBodies; ++n) Slab(static_cast<float>(n * 6), 97.5f);
    for (int n = 0; n < 20; ++n) Frame();
    ASSERT_TRUE(Body(0).resting);
    EXPECT_EQ(m_Bodies.SpawnBody(Block(3, 3, kAir), 3, 3, 300.0f, 20.0f, m_World.Get()), -1);
    EXPECT_EQ(m_Bodies.Count(), PhysicsBodySystem::kMaxBodies);
    EXPECT_EQ(m_World.Count(0, 400, 90, 99, kSlab), 0);
}

TEST_F(PhysicsBodySystemTest, BadSizesAreRefused) {
    EXPECT_EQ(m_Bodies.SpawnBody(Block(4, 2, kSlab), 0, 8, 0.0f, 0.0f, m_World.Get()), -1);
    EXPECT_EQ(m_Bodies.SpawnBody(Block(4, 2, kSlab), 4, -2, 0.0f, 0.0f, m_World.Get()), -1);
    EXPECT_EQ(m_Bodies.SpawnBody(Block(4, 2, kSlab), 3, 3, 0.0f, 0.0f, m_World.Get()), -1);
    EXPECT_EQ(m_Bodies.Count(), 0);
    EXPECT_EQ(m_Bodies.GetBodyDeltaX(5), 0.0f);
    EXPECT_FALSE(m_Bodies.DidPushPlayer(-1));
    m_Bodies.PushBody(3, 10.0f);
}

TEST_F(PhysicsBodySystemTest, AGridWithNothingInItIsRefused) {
    EXPECT_EQ(m_Bodies.SpawnBody({}, 1, 1, 10.0f, 10.0f, m_World.Get()), -1);
    EXPECT_EQ(m_Bodies.SpawnBody(std::vector<std::uint8_t>(6, 0), 3, 2, 10.0f, 10.0f, m_World.Get()), -1);
    EXPECT_EQ(m_Bodies.Count(), 0);
    EXPECT_EQ(m_Bodies.SpawnBody({0, 0, kSlab, 0}, 2, 2, 10.0f, 10.0f, m_World.Get()), 0);
}

TEST_F(PhysicsBodySystemTest, ABodyByAChunkThatIsNotLoadedHoldsUntilItArrives) {
    // The slab rests at the bottom of chunk (0, 0) on a floor in the top row of chunk (0, 1).
    TestWorld world(0, 0, 0, 1);
    world.Fill(0, 255, 256, 256, kStone);
    PhysicsBodySystem bodies;
    ASSERT_EQ(bodies.SpawnBody(Block(4, 2, kSlab), 4, 2, 100.0f, 254.0f, world.Get()), 0);
    for (int n = 0; n < 10; ++n) bodies.Update(world.Get(), kDt, nullptr, nullptr, nullptr);
    ASSERT_TRUE(bodies.Bodies()[0].resting);
    const float restingY = bodies.Bodies()[0].y;

    // The floor's chunk goes away: the slab must not read it as air and fall through.
    world.ClearModified();
    world.Get().Chunks().UnloadChunksOutside(0, 0, 0);
    ASSERT_EQ(world.Get().Chunks().FindChunk(0, 1), nullptr);
    for (int n = 0; n < 120; ++n) bodies.Update(world.Get(), kDt, nullptr, nullptr, nullptr);
    ASSERT_EQ(bodies.Count(), 1);
    EXPECT_FLOAT_EQ(bodies.Bodies()[0].y, restingY);

    // The chunk comes back (empty now): the slab falls into it.
    world.Get().Chunks().GetOrCreateChunk(0, 1);
    for (int n = 0; n < 30; ++n) bodies.Update(world.Get(), kDt, nullptr, nullptr, nullptr);
    EXPECT_GT(bodies.Bodies()[0].y, 256.0f);
}

TEST_F(PhysicsBodySystemTest, MakingRoomSettlesOnlyABodyWhollyInLoadedChunks) {
    TestWorld world(0, 1, 0, 0);
    world.Fill(0, 511, 100, 100, kStone);
    PhysicsBodySystem bodies;
    // The first body rests across into chunk (1, 0), which then goes away; the rest stay awake.
    ASSERT_EQ(bodies.SpawnBody(Block(4, 2, kSlab), 4, 2, 254.0f, 98.0f, world.Get()), 0);
    for (int n = 1; n < PhysicsBodySystem::kMaxBodies; ++n) {
        ASSERT_EQ(bodies.SpawnBody(Block(2, 2, kSlab), 2, 2, static_cast<float>(n * 4), 20.0f, world.Get()), n);
    }
    bodies.Bodies()[0].resting = true;
    world.ClearModified();
    world.Get().Chunks().UnloadChunksOutside(0, 0, 0);
    EXPECT_EQ(bodies.SpawnBody(Block(2, 2, kSlab), 2, 2, 50.0f, 20.0f, world.Get()), -1);
    EXPECT_EQ(bodies.Count(), PhysicsBodySystem::kMaxBodies);

    // A resting body wholly in chunk (0, 0) is taken instead.
    bodies.Bodies()[5].resting = true;
    EXPECT_EQ(bodies.SpawnBody(Block(2, 2, kSlab), 2, 2, 50.0f, 20.0f, world.Get()), PhysicsBodySystem::kMaxBodies - 1);
    EXPECT_EQ(world.Count(20, 21, 20, 21, kSlab), 4);
}

TEST(PhysicsBodySystemMissingTest, WithoutWaterBuoyancyUsesAirAndWarnsOnce) {
    RuleTables::LoadWithout({"water"});
    LogCapture log;
    EXPECT_FLOAT_EQ(PhysicsBodySystem::GetWaterDensity(), 1.0f);
    EXPECT_FLOAT_EQ(PhysicsBodySystem::GetWaterDensity(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::WARN, "PhysicsBodySystem: material 'water' not found; buoyancy using density 1.0"), 1);
}

TEST(PhysicsBodySystemMissingTest, WithoutFireAndAlienLavaPowderNeverGoesOffInAir) {
    RuleTables::LoadWithout({"fire", "alien_lava"});
    LogCapture log;
    TestWorld world(-1, 1, -1, 1);
    PhysicsBodySystem bodies;
    ExplosionSystem explosions;
    ASSERT_EQ(bodies.SpawnBody(Block(4, 1, kBlastPowder), 4, 1, 10.0f, 10.0f, world.Get()), 0);
    for (int n = 0; n < 12; ++n) bodies.Update(world.Get(), kDt, nullptr, nullptr, &explosions);
    EXPECT_TRUE(explosions.PendingRequests().empty());
    EXPECT_EQ(bodies.Count(), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN, "'fire' not found; nothing will match it"), 1);
}
