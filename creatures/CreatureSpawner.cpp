// CreatureSpawner: remembering the chunks it was offered.
#include "creatures/CreatureSpawner.h"

#include "world/ChunkStore.h"

float g_SpawnerBiomeFrequency = 0.0008f;

bool CreatureSpawner::PopulateChunk(World&, CaveWorldGenerator*, int cx, int cy, float, std::uint64_t, const HostileSystems&,
                                    const CreatureSpawnParams&) {
    // insert reports whether the key was new, so only a chunk's first offer returns true until
    // Forget empties the set.
    return m_Populated.insert(MakeChunkKey(cx, cy)).second;
}
