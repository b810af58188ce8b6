// EnemySystem: spawning slimes and hitting them.
#include "creatures/EnemySystem.h"

#include "core/Logger.h"
#include "render/FloatingTextSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Picked at random per hit with rand() % 3, so the index stays within 0 .. 2.
constexpr const char* kHurtWords[3] = {"Splatter!", "Ouch!", "My jelly!"};
constexpr std::uint32_t kHurtColour = 0xff4040ffu;
constexpr float kWordRise = 10.0f;
constexpr float kHalfWidth = 3.75f;     // of the unscaled body
constexpr float kHalfHeight = 3.0f;
constexpr float kKnockLift = 55.0f;
// A hit of 20 or more, or a killing hit, shows its word emphasised.
constexpr int kEmphasisDamage = 19;

// sizeClass is unsigned, so clamping it to 3 keeps the index within kScale's four entries.
float ScaleOf(const Enemy& slime) { return EnemySystem::kScale[std::min<int>(slime.sizeClass, 3)]; }

// Every live slime whose body reaches into the circle, with the distance from the centre.
template <typename Fn>
void ForEachInReach(std::vector<Enemy>& slimes, float x, float y, float radius, Fn fn) {
    for (Enemy& slime : slimes) {
        if (!slime.alive) continue;
        const float s = ScaleOf(slime);
        // Distance is measured to the body's centre, half the scaled height from the slime's y
        // (4.5 cells for class 3).
        const float d = std::hypot(slime.x - x, slime.y + kHalfHeight * s - y);
        // A body touched by its edge still counts: radius 10 reaches class-0 centres 13.75 away
        // and class-3 centres 15.625 away.
        if (d > radius + kHalfWidth * s) continue;
        fn(slime, d);
    }
}

} // namespace

bool EnemySystem::Initialize() {
    Logger::Log(LogLevel::INFO, "EnemySystem initialized (render delegated to WorldRenderer).");
    return true;
}

void EnemySystem::Spawn(float x, float y, int tier) {
    Enemy slime;
    slime.x = slime.homeX = x;
    slime.y = slime.homeY = y;
    // New slimes start walking at 22 towards positive x.
    slime.vx = kWanderSpeed;
    // Out-of-range tiers are clamped: tier 7 becomes class 3 with 170 hp, and tier -2 becomes
    // class 0 with 30 hp.
    slime.sizeClass = static_cast<std::uint8_t>(std::clamp(tier, 0, 3));
    slime.hp = slime.maxHp = kHealth[slime.sizeClass];
    m_Entities.push_back(slime);
}

void EnemySystem::SpawnHunter(float x, float y) {
    Spawn(x, y, 0);
    // back() is the slime Spawn just appended; it starts activated, so it does not wait for the
    // player to come within reach.
    m_Entities.back().hunter = true;
    m_Entities.back().activated = true;
}

void EnemySystem::Update(float, World&, Player&, bool, const std::vector<PointLight>*) {}

// A slime killed here is marked dead and skipped by every later reach test; outX/outY are
// overwritten by each death, so the last one wins, and the hit count includes the slain.
bool EnemySystem::DamageInRadius(float x, float y, float radius, int damage, float* outX, float* outY, int* outHits) {
    bool killed = false;
    int hits = 0;
    ForEachInReach(m_Entities, x, y, radius, [&](Enemy& slime, float d) {
        ++hits;
        slime.hp -= static_cast<float>(damage);
        if (m_FloatingTexts) {
            m_FloatingTexts->AddDamageNumber(slime.x, slime.y - kWordRise, kHurtWords[std::rand() % 3], kHurtColour,
                                             damage > kEmphasisDamage || slime.hp <= 0.0f);
        }
        slime.hitFlash = 1.0f;
        // Knocked away from the hit, lighter slimes further; a hit dead centre pushes it back
        // the way it came.
        const float s = std::max(ScaleOf(slime), 0.5f);
        // Damage is capped at 40 for knockback: 10 damage gives 104, and 100 damage gives 206,
        // which pushes a class-3 slime by about 137.
        const float strength = static_cast<float>(std::min(damage, 40)) * 3.4f + 70.0f;
        // Unit x-direction away from the hit; within 0.01 of the centre it takes the opposite of
        // facing, which also avoids dividing by a near-zero distance.
        const float dx = d <= 0.01f ? -static_cast<float>(slime.facing) : (slime.x - x) / d;
        slime.vx += strength * dx / s;
        // Lift shrinks with size: 55 for class 0, about 36.7 for class 3.
        slime.vy -= kKnockLift / s;
        // hp is not clamped, so a dead slime keeps its negative hp.
        if (slime.hp <= 0.0f) {
            slime.alive = false;
            killed = true;
            if (outX) *outX = slime.x;
            if (outY) *outY = slime.y;
        }
    });
    // Written even when nothing was in reach (0).
    if (outHits) *outHits = hits;
    return killed;
}

bool EnemySystem::HitInRadius(float x, float y, float radius, int damage, int* hitCount) {
    // The CreatureHits entry drops the death position and keeps only the kill flag and the count.
    return DamageInRadius(x, y, radius, damage, nullptr, nullptr, hitCount);
}

void EnemySystem::IgniteInRadius(float x, float y, float radius, float seconds) {
    // Both effects overwrite any remaining time rather than adding to it; dead slimes are never
    // touched.
    ForEachInReach(m_Entities, x, y, radius, [&](Enemy& slime, float) { slime.burn = seconds; });
}

void EnemySystem::ChillInRadius(float x, float y, float radius, float seconds) {
    ForEachInReach(m_Entities, x, y, radius, [&](Enemy& slime, float) { slime.chill = seconds; });
}

std::vector<SlimeRenderInfo> EnemySystem::BuildRenderList() const {
    std::vector<SlimeRenderInfo> list;
    for (const Enemy& slime : m_Entities) {
        if (!slime.alive) continue;
        list.push_back({slime.x, slime.y, slime.facing, slime.hitFlash, slime.animTime, slime.hp, slime.maxHp,
                        static_cast<std::uint8_t>(slime.dormant), slime.sizeClass});
    }
    return list;
}

// Dead hunters still in the list are not counted.
int EnemySystem::CountHunters() const {
    return static_cast<int>(std::count_if(m_Entities.begin(), m_Entities.end(),
                                          [](const Enemy& slime) { return slime.alive && slime.hunter; }));
}

// The sums are added to, never zeroed, so the caller starts them at zero and may add several
// systems before dividing by count, which can stay 0.
void EnemySystem::AccumulateHunterPositions(float& sumX, float& sumY, int& count) const {
    for (const Enemy& slime : m_Entities) {
        if (!slime.alive || !slime.hunter) continue;
        sumX += slime.x;
        sumY += slime.y;
        ++count;
    }
}

void EnemySystem::ClearHunterFlags() {
    // Dead slimes lose the flag too.
    for (Enemy& slime : m_Entities) slime.hunter = false;
}

void EnemySystem::ResetAll() {
    // Hunter flags, hp and the death flag are not touched here; only the wander timer, ground
    // contact and activation are cleared after ReturnHome.
    for (Enemy& slime : m_Entities) {
        ReturnHome(slime);
        slime.wanderTimer = 0.0f;
        slime.onGround = slime.activated = false;
    }
    m_DeathQueue.clear();
}
