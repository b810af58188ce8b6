// Player: the body step on a small hand-built world: standing, jumping, step-ups, water, ropes,
// hazards, death and respawn, and what happens at the edge of chunks that are not loaded.
#include "gameplay/Player.h"
#include "tests/world/TestTables.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kGround = 100;  // the ground row of the fixture's floor; feet stand at y + 8 = 100

class PlayerBodyTest : public ::testing::Test {
protected:
    void SetUp() override { TestTables::Load(); }

    // Loads the chunks cx0..cx1 x cy0..cy1 (all air: the world has no generator).
    void LoadChunks(int cx0, int cx1, int cy0, int cy1) {
        for (int cy = cy0; cy <= cy1; ++cy) {
            for (int cx = cx0; cx <= cx1; ++cx) m_World.Chunks().GetOrCreateChunk(cx, cy);
        }
    }

    void Fill(int x0, int y0, int x1, int y1, std::uint8_t material) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) m_World.SetCell(x, y, material);
        }
    }

    // The usual world: the chunks around the origin with a stone floor at kGround.
    void BuildFloor() {
        LoadChunks(-1, 1, -1, 1);
        Fill(-200, kGround, 200, kGround + 2, TestTables::kPlain);
    }

    // A player standing on the floor at x, settled and no longer invulnerable.
    Player StandingAt(float x) {
        Player player;
        player.Reset(x, static_cast<float>(kGround) - 8.0f);
        player.invulnerableTimer = 0.0f;
        Step(player, 0.0f, false, 2);
        return player;
    }

    void Step(Player& player, float moveX, bool jump, int updates, float dt = kDt) {
        for (int i = 0; i < updates; ++i) player.Update(dt, moveX, jump, m_World, nullptr);
    }

    World m_World;
};

} // namespace

TEST_F(PlayerBodyTest, StandingOnLevelGroundStaysGroundedOnTheGroundRow) {
    BuildFloor();
    Player player = StandingAt(20.5f);
    for (int i = 0; i < 120; ++i) {
        Step(player, 0.0f, false, 1);
        ASSERT_TRUE(player.onGround) << "update " << i;
        ASSERT_EQ(player.y + 8.0f, static_cast<float>(kGround)) << "update " << i;
        ASSERT_EQ(player.vy, 0.0f);
    }
    EXPECT_FALSE(player.walking);
}

TEST_F(PlayerBodyTest, AJumpPressedJustBeforeLandingIsPerformedOnLanding) {
    struct Case {
        float dropCells;  // feet this far above the floor, falling from rest
        bool jumps;
    };
    // Landing from 1 cell takes about 0.06 s (inside the 0.1 s buffer); from 10 cells, 0.18 s.
    for (const Case c : {Case{1.0f, true}, Case{10.0f, false}}) {
        BuildFloor();
        Player player;
        player.Reset(20.5f, static_cast<float>(kGround) - 8.0f - c.dropCells);
        player.invulnerableTimer = 0.0f;
        Step(player, 0.0f, true, 1);  // one frame's press while still in the air
        bool jumped = false;
        for (int i = 0; i < 30 && !jumped; ++i) {
            Step(player, 0.0f, false, 1);
            jumped = player.vy < -100.0f;
        }
        EXPECT_EQ(jumped, c.jumps) << c.dropCells;
    }
}

TEST_F(PlayerBodyTest, AJumpShortlyAfterLeavingTheGroundStillCounts) {
    struct Case {
        int updatesInAir;  // updates between losing the ground and the press
        bool jumps;
    };
    for (const Case c : {Case{1, true}, Case{4, true}, Case{8, false}}) {
        BuildFloor();
        Player player = StandingAt(20.5f);
        Fill(10, kGround, 30, kGround + 2, 0);  // the floor falls away under the feet
        Step(player, 0.0f, false, c.updatesInAir);
        ASSERT_FALSE(player.onGround);
        ASSERT_GT(player.vy, 0.0f);
        Step(player, 0.0f, true, 1);
        EXPECT_EQ(player.vy < 0.0f, c.jumps) << c.updatesInAir << " updates in the air, vy " << player.vy;
    }
}

