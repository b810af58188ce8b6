// Keepers: the seven bosses, each asleep at its lair until the player comes.
//
// World entry places each Keeper whose lair exists (and clears the present and awake flags of one
// whose lair does not). What each Keeper does once awake comes with that Keeper; this holds the
// state world entry, the console's boss list and the amulets read.
#pragma once

#include "render/CreatureRenderInfo.h"

#include <string>
#include <vector>

// The state every Keeper shares.
class Keeper {
public:
    explicit Keeper(const char* displayName) : m_DisplayName(displayName) {}

    // Arms the Keeper asleep at its lair; a defeated one stays defeated.
    void Place(float x, float y, bool defeated);
    const char* DisplayName() const { return m_DisplayName; }
    // What the drawer and the boss bar read; not visible until the Keeper's own fight arrives.
    BossRenderInfo BuildRenderInfo() const;

    bool m_Present = false;    // the lair exists in this world
    bool m_Awake = false;      // fighting
    bool m_Defeated = false;   // its amulet was earned
    float m_X = 0.0f;          // its lair, world cells
    float m_Y = 0.0f;
    float m_DamageTally = 0.0f; // damage of this frame's hits; the render pass empties it

private:
    const char* m_DisplayName;
};

class Guardian : public Keeper {
public:
    Guardian() : Keeper("Guardian") {}
};
class SlimeKing : public Keeper {
public:
    // One of the two kings the Slime King fights as.
    struct King {
        float x = 0.0f;
        float y = 0.0f;
        float hp = 0.0f;
        bool alive = false;
    };

    SlimeKing() : Keeper("Slime King") {}
    // The bar's record: the kings' summed health and whether any is alive.
    SlimeKingRenderInfo BuildRenderInfo() const;
    // The summed health of the live kings.
    float TotalKingHealth() const;

    std::vector<float> m_Effects;  // its slime puddles, emptied when absent
    King m_Kings[2];               // both kings
    float m_LairX = 0.0f;          // where the kings return to
    float m_LairY = 0.0f;
};
class SpaceEye : public Keeper {
public:
    SpaceEye() : Keeper("Eye of the Void") {}
};
class DeepShark : public Keeper {
public:
    DeepShark() : Keeper("Deep Shark") {}
};
class Leviathan : public Keeper {
public:
    Leviathan() : Keeper("Sand Leviathan") {}
};
class Colossus : public Keeper {
public:
    Colossus() : Keeper("Frost Colossus") {}
    std::vector<float> m_IceChunks;  // thrown ice, emptied when absent
};
class SporeMother : public Keeper {
public:
    SporeMother() : Keeper("Spore Mother") {}
    std::vector<float> m_Spores;     // emptied when absent
    std::vector<float> m_Gas;
};

// Defeats the Keeper of that display name among the given ones; its name and " falls. The amulet
// is yours.", or empty when none is present by that name.
std::string DefeatBossByName(const std::string& displayName, const std::vector<Keeper*>& keepers);
