// ChunkStreaming: integration every frame, unloading every few seconds, requests around the body.
#include "app/ChunkStreaming.h"

#include "core/FloatToInt.h"
#include "world/ChunkStore.h"

#include <algorithm>

namespace ChunkStreaming {

namespace {

constexpr int kChunkCells = WorldChunk::kSize;
// Chunk coordinates that every int world cell can have, with room for the margins below.
constexpr int kChunkLimit = 8388600;

// The chunk index of a world cell offset by a margin, rounded toward zero and then widened by one
// chunk: the look-ahead rule of the movement block. Wide ints keep far positions from overflowing.
int ChunkBound(int cell, int margin, int widen) {
    const long long index = (static_cast<long long>(cell) + margin) / kChunkCells + widen;
    return static_cast<int>(std::clamp<long long>(index, -kChunkLimit, kChunkLimit));
}

} // namespace

std::vector<WorldChunk*> Update(ChunkStore& store, float& unloadTimer, float dt, float playerX, float playerY) {
    std::vector<WorldChunk*> integrated = store.IntegrateReadyChunks();
    UnloadFar(store, unloadTimer, dt, playerX, playerY);
    return integrated;
}

void UnloadFar(ChunkStore& store, float& unloadTimer, float dt, float playerX, float playerY) {
    unloadTimer += dt;
    if (unloadTimer < kUnloadInterval) return;
    unloadTimer = 0.0f;
    const float chunkSize = static_cast<float>(kChunkCells);
    store.UnloadChunksOutside(FloorToInt(playerX / chunkSize), FloorToInt(playerY / chunkSize), kKeepRadius);
}

ChunkSpan AroundBody(float x, float y, float vx, float vy) {
    const int behindLeft = vx < 0.0f ? kChunkCells : 0;   // one more chunk in the direction of motion
    const int aheadRight = vx > 0.0f ? kChunkCells : 0;
    const int aheadDown = vy > 0.0f ? kChunkCells : 0;
    return {ChunkBound(FloorToInt(x - 2.0f), -kChunkCells - behindLeft, -1),
            ChunkBound(FloorToInt(x + 2.0f), kChunkCells + aheadRight, 1),
            ChunkBound(FloorToInt(y), -kChunkCells, -1),
            ChunkBound(FloorToInt(y + 8.0f), 2 * kChunkCells + aheadDown, 1)};
}

void RequestAroundBody(ChunkStore& store, float x, float y, float vx, float vy) {
    const ChunkSpan span = AroundBody(x, y, vx, vy);
    for (int cy = span.cy0; cy <= span.cy1; ++cy) {
        for (int cx = span.cx0; cx <= span.cx1; ++cx) store.RequestChunk(cx, cy);
    }
}

} // namespace ChunkStreaming