TEST_F(PlayerBodyTest, ReleasingJumpWhileRisingHalvesTheSpeedOncePerRelease) {
    BuildFloor();
    Player player = StandingAt(20.5f);
    Step(player, 0.0f, true, 1);
    const float held = player.vy;
    ASSERT_FLOAT_EQ(held, -280.0f + 600.0f * kDt);
    Step(player, 0.0f, false, 1);
    EXPECT_FLOAT_EQ(player.vy, held * 0.5f + 600.0f * kDt);
    const float afterCut = player.vy;
    Step(player, 0.0f, false, 1);
    EXPECT_FLOAT_EQ(player.vy, afterCut + 600.0f * kDt) << "no second cut without a new press";
}

TEST_F(PlayerBodyTest, WallsUpToFiveCellsAreClimbedAndSixBlock) {
    struct Case {
        int height;
        bool climbs;
    };
    for (const Case c : {Case{1, true}, Case{3, true}, Case{5, true}, Case{6, false}, Case{12, false}}) {
        BuildFloor();
        Fill(40, kGround - c.height, 200, kGround - 1, TestTables::kPlain);
        Player player = StandingAt(30.5f);
        Step(player, 1.0f, false, 60);
        if (c.climbs) {
            EXPECT_GT(player.x, 42.0f) << c.height;
            EXPECT_LE(player.y + 8.0f, static_cast<float>(kGround - c.height)) << c.height;
        } else {
            EXPECT_FLOAT_EQ(player.x, 38.0f) << "stopped with its right edge on the wall, height " << c.height;
            EXPECT_EQ(player.vx, 0.0f);
            EXPECT_EQ(player.y + 8.0f, static_cast<float>(kGround)) << "walks level ground without a bob";
        }
    }
}

TEST_F(PlayerBodyTest, FallingIntoWaterCutsTheSpeedOnceAndSinkingIsCapped) {
    BuildFloor();
    Fill(0, kGround - 60, 40, kGround - 1, TestTables::kWater);
    Player player;
    player.Reset(20.5f, static_cast<float>(kGround - 60) - 7.5f);  // feet just inside the surface
    player.vy = 400.0f;
    Step(player, 0.0f, false, 1);
    EXPECT_TRUE(player.inLiquid);
    const float entry = 400.0f * 0.45f + 0.24f * 600.0f * kDt;  // only the feet are wet
    EXPECT_NEAR(player.vy, entry - entry * 2.0f * kDt, 1e-3f);

    player.maxFallSpeed = 40.0f;  // sinking never exceeds half the fall cap
    for (int i = 0; i < 120; ++i) {
        Step(player, 0.0f, false, 1);
        ASSERT_LE(player.vy, 20.0f) << "update " << i;
    }
    EXPECT_TRUE(player.inLiquid);
    EXPECT_TRUE(player.submerged);
}

TEST_F(PlayerBodyTest, ClimbingOffTheTopOfARopeGivesAHop) {
    BuildFloor();
    Fill(20, kGround - 40, 20, kGround - 20, TestTables::kRope);
    Player player;
    player.Reset(20.5f, static_cast<float>(kGround - 30));
    player.climbInput = -1.0f;
    bool wasOnRope = false;
    for (int i = 0; i < 120; ++i) {
        Step(player, 0.0f, true, 1);
        if (player.onRope) {
            wasOnRope = true;
            ASSERT_FLOAT_EQ(player.vy, -55.0f);
            continue;
        }
        ASSERT_TRUE(wasOnRope);
        EXPECT_FLOAT_EQ(player.vy, -130.0f + 600.0f * kDt);
        return;
    }
    FAIL() << "never left the rope";
}

