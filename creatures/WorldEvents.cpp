// WorldEvents: binding the event systems.
#include "creatures/WorldEvents.h"

void GloomgardenSystem::Bind(World* world, Player* player, ExplosionSystem* explosions, ParticleSystem* particles) {
    m_World = world;
    m_Player = player;
    m_Explosions = explosions;
    m_Particles = particles;
}

void MeteorShowerSystem::SetTargets(World* world, ExplosionSystem* explosions, ParticleSystem* particles, Camera* camera,
                                    SFXManager* sfx) {
    m_World = world;
    m_Explosions = explosions;
    m_Particles = particles;
    m_Camera = camera;
    m_Sfx = sfx;
}

void MeteorShowerSystem::Reset() {
    m_State = 0;
    m_Meteors.clear();
    m_Timer = 0.0f;
}

void SwarmSystem::Initialize(World* world, Player* player, DayNightCycle* dayNight, SFXManager* sfx, FloatingTextSystem* texts,
                             const HostileSystems& hostiles) {
    m_World = world;
    m_Player = player;
    m_DayNight = dayNight;
    m_Sfx = sfx;
    m_Texts = texts;
    m_Hostiles = hostiles;
}

void VolcanoSystem::Initialize(World* world, Player* player, DayNightCycle* dayNight, Camera* camera, SFXManager* sfx,
                               FloatingTextSystem* texts, ParticleSystem* particles, ExplosionSystem* explosions) {
    m_World = world;
    m_Player = player;
    m_DayNight = dayNight;
    m_Camera = camera;
    m_Sfx = sfx;
    m_Texts = texts;
    m_Particles = particles;
    m_Explosions = explosions;
}

// The strike, the hunt and the eruption come with the events themselves; until then a trigger
// starts nothing, and says so by its result where it has one.
void MeteorShowerSystem::Trigger(float, float) {}

void MeteorShowerSystem::Render(const Camera&, const Window&) {}

bool SwarmSystem::Trigger() { return false; }

bool VolcanoSystem::Trigger() { return false; }
