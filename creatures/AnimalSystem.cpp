// AnimalSystem: the kind table, spawning, hits, feeding and riding.
#include "creatures/AnimalSystem.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "render/FloatingTextSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Rows follow AnimalVariant's order, Deer 0 to Horse 6, because Kind and Spawn index this table by
// the variant's value; each row holds the AnimalKind fields in their declared order.
constexpr AnimalKind kKinds[7] = {
    {"Deer", 9.0f, 10.5f, 30.0f, 10.0f, 32.0f, 50.0f},   {"Cow", 10.5f, 7.5f, 50.0f, 6.0f, 12.0f, 40.0f},
    {"Sheep", 9.0f, 7.5f, 25.0f, 8.0f, 24.0f, 45.0f},    {"Camel", 19.5f, 15.0f, 45.0f, 12.0f, 28.0f, 55.0f},
    {"Jaguar", 11.0f, 6.0f, 55.0f, 16.0f, 50.0f, 75.0f}, {"Panther", 11.0f, 6.0f, 70.0f, 18.0f, 60.0f, 90.0f},
    {"Horse", 15.0f, 10.5f, 80.0f, 14.0f, 55.0f, 55.0f},
};
// DamageInRadius picks one of these with rand() % 3, so that modulus must match the count.
constexpr const char* kHurtWords[3] = {"Ow!", "Ouch!", "Help!"};
constexpr std::uint32_t kHurtColour = 0xff8040ffu;
constexpr float kWordRise = 8.0f;
constexpr float kKnockFactor = 0.9f;
constexpr float kKnockLift = 45.0f;
constexpr float kFleeSeconds = 3.0f;
constexpr int kFeedingsToTame = 3;
constexpr float kHorseCentreDrop = 5.25f;  // half the horse's height

} // namespace

// An out-of-range variant falls back to the Deer row, so a lookup never reads past the table;
// Spawn refuses such variants before they reach here.
const AnimalKind& AnimalSystem::Kind(AnimalVariant variant) {
    const auto index = static_cast<std::size_t>(variant);
    return kKinds[index < 7 ? index : 0];
}

bool AnimalSystem::Initialize() {
    Logger::Log(LogLevel::INFO, "AnimalSystem initialized.");
    return true;
}

void AnimalSystem::Spawn(float x, float y, AnimalVariant variant) {
    // Variants come from save files and the console as raw bytes; an unknown one has no health
    // row to give it, and an animal at the wrong health would be saved back as real.
    if (static_cast<std::size_t>(variant) >= std::size(kKinds)) {
        Logger::Log(LogLevel::WARN, LogFormat("AnimalSystem: unknown animal kind {} not spawned",
                                              static_cast<int>(variant)));
        return;
    }
    Animal animal;
    animal.x = animal.homeX = x;
    animal.y = animal.homeY = y;
    animal.variant = variant;
    animal.hp = animal.maxHp = Kind(variant).hp;
    // rand() % 3 gives 0, 1 or 2, so the first wander decision comes after 0.5, 1.5 or 2.5
    // seconds.
    animal.wanderTimer = static_cast<float>(std::rand() % 3) + 0.5f;
    // rand() % 5 yields 0 to 4, covering all five HorseCoat values; other kinds keep Chestnut.
    if (variant == AnimalVariant::Horse) animal.coat = static_cast<HorseCoat>(std::rand() % 5);
    m_Entities.push_back(animal);
}

void AnimalSystem::Update(float, World&, Player&, bool, DropSystem&) {}

std::vector<AnimalRenderInfo> AnimalSystem::BuildRenderList() const {
    std::vector<AnimalRenderInfo> list;
    for (const Animal& animal : m_Entities) {
        if (!animal.alive) continue;
        AnimalRenderInfo& info = list.emplace_back();
        FillRenderInfo(animal, info);
        info.variant = static_cast<std::uint8_t>(animal.variant);
        info.coat = static_cast<std::uint8_t>(animal.coat);
        info.tamed = animal.tamed;
        info.inWater = animal.inWater;
    }
    return list;
}

