// ChunkStreaming: the loaded chunks follow the player.
//
// Chunks enter only through the chunk worker: whatever it finished is taken over once per frame.
// Every 2 s the chunks more than 10 chunks from the player's chunk are dropped again, unless they
// were changed (those stay for the whole game and are saved as patches). While the player walks,
// the chunks around the body are asked for each frame, one chunk further in the direction it moves.
#pragma once

#include <vector>

class ChunkStore;
class WorldChunk;

namespace ChunkStreaming {

constexpr float kUnloadInterval = 2.0f;  // seconds between unload passes
constexpr int kKeepRadius = 10;          // chunks kept around the player's chunk, each way

// One frame of streaming; unloadTimer is the caller's accumulator. Returns the chunks that came in.
std::vector<WorldChunk*> Update(ChunkStore& store, float& unloadTimer, float dt, float playerX, float playerY);

// The unload half of a frame: advances the accumulator and drops far chunks when it is due.
void UnloadFar(ChunkStore& store, float& unloadTimer, float dt, float playerX, float playerY);

// The chunk range kept requested around a body at (x, y) (top centre of a 4 x 8 box) moving at
// (vx, vy); both ends inclusive.
struct ChunkSpan {
    int cx0, cx1, cy0, cy1;
};
ChunkSpan AroundBody(float x, float y, float vx, float vy);

// Requests every chunk of AroundBody; loaded and pending chunks are skipped by the store.
void RequestAroundBody(ChunkStore& store, float x, float y, float vx, float vy);

} // namespace ChunkStreaming
