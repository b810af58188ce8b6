// ParticleSystem without a window: presets, burst sizes, the ring, the emitters' shapes, motion
// under gravity, fading, and the shared generator.
#include "render/ParticleSystem.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

float Speed(const Particle& p) { return std::sqrt(p.vx * p.vx + p.vy * p.vy); }

// The live particles of a pool, in slot order.
std::vector<Particle> Alive(const ParticleSystem& particles) {
    std::vector<Particle> alive;
    for (int i = 0; i < ParticleSystem::kPoolSize; ++i) {
        if (particles.GetParticle(i).alive) alive.push_back(particles.GetParticle(i));
    }
    return alive;
}

} // namespace

TEST(ParticleSystemTest, BurstsFollowThePresetCount) {
    struct Case {
        std::uint8_t material;
        int full;   // EmitMaterialBurst
        int small;  // EmitSmallMaterialBurst: two fifths, at least one
    };
    const Case cases[] = {
        {0, 0, 0},  {1, 0, 0},  {200, 0, 0},  // no debris (ids past the table use air's row)
        {24, 2, 1}, {15, 3, 1}, {10, 4, 1}, {14, 5, 2}, {11, 6, 2}, {23, 8, 3},
    };
    for (const Case& c : cases) {
        ParticleSystem particles;
        particles.EmitMaterialBurst(5.0f, 5.0f, c.material);
        EXPECT_EQ(particles.CountAlive(), c.full) << int{c.material};
        ParticleSystem small;
        small.EmitSmallMaterialBurst(5.0f, 5.0f, c.material);
        EXPECT_EQ(small.CountAlive(), c.small) << int{c.material};
        EXPECT_EQ(small.GetNext(), c.small);
    }
}

TEST(ParticleSystemTest, MaterialParticlesTakeThePresetsLook) {
    ParticleSystem particles;
    particles.EmitMaterialParticles(10.0f, 20.0f, 200, 5);  // beyond the table: air's row
    particles.EmitMaterialParticles(10.0f, 20.0f, 43, 0);   // nothing
    particles.EmitMaterialParticles(10.0f, 20.0f, 43, -3);  // nothing
    const std::vector<Particle> alive = Alive(particles);
    ASSERT_EQ(alive.size(), 5u);
    const ParticlePreset& air = ParticleSystem::PresetFor(0);
    for (const Particle& p : alive) {
        EXPECT_EQ(p.r + p.g + p.b, 0);
        EXPECT_GE(Speed(p), 0.5f * air.speed - 1e-4f);
        EXPECT_LE(Speed(p), air.speed + 1e-4f);
        EXPECT_GE(p.maxLife, 0.7f * air.lifetime - 1e-6f);
        EXPECT_LE(p.maxLife, air.lifetime + 1e-6f);
        EXPECT_FLOAT_EQ(p.life, p.maxLife);
        EXPECT_LE(std::fabs(p.x - 10.0f), 0.75f);
        EXPECT_LE(std::fabs(p.y - 20.0f), 0.75f);
    }
    // A narrow fan flies up (y grows downward).
    ParticleSystem crystal;
    crystal.EmitMaterialParticles(0.0f, 0.0f, 12, 50);  // spread 1.4 around straight up
    for (const Particle& p : Alive(crystal)) {
        EXPECT_EQ(p.r, 200);
        EXPECT_LT(p.vy, 0.0f);
        EXPECT_LE(std::fabs(std::atan2(p.vy, p.vx) + 1.570795f), 1.4f + 1e-4f);
    }
}

TEST(ParticleSystemTest, TheRingOverwritesItsOldestParticles) {
    ParticleSystem particles;
    for (int i = 0; i < 3000; ++i) particles.EmitCone(static_cast<float>(i), 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1, 1.0f, 9, 9, 9);
    EXPECT_EQ(particles.GetNext(), 3000 % 2048);
    EXPECT_EQ(particles.CountAlive(), 2048);
    for (const int slot : {0, 500, 951, 952, 2047}) {
        const int newest = slot < 952 ? slot + 2048 : slot;  // the 2048 last emissions survive
        EXPECT_NEAR(particles.GetParticle(slot).x, static_cast<float>(newest), 1.0f) << slot;
    }
    ParticleSystem burst;
    burst.EmitCone(0.0f, 0.0f, 0.0f, -1.0f, 10.0f, 0.5f, 3000, 1.0f, 1, 2, 3);  // all at once
    EXPECT_EQ(burst.GetNext(), 952);
    EXPECT_EQ(burst.CountAlive(), 2048);
}

