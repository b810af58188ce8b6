// BossDirectory: the seven Keepers of the current world as the developer console knows them.
//
// Built at every world entry from the cave generator's lairs (a world without the cave generator
// has no Keepers and gets an empty directory) and handed to the console, which lists, visits and
// fells them. The defeat itself belongs to the bosses, reached through a callback.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

class CaveWorldGenerator;

struct BossDirectoryEntry {
    std::string name;            // display name ("Guardian", "Slime King", ...)
    float x = 0.0f;              // the Keeper's place, world cells
    float y = 0.0f;
    bool present = false;        // the Keeper exists in this world
    bool slain = false;          // the Keeper has been defeated
    const char* tip = nullptr;   // advice shown after a visit, or null
};

using BossDirectory = std::vector<BossDirectoryEntry>;

// Defeats the Keeper of that display name; the defeat message, or "" when nothing was defeated.
using BossDefeatCallback = std::function<std::string(const std::string&)>;

inline constexpr int kKeeperCount = 7;

// The directory of a cave world in Keeper order (Guardian, Slime King, Eye of the Void, Deep Shark,
// Sand Leviathan, Frost Colossus, Spore Mother), each at its lair; a Keeper whose lair the
// generator did not place is listed as absent at (0, 0). slain[i] marks the i-th as defeated.
// The Guardian's row is found by the cave carving, so the caves are carved first (at once when
// that has already happened).
BossDirectory BuildBossDirectory(CaveWorldGenerator& generator, const std::array<bool, kKeeperCount>& slain);
