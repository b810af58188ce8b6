// ChunkStore: the loaded chunks of the world and the worker thread that builds missing ones.
//
// Chunks enter the loaded set only three ways: built at once on the calling thread
// (GetOrCreateChunk), built by the worker after a request and handed over once per frame
// (IntegrateReadyChunks), or never. Far chunks that nobody changed are dropped again. Replacing the
// generator or clearing the store bumps a generation counter, and a chunk built for an older
// generation is never integrated. A chunk dropped after a generator change forgets its key, so it
// is requested again and comes from the new generator; a clear has forgotten every key already.
//
// Threads: everything but the worker loop runs on the main thread. The generator pointer, the
// request queue and the ready list each have their own mutex, and no two of them are ever held
// together; the loaded map and the known set belong to the main thread alone.
#pragma once

#include "world/WorldChunk.h"
#include "world/WorldGenerator.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

using ChunkKey = std::int64_t;

// (cx << 32) | (uint32)cy: chunk (-1, -1) has all 64 bits set.
inline ChunkKey MakeChunkKey(int cx, int cy) {
    return static_cast<ChunkKey>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
                                 static_cast<std::uint32_t>(cy));
}
inline int ChunkKeyX(ChunkKey key) { return static_cast<int>(key >> 32); }
inline int ChunkKeyY(ChunkKey key) { return static_cast<int>(static_cast<std::uint32_t>(key & 0xFFFFFFFF)); }

// The chunk holding world cell (x, y) and the cell's place in it (floor division by 256).
void WorldToChunkCoords(int x, int y, int& cx, int& cy, int& lx, int& ly);

class ChunkStore {
public:
    using ChunkMap = std::unordered_map<ChunkKey, std::unique_ptr<WorldChunk>>;

    ChunkStore();   // starts the worker
    ~ChunkStore();  // finishes queued requests, then joins the worker
    ChunkStore(const ChunkStore&) = delete;
    ChunkStore& operator=(const ChunkStore&) = delete;

    // Takes the generator over (the argument is left empty); chunks being built keep the old one.
    void SetGenerator(std::unique_ptr<WorldGenerator>& generator);
    // The same, for a generator handed over as a temporary.
    void SetGenerator(std::unique_ptr<WorldGenerator>&& generator) { SetGenerator(generator); }
    // Forgets every chunk, request and ready chunk.
    void Clear();

    WorldChunk* FindChunk(int cx, int cy) const;
    WorldChunk* GetOrCreateChunk(int cx, int cy);
    void RequestChunk(int cx, int cy);
    std::vector<WorldChunk*> IntegrateReadyChunks();
    void UnloadChunksOutside(int cx, int cy, int radius);

    const ChunkMap& LoadedChunks() const { return m_Loaded; }
    size_t LoadedCount() const { return m_Loaded.size(); }
    // The current generator (main thread: it is replaced only there).
    WorldGenerator* CurrentGenerator() const { return m_Generator.get(); }

private:
    void WorkerLoop();
    std::shared_ptr<WorldGenerator> CopyGenerator();
    std::unique_ptr<WorldChunk> BuildChunk(int cx, int cy, const std::shared_ptr<WorldGenerator>& generator);
    void Integrate(std::unique_ptr<WorldChunk> chunk, std::vector<WorldChunk*>* integrated);

    // A finished chunk and the generation it was built for.
    struct ReadyChunk {
        std::int64_t generation;
        std::unique_ptr<WorldChunk> chunk;
    };

    ChunkMap m_Loaded;                                   // main thread only
    std::shared_ptr<WorldGenerator> m_Generator;         // guarded by m_GeneratorMutex
    std::mutex m_GeneratorMutex;
    std::atomic<std::int64_t> m_Generation{0};           // bumped after each generator change or clear
    std::atomic<bool> m_Stop{false};                     // set under m_RequestMutex, then the worker is woken
    std::deque<std::pair<int, int>> m_Requests;          // guarded by m_RequestMutex
    std::mutex m_RequestMutex;
    std::condition_variable m_Wake;                      // waited on with m_RequestMutex
    std::vector<ReadyChunk> m_Ready;                     // guarded by m_ReadyMutex, completion order
    std::int64_t m_ClearedGeneration = 0;                // guarded by m_ReadyMutex: set by the last Clear
    std::mutex m_ReadyMutex;
    std::unordered_set<ChunkKey> m_Known;                // main thread only: loaded or requested keys
    std::thread m_Worker;                                // started last, once everything above exists
};
