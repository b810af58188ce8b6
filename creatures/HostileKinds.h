// HostileKinds: the hostile creature systems that have only their frame so far.
//
// Bats, worms, scorpions, phantoms, alien drones, void crawlers and meteorite golems each stand on
// the creature frame with the operations start-up, world entry, the spawner and the console call:
// Initialize (which logs the kind's line), Clear, Spawn, CountAlive and the death queue. Their
// records carry the fields every creature shares; each kind's own fields, behaviour, hits and
// drawing come with that kind.
#pragma once

#include "creatures/CreatureSystem.h"

#include <vector>

struct BatRecord : CreatureRecord {
    bool matriarch = false;  // the big one of a colony
};
using WormRecord = CreatureRecord;
using ScorpionRecord = CreatureRecord;
using PhantomRecord = CreatureRecord;
using AlienDroneRecord = CreatureRecord;
using VoidCrawlerRecord = CreatureRecord;
using MeteoriteGolemRecord = CreatureRecord;

// A kind that appends a creature of its health at a point, and logs its line when initialised
// (an empty line logs nothing).
template <typename Record>
class SimpleCreatureSystem : public CreatureSystem<Record> {
public:
    SimpleCreatureSystem(const char* initLine, float health, float wanderSpeed)
        : m_InitLine(initLine), m_Health(health), m_WanderSpeed(wanderSpeed) {}
    bool Initialize();
    void Spawn(float x, float y);
    // Every creature back at home with full health; pending deaths are dropped.
    void ResetAll();
    // Creatures spawned by a swarm hunt become ordinary ones.
    void ClearHunterFlags();
    // The live creatures as their drawer reads them.
    std::vector<CreatureRenderInfo> BuildRenderList() const;

protected:
    const char* m_InitLine;  // logged by Initialize
    float m_Health;          // hp of a new creature
    float m_WanderSpeed;     // its first horizontal speed
};

class BatSystem : public SimpleCreatureSystem<BatRecord> {
public:
    BatSystem() : SimpleCreatureSystem<BatRecord>("", 20.0f, 18.0f) {}
    void Spawn(float x, float y, bool matriarch);
    // The live bats, matriarchs marked.
    std::vector<BatRenderInfo> BuildRenderList() const;
    void SetSound(SFXManager* sfx) { m_Sfx = sfx; }

private:
    SFXManager* m_Sfx = nullptr;
};

class WormSystem : public SimpleCreatureSystem<WormRecord> {
public:
    WormSystem() : SimpleCreatureSystem<WormRecord>("WormSystem initialized.", 45.0f, 30.0f) {}
};

class ScorpionSystem : public SimpleCreatureSystem<ScorpionRecord> {
public:
    ScorpionSystem() : SimpleCreatureSystem<ScorpionRecord>("ScorpionSystem initialized.", 55.0f, 28.0f) {}
    void SetSound(SFXManager* sfx) { m_Sfx = sfx; }

private:
    SFXManager* m_Sfx = nullptr;
};

class PhantomSystem : public SimpleCreatureSystem<PhantomRecord> {
public:
    PhantomSystem() : SimpleCreatureSystem<PhantomRecord>("PhantomSystem initialized.", 35.0f, 0.0f) {}
    void SetSound(SFXManager* sfx) { m_Sfx = sfx; }

private:
    SFXManager* m_Sfx = nullptr;
};

class AlienDroneSystem : public SimpleCreatureSystem<AlienDroneRecord> {
public:
    AlienDroneSystem() : SimpleCreatureSystem<AlienDroneRecord>("AlienDroneSystem initialized.", 40.0f, 25.0f) {}
};

class VoidCrawlerSystem : public SimpleCreatureSystem<VoidCrawlerRecord> {
public:
    VoidCrawlerSystem() : SimpleCreatureSystem<VoidCrawlerRecord>("VoidCrawlerSystem initialized.", 30.0f, 35.0f) {}
};

class MeteoriteGolemSystem : public SimpleCreatureSystem<MeteoriteGolemRecord> {
public:
    MeteoriteGolemSystem() : SimpleCreatureSystem<MeteoriteGolemRecord>("MeteoriteGolemSystem initialized.", 120.0f, 12.0f) {}
};
