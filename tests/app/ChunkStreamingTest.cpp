// ChunkStreaming: chunks come in only from the worker, and far unchanged chunks go every 2 s.
#include "app/ChunkStreaming.h"

#include "world/ChunkStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Leaves every chunk air.
class EmptyGenerator : public WorldGenerator {
public:
    void GenerateChunk(WorldChunk&) override {}
};

class ChunkStreamingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::unique_ptr<WorldGenerator> generator = std::make_unique<EmptyGenerator>();
        m_Store.SetGenerator(generator);
    }

    // Streams frames of dt until the requested chunks have come in, as the game does.
    std::vector<WorldChunk*> StreamUntil(size_t count, float dt = 0.001f) {
        std::vector<WorldChunk*> all;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (all.size() < count && std::chrono::steady_clock::now() < deadline) {
            for (WorldChunk* chunk : ChunkStreaming::Update(m_Store, m_Timer, dt, m_PlayerX, m_PlayerY)) all.push_back(chunk);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return all;
    }

    ChunkStore m_Store;
    float m_Timer = 0.0f;
    float m_PlayerX = -10.0f;  // chunk (-1, 0)
    float m_PlayerY = 100.0f;
};

} // namespace

TEST_F(ChunkStreamingTest, RequestedChunksComeInThroughTheWorker) {
    EXPECT_TRUE(ChunkStreaming::Update(m_Store, m_Timer, 0.016f, m_PlayerX, m_PlayerY).empty());
    m_Store.RequestChunk(3, 4);
    m_Store.RequestChunk(-2, 0);
    const std::vector<WorldChunk*> arrived = StreamUntil(2);
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_NE(m_Store.FindChunk(3, 4), nullptr);
    EXPECT_NE(m_Store.FindChunk(-2, 0), nullptr);
    EXPECT_EQ(m_Store.LoadedCount(), 2u);
}

TEST_F(ChunkStreamingTest, EveryTwoSecondsFarUnchangedChunksAreDropped) {
    // Around the player's chunk (-1, 0): 10 chunks away stays, 11 goes unless changed.
    m_Store.RequestChunk(9, 0);     // dx 10
    m_Store.RequestChunk(10, 0);    // dx 11
    m_Store.RequestChunk(-1, -11);  // dy 11
    m_Store.RequestChunk(-12, 5);   // dx 11, changed by the player below
    ASSERT_EQ(StreamUntil(4).size(), 4u);
    m_Store.FindChunk(-12, 5)->SetModified(true);

    m_Timer = 0.0f;
    ChunkStreaming::Update(m_Store, m_Timer, 1.9f, m_PlayerX, m_PlayerY);
    EXPECT_EQ(m_Store.LoadedCount(), 4u) << "nothing goes before 2 s have passed";
    ChunkStreaming::Update(m_Store, m_Timer, 0.1f, m_PlayerX, m_PlayerY);
    EXPECT_EQ(m_Timer, 0.0f);
    EXPECT_NE(m_Store.FindChunk(9, 0), nullptr);
    EXPECT_EQ(m_Store.FindChunk(10, 0), nullptr);
    EXPECT_EQ(m_Store.FindChunk(-1, -11), nullptr);
    EXPECT_NE(m_Store.FindChunk(-12, 5), nullptr) << "a changed chunk stays for the whole game";

    // A dropped chunk can be requested and streamed in again.
    m_Store.RequestChunk(10, 0);
    StreamUntil(1);
    EXPECT_NE(m_Store.FindChunk(10, 0), nullptr);
}

TEST_F(ChunkStreamingTest, TheChunksAroundTheBodyReachOneChunkFurtherWhereItIsHeading) {
    struct Case {
        float x, y, vx, vy;
        ChunkStreaming::ChunkSpan span;
    };
    // Divisions round toward zero: left of 0 a chunk is added on top of the -1.
    const Case cases[] = {
        {100.0f, 100.0f, 0.0f, 0.0f, {-1, 2, -1, 3}},
        {100.0f, 100.0f, 50.0f, 0.0f, {-1, 3, -1, 3}},     // moving right
        {100.0f, 100.0f, -50.0f, 0.0f, {-2, 2, -1, 3}},    // moving left
        {100.0f, 100.0f, 0.0f, 300.0f, {-1, 2, -1, 4}},    // falling
        {100.0f, 100.0f, 0.0f, -300.0f, {-1, 2, -1, 3}},   // rising: no look-ahead up
        {-600.0f, -600.0f, 0.0f, 0.0f, {-4, 0, -4, 1}},
    };
    for (const Case& c : cases) {
        const ChunkStreaming::ChunkSpan span = ChunkStreaming::AroundBody(c.x, c.y, c.vx, c.vy);
        EXPECT_EQ(span.cx0, c.span.cx0) << c.x << "," << c.y << " v " << c.vx << "," << c.vy;
        EXPECT_EQ(span.cx1, c.span.cx1) << c.x << "," << c.y << " v " << c.vx << "," << c.vy;
        EXPECT_EQ(span.cy0, c.span.cy0) << c.x << "," << c.y << " v " << c.vx << "," << c.vy;
        EXPECT_EQ(span.cy1, c.span.cy1) << c.x << "," << c.y << " v " << c.vx << "," << c.vy;
    }
    ChunkStreaming::RequestAroundBody(m_Store, 100.0f, 100.0f, 0.0f, 0.0f);
    EXPECT_EQ(StreamUntil(20).size(), 20u);  // 4 columns by 5 rows of chunks
}
