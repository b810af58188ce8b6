// CreatureSystem: the frame every creature system stands on.
//
// Each kind holds its creatures in one growable array of plain records that only Clear empties
// (dead ones stay with alive cleared, so indices stay stable for the editor), a floating-text
// target for its words, and a queue of the positions where creatures died inside the update,
// which the game update drains into loot. The kinds add their own record, rules and drawing.
// Main thread only.
#pragma once

#include "render/CreatureRenderInfo.h"

#include <vector>

class FloatingTextSystem;
class SFXManager;

// Where a creature died, for its loot.
struct DeathPosition {
    float x = 0.0f;
    float y = 0.0f;
};

// The fields every creature record has (the kinds add their own after these).
struct CreatureRecord {
    float x = 0.0f;          // horizontal centre of the body, world cells
    float y = 0.0f;          // top of the body
    float homeX = 0.0f;      // where Spawn put it; a reset returns it there
    float homeY = 0.0f;
    float vx = 0.0f;         // cells per second
    float vy = 0.0f;
    float hp = 0.0f;
    float maxHp = 0.0f;
    bool alive = true;       // false once killed; skipped by every operation
    bool dormant = false;    // asleep by day (the kinds that sleep)
    int facing = 1;          // +1 right, -1 left
    float animTime = 0.0f;   // seconds of animation
    float hitFlash = 0.0f;   // 0 .. 1, set by a hit, decaying
    bool alerted = false;    // has noticed the player
    bool hunter = false;     // spawned by a swarm hunt
    float chill = 0.0f;      // seconds of slowed movement left
    float burn = 0.0f;       // seconds of burning left
    float burnTick = 0.0f;   // burn damage accumulator
};

template <typename Record>
class CreatureSystem {
public:
    // Removes every creature and pending death.
    void Clear() {
        m_Entities.clear();
        m_DeathQueue.clear();
    }

    int CountAlive() const {
        int count = 0;
        for (const Record& creature : m_Entities) count += creature.alive ? 1 : 0;
        return count;
    }

    // The most recently queued death, last in first out; false when none is left.
    bool PopDeathEvent(float* outX, float* outY) {
        if (m_DeathQueue.empty()) return false;
        const DeathPosition death = m_DeathQueue.back();
        m_DeathQueue.pop_back();
        if (outX) *outX = death.x;
        if (outY) *outY = death.y;
        return true;
    }

    // Entering Play puts every creature back where it was spawned, whole and at rest, so a test
    // run in the editor starts from the scene as it was laid out. Kinds with more state hide this.
    void ResetAll() {
        for (Record& creature : m_Entities) {
            creature.x = creature.homeX;
            creature.y = creature.homeY;
            creature.hp = creature.maxHp;
            creature.alive = true;
            creature.vx = creature.vy = 0.0f;
            creature.hitFlash = creature.animTime = 0.0f;
            creature.chill = creature.burn = creature.burnTick = 0.0f;
        }
        m_DeathQueue.clear();
    }

    // Ends a swarm hunt: the hunters become ordinary creatures of their kind.
    void ClearHunterFlags() {
        for (Record& creature : m_Entities) creature.hunter = false;
    }

    // The live creatures as the drawers read them; built and freed once a frame.
    std::vector<Record> BuildRenderList() const {
        std::vector<Record> list;
        for (const Record& creature : m_Entities) {
            if (creature.alive) list.push_back(creature);
        }
        return list;
    }

    void SetFloatingTexts(FloatingTextSystem* texts) { m_FloatingTexts = texts; }

    const std::vector<Record>& Entities() const { return m_Entities; }
    std::vector<Record>& Entities() { return m_Entities; }

protected:
    // Back at home with full health, alive and at rest, no effects on it.
    static void ReturnHome(CreatureRecord& creature) {
        creature.x = creature.homeX;
        creature.y = creature.homeY;
        creature.hp = creature.maxHp;
        creature.alive = true;
        creature.vx = creature.vy = creature.hitFlash = creature.animTime = 0.0f;
        creature.chill = creature.burn = creature.burnTick = 0.0f;
    }

    // The shared fields of a live creature as its drawer reads them.
    static void FillRenderInfo(const CreatureRecord& creature, CreatureRenderInfo& info) {
        info.x = creature.x;
        info.y = creature.y;
        info.facing = creature.facing;
        info.hitFlash = creature.hitFlash;
        info.animTime = creature.animTime;
        info.hp = creature.hp;
        info.maxHp = creature.maxHp;
        info.dormant = creature.dormant;
    }

    std::vector<Record> m_Entities;                // every creature since the last Clear
    FloatingTextSystem* m_FloatingTexts = nullptr; // null: no words shown
    std::vector<DeathPosition> m_DeathQueue;       // deaths inside the update, not yet popped
};
