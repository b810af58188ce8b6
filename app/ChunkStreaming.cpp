// ChunkStreaming: integration every frame, unloading every few seconds.
#include "app/ChunkStreaming.h"

#include "core/FloatToInt.h"
#include "world/ChunkStore.h"

namespace ChunkStreaming {

std::vector<WorldChunk*> Update(ChunkStore& store, float& unloadTimer, float dt, float playerX, float playerY) {
    std::vector<WorldChunk*> integrated = store.IntegrateReadyChunks();
    unloadTimer += dt;
    if (unloadTimer >= kUnloadInterval) {
        unloadTimer = 0.0f;
        const float chunkSize = static_cast<float>(WorldChunk::kSize);
        store.UnloadChunksOutside(FloorToInt(playerX / chunkSize), FloorToInt(playerY / chunkSize), kKeepRadius);
    }
    return integrated;
}

} // namespace ChunkStreaming
