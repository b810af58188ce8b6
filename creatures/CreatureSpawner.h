// CreatureSpawner: the one-time population of each chunk with creatures.
//
// Every chunk the chunk store hands over is offered once; the spawner remembers which chunks it
// has seen so a chunk that unloads and comes back is not populated twice. Who lives where comes
// with the spawner's rules; until then the chunks are only remembered.
#pragma once

#include "creatures/WorldEvents.h"

#include <cstdint>
#include <unordered_set>

class CaveWorldGenerator;

struct CreatureSpawnParams {
    float minDistance = 240.0f;    // from the player
    int perChunk = 8;
    int allow[8] = {1, 1, 1, 1, 1, 1, 1, 1};  // per hostile kind
    int slimeCap = 20;
    float batHeight = 240.0f;
};

// Chunk (x) frequency of the biome noise the spawner reads; world entry sets it from the generator.
extern float g_SpawnerBiomeFrequency;

class CreatureSpawner {
public:
    // Populates the chunk once; later calls for the same chunk do nothing. True the first time.
    bool PopulateChunk(World& world, CaveWorldGenerator* generator, int cx, int cy, float playerX, std::uint64_t seed,
                       const HostileSystems& hostiles, const CreatureSpawnParams& params);
    void Forget() { m_Populated.clear(); }

private:
    std::unordered_set<std::int64_t> m_Populated;  // chunk keys already offered
};