TEST_F(PlayerBodyTest, TwoMagmaCellsHurtEveryThreeQuartersOfASecondAndOneDoesNot) {
    struct Case {
        int magmaCells;
        bool resistant;
        int hpAfterOneSecond;
    };
    for (const Case c : {Case{1, false, 100}, Case{2, false, 90}, Case{2, true, 100}}) {
        BuildFloor();
        Player player = StandingAt(20.5f);
        // At the edge of the box, away from the centre column the swim probe reads.
        for (int i = 0; i < c.magmaCells; ++i) m_World.SetCell(18, kGround - 8 + i, TestTables::kMagma);
        player.magmaResistant = c.resistant;
        Step(player, 0.0f, false, 60);
        EXPECT_EQ(player.hp, c.hpAfterOneSecond) << c.magmaCells << " magma cells";
    }
}

TEST_F(PlayerBodyTest, PlasmaAndBurialHurt) {
    BuildFloor();
    Player player = StandingAt(20.5f);
    m_World.SetCell(21, kGround - 4, TestTables::kPlasma);
    Step(player, 0.0f, false, 1);
    EXPECT_EQ(player.hp, 75);

    Player buried = StandingAt(60.5f);
    Fill(58, kGround - 3, 62, kGround - 1, TestTables::kSand);  // 15 of the 45 box cells: a third
    Step(buried, 0.0f, false, 61);
    EXPECT_TRUE(buried.buried);
    EXPECT_EQ(buried.hp, 88);
}

TEST_F(PlayerBodyTest, TheDeadRespawnAtTheSpawnPointAfterThreeSeconds) {
    BuildFloor();
    Player player = StandingAt(20.5f);
    player.maxHpBonus = 30;
    Step(player, 1.0f, false, 30);  // walk away from the spawn point
    const float diedAtX = player.x;
    ASSERT_GT(diedAtX, 25.0f);
    ASSERT_TRUE(player.TakeDamage(100));
    ASSERT_TRUE(player.dead);

    Step(player, 1.0f, true, 170);  // 2.83 s: still lying where it died
    EXPECT_TRUE(player.dead);
    EXPECT_EQ(player.x, diedAtX);
    Step(player, 0.0f, false, 15);
    EXPECT_FALSE(player.dead);
    EXPECT_EQ(player.x, 20.5f);
    EXPECT_EQ(player.hp, 100) << "the bonus is not part of a respawn";
    EXPECT_GT(player.invulnerableTimer, 1.8f);
}

TEST_F(PlayerBodyTest, HealStopsAtTheMaximumAndNeverRevives) {
    Player player;
    player.hp = 50;
    player.maxHpBonus = 20;
    player.Heal(30);
    EXPECT_EQ(player.hp, 80);
    player.Heal(100);
    EXPECT_EQ(player.hp, 120);
    player.hp = 0;
    player.dead = true;
    player.Heal(50);
    EXPECT_EQ(player.hp, 0);
}

TEST_F(PlayerBodyTest, AimPointsFromTheChestAndTurnsTheBody) {
    Player player;
    player.Reset(10.0f, 20.0f);
    player.AimAt(10.0f, 34.0f);  // straight down from the chest at y + 4
    EXPECT_FLOAT_EQ(player.aimDirX, 0.0f);
    EXPECT_FLOAT_EQ(player.aimDirY, 1.0f);
    EXPECT_EQ(player.facing, 1) << "within half a cell the facing stays";
    player.AimAt(4.0f, 24.0f);
    EXPECT_FLOAT_EQ(player.aimDirX, -1.0f);
    EXPECT_EQ(player.facing, -1);
    player.AimAt(10.2f, 24.1f);  // too close to say where: the direction stays
    EXPECT_FLOAT_EQ(player.aimDirX, -1.0f);
}

TEST_F(PlayerBodyTest, AFallAtFullSpeedNeverPassesThroughAOneCellFloor) {
    for (const float start : {0.0f, 0.3f, 0.9f, 1.5f, 1.95f}) {
        LoadChunks(-1, 1, -1, 1);
        Fill(-50, kGround, 50, kGround, TestTables::kPlain);
        Player player;
        player.Reset(0.5f, static_cast<float>(kGround) - 60.0f + start);
        player.vy = 500.0f;
        Step(player, 0.0f, false, 20, 0.033f);
        EXPECT_EQ(player.y + 8.0f, static_cast<float>(kGround)) << "start offset " << start;
        EXPECT_TRUE(player.onGround);
    }
}

