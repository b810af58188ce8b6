// FireSystem: lifetimes from flammability, burning down, going out beside liquids, the chances of
// spreading to sides and diagonals, torches, embers, and what can never burn.
#include "world/FireSystem.h"

#include "tests/world/RuleTables.h"
#include "world/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace RuleTables;

namespace {

// Records every burst the fire asks for.
class RecordingEmitter : public ParticleEmitter {
public:
    struct Burst {
        float x, y;
        std::uint8_t material;
    };
    void EmitSmallMaterialBurst(float x, float y, std::uint8_t material) override { bursts.push_back({x, y, material}); }
    void EmitMaterialBurst(float, float, std::uint8_t) override { ADD_FAILURE() << "fire throws only small bursts"; }
    std::vector<Burst> bursts;
};

// Calls fn(x, y) for a grid of separate set-ups, 4 cells apart, across the fire's window around
// (0, 0); returns how many.
template <typename Fn>
int ForEachSetUp(Fn fn) {
    int count = 0;
    for (int y = -150; y <= 150; y += 4) {
        for (int x = -150; x <= 150; x += 4, ++count) fn(x, y);
    }
    return count;
}

class FireSystemTest : public ::testing::Test {
protected:
    void SetUp() override { RuleTables::Load(); }

    // Exactly one fire tick around (cx, cy).
    void Tick(int cx = 100, int cy = 100) {
        m_Fire.Update(m_World.Get(), m_Particles, static_cast<float>(cx), static_cast<float>(cy), FireSystem::kTickSeconds);
    }

    TestWorld m_World{-1, 1, -1, 1};
    FireSystem m_Fire;
    RecordingEmitter m_Particles;
};

} // namespace

TEST_F(FireSystemTest, LifetimeShrinksWithFlammability) {
    struct Case {
        float flammability;
        int lifetime;
    };
    for (const Case c : {Case{0.0f, 120}, Case{0.01f, 119}, Case{0.5f, 78}, Case{0.9f, 44}, Case{1.0f, 36},
                         Case{1.19f, 20}, Case{1.5f, 20}}) {
        EXPECT_EQ(FireSystem::IgnitionLifetime(c.flammability), c.lifetime) << c.flammability;
    }
}

TEST_F(FireSystemTest, IgniteSetsOnlyBurnableCellsAlight) {
    struct Case {
        std::uint8_t material;
        bool burns;
    };
    for (const Case c : {Case{kTinder, true}, Case{kStraw, true}, Case{kAir, false}, Case{kStone, false},
                         Case{kWater, false}, Case{kTorch, false}}) {
        m_World.PutRaw(100, 100, {c.material, 20, 5, 0});
        m_World.Get().Chunks().FindChunk(0, 0)->SetActive(false);
        m_Fire.Ignite(m_World.Get(), 100, 100);
        const Cell cell = m_World.At(100, 100);
        if (c.burns) {
            EXPECT_EQ(cell.material, kFire) << int{c.material};
            EXPECT_EQ(cell.health, c.material == kTinder ? 36 : 78);
            EXPECT_EQ(cell.structure, 0);  // the structure burns with it
            EXPECT_TRUE(m_World.Get().Chunks().FindChunk(0, 0)->IsActive());
        } else {
            EXPECT_EQ(cell.material, c.material) << int{c.material};
        }
    }
    // A fire is never lit again: its lifetime is not reset.
    m_World.PutRaw(100, 100, {kFire, 3, 0, 0});
    m_Fire.Ignite(m_World.Get(), 100, 100);
    EXPECT_EQ(m_World.At(100, 100).health, 3);
    // A chunk that is not loaded has nothing to burn.
    TestWorld small(0, 0, 0, 0);
    m_Fire.Ignite(small.Get(), 300, 100);
    EXPECT_EQ(small.Material(300, 100), kAir);
}

TEST_F(FireSystemTest, AFireBurnsDownOneTickAtATimeThenLeavesAir) {
    for (const std::uint8_t material : {kTinder, kStraw}) {
        TestWorld world(0, 0, 0, 0);
        FireSystem fire;
        RecordingEmitter particles;
        world.Put(100, 100, material);
        fire.Ignite(world.Get(), 100, 100);
        const int lifetime = world.At(100, 100).health;
        for (int tick = 1; tick < lifetime; ++tick) {
            fire.Update(world.Get(), particles, 100.0f, 100.0f, FireSystem::kTickSeconds);
            ASSERT_EQ(world.Material(100, 100), kFire) << tick;
            ASSERT_EQ(world.At(100, 100).health, lifetime - tick);
        }
        fire.Update(world.Get(), particles, 100.0f, 100.0f, FireSystem::kTickSeconds);
        EXPECT_EQ(world.Material(100, 100), kAir) << int{material};
        // Embers only on ticks that leave a lifetime divisible by three, at most one each.
        EXPECT_LE(particles.bursts.size(), static_cast<std::size_t>((lifetime - 1) / 3));
        for (const RecordingEmitter::Burst& b : particles.bursts) EXPECT_EQ(b.material, kFire);
    }
}

