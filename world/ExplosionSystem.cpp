// ExplosionSystem: detonating powder, the crater, the blast's reach and its flash.
#include "world/ExplosionSystem.h"

#include "core/FloatToInt.h"
#include "world/CreatureHits.h"
#include "world/LightSink.h"
#include "world/MaterialDatabase.h"
#include "world/ParticleEmitter.h"
#include "world/PhysicsBodySystem.h"
#include "world/TextEmitter.h"
#include "world/World.h"
#include "world/WorldPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// A crater wider than any blast the game makes; a wild request (the console, a huge powder body)
// is held here so that the square of the radius stays an int and the frame stays finite.
constexpr int kMaxCraterRadius = 1024;
constexpr float kCreatureReach = 1.5f;          // creatures and the player are hurt out to 1.5 radii
constexpr int kFireRollPercent = 18;            // of the crater's cells catch fire
constexpr int kRingCells = 10;                  // fires on the crater's rim
constexpr float kFullTurn = 6.2831855f;
constexpr int kParticleBursts = 15;
constexpr float kTextRise = 8.0f;               // "BOOM!" shows this far above the centre
constexpr std::uint32_t kBoomColour = 0xff5060ffu;
constexpr float kFlashRadiusFactor = 3.0f;      // the flash lights three times the blast's radius
constexpr float kFlashIntensity = 1.8f;
constexpr PointLight kFlashColour{0.0f, 0.0f, 0.0f, 1.0f, 0.55f, 0.22f, 0.0f};

} // namespace

void ExplosionSystem::Init(World* world, CreatureHits* enemies, WorldPlayer* player, ParticleEmitter* particles,
                           TextEmitter* texts) {
    m_World = world;
    m_Enemies = enemies;
    m_Player = player;
    m_Particles = particles;
    m_Texts = texts;
}

void ExplosionSystem::RequestExplosion(float x, float y, float radius, float power) {
    m_Requests.push_back({x, y, radius, power});
}

void ExplosionSystem::Update() {
    for (std::size_t i = 0; i < m_Ignitions.size(); ++i) DetonateCell(m_Ignitions[i].x, m_Ignitions[i].y);
    m_Ignitions.clear();

    // The batch is taken out first: blasts that ask for more (bodies set off by this one) wait
    // for the next frame instead of growing the list being walked.
    m_Running.clear();
    std::swap(m_Running, m_Requests);
    for (const ExplosionRequest& request : m_Running) Explode(request);
    m_Running.clear();
}

void ExplosionSystem::DetonateCell(int x, int y) {
    if (!m_World) return;
    std::uint8_t powder = 0;
    if (!MaterialDatabase::LookupId("blast_powder", powder)) return;
    if (m_World->GetCell(x, y).material != powder) return;

    // No visited set: a cleared cell reads as air when it comes up again. What is still on the
    // stack when 500 cells have gone off stays in the world for a later spark.
    int count = 0;
    long long sumX = 0;
    long long sumY = 0;
    m_FillStack.clear();
    m_FillStack.push_back({x, y});
    while (!m_FillStack.empty() && count < kMaxDetonatedCells) {
        const IgnitionCell at = m_FillStack.back();
        m_FillStack.pop_back();
        if (m_World->GetCell(at.x, at.y).material != powder) continue;
        m_World->SetCell(at.x, at.y, 0);
        ++count;
        sumX += at.x;
        sumY += at.y;
        m_FillStack.push_back({at.x + 1, at.y});
        m_FillStack.push_back({at.x - 1, at.y});
        m_FillStack.push_back({at.x, at.y + 1});
        m_FillStack.push_back({at.x, at.y - 1});
    }
    m_FillStack.clear();
    if (count == 0) return;

    const float n = static_cast<float>(count);
    RequestExplosion(static_cast<float>(sumX) / n, static_cast<float>(sumY) / n, std::sqrt(n) * 1.6f + 4.0f,
                     n * 0.5f + 10.0f);
}

bool ExplosionSystem::FireRoll(int x, int y) {
    const std::uint32_t h = (static_cast<std::uint32_t>(y) * 19349663u) ^ (static_cast<std::uint32_t>(x) * 73856093u);
    return (h >> 8) % 100u < static_cast<std::uint32_t>(kFireRollPercent);
}