bool AnimalSystem::DamageInRadius(float x, float y, float radius, int damage, float* outX, float* outY,
                                  AnimalVariant* outVariant, bool spareTamed) {
    bool killed = false;
    for (Animal& animal : m_Entities) {
        if (!animal.alive || (spareTamed && animal.tamed)) continue;
        const AnimalKind& kind = Kind(animal.variant);
        const float dx = animal.x - x;
        // y is the top of the body, so the centre is half a height further on. For a deer (width
        // 9, height 10.5) at y = 100, the centre is 105.25; a blast at that height with radius 3
        // reaches it up to 4.5 + 3 = 7.5 cells away.
        const float dy = animal.y + kind.height / 2.0f - y;
        const float d = std::hypot(dx, dy);
        if (d > kind.width / 2.0f + radius) continue;

        animal.hp -= static_cast<float>(damage);
        animal.hitFlash = 1.0f;
        // Damage is capped at 40 here: 10 damage gives (34 + 70) * 0.9 = 93.6, and any damage from
        // 40 upward gives (136 + 70) * 0.9 = 185.4.
        const float strength = (static_cast<float>(std::min(damage, 40)) * 3.4f + 70.0f) * kKnockFactor;
        // A blast within 0.01 cells of the centre has no usable direction, so the push goes along
        // +x.
        const float ux = d <= 0.01f ? 1.0f : dx / d;
        const float uy = d <= 0.01f ? 0.0f : dy / d;
        animal.knockVx += strength * ux;
        // The vertical push is damped to 45%, and kKnockLift is taken off, pointing it towards
        // smaller y.
        animal.knockVy += strength * uy * 0.45f - kKnockLift;
        animal.fleeTimer = kFleeSeconds;
        if (animal.variant != AnimalVariant::Cow) animal.scarePercent = 1.0f;  // a cow never runs flat out
        if (m_FloatingTexts) m_FloatingTexts->AddText(animal.x, animal.y - kWordRise, kHurtWords[std::rand() % 3], kHurtColour, false);
        // Only the return value and the outs report kills; nothing goes to m_DeathQueue. The loop
        // continues, so one call can kill several animals.
        if (animal.hp > 0.0f) continue;
        animal.alive = false;
        killed = true;
        if (outX) *outX = animal.x;
        if (outY) *outY = animal.y;
        if (outVariant) *outVariant = animal.variant;
        // One slot only: a second tamed death before the game reads the flag overwrites the
        // position.
        if (animal.tamed) {
            m_TamedDeathPending = true;
            m_TamedDeathX = animal.x;
            m_TamedDeathY = animal.y;
        }
    }
    return killed;
}

bool AnimalSystem::HitInRadius(float x, float y, float radius, int damage, int* hitCount) {
    if (hitCount) *hitCount = 0;  // animals do not count their hits
    return DamageInRadius(x, y, radius, damage, nullptr, nullptr, nullptr, false);
}

bool AnimalSystem::FeedHorse(int index) {
    // Rejects a bad index, a non-horse, a dead horse or one already tamed, all without counting a
    // feeding.
    if (index < 0 || index >= static_cast<int>(m_Entities.size())) return false;
    Animal& horse = m_Entities[static_cast<std::size_t>(index)];
    if (horse.variant != AnimalVariant::Horse || !horse.alive || horse.tamed) return false;
    horse.fleeTimer = 0.0f;
    horse.scarePercent = 0.0f;
    horse.feedCount += 1.0f;
    // With kFeedingsToTame 3, feedings one and two return false and the third tames the horse.
    if (horse.feedCount < static_cast<float>(kFeedingsToTame)) return false;
    horse.tamed = true;
    return true;
}

int AnimalSystem::FindNearestHorse(float x, float y, float radius, bool tamed) const {
    int best = -1;
    // Starting at radius and comparing with <=, a horse exactly at radius still counts. A later
    // horse at equal distance replaces the earlier one, and -1 means none qualified.
    float bestDistance = radius;
    for (int i = 0; i < static_cast<int>(m_Entities.size()); ++i) {
        const Animal& horse = m_Entities[static_cast<std::size_t>(i)];
        if (!horse.alive || horse.variant != AnimalVariant::Horse || horse.tamed != tamed) continue;
        const float d = std::hypot(horse.x - x, horse.y + kHorseCentreDrop - y);
        if (d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void AnimalSystem::SetRiddenAnimal(int index, bool riding) {
    // The index is not checked here; riding false clears the ride whatever index is given. Rider
    // input and jump state reset either way, so nothing carries over into the next ride.
    m_RiddenIndex = riding ? index : -1;
    m_RiderInput = 0.0f;
    m_JumpRequest = false;
    m_JumpBuffer = 0.0f;
}