TEST(ParticleSystemTest, ConesSprayWithinTheirSpread) {
    ParticleSystem particles;
    particles.EmitCone(4.0f, 4.0f, 3.0f, 4.0f, 50.0f, 0.2f, 200, 0.5f, 255, 128, 0);
    const float base = std::atan2(4.0f, 3.0f);
    const std::vector<Particle> alive = Alive(particles);
    ASSERT_EQ(alive.size(), 200u);
    for (const Particle& p : alive) {
        EXPECT_LE(std::fabs(std::atan2(p.vy, p.vx) - base), 0.2f + 1e-4f);
        EXPECT_GE(Speed(p), 0.7f * 50.0f - 1e-3f);
        EXPECT_LE(Speed(p), 1.2f * 50.0f + 1e-3f);
        EXPECT_GE(p.maxLife, 0.7f * 0.5f - 1e-6f);
        EXPECT_LE(p.maxLife, 1.3f * 0.5f + 1e-6f);
        EXPECT_LE(std::fabs(p.x - 4.0f), 1.0f);
        EXPECT_EQ(p.g, 128);
    }
}

TEST(ParticleSystemTest, DustPuffsAreFourGreySpecksOfAFifthOfASecond) {
    ParticleSystem particles;
    particles.EmitDustPuff(1.0f, 2.0f);
    const std::vector<Particle> alive = Alive(particles);
    ASSERT_EQ(alive.size(), 4u);
    for (const Particle& p : alive) {
        EXPECT_EQ(p.r, 200);
        EXPECT_EQ(p.b, 200);
        EXPECT_FLOAT_EQ(p.maxLife, 0.2f);
        EXPECT_LE(std::fabs(p.vx), 30.0f);
        EXPECT_LE(std::fabs(p.vy), 30.0f);
        EXPECT_LE(std::fabs(p.x - 1.0f), 0.5f);
    }
}

TEST(ParticleSystemTest, ParticlesFallAgeAndDie) {
    ParticleSystem particles;
    particles.EmitCone(0.0f, 0.0f, 1.0f, 0.0f, 20.0f, 0.0f, 1, 1.0f, 1, 1, 1);
    const Particle before = particles.GetParticle(0);
    particles.Update(0.1f);
    const Particle& after = particles.GetParticle(0);
    const float vy = before.vy + ParticleSystem::kGravity * 0.1f;
    EXPECT_FLOAT_EQ(after.x, before.x + before.vx * 0.1f);
    EXPECT_FLOAT_EQ(after.vy, vy);
    EXPECT_FLOAT_EQ(after.y, before.y + vy * 0.1f);  // moved with the new vertical speed
    EXPECT_FLOAT_EQ(after.life, before.life - 0.1f);

    // A life that reaches exactly 0 ends in that update; until then alpha fades, never below 0.
    ParticleSystem fading;
    fading.EmitCone(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1, 0.5f, 1, 1, 1);
    ParticleVertex vertices[ParticleSystem::kPoolSize];
    ASSERT_EQ(fading.FillVertices(vertices), 1);
    EXPECT_FLOAT_EQ(vertices[0].a, 1.0f);
    const float life = fading.GetParticle(0).life;
    fading.Update(life * 0.75f);
    ASSERT_EQ(fading.FillVertices(vertices), 1);
    EXPECT_NEAR(vertices[0].a, 0.25f, 1e-5f);
    fading.Update(fading.GetParticle(0).life);
    EXPECT_FALSE(fading.GetParticle(0).alive);
    EXPECT_EQ(fading.FillVertices(vertices), 0);

    ParticleSystem lifeless;  // a cone with no lifetime: drawn fully faded, gone at the next update
    lifeless.EmitCone(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1, 0.0f, 1, 1, 1);
    ASSERT_EQ(lifeless.FillVertices(vertices), 1);
    EXPECT_EQ(vertices[0].a, 0.0f);
    lifeless.Update(0.016f);
    EXPECT_EQ(lifeless.CountAlive(), 0);
}

TEST(ParticleSystemTest, VerticesCarryPositionColourAndFade) {
    ParticleSystem particles;
    particles.EmitCone(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 2, 1.0f, 255, 51, 0);
    ParticleVertex vertices[ParticleSystem::kPoolSize];
    ASSERT_EQ(particles.FillVertices(vertices), 2);
    EXPECT_FLOAT_EQ(vertices[1].x, particles.GetParticle(1).x);
    EXPECT_FLOAT_EQ(vertices[1].r, 1.0f);
    EXPECT_FLOAT_EQ(vertices[1].g, 0.2f);
    EXPECT_FLOAT_EQ(vertices[1].b, 0.0f);
}