void ExplosionSystem::Explode(const ExplosionRequest& request) {
    if (!m_World) return;
    std::uint8_t fire = 0;
    const bool haveFire = MaterialDatabase::LookupId("fire", fire);

    const int radius = std::min(TruncToInt(request.radius), kMaxCraterRadius);
    const int cx = TruncToInt(request.x);
    const int cy = TruncToInt(request.y);
    CarveCrater(cx, cy, radius, haveFire, fire);

    const int power = TruncToInt(request.power);
    if (m_Enemies) m_Enemies->HitInRadius(request.x, request.y, request.radius * kCreatureReach, power, nullptr);
    if (m_Animals) m_Animals->HitInRadius(request.x, request.y, request.radius, power, nullptr);
    HurtPlayer(request);
    if (m_Bodies) m_Bodies->ApplyExplosionImpulse(request.x, request.y, request.radius, request.power);

    RingOfFire(cx, cy, radius, haveFire, fire);
    if (m_Particles) {
        for (int i = 0; i < kParticleBursts; ++i) m_Particles->EmitMaterialBurst(request.x, request.y, fire);
    }
    if (m_Texts) m_Texts->AddText(request.x, request.y - kTextRise, "BOOM!", kBoomColour, false);
    m_Flashes.push_back({request.x, request.y, request.radius * kFlashRadiusFactor, kFlashSeconds, kFlashSeconds});
}

void ExplosionSystem::CarveCrater(int cx, int cy, int radius, bool haveFire, unsigned char fire) {
    World& world = *m_World;
    const int radiusSquared = radius * radius;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy > radiusSquared) continue;
            const int x = cx + dx;
            const int y = cy + dy;
            const std::uint8_t material = world.GetCell(x, y).material;
            if (material != 0) {
                if (MaterialDatabase::Get(material).explosionResistance >= kResistantThreshold) continue;
                world.SetCell(x, y, 0);
            }
            if (haveFire && FireRoll(x, y)) world.SetCell(x, y, fire);
        }
    }
}

void ExplosionSystem::HurtPlayer(const ExplosionRequest& request) {
    if (!m_Player || m_Player->IsBlastImmune()) return;
    const float reach = request.radius * kCreatureReach;
    const float distance = std::hypot(m_Player->GetX() - request.x, m_Player->GetY() - request.y);
    if (!(distance < reach)) return;
    const int damage = TruncToInt((1.0f - distance / reach) * request.power);
    if (damage > 0) m_Player->TakeBlastDamage(damage);
}

void ExplosionSystem::RingOfFire(int cx, int cy, int radius, bool haveFire, unsigned char fire) {
    if (!haveFire) return;
    const float rim = static_cast<float>(radius - 1);
    for (int i = 0; i < kRingCells; ++i) {
        const float angle = static_cast<float>(i) * kFullTurn / static_cast<float>(kRingCells);
        const int x = cx + TruncToInt(std::cos(angle) * rim);
        const int y = cy + TruncToInt(std::sin(angle) * rim);
        if (m_World->GetCell(x, y).material == 0) m_World->SetCell(x, y, fire);
    }
}

void ExplosionSystem::DecayFlashes(float dt) {
    std::size_t kept = 0;
    for (ExplosionFlash& flash : m_Flashes) {
        flash.timeLeft -= dt;
        if (flash.timeLeft > 0.0f) m_Flashes[kept++] = flash;
    }
    m_Flashes.resize(kept);
}

void ExplosionSystem::FeedLights(LightSink& lights) const {
    for (const ExplosionFlash& flash : m_Flashes) {
        PointLight light = kFlashColour;
        light.x = flash.x;
        light.y = flash.y;
        light.radius = flash.radius;
        light.intensity = kFlashIntensity * flash.timeLeft / flash.duration;
        lights.AddLight(light);
    }
}

void ExplosionSystem::Clear() {
    m_Requests.clear();
    m_Ignitions.clear();
    m_Flashes.clear();
}
