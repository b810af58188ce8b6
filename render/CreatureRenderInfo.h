// CreatureRenderInfo: the per-frame records the creature, boss and eagle drawers read.
//
// The creature systems sit above the renderer, so what a drawer needs of a creature is copied into
// these plain records (x and y first) by the systems' render-list builders; the drawers never see
// the systems themselves.
#pragma once

#include "render/CabinRenderInfo.h"
#include "render/EagleSnareInfo.h"
#include "render/ProjectileSprite.h"

#include <cstdint>

// A slime: the shared fields and its size class.
struct SlimeRenderInfo {
    float x, y;
    std::int32_t facing;
    float hitFlash, animTime, hp, maxHp;
    std::uint8_t dormant, sizeClass;
};

// A hostile creature of a kind that draws from the shared fields only.
struct CreatureRenderInfo {
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t facing = 1;
    float hitFlash = 0.0f;
    float animTime = 0.0f;
    float hp = 0.0f;
    float maxHp = 0.0f;
    bool dormant = false;
};
using WormRenderInfo = CreatureRenderInfo;
using ScorpionRenderInfo = CreatureRenderInfo;
using PhantomRenderInfo = CreatureRenderInfo;
using AlienDroneRenderInfo = CreatureRenderInfo;
using VoidCrawlerRenderInfo = CreatureRenderInfo;
using MeteoriteGolemRenderInfo = CreatureRenderInfo;

struct BatRenderInfo : CreatureRenderInfo {
    bool matriarch = false;
};

struct AnimalRenderInfo : CreatureRenderInfo {
    std::uint8_t variant = 0;  // AnimalVariant
    std::uint8_t coat = 0;     // HorseCoat
    bool tamed = false;
    bool inWater = false;
};

// One cave hazard of the Gloomgarden.
struct GloomgardenRenderInfo {
    float x = 0.0f;
    float y = 0.0f;
    std::uint8_t kind = 0;
    float animTime = 0.0f;
};

// A Keeper as its drawer and the boss bar see it.
struct BossRenderInfo {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::int32_t phase = 0;
    float hp = 0.0f;
    float maxHp = 0.0f;
    bool visible = false;
};
using GuardianRenderInfo = BossRenderInfo;
using SpaceEyeRenderInfo = BossRenderInfo;
using DeepSharkRenderInfo = BossRenderInfo;
using LeviathanRenderInfo = BossRenderInfo;
using ColossusRenderInfo = BossRenderInfo;
using SporeMotherRenderInfo = BossRenderInfo;

// The Slime King fights as two kings: the bar shows their summed health.
struct SlimeKingRenderInfo : BossRenderInfo {
    float totalKingHealth = 0.0f;
    bool anyKing = false;  // at least one king is alive
};

struct EagleRenderInfo {
    float x = 0.0f;
    float y = 0.0f;
    int facing = 1;          // -1 left, 1 right
    bool airborne = false;
    float animTime = 0.0f;   // seconds of animation
    bool visible = false;    // false: nothing is drawn
};

// One point of the bow's aim trajectory, world cells.
struct TrajectoryPoint {
    float x = 0.0f;
    float y = 0.0f;
};
