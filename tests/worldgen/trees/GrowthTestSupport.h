// GrowthTestSupport: chunks, streams and measurements for the tests of the tree pass, the plant
// shapes and the cave decorations.
#pragma once

#include "world/WorldChunk.h"
#include "worldgen/Pcg32Rng.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace GrowthTest {

// Loads the shipped material table (every name the generator looks up exists there).
void LoadShippedMaterials();
std::uint8_t Id(const char* name);

// A chunk of air with `ground` filling rows groundRow .. 255 (no ground when groundRow > 255).
std::unique_ptr<WorldChunk> ChunkWithGround(int groundRow, const char* ground, int cx = 0, int cy = 0);

// Every cell of a chunk, for comparing before and after.
std::vector<Cell> Snapshot(const WorldChunk& chunk);

// The cells a growth changed, relative to its ground cell (x, y).
struct Changes {
    int count = 0;
    int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
    std::set<std::string> materials;  // names of the materials written
};
Changes ChangesAround(const std::vector<Cell>& before, const WorldChunk& after, int x, int y);
// Writes the material of every changed cell back (cheaper than building a new chunk).
void Restore(WorldChunk& chunk, const std::vector<Cell>& before);

// A stream seeded as a chunk's is, from a small number.
Pcg32Rng Stream(std::uint64_t seed);
// A stream whose next output is exactly o.
Pcg32Rng StreamWhoseNextOutputIs(std::uint32_t o);
// The first stream Stream(0), Stream(1), ... whose outputs satisfy `accept` (given a copy).
template <typename Accept>
Pcg32Rng FirstStream(Accept accept) {
    for (std::uint64_t seed = 0;; ++seed) {
        Pcg32Rng rng = Stream(seed);
        Pcg32Rng probe = rng;
        if (accept(probe)) return rng;
    }
}
// Whether two streams will produce the same outputs from here on.
bool SameStream(Pcg32Rng a, Pcg32Rng b);
// How many draws take `from` to `to` (-1 when more than `limit`).
int DrawsBetween(Pcg32Rng from, const Pcg32Rng& to, int limit = 100000);

} // namespace GrowthTest