TEST_F(FireSystemTest, AFireBesideALiquidGoesOutWithOnePuff) {
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        m_Particles.bursts.clear();
        m_World.PutRaw(100 + dx, 100 + dy, {kWater, 0, 0, 0});
        m_World.PutRaw(100, 100, {kFire, 50, 0, 0});
        Tick();
        EXPECT_EQ(m_World.Material(100, 100), kAir);
        ASSERT_EQ(m_Particles.bursts.size(), 1u);
        EXPECT_EQ(m_Particles.bursts[0].material, 0);
        EXPECT_FLOAT_EQ(m_Particles.bursts[0].x, 100.0f);
        m_World.PutRaw(100 + dx, 100 + dy, {kAir, 0, 0, 0});
    }
}

TEST_F(FireSystemTest, FlamesCatchSidesAtAThirdAndDiagonalsAtATenth) {
    // Many separate fires, each with one tinder neighbour; after one tick, the share that caught.
    struct Case {
        int dx, dy;
        double chance;  // per tick: 0.35 x flammability, times 0.3 for a diagonal
    };
    for (const Case c : {Case{1, 0, 0.35}, Case{0, -1, 0.35}, Case{1, -1, 0.105}, Case{-1, 1, 0.105}}) {
        TestWorld world(-1, 0, -1, 0);
        FireSystem fire;
        RecordingEmitter particles;
        const int trials = ForEachSetUp([&](int x, int y) {
            world.PutRaw(x, y, {kFire, 50, 0, 0});
            world.Put(x + c.dx, y + c.dy, kTinder);
        });
        fire.Update(world.Get(), particles, 0.0f, 0.0f, FireSystem::kTickSeconds);
        int caught = 0;
        ForEachSetUp([&](int x, int y) { caught += world.Material(x + c.dx, y + c.dy) == kFire ? 1 : 0; });
        const double share = static_cast<double>(caught) / trials;
        EXPECT_NEAR(share, c.chance, 0.03) << c.dx << "," << c.dy << ": " << caught << " of " << trials;
    }
}

TEST_F(FireSystemTest, WhatCannotBurnNeverCatches) {
    for (const std::uint8_t material : {kStone, kWater, kSand}) {
        TestWorld world(0, 0, 0, 0);
        FireSystem fire;
        RecordingEmitter particles;
        world.PutRaw(100, 100, {kFire, 120, 0, 0});
        world.PutRaw(101, 100, {material, 0, 0, 0});
        world.PutRaw(101, 101, {material, 0, 0, 0});
        for (int i = 0; i < 50; ++i) fire.Update(world.Get(), particles, 100.0f, 100.0f, FireSystem::kTickSeconds);
        EXPECT_EQ(world.Material(101, 100), material);
        EXPECT_EQ(world.Material(101, 101), material);
    }
}

TEST_F(FireSystemTest, TorchesLightTheirSidesAndStay) {
    TestWorld world(-1, 0, -1, 0);
    FireSystem fire;
    RecordingEmitter particles;
    const int trials = ForEachSetUp([&](int x, int y) {
        world.Put(x, y, kTorch);
        world.Put(x - 1, y, kTinder);
        world.Put(x + 1, y + 1, kTinder);  // diagonal: a torch never lights it
    });
    fire.Update(world.Get(), particles, 0.0f, 0.0f, FireSystem::kTickSeconds);
    int caught = 0;
    ForEachSetUp([&](int x, int y) {
        caught += world.Material(x - 1, y) == kFire ? 1 : 0;
        EXPECT_EQ(world.Material(x, y), kTorch);
    });
    EXPECT_NEAR(static_cast<double>(caught) / trials, 0.35, 0.03);
    // Long after, every side tinder has caught and burnt away; the diagonal one is untouched.
    for (int i = 0; i < 100; ++i) fire.Update(world.Get(), particles, 0.0f, 0.0f, FireSystem::kTickSeconds);
    int left = 0;
    ForEachSetUp([&](int x, int y) {
        left += world.Material(x, y) == kTorch && world.Material(x - 1, y) == kAir && world.Material(x + 1, y + 1) == kTinder;
    });
    EXPECT_EQ(left, trials);
}

