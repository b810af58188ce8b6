// ChunkStore: keys, requests, the worker hand-over, clearing, generator changes and unloading.
#include "world/ChunkStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Marks every chunk it builds with one material in its first cell and can hold the worker inside
// the generation of one chosen chunk until the test lets it go.
class GateGenerator : public WorldGenerator {
public:
    explicit GateGenerator(std::uint8_t mark = 7) : m_Mark(mark) {}

    void GenerateChunk(WorldChunk& chunk) override {
        m_Calls.fetch_add(1);
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Holding && chunk.GetChunkX() == m_HoldX && chunk.GetChunkY() == m_HoldY && !m_HeldOnce) {
            m_HeldOnce = true;
            m_Entered = true;
            m_Changed.notify_all();
            m_Changed.wait(lock, [this] { return !m_Holding; });
        }
        lock.unlock();
        chunk.SetCell(0, 0, m_Mark);
    }

    void HoldAt(int cx, int cy) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Holding = true;
        m_HoldX = cx;
        m_HoldY = cy;
    }
    bool WaitUntilHeld() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, 10s, [this] { return m_Entered; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Holding = false;
        m_Changed.notify_all();
    }
    int Calls() const { return m_Calls.load(); }

private:
    std::uint8_t m_Mark;
    std::atomic<int> m_Calls{0};
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Holding = false;
    bool m_HeldOnce = false;
    bool m_Entered = false;
    int m_HoldX = 0, m_HoldY = 0;
};

// Integrates until `count` chunks have arrived in total or time runs out.
std::vector<WorldChunk*> IntegrateUntil(ChunkStore& store, size_t count) {
    std::vector<WorldChunk*> all;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (all.size() < count && std::chrono::steady_clock::now() < deadline) {
        for (WorldChunk* chunk : store.IntegrateReadyChunks()) all.push_back(chunk);
        std::this_thread::sleep_for(1ms);
    }
    return all;
}

// Lets the worker finish what it is doing: a later request comes back only after earlier ones.
void Drain(ChunkStore& store, int cx, int cy) {
    store.RequestChunk(cx, cy);
    while (!store.FindChunk(cx, cy)) {
        store.IntegrateReadyChunks();
        std::this_thread::sleep_for(1ms);
    }
}

std::unique_ptr<WorldGenerator> Own(GateGenerator*& raw, std::uint8_t mark = 7) {
    auto generator = std::make_unique<GateGenerator>(mark);
    raw = generator.get();
    return generator;
}

} // namespace

TEST(ChunkKeyTest, KeysAndCoordinatesOfNegativeChunks) {
    EXPECT_EQ(MakeChunkKey(-1, -1), -1);
    EXPECT_EQ(static_cast<std::uint64_t>(MakeChunkKey(0, -1)), 0x00000000FFFFFFFFull);
    EXPECT_EQ(static_cast<std::uint64_t>(MakeChunkKey(-1, 0)), 0xFFFFFFFF00000000ull);
    for (const auto& [cx, cy] : {std::pair{-1, -1}, std::pair{12, -3}, std::pair{-70000, 42}, std::pair{0, 0}}) {
        const ChunkKey key = MakeChunkKey(cx, cy);
        EXPECT_EQ(ChunkKeyX(key), cx);
        EXPECT_EQ(ChunkKeyY(key), cy);
    }
    struct Case { int x, y, cx, cy, lx, ly; };
    for (const Case c : {Case{-1, -1, -1, -1, 255, 255}, Case{-256, 0, -1, 0, 0, 0}, Case{-257, 256, -2, 1, 255, 0},
                         Case{255, 511, 0, 1, 255, 255}, Case{0, 0, 0, 0, 0, 0}}) {
        int cx, cy, lx, ly;
        WorldToChunkCoords(c.x, c.y, cx, cy, lx, ly);
        EXPECT_EQ(std::tie(cx, cy, lx, ly), std::tie(c.cx, c.cy, c.lx, c.ly)) << c.x << "," << c.y;
    }
}

TEST(ChunkStoreTest, RequestsAreQueuedOnceAndLoadedChunksNotAgain) {
    ChunkStore store;
    GateGenerator* generator = nullptr;
    auto owned = Own(generator);
    store.SetGenerator(owned);
    EXPECT_EQ(owned, nullptr) << "the store takes the generator over";

    store.RequestChunk(3, -4);
    store.RequestChunk(3, -4);
    const auto arrived = IntegrateUntil(store, 1);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], store.FindChunk(3, -4));
    EXPECT_EQ(arrived[0]->GetCell(0, 0).material, 7);

    store.RequestChunk(3, -4);  // loaded: nothing to do
    Drain(store, 9, 9);
    EXPECT_EQ(generator->Calls(), 2);
}

