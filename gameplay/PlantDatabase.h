// PlantDatabase: the plant species and seed groups of farming.
//
// A species says how a plant grows, what its cells look like at each stage and what a harvest
// gives; a seed group says which species a planted seed becomes (and what it may turn into when
// it matures). Both tables are filled once at start-up from "data/plants.json" and read by the
// plant system and the editor. Lookups of unknown ids give a default record. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PlantRarity : std::int32_t {
    Common = 0,
    Uncommon = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4,
};

// One cell of a plant's body: at the plant's cell plus (dx, dy), y downward.
struct PlantStageCell {
    int dx = 0;
    int dy = 0;
    std::string material = "sprout";  // a MaterialDatabase name, resolved when the cell is placed
};

struct PlantSpecies {
    std::uint8_t id = 0;
    std::string name = "Unknown";
    std::string category = "Vegetable";
    int stage_count = 1;                 // the last stage is the mature one
    float growth_speed = 20.0f;          // stage progress needed per stage
    float water_min = 0.3f;              // hydration window in which it thrives, inclusive
    float water_max = 1.0f;
    std::vector<std::vector<PlantStageCell>> stages;  // one cell list per stage
    PlantRarity rarity = PlantRarity::Common;
    std::uint8_t yield_item = 0;         // ItemId a harvest gives
    int yield_min = 1;
    int yield_max = 1;
    bool perennial = false;              // produces again after a harvest
    float regrow_cooldown = 0.0f;        // seconds until a perennial produces again
    int perennial_cycles = 1;            // harvests before a perennial dies
    std::uint8_t seed_drop = 0;          // seed item a harvest may return; 0 none
    float seed_drop_chance = 0.0f;       // 0 .. 1
};

struct SeedCandidate {
    std::uint8_t species = 0;
    float weight = 1.0f;
};

struct SeedGroup {
    std::uint8_t id = 0;
    std::string name = "Seed";
    std::uint8_t resolves_to = 0;              // species planted by this group
    std::vector<SeedCandidate> candidates;     // species it may turn into when it matures
};

namespace PlantDatabase {

// Replaces both tables with the content of the file; false (tables unchanged) when the file
// cannot be opened or holds anything that cannot be read.
bool Load(const std::string& path);

const PlantSpecies& GetSpecies(std::uint8_t id);
bool HasSpecies(std::uint8_t id);
const SeedGroup& GetSeedGroup(std::uint8_t id);
bool HasSeedGroup(std::uint8_t id);

// "Common" ... "Legendary" exactly as written; any other text is Common.
PlantRarity ParseRarity(const std::string& text);

} // namespace PlantDatabase
