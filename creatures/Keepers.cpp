// Keepers: placing them and defeating one by name.
#include "creatures/Keepers.h"

void Keeper::Place(float x, float y, bool defeated) {
    m_X = x;
    m_Y = y;
    m_Present = true;
    m_Awake = false;
    m_Defeated = defeated;
}

std::string DefeatBossByName(const std::string& displayName, const std::vector<Keeper*>& keepers) {
    for (Keeper* keeper : keepers) {
        if (!keeper || !keeper->m_Present || displayName != keeper->DisplayName()) continue;
        keeper->m_Defeated = true;
        keeper->m_Awake = false;
        return displayName + " falls. The amulet is yours.";
    }
    return {};
}
