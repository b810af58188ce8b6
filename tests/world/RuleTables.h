// RuleTables: a material table whose ids and values the world's rules (cell simulation, conduit
// networks, fire) are tested against, and a world of loaded, empty chunks to run them in.
//
// "water", "torch" and "fire" keep the ids of the shipped table (22, 24, 48), and every table a
// test process loads must agree on them: the chunk and the rules keep looked-up ids for good.
#pragma once

#include "world/World.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace RuleTables {

constexpr std::uint8_t kAir = 0;
constexpr std::uint8_t kSoil = 1;          // Solid: turns into kWetSoil beside a source
constexpr std::uint8_t kSoilToo = 2;       // Solid: likewise
constexpr std::uint8_t kSand = 3;          // Powder, density 1.6, spread 0
constexpr std::uint8_t kStone = 6;         // Solid, not flammable
constexpr std::uint8_t kSwamp = 21;        // Liquid, density 1.05, spread 4: a source
constexpr std::uint8_t kWater = 22;        // "water": Liquid, density 1.0, spread 5: a source
constexpr std::uint8_t kTorch = 24;        // "torch": Solid, density 0.5, glows (48, 1.0, #FFB060)
constexpr std::uint8_t kCrystalLamp = 33;  // "crystal_lamp": Solid, glows (60, 1.1, #88AAFF)
constexpr std::uint8_t kWetSoil = 34;      // Solid, base health 31
constexpr std::uint8_t kRipeCrop = 35;     // Solid, base health 9
constexpr std::uint8_t kConduit = 37;      // Solid: empty conduit
constexpr std::uint8_t kConduitFull = 38;  // Solid: carrying conduit
constexpr std::uint8_t kSeedling = 39;     // Solid, base health 6
constexpr std::uint8_t kYoungCrop = 40;    // Solid, base health 7
constexpr std::uint8_t kGrowingCrop = 41;  // Solid, base health 8
constexpr std::uint8_t kFire = 48;         // "fire": Gas, base health 90
constexpr std::uint8_t kBlastPowder = 49;  // "blast_powder": Powder
constexpr std::uint8_t kFertileAsh = 51;   // "fertile_ash": Powder, a source of wet soil
constexpr std::uint8_t kMagma = 54;        // "magma": Liquid, density 3.0
constexpr std::uint8_t kBrine = 60;        // Liquid, density 1.2, spread 3
constexpr std::uint8_t kGrit = 61;         // Powder, spread 2
constexpr std::uint8_t kOil = 62;          // Liquid, density 0.8, spread 3
constexpr std::uint8_t kTinder = 63;       // Solid, flammability 1
constexpr std::uint8_t kStraw = 64;        // Solid, flammability 0.5
constexpr std::uint8_t kBlastDoor = 70;    // Solid, explosion resistance 0.9: survives a blast
constexpr std::uint8_t kThinPlate = 71;    // Solid, explosion resistance 0.89: does not
constexpr std::uint8_t kSlab = 72;         // Solid, density 2
constexpr std::uint8_t kCork = 73;         // Solid, density 0.5, colour noise 0.2
constexpr std::uint8_t kFuel = 81;         // Powder: vessel fuel
constexpr std::uint8_t kExhaust = 82;      // Gas: vessel exhaust
constexpr std::uint8_t kConsole = 83;      // Solid: vessel console, density 2
constexpr std::uint8_t kFireplace = 90;    // "fireplace": Solid, glows (70, 1.2, #FF9040)
constexpr std::uint8_t kAlchemyTable = 94; // "alchemy_table": Solid, glows (30, 0.6, #B070FF)
constexpr std::uint8_t kAlienLava = 100;   // "alien_lava": Liquid

// Writes the table into a temporary folder and loads it; fails the test when the load fails.
void Load();
// The same table without the materials of these names.
void LoadWithout(std::initializer_list<std::string> names);

// A world whose chunks cx0 .. cx1 by cy0 .. cy1 are loaded and all air (no generator).
class TestWorld {
public:
    TestWorld(int cx0, int cx1, int cy0, int cy1);

    World& Get() { return m_World; }
    std::uint8_t Material(int x, int y) const { return m_World.GetCell(x, y).material; }
    Cell At(int x, int y) const { return m_World.GetCell(x, y); }
    // Writes a material with its base health, as a player would (marks the chunk modified).
    void Put(int x, int y, std::uint8_t material) { m_World.SetCell(x, y, material); }
    // Writes all four bytes without marking the chunk modified.
    void PutRaw(int x, int y, const Cell& cell);
    // Fills the rectangle [x0, x1] x [y0, y1].
    void Fill(int x0, int x1, int y0, int y1, std::uint8_t material);
    // Forgets the modified flags, as if the cells had been generated.
    void ClearModified();
    // Cells of a material in the rectangle [x0, x1] x [y0, y1].
    int Count(int x0, int x1, int y0, int y1, std::uint8_t material) const;

private:
    World m_World;
};

} // namespace RuleTables