TEST_F(FireSystemTest, OnlyAwakeChunksInsideTheWindowBurn) {
    m_World.PutRaw(100, 100, {kFire, 50, 0, 0});
    m_World.PutRaw(300, 100, {kFire, 50, 0, 0});   // outside the window around (100, 100)
    m_World.PutRaw(-50, 100, {kFire, 50, 0, 0});   // inside, but in a chunk put to sleep
    m_World.Get().Chunks().FindChunk(-1, 0)->SetActive(false);
    Tick();
    EXPECT_EQ(m_World.At(100, 100).health, 49);
    EXPECT_EQ(m_World.At(300, 100).health, 50);
    EXPECT_EQ(m_World.At(-50, 100).health, 50);
    EXPECT_FALSE(m_World.Get().Chunks().FindChunk(0, 0)->IsModified());  // fire alone keeps nothing
}

TEST_F(FireSystemTest, TicksComeTwelveTimesASecondAtMostOncePerCall) {
    m_World.PutRaw(100, 100, {kFire, 50, 0, 0});
    m_Fire.Update(m_World.Get(), m_Particles, 100.0f, 100.0f, 0.05f);
    EXPECT_EQ(m_World.At(100, 100).health, 50);
    m_Fire.Update(m_World.Get(), m_Particles, 100.0f, 100.0f, 0.05f);  // 0.1 s: one tick
    EXPECT_EQ(m_World.At(100, 100).health, 49);
    EXPECT_TRUE(m_Fire.RowsLeftToRight());
    m_Fire.Update(m_World.Get(), m_Particles, 100.0f, 100.0f, 1.0f);  // a long frame: still one
    EXPECT_EQ(m_World.At(100, 100).health, 48);
    EXPECT_FALSE(m_Fire.RowsLeftToRight());
}

// One tick of a small scene, cell for cell: the order of the scan (bottom row first, left to right
// on the first tick), the order of the draws (ember, sides, diagonals; a torch's sides) and the
// fires lit ahead of the scan that burn in the same tick all show in which cells catch and in the
// generator's state afterwards. Worked out from the fire's rules apart from this code.
TEST_F(FireSystemTest, OneTickOfAFixedSceneLightsExactlyTheseCells) {
    TestWorld world(0, 0, 0, 0);
    struct Placed {
        int x, y;
        Cell cell;
    };
    //        x:  99      100      101     ...  104     105
    // row  99:   tinder  tinder   tinder
    // row 100:   tinder  fire 10  straw                tinder
    // row 101:   straw   stone    tinder       tinder  torch
    const Placed scene[] = {
        {99, 99, {kTinder, 0, 0, 0}},  {100, 99, {kTinder, 0, 0, 0}}, {101, 99, {kTinder, 0, 0, 0}},
        {99, 100, {kTinder, 0, 0, 0}}, {100, 100, {kFire, 10, 0, 0}}, {101, 100, {kStraw, 0, 0, 0}},
        {99, 101, {kStraw, 0, 0, 0}},  {100, 101, {kStone, 0, 0, 0}}, {101, 101, {kTinder, 0, 0, 0}},
        {104, 101, {kTinder, 0, 0, 0}}, {105, 101, {kTorch, 0, 0, 0}}, {105, 100, {kTinder, 0, 0, 0}},
    };
    for (const Placed& p : scene) world.PutRaw(p.x, p.y, p.cell);

    FireSystem fire;
    RecordingEmitter particles;
    fire.Update(world.Get(), particles, 100.0f, 100.0f, FireSystem::kTickSeconds);

    const Placed after[] = {
        {99, 99, {kTinder, 0, 0, 0}},   {100, 99, {kFire, 36, 0, 0}},  {101, 99, {kFire, 35, 0, 0}},
        {99, 100, {kFire, 36, 0, 0}},   {100, 100, {kFire, 9, 0, 0}},  {101, 100, {kFire, 77, 0, 0}},
        {99, 101, {kStraw, 0, 0, 0}},   {100, 101, {kStone, 0, 0, 0}}, {101, 101, {kTinder, 0, 0, 0}},
        {104, 101, {kFire, 36, 0, 0}},  {105, 101, {kTorch, 0, 0, 0}}, {105, 100, {kTinder, 0, 0, 0}},
    };
    for (const Placed& p : after) {
        const Cell cell = world.At(p.x, p.y);
        EXPECT_EQ(cell.material, p.cell.material) << p.x << "," << p.y;
        EXPECT_EQ(cell.health, p.cell.health) << p.x << "," << p.y;
    }
    EXPECT_EQ(world.Count(80, 120, 80, 120, kFire), 6) << "no fire outside the scene";
    ASSERT_EQ(particles.bursts.size(), 1u);  // the ember of the fire whose life fell to 9
    EXPECT_EQ(particles.bursts[0].x, 100.0f);
    EXPECT_EQ(particles.bursts[0].y, 100.0f);
    EXPECT_EQ(particles.bursts[0].material, kFire);
    EXPECT_EQ(fire.GetRandomState(), 0x2fe23695u);
}
