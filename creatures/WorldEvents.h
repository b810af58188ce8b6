// WorldEvents: the cave hazards, meteor showers, swarm hunts and the volcano.
//
// Each event system is bound to what it acts on once at start-up and reset when a world is
// entered; the events themselves come with each system. The blast caps, meteors and the eruption
// will reach the world's explosions through the pointers bound here.
#pragma once

#include "render/CreatureRenderInfo.h"

#include <cstdint>
#include <vector>

class AlienDroneSystem;
class BatSystem;
class Camera;
class DayNightCycle;
class EnemySystem;
class ExplosionSystem;
class FloatingTextSystem;
class MeteoriteGolemSystem;
class ParticleSystem;
class PhantomSystem;
class Player;
class ScorpionSystem;
class SFXManager;
class VoidCrawlerSystem;
class Window;
class World;
class WormSystem;

class GloomgardenSystem {
public:
    void Bind(World* world, Player* player, ExplosionSystem* explosions, ParticleSystem* particles);
    void Reset() {}
    // The live hazards as their drawer reads them (none until the hazards themselves arrive).
    std::vector<GloomgardenRenderInfo> BuildRenderList() const { return {}; }

private:
    World* m_World = nullptr;
    Player* m_Player = nullptr;
    ExplosionSystem* m_Explosions = nullptr;
    ParticleSystem* m_Particles = nullptr;
};

class MeteorShowerSystem {
public:
    void SetTargets(World* world, ExplosionSystem* explosions, ParticleSystem* particles, Camera* camera, SFXManager* sfx);
    void Reset();
    // Starts a meteor strike near (x, y) unless one is running.
    void Trigger(float x, float y);
    void Render(const Camera& camera, const Window& window);

    std::uint8_t m_State = 0;          // 0 idle
    std::vector<float> m_Meteors;      // falling meteors
    float m_Timer = 0.0f;

private:
    World* m_World = nullptr;
    ExplosionSystem* m_Explosions = nullptr;
    ParticleSystem* m_Particles = nullptr;
    Camera* m_Camera = nullptr;
    SFXManager* m_Sfx = nullptr;
};

// The eight hostile systems a swarm hunt draws on.
struct HostileSystems {
    EnemySystem* slimes = nullptr;
    BatSystem* bats = nullptr;
    WormSystem* worms = nullptr;
    ScorpionSystem* scorpions = nullptr;
    PhantomSystem* phantoms = nullptr;
    AlienDroneSystem* alienDrones = nullptr;
    VoidCrawlerSystem* voidCrawlers = nullptr;
    MeteoriteGolemSystem* meteoriteGolems = nullptr;
};

class SwarmSystem {
public:
    void Initialize(World* world, Player* player, DayNightCycle* dayNight, SFXManager* sfx, FloatingTextSystem* texts,
                    const HostileSystems& hostiles);
    void Reset() {}
    // Starts a swarm hunt; false when one is already running.
    bool Trigger();

private:
    World* m_World = nullptr;
    Player* m_Player = nullptr;
    DayNightCycle* m_DayNight = nullptr;
    SFXManager* m_Sfx = nullptr;
    FloatingTextSystem* m_Texts = nullptr;
    HostileSystems m_Hostiles;
};

class VolcanoSystem {
public:
    static constexpr int kMagmaFlowSlots = 32;

    void Initialize(World* world, Player* player, DayNightCycle* dayNight, Camera* camera, SFXManager* sfx,
                    FloatingTextSystem* texts, ParticleSystem* particles, ExplosionSystem* explosions);
    void Reset() {}
    // Wakes the volcano with a 30 s ramp; false when it is already active.
    bool Trigger();

private:
    World* m_World = nullptr;
    Player* m_Player = nullptr;
    DayNightCycle* m_DayNight = nullptr;
    Camera* m_Camera = nullptr;
    SFXManager* m_Sfx = nullptr;
    FloatingTextSystem* m_Texts = nullptr;
    ParticleSystem* m_Particles = nullptr;
    ExplosionSystem* m_Explosions = nullptr;
};
