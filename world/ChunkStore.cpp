// ChunkStore: loaded chunks, requests and the generation worker.
#include "world/ChunkStore.h"

#include <cmath>

void WorldToChunkCoords(int x, int y, int& cx, int& cy, int& lx, int& ly) {
    // Floor division by 256 without float rounding: an arithmetic shift floors for negatives too.
    cx = x >> 8;
    cy = y >> 8;
    lx = x - cx * WorldChunk::kSize;
    ly = y - cy * WorldChunk::kSize;
}

ChunkStore::ChunkStore() : m_Worker([this] { WorkerLoop(); }) {
}

ChunkStore::~ChunkStore() {
    {
        // Set under the request mutex so the worker cannot test its wait condition, miss the flag
        // and then sleep through the wake-up below.
        std::lock_guard<std::mutex> lock(m_RequestMutex);
        m_Stop.store(true);
    }
    m_Wake.notify_all();
    // Joining from the worker itself fails with the standard "resource deadlock would occur" error.
    if (m_Worker.joinable()) m_Worker.join();
    m_Known.clear();
    {
        std::lock_guard<std::mutex> lock(m_ReadyMutex);
        m_Ready.clear();
    }
    m_Requests.clear();
    {
        std::lock_guard<std::mutex> lock(m_GeneratorMutex);
        m_Generator.reset();
    }
    m_Loaded.clear();
}

void ChunkStore::WorkerLoop() {
    for (;;) {
        int cx = 0, cy = 0;
        std::int64_t generation = 0;
        {
            std::unique_lock<std::mutex> lock(m_RequestMutex);
            m_Wake.wait(lock, [this] { return m_Stop.load() || !m_Requests.empty(); });
            // With stop set but requests still queued the worker finishes them first.
            if (m_Requests.empty()) return;
            std::tie(cx, cy) = m_Requests.front();
            m_Requests.pop_front();
            generation = m_Generation.load();
        }
        std::shared_ptr<WorldGenerator> generator = CopyGenerator();
        std::unique_ptr<WorldChunk> chunk = BuildChunk(cx, cy, generator);
        generator.reset();
        std::lock_guard<std::mutex> lock(m_ReadyMutex);
        // Compared under the ready mutex: Clear moves the mark under the same lock as it empties
        // the list, so a chunk of a cleared world can never slip in afterwards. A chunk built for
        // a generator replaced since is still handed over: only the main thread may forget its key.
        if (generation >= m_ClearedGeneration) m_Ready.push_back({generation, std::move(chunk)});
    }
}

std::shared_ptr<WorldGenerator> ChunkStore::CopyGenerator() {
    std::lock_guard<std::mutex> lock(m_GeneratorMutex);
    return m_Generator;
}

std::unique_ptr<WorldChunk> ChunkStore::BuildChunk(int cx, int cy, const std::shared_ptr<WorldGenerator>& generator) {
    auto chunk = std::make_unique<WorldChunk>(cx, cy);
    // Generated outside every lock: the copy keeps a replaced generator alive until it is done.
    if (generator) generator->GenerateChunk(*chunk);
    return chunk;
}

void ChunkStore::SetGenerator(std::unique_ptr<WorldGenerator>& generator) {
    std::shared_ptr<WorldGenerator> previous;
    {
        std::lock_guard<std::mutex> lock(m_GeneratorMutex);
        previous = std::move(m_Generator);
        m_Generator = std::shared_ptr<WorldGenerator>(std::move(generator));
    }
    // Under the ready mutex, like Clear, so the worker's check and append see one consistent value.
    std::lock_guard<std::mutex> lock(m_ReadyMutex);
    m_Generation.fetch_add(1);
}

void ChunkStore::Clear() {
    m_Loaded.clear();
    m_Known.clear();
    {
        std::lock_guard<std::mutex> lock(m_RequestMutex);
        m_Requests.clear();
    }
    std::lock_guard<std::mutex> lock(m_ReadyMutex);
    // Before emptying: a chunk of the old world can no longer be appended.
    m_ClearedGeneration = m_Generation.fetch_add(1) + 1;
    m_Ready.clear();
}

WorldChunk* ChunkStore::FindChunk(int cx, int cy) const {
    const auto found = m_Loaded.find(MakeChunkKey(cx, cy));
    return found == m_Loaded.end() ? nullptr : found->second.get();
}

WorldChunk* ChunkStore::GetOrCreateChunk(int cx, int cy) {
    if (WorldChunk* loaded = FindChunk(cx, cy)) return loaded;
    std::unique_ptr<WorldChunk> chunk = BuildChunk(cx, cy, CopyGenerator());
    chunk->CreateTexture();
    WorldChunk* result = chunk.get();
    const ChunkKey key = MakeChunkKey(cx, cy);
    m_Loaded[key] = std::move(chunk);
    m_Known.insert(key);
    return result;
}

void ChunkStore::RequestChunk(int cx, int cy) {
    const ChunkKey key = MakeChunkKey(cx, cy);
    if (m_Known.count(key) != 0 || m_Loaded.count(key) != 0) return;
    m_Known.insert(key);
    {
        std::lock_guard<std::mutex> lock(m_RequestMutex);
        m_Requests.emplace_back(cx, cy);
    }
    m_Wake.notify_one();
}

void ChunkStore::Integrate(std::unique_ptr<WorldChunk> chunk, std::vector<WorldChunk*>* integrated) {
    const ChunkKey key = MakeChunkKey(chunk->GetChunkX(), chunk->GetChunkY());
    // Built at once while its request was pending: the loaded chunk stays (it may have been changed,
    // and other code holds pointers to it); the late copy is dropped.
    if (m_Loaded.count(key) != 0) return;
    chunk->CreateTexture();
    if (integrated) integrated->push_back(chunk.get());
    m_Loaded[key] = std::move(chunk);
}

std::vector<WorldChunk*> ChunkStore::IntegrateReadyChunks() {
    std::vector<ReadyChunk> ready;
    {
        std::lock_guard<std::mutex> lock(m_ReadyMutex);
        ready.swap(m_Ready);
    }
    const std::int64_t current = m_Generation.load();
    std::vector<WorldChunk*> integrated;
    integrated.reserve(ready.size());
    for (ReadyChunk& entry : ready) {
        if (entry.generation == current) {
            Integrate(std::move(entry.chunk), &integrated);
            continue;
        }
        // Built by a generator that has been replaced: dropped, and its key forgotten so that the
        // next request builds it from the current one instead of leaving a hole in the world.
        const ChunkKey key = MakeChunkKey(entry.chunk->GetChunkX(), entry.chunk->GetChunkY());
        if (m_Loaded.count(key) == 0) m_Known.erase(key);
    }
    return integrated;
}

void ChunkStore::UnloadChunksOutside(int cx, int cy, int radius) {
    std::vector<ChunkKey> far;
    for (const auto& [key, chunk] : m_Loaded) {
        if (chunk->IsModified()) continue;  // changed chunks stay for the whole game
        const long long dx = static_cast<long long>(chunk->GetChunkX()) - cx;
        const long long dy = static_cast<long long>(chunk->GetChunkY()) - cy;
        if (std::llabs(dx) > radius || std::llabs(dy) > radius) far.push_back(key);
    }
    for (const ChunkKey key : far) {
        m_Loaded.erase(key);
        m_Known.erase(key);
    }
}