// Cells of a chunk that is not loaded would read as air; the body waits at the chunk's edge.
TEST_F(PlayerBodyTest, AboveAChunkThatIsNotLoadedTheBodyWaitsThenFallsOnWhenItArrives) {
    LoadChunks(0, 0, 0, 0);  // chunk (0, 1) below is missing
    Player player;
    player.Reset(100.5f, 200.0f);
    Step(player, 0.0f, false, 120);
    EXPECT_EQ(player.y + 8.0f, 256.0f) << "resting on the edge of the missing chunk";

    LoadChunks(0, 0, 1, 1);  // it arrives, all air
    Step(player, 0.0f, false, 10);
    EXPECT_GT(player.y + 8.0f, 258.0f);
    EXPECT_FALSE(player.onGround);
}

TEST_F(PlayerBodyTest, BesideAChunkThatIsNotLoadedTheBodyStopsThenWalksOnWhenItArrives) {
    LoadChunks(0, 0, 0, 0);  // chunk (1, 0) to the right is missing
    Fill(0, kGround, 255, kGround, TestTables::kPlain);
    Player player = StandingAt(240.5f);
    Step(player, 1.0f, false, 60);
    EXPECT_FLOAT_EQ(player.x, 254.0f) << "its right edge on the chunk border";
    EXPECT_EQ(player.y + 8.0f, static_cast<float>(kGround));

    LoadChunks(1, 1, 0, 0);
    Fill(256, kGround, 400, kGround, TestTables::kPlain);
    Step(player, 1.0f, false, 30);
    EXPECT_GT(player.x, 270.0f);
}

TEST_F(PlayerBodyTest, ARespawnPointWhoseChunksWereUnloadedHoldsTheBodyStill) {
    LoadChunks(0, 0, 0, 0);
    Fill(0, kGround, 255, kGround, TestTables::kPlain);
    Player player;
    player.Reset(600.5f, 40.0f);  // spawn in chunk (2, 0), which is not loaded
    player.x = 100.5f;             // but the player is elsewhere when it dies
    player.y = static_cast<float>(kGround) - 8.0f;
    player.invulnerableTimer = 0.0f;
    ASSERT_TRUE(player.TakeDamage(100));
    Step(player, 0.0f, false, 185);
    ASSERT_FALSE(player.dead);
    ASSERT_EQ(player.x, 600.5f);
    Step(player, 1.0f, false, 60);
    EXPECT_NEAR(player.x, 600.5f, 1.0f) << "held within the cell it respawned in";
    EXPECT_EQ(player.y, 40.0f);

    LoadChunks(2, 2, 0, 0);
    Fill(512, kGround, 700, kGround, TestTables::kPlain);
    Step(player, 0.0f, false, 60);
    EXPECT_EQ(player.y + 8.0f, static_cast<float>(kGround)) << "fell to the floor once the chunk came";
}

TEST_F(PlayerBodyTest, AWallOnEitherSideNeverHoldsTheBodyUpInTheAir) {
    struct Case {
        float moveX;
        float stopX;  // the body's edge on the wall's face
    };
    for (const Case c : {Case{1.0f, 38.0f}, Case{-1.0f, 13.0f}}) {
        BuildFloor();
        Fill(40, kGround - 90, 50, kGround - 1, TestTables::kPlain);  // higher than a jump
        Fill(0, kGround - 90, 10, kGround - 1, TestTables::kPlain);
        Player player = StandingAt(25.5f);
        Step(player, c.moveX, true, 20);  // jump and press against the wall on the way up
        ASSERT_LT(player.y + 8.0f, static_cast<float>(kGround - 20));
        Step(player, c.moveX, false, 120);
        EXPECT_FLOAT_EQ(player.x, c.stopX) << c.moveX;
        EXPECT_EQ(player.y + 8.0f, static_cast<float>(kGround)) << "slid down to the floor, moving " << c.moveX;
    }
}
