// HostileKinds: initialising and spawning the kinds that have only their frame.
#include "creatures/HostileKinds.h"

#include "core/Logger.h"

template <typename Record>
bool SimpleCreatureSystem<Record>::Initialize() {
    // Only the first character is tested, so an empty line logs nothing; BatSystem passes "" and
    // stays silent, and m_InitLine must not be null.
    if (*m_InitLine) Logger::Log(LogLevel::INFO, m_InitLine);
    return true;
}

template <typename Record>
void SimpleCreatureSystem<Record>::Spawn(float x, float y) {
    Record creature;
    creature.x = creature.homeX = x;
    creature.y = creature.homeY = y;
    // Phantoms are given 0, so they start still.
    creature.vx = m_WanderSpeed;
    creature.hp = creature.maxHp = m_Health;
    this->m_Entities.push_back(creature);
}

template <typename Record>
void SimpleCreatureSystem<Record>::ResetAll() {
    // Unlike the slimes' reset, no other field is cleared after ReturnHome.
    for (Record& creature : this->m_Entities) this->ReturnHome(creature);
    this->m_DeathQueue.clear();
}

template <typename Record>
void SimpleCreatureSystem<Record>::ClearHunterFlags() {
    // Dead creatures are included.
    for (Record& creature : this->m_Entities) creature.hunter = false;
}

template <typename Record>
std::vector<CreatureRenderInfo> SimpleCreatureSystem<Record>::BuildRenderList() const {
    std::vector<CreatureRenderInfo> list;
    for (const Record& creature : this->m_Entities) {
        if (!creature.alive) continue;
        // emplace_back returns the new element, which is filled in place.
        this->FillRenderInfo(creature, list.emplace_back());
    }
    return list;
}

// The member definitions live in this file, so only these two record types can be used; every
// alias of CreatureRecord is covered by the second.
template class SimpleCreatureSystem<BatRecord>;
template class SimpleCreatureSystem<CreatureRecord>;

void BatSystem::Spawn(float x, float y, bool matriarch) {
    // The base appends the bat with 20 hp; a matriarch then gets 70 instead.
    SimpleCreatureSystem<BatRecord>::Spawn(x, y);
    BatRecord& bat = m_Entities.back();
    bat.matriarch = matriarch;
    if (matriarch) bat.hp = bat.maxHp = 70.0f;
}

std::vector<BatRenderInfo> BatSystem::BuildRenderList() const {
    std::vector<BatRenderInfo> list;
    for (const BatRecord& bat : m_Entities) {
        if (!bat.alive) continue;
        BatRenderInfo& info = list.emplace_back();
        FillRenderInfo(bat, info);
        info.matriarch = bat.matriarch;
    }
    return list;
}