TEST(ChunkStoreTest, ClearDuringGenerationDiscardsTheChunkAndAllowsANewRequest) {
    ChunkStore store;
    GateGenerator* generator = nullptr;
    auto owned = Own(generator);
    store.SetGenerator(owned);
    generator->HoldAt(1, 1);
    store.RequestChunk(1, 1);
    ASSERT_TRUE(generator->WaitUntilHeld());

    store.Clear();
    generator->Release();
    Drain(store, 5, 5);
    EXPECT_EQ(store.FindChunk(1, 1), nullptr) << "a chunk of the cleared world must not be integrated";

    store.RequestChunk(1, 1);
    const auto arrived = IntegrateUntil(store, 1);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0]->GetChunkX(), 1);
}

TEST(ChunkStoreTest, ChunkOfAReplacedGeneratorIsDiscarded) {
    ChunkStore store;
    GateGenerator* oldGenerator = nullptr;
    auto owned = Own(oldGenerator, 7);
    store.SetGenerator(owned);
    oldGenerator->HoldAt(2, 0);
    store.RequestChunk(2, 0);
    ASSERT_TRUE(oldGenerator->WaitUntilHeld());

    GateGenerator* newGenerator = nullptr;
    auto replacement = Own(newGenerator, 9);
    store.SetGenerator(replacement);  // does not wait for the chunk being built
    oldGenerator->Release();          // still alive: the worker holds its own copy
    Drain(store, 6, 6);
    EXPECT_EQ(store.FindChunk(2, 0), nullptr);
    EXPECT_EQ(store.FindChunk(6, 6)->GetCell(0, 0).material, 9);
}

// Loading a saved world replaces the generator without clearing: a build dropped for the old
// generator must not leave a hole that can never be requested again.
TEST(ChunkStoreTest, ABuildDroppedByAGeneratorChangeCanBeRequestedAgain) {
    ChunkStore store;
    GateGenerator* oldGenerator = nullptr;
    auto owned = Own(oldGenerator, 7);
    store.SetGenerator(owned);
    oldGenerator->HoldAt(2, 0);
    store.RequestChunk(2, 0);
    ASSERT_TRUE(oldGenerator->WaitUntilHeld());

    GateGenerator* newGenerator = nullptr;
    auto replacement = Own(newGenerator, 9);
    store.SetGenerator(replacement);
    oldGenerator->Release();
    Drain(store, 6, 6);
    ASSERT_EQ(store.FindChunk(2, 0), nullptr);

    store.RequestChunk(2, 0);
    Drain(store, 7, 7);  // queued after (2, 0), so that one is in by now
    ASSERT_NE(store.FindChunk(2, 0), nullptr) << "the dropped chunk's key was never forgotten";
    EXPECT_EQ(store.FindChunk(2, 0)->GetCell(0, 0).material, 9);
}

// A chunk the old generator finished before the change, still waiting to be integrated.
TEST(ChunkStoreTest, AReadyChunkOfAReplacedGeneratorIsNotIntegratedAndComesBackFromTheNewOne) {
    ChunkStore store;
    GateGenerator* oldGenerator = nullptr;
    auto owned = Own(oldGenerator, 7);
    store.SetGenerator(owned);
    oldGenerator->HoldAt(3, 3);
    store.RequestChunk(1, 1);
    store.RequestChunk(3, 3);
    // The worker takes requests in order: held in (3, 3), it has put (1, 1) on the ready list.
    ASSERT_TRUE(oldGenerator->WaitUntilHeld());

    GateGenerator* newGenerator = nullptr;
    auto replacement = Own(newGenerator, 9);
    store.SetGenerator(replacement);
    oldGenerator->Release();
    Drain(store, 6, 6);
    EXPECT_EQ(store.FindChunk(1, 1), nullptr) << "a chunk of the old generator was integrated";
    EXPECT_EQ(store.FindChunk(3, 3), nullptr);

    store.RequestChunk(1, 1);
    store.RequestChunk(3, 3);
    Drain(store, 7, 7);
    for (const auto& [cx, cy] : {std::pair{1, 1}, std::pair{3, 3}}) {
        ASSERT_NE(store.FindChunk(cx, cy), nullptr) << cx << "," << cy;
        EXPECT_EQ(store.FindChunk(cx, cy)->GetCell(0, 0).material, 9) << cx << "," << cy;
    }
}

