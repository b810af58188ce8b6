// WorldGenerator: how the chunk store asks for the cells of a chunk nobody has saved.
//
// A generator fills a chunk whose coordinates are already set. It runs on the chunk worker thread
// and on the main thread, for different chunks at the same time, so it writes nothing but the
// chunk it is given, except state it guards itself. Its owner hands it to the chunk store, which
// keeps it alive until the last generation that uses it has finished.
#pragma once

class WorldChunk;

class WorldGenerator {
public:
    virtual ~WorldGenerator() = default;

    // Fills every cell of the chunk. Reports no failure: a generator always produces a chunk.
    virtual void GenerateChunk(WorldChunk& chunk) = 0;

protected:
    WorldGenerator() = default;
    WorldGenerator(const WorldGenerator&) = default;
    WorldGenerator& operator=(const WorldGenerator&) = default;
};
