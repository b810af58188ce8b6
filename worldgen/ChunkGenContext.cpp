// ChunkGenContext: looking up the material and structure ids one chunk generation writes.
#include "worldgen/ChunkGenContext.h"

#include "world/MaterialDatabase.h"
#include "world/StructureDatabase.h"

namespace {

struct NamedSlot {
    const char* name;
    GenMaterialSlot slot;
};

// In the order the names are looked up: a table missing several of them warns in this order.
constexpr NamedSlot kFillMaterials[] = {
    {"grass", &GenMaterialIds::grass},
    {"dirt", &GenMaterialIds::dirt},
    {"stone", &GenMaterialIds::stone},
    {"hard_stone", &GenMaterialIds::hardStone},
    {"sand", &GenMaterialIds::sand},
    {"clay", &GenMaterialIds::clay},
    {"mud", &GenMaterialIds::mud},
    {"snow", &GenMaterialIds::snow},
    {"frozen_dirt", &GenMaterialIds::frozenDirt},
    {"ice", &GenMaterialIds::ice},
    {"cactus", &GenMaterialIds::cactus},
    {"swamp_water", &GenMaterialIds::swampWater},
    {"water", &GenMaterialIds::water},
    {"slime_jelly", &GenMaterialIds::slimeJelly},
    {"crystal", &GenMaterialIds::crystal},
    {"vine", &GenMaterialIds::vine},
    {"bamboo", &GenMaterialIds::bamboo},
    {"tropical_soil", &GenMaterialIds::tropicalSoil},
    {"ash", &GenMaterialIds::ash},
    {"volcanic_rock", &GenMaterialIds::volcanicRock},
    {"magma", &GenMaterialIds::magma},
    {"basalt", &GenMaterialIds::basalt},
    {"obsidian", &GenMaterialIds::obsidian},
    {"mycelium", &GenMaterialIds::mycelium},
    {"mushroom_cap", &GenMaterialIds::mushroomCap},
    {"spore_block", &GenMaterialIds::sporeBlock},
    {"gleam_moss", &GenMaterialIds::gleamMoss},
    {"lantern_vine", &GenMaterialIds::lanternVine},
    {"lantern_bulb", &GenMaterialIds::lanternBulb},
    {"coral", &GenMaterialIds::coral},
    {"sea_sand", &GenMaterialIds::seaSand},
    {"kelp", &GenMaterialIds::kelp},
    {"palm_wood", &GenMaterialIds::palmWood},
    {"palm_leaf", &GenMaterialIds::palmLeaf},
    {"tropical_flower", &GenMaterialIds::tropicalFlower},
    {"fern", &GenMaterialIds::fern},
    {"coconut", &GenMaterialIds::coconut},
};

// A structure's id with the depth band and chance generation places it by; a missing name reads
// the band of entry 0 ("none"), whose chance of 0 places nothing.
GenStructureBand BandOf(const char* name) {
    GenStructureBand band;
    band.id = StructureDatabase::FindIdByName(name);
    const StructureDef& def = StructureDatabase::Get(band.id);
    band.spawnChance = def.spawnChance;
    band.minDepth = def.minDepth;
    band.maxDepth = def.maxDepth;
    return band;
}

} // namespace

GenMaterialIds GenMaterialIds::LookUp() {
    GenMaterialIds ids;
    for (const NamedSlot& named : kFillMaterials) ids.*named.slot = MaterialDatabase::FindIdByName(named.name);
    return ids;
}

GenStructureIds GenStructureIds::LookUp() {
    GenStructureIds ids;
    ids.roots = StructureDatabase::FindIdByName("roots");
    ids.cracked = StructureDatabase::FindIdByName("cracked");
    ids.crystalLattice = StructureDatabase::FindIdByName("crystal_lattice");
    ids.woodenSupport = BandOf("wooden_support");
    ids.metalReinforcement = BandOf("metal_reinforcement");
    return ids;
}
