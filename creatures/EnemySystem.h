// EnemySystem: the slimes.
//
// Four size classes of jelly that wander, notice the player, hop and leap at it. This holds the
// slime record and the operations the rest of the game calls; what is here in full is spawning,
// the hits (tools, arrows, blasts and falling bodies reach the slimes through DamageInRadius, the
// world's rules through the CreatureHits face), burning and chilling, the render list, deaths and
// the reset. The per-frame behaviour (Update) is still to come: until then slimes stand where they
// were spawned.
#pragma once

#include "creatures/CreatureSystem.h"
#include "render/CreatureRenderInfo.h"
#include "world/CreatureHits.h"
#include "world/PointLight.h"

#include <cstdint>
#include <vector>

class Player;
class World;

struct Enemy : CreatureRecord {
    bool onGround = false;         // resting on a blocking cell after the last collision pass
    bool activated = false;        // the player came within reach once
    float wanderTimer = 0.0f;      // seconds until the next turn while calm
    std::uint8_t sizeClass = 0;    // 0 .. 3
    float hopCooldown = 0.0f;      // seconds; blocks the next hop or leap
    bool leaping = false;          // in a leap at the player
};


class EnemySystem : public CreatureSystem<Enemy>, public CreatureHits {
public:
    // Scale of the 7.5 x 6 body and health of each size class.
    static constexpr float kScale[4] = {1.0f, 1.15f, 1.3f, 1.5f};
    static constexpr float kHealth[4] = {30.0f, 60.0f, 100.0f, 170.0f};
    static constexpr float kWanderSpeed = 22.0f;

    bool Initialize();
    void Spawn(float x, float y, int tier);
    void SpawnHunter(float x, float y);
    void Update(float dt, World& world, Player& player, bool night, const std::vector<PointLight>* fireplaceLights);

    // Hits every live slime within radius (plus half its scaled width) of (x, y); true when one
    // died, with the position of the last to die in the outs. outHits receives the number hit.
    bool DamageInRadius(float x, float y, float radius, int damage, float* outX = nullptr, float* outY = nullptr,
                        int* outHits = nullptr);
    bool HitInRadius(float x, float y, float radius, int damage, int* hitCount) override;
    void IgniteInRadius(float x, float y, float radius, float seconds);
    void ChillInRadius(float x, float y, float radius, float seconds);

    std::vector<SlimeRenderInfo> BuildRenderList() const;
    int CountHunters() const;
    void AccumulateHunterPositions(float& sumX, float& sumY, int& count) const;
    void ClearHunterFlags();
    void ResetAll();

    void SetSound(SFXManager* sfx) { m_Sfx = sfx; }

private:
    SFXManager* m_Sfx = nullptr;  // null: silent
};