TEST(ChunkStoreTest, LateDeliveryNeverReplacesALoadedChunk) {
    ChunkStore store;
    GateGenerator* generator = nullptr;
    auto owned = Own(generator);
    store.SetGenerator(owned);
    generator->HoldAt(4, 4);
    store.RequestChunk(4, 4);
    ASSERT_TRUE(generator->WaitUntilHeld());

    // Needed at once meanwhile (world entry, a save being restored): built on this thread, changed.
    WorldChunk* loaded = store.GetOrCreateChunk(4, 4);
    loaded->SetCell(10, 10, 3);
    loaded->SetModified(true);

    generator->Release();
    Drain(store, 8, 8);
    EXPECT_EQ(store.FindChunk(4, 4), loaded);
    EXPECT_EQ(loaded->GetCell(10, 10).material, 3);
    EXPECT_TRUE(loaded->IsModified());
}

TEST(ChunkStoreTest, UnloadKeepsNearAndModifiedChunksAndAllowsReloading) {
    ChunkStore store;
    GateGenerator* generator = nullptr;
    auto owned = Own(generator);
    store.SetGenerator(owned);
    store.GetOrCreateChunk(10, -10);
    WorldChunk* distant = store.GetOrCreateChunk(11, 0);
    distant->SetCell(1, 1, 3);  // changed, but not marked modified: still disposable
    store.GetOrCreateChunk(50, 50)->SetModified(true);

    store.UnloadChunksOutside(0, 0, 10);
    EXPECT_NE(store.FindChunk(10, -10), nullptr);
    EXPECT_EQ(store.FindChunk(11, 0), nullptr);
    EXPECT_NE(store.FindChunk(50, 50), nullptr);
    EXPECT_EQ(store.LoadedCount(), 2u);

    store.RequestChunk(11, 0);  // comes back freshly generated
    const auto arrived = IntegrateUntil(store, 1);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0]->GetCell(1, 1).material, 0);
    EXPECT_EQ(arrived[0]->GetCell(0, 0).material, 7);
}

TEST(ChunkStoreTest, WithoutAGeneratorChunksAreAir) {
    ChunkStore store;
    WorldChunk* chunk = store.GetOrCreateChunk(0, 0);
    for (int i = 0; i < WorldChunk::kCellCount; i += 4099) EXPECT_EQ(chunk->Cells()[i].material, 0);
}

TEST(ChunkStoreTest, DestructionFinishesQueuedRequests) {
    // Counts into a variable that outlives the store (the store owns and destroys the generator).
    class CountingGenerator : public WorldGenerator {
    public:
        explicit CountingGenerator(std::atomic<int>& calls) : m_Calls(calls) {}
        void GenerateChunk(WorldChunk&) override {
            std::this_thread::sleep_for(2ms);
            m_Calls.fetch_add(1);
        }

    private:
        std::atomic<int>& m_Calls;
    };
    std::atomic<int> calls{0};
    {
        ChunkStore store;
        std::unique_ptr<WorldGenerator> generator = std::make_unique<CountingGenerator>(calls);
        store.SetGenerator(generator);
        for (int i = 0; i < 20; ++i) store.RequestChunk(i, 0);
    }
    EXPECT_EQ(calls.load(), 20);
}

TEST(ChunkStoreStressTest, ChurnNeverLetsAnOldWorldIn) {
    ChunkStore store;
    for (int round = 0; round < 300; ++round) {
        for (int i = 0; i < 6; ++i) store.RequestChunk(round % 5 + i, i - 3);
        if (round % 7 == 0) store.Clear();
        if (round % 11 == 0) {
            std::unique_ptr<WorldGenerator> generator = std::make_unique<GateGenerator>(static_cast<std::uint8_t>(round % 200 + 1));
            store.SetGenerator(generator);
        }
        if (round % 5 == 0) store.UnloadChunksOutside(0, 0, 2);
        if (round % 13 == 0) store.GetOrCreateChunk(round, 0);
        store.IntegrateReadyChunks();
    }
    // A last world: everything loaded from now on carries its mark.
    std::unique_ptr<WorldGenerator> last = std::make_unique<GateGenerator>(250);
    store.SetGenerator(last);
    store.Clear();
    for (int i = 0; i < 10; ++i) store.RequestChunk(i, i);
    const auto arrived = IntegrateUntil(store, 10);
    ASSERT_EQ(arrived.size(), 10u);
    for (const auto& [key, chunk] : store.LoadedChunks()) EXPECT_EQ(chunk->GetCell(0, 0).material, 250);
}
