// Keepers: the seven bosses, each asleep at its lair until the player comes.
//
// World entry places each Keeper whose lair exists (and clears the present and awake flags of one
// whose lair does not). What each Keeper does once awake comes with that Keeper; this holds the
// state world entry, the console's boss list and the amulets read.
#pragma once

#include <string>
#include <vector>

// The state every Keeper shares.
class Keeper {
public:
    explicit Keeper(const char* displayName) : m_DisplayName(displayName) {}

    // Arms the Keeper asleep at its lair; a defeated one stays defeated.
    void Place(float x, float y, bool defeated);
    const char* DisplayName() const { return m_DisplayName; }

    bool m_Present = false;   // the lair exists in this world
    bool m_Awake = false;     // fighting
    bool m_Defeated = false;  // its amulet was earned
    float m_X = 0.0f;         // its lair, world cells
    float m_Y = 0.0f;

private:
    const char* m_DisplayName;
};

class Guardian : public Keeper {
public:
    Guardian() : Keeper("Guardian") {}
};
class SlimeKing : public Keeper {
public:
    SlimeKing() : Keeper("Slime King") {}
    std::vector<float> m_Effects;  // its slime puddles, emptied when absent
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
