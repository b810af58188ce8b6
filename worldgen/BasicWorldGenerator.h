// BasicWorldGenerator: a flat test world of sine-shaped layers (grass, dirt, stone, hard stone).
//
// No caves, water or vegetation; used by scenes that ask for the "basic" generator and by tests
// that need a predictable world. Stateless, so concurrent calls need no lock.
#pragma once

#include "world/WorldGenerator.h"

class BasicWorldGenerator final : public WorldGenerator {
public:
    void GenerateChunk(WorldChunk& chunk) override;

    // Surface row of column x: the first grass row.
    static int SurfaceRow(int x);
};
