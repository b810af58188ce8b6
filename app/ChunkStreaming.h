// ChunkStreaming: the loaded chunks follow the player.
//
// Chunks enter only through the chunk worker: whatever it finished is taken over once per frame.
// Every 2 s the chunks more than 10 chunks from the player's chunk are dropped again, unless they
// were changed (those stay for the whole game and are saved as patches).
#pragma once

#include <vector>

class ChunkStore;
class WorldChunk;

namespace ChunkStreaming {

constexpr float kUnloadInterval = 2.0f;  // seconds between unload passes
constexpr int kKeepRadius = 10;          // chunks kept around the player's chunk, each way

// One frame of streaming; unloadTimer is the caller's accumulator. Returns the chunks that came in.
std::vector<WorldChunk*> Update(ChunkStore& store, float& unloadTimer, float dt, float playerX, float playerY);

} // namespace ChunkStreaming
