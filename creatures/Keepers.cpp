// Keepers: placing them and defeating one by name.
#include "creatures/Keepers.h"

// defeated comes from the caller and replaces the old flag; m_Awake is cleared on every placement.
void Keeper::Place(float x, float y, bool defeated) {
    m_X = x;
    m_Y = y;
    m_Present = true;
    m_Awake = false;
    m_Defeated = defeated;
}

// Only the position is set; the rest keeps BossRenderInfo's defaults.
BossRenderInfo Keeper::BuildRenderInfo() const {
    BossRenderInfo info;
    info.x = m_X;
    info.y = m_Y;
    return info;
}

SlimeKingRenderInfo SlimeKing::BuildRenderInfo() const {
    SlimeKingRenderInfo info;
    // The shared Keeper part is copied into the base slice before the king fields are added.
    static_cast<BossRenderInfo&>(info) = Keeper::BuildRenderInfo();
    info.totalKingHealth = TotalKingHealth();
    for (const King& king : m_Kings) info.anyKing = info.anyKing || king.alive;
    return info;
}

float SlimeKing::TotalKingHealth() const {
    float total = 0.0f;
    // A dead king adds nothing whatever its hp: with kings at 40 and 25 hp and the second dead,
    // the total is 40.
    for (const King& king : m_Kings) total += king.alive ? king.hp : 0.0f;
    return total;
}

std::string DefeatBossByName(const std::string& displayName, const std::vector<Keeper*>& keepers) {
    for (Keeper* keeper : keepers) {
        // Null and absent Keepers are skipped; names must match exactly, and the first match wins.
        if (!keeper || !keeper->m_Present || displayName != keeper->DisplayName()) continue;
        keeper->m_Defeated = true;
        keeper->m_Awake = false;
        return displayName + " falls. The amulet is yours.";
    }
    // Empty when no present Keeper has that name.
    return {};
}