TEST(ParticleSystemTest, TheSameEmissionsFromTheSameSeedGiveTheSameParticles) {
    ParticleSystem::SetRandomState(ParticleSystem::kSeed);
    ParticleSystem first;
    first.EmitMaterialBurst(3.0f, 4.0f, 23);
    first.EmitDustPuff(1.0f, 1.0f);
    first.EmitCone(0.0f, 0.0f, 0.0f, 1.0f, 30.0f, 1.0f, 7, 0.4f, 1, 2, 3);
    const std::uint32_t after = ParticleSystem::GetRandomState();

    ParticleSystem::SetRandomState(ParticleSystem::kSeed);
    ParticleSystem second;
    second.EmitMaterialBurst(3.0f, 4.0f, 23);
    second.EmitDustPuff(1.0f, 1.0f);
    second.EmitCone(0.0f, 0.0f, 0.0f, 1.0f, 30.0f, 1.0f, 7, 0.4f, 1, 2, 3);
    EXPECT_EQ(ParticleSystem::GetRandomState(), after);
    for (int i = 0; i < 8 + 4 + 7; ++i) {
        EXPECT_EQ(first.GetParticle(i).x, second.GetParticle(i).x) << i;
        EXPECT_EQ(first.GetParticle(i).vy, second.GetParticle(i).vy) << i;
        EXPECT_EQ(first.GetParticle(i).life, second.GetParticle(i).life) << i;
    }
    // Five draws per particle from a linear congruential generator (x 1664525 + 1013904223).
    std::uint32_t state = ParticleSystem::kSeed;
    for (int i = 0; i < (8 + 4 + 7) * 5; ++i) state = state * 1664525u + 1013904223u;
    EXPECT_EQ(after, state);
}

TEST(ParticleSystemTest, WithoutOpenGlItStillEmitsButDrawsNothing) {
    LogCapture log;
    ParticleSystem particles;
    EXPECT_FALSE(particles.Initialize());
    EXPECT_EQ(log.Count(LogLevel::ERROR, "ParticleSystem: shader compile failed"), 1);
    EXPECT_FALSE(particles.IsDrawable());
    particles.EmitMaterialBurst(0.0f, 0.0f, 23);
    EXPECT_EQ(particles.CountAlive(), 8);
    particles.Shutdown();  // nothing to delete: harmless
}

// World entry reinitializes the system; when the program cannot be built the specks already
// flying stay, and the ring goes on where it was.
TEST(ParticleSystemTest, AFailedInitializationLeavesThePoolAsItWas) {
    LogCapture log;
    ParticleSystem particles;
    particles.EmitMaterialBurst(3.0f, 4.0f, 23);
    particles.EmitDustPuff(1.0f, 1.0f);
    const Particle first = particles.GetParticle(0);
    ASSERT_FALSE(particles.Initialize());
    EXPECT_EQ(log.Count(LogLevel::ERROR, "ParticleSystem: shader compile failed"), 1);
    EXPECT_EQ(particles.CountAlive(), 8 + 4);
    EXPECT_EQ(particles.GetNext(), 8 + 4);
    EXPECT_EQ(particles.GetParticle(0).x, first.x);
    EXPECT_EQ(particles.GetParticle(0).life, first.life);
}

// The second particle of a burst from the fixed seed, field by field: its draws come after the
// first particle's five, in the order angle, speed, x, y, life. Worked out from the generator and
// the preset (255, 183, 0; speed 95, spread 1.2, life 0.4) apart from this code.
TEST(ParticleSystemTest, ABurstFromTheSeedGivesTheseExactParticles) {
    ParticleSystem::SetRandomState(ParticleSystem::kSeed);
    ParticleSystem particles;
    particles.EmitMaterialBurst(3.0f, 4.0f, 23);
    const Particle& p = particles.GetParticle(1);
    EXPECT_TRUE(p.alive);
    EXPECT_FLOAT_EQ(p.x, 2.315869f);
    EXPECT_FLOAT_EQ(p.y, 3.5255842f);
    EXPECT_NEAR(p.vx, -28.257853f, 1e-4f);  // cos(-1.9107017) x 84.757133
    EXPECT_NEAR(p.vy, -79.907860f, 1e-4f);
    EXPECT_FLOAT_EQ(p.life, 0.3365201f);
    EXPECT_FLOAT_EQ(p.maxLife, 0.3365201f);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 183);
    EXPECT_EQ(p.b, 0);
}
