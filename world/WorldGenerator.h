// WorldGenerator: how the chunk store asks for the cells of a chunk nobody has saved.
//
// A generator fills a chunk whose coordinates are already set. It runs on the chunk worker thread
// and on the main thread, for different chunks at the same time, so it writes nothing but the
// chunk it is given, except state it guards itself. Its owner hands it to the chunk store, which
// keeps it alive until the last generation that uses it has finished.
#pragma once

#include <cstdint>

class WorldChunk;

class WorldGenerator {
public:
    virtual ~WorldGenerator() = default;

    // Fills every cell of the chunk. Reports no failure: a generator always produces a chunk.
    virtual void GenerateChunk(WorldChunk& chunk) = 0;

    // What the world asks of the generator behind it. The defaults suit a world without a surface
    // profile (no sky, nothing explored from the start); they are safe to call from any thread.

    // The surface row of column x (its lowest row of air), or kNoSurface when there is none.
    static constexpr int kNoSurface = -2147483647 - 1;
    virtual int SurfaceHeight(int x) const {
        (void)x;
        return kNoSurface;
    }

    // The rows of column x that count as explored from the start (the open sky and the top rows
    // of the ground, which the player sees without going there) are those above this row. Asked
    // once per column by callers that test many rows of it; none by default.
    static constexpr std::int64_t kNoneExplored = INT64_MIN;
    virtual std::int64_t AlwaysExploredAbove(int x) const {
        (void)x;
        return kNoneExplored;
    }

    // True where a cell counts as explored from the start.
    bool IsAlwaysExplored(int x, int y) const { return y < AlwaysExploredAbove(x); }

protected:
    WorldGenerator() = default;
    WorldGenerator(const WorldGenerator&) = default;
    WorldGenerator& operator=(const WorldGenerator&) = default;
};
