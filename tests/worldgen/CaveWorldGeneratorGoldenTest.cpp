// CaveWorldGenerator golden chunks: the world of seed 42 is pinned cell for cell, and comes out the
// same whether its chunks are built on the chunk worker or on the main thread, in any order.
//
// A change to generation that alters these chunks on purpose updates the digests in the same
// commit and says why.
#include "tests/worldgen/GeneratedCells.h"
#include "world/ChunkStore.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct GoldenChunk {
    const char* what;
    int cx;
    int cy;
    const char* sha256;  // of all four bytes of every cell, row by row
};

// Seed 42, default settings, the shipped material and structure tables.
const GoldenChunk kGolden[] = {
    {"surface at x = 0", 0, 0, "e4826c06bb7ead49ec33bbcfaf931bd4580564b7cf28aab978ee9a0db8050bb2"},
    {"its neighbour across x = 0", -1, 0, "144ec2b65561a34815ad74faa0f0d7be183e00aeb9c75a61cb5710e132782d90"},
    {"deep underground", 0, 4, "b2cf72a25cd534fe3102b66acbf99a554de77fd499cfdb296db909e6791ab146"},
    {"open sea", -10, 0, "36073001ac27e1bdac51660b55f726d627eee20eacc848f680d10c4e34846c0b"},
    {"sky below the space line", 0, -3, "8a39d2abd3999ab73c34db2476849cddf303ce389b35826850f9a700589b4a90"},
    {"space, with an asteroid", 9, -15, "c504f109a54e4a25e8708fc0b790199d322879715d6d3b2350c540fb3ed4ca2e"},
    {"space, with a plasma body", -39, -90, "3086fdfd37ebf71184b993a64696dbb5d2465087ca8509264f8db98b093fc117"},
    {"volcano heart chamber", 23, -1, "d5549ff3554283116b14cb649b53779aaa7e48945083ccee644bed4f446a8a1b"},
    {"Slime King cavern", -1, 2, "b2a8dddb66b60003a4f96be7c9a873efb5508036c01b6de532fc46511ae14195"},
    {"Frost Colossus arena", 19, 0, "df1db872d5564d1241a4406e7df60f95e990611baf2c0f314ab3edad8a5133f1"},
    {"Eye of the Void island", 11, -9, "0ba1343ecccd2c6db0337e4234b3a0ad427ac067356b1a441ca370374817ae69"},
    {"Deep Shark reef", -7, 5, "4564ede8ccd8749182be254d6680e620aefa6029d7b4481eee14ea8712512e59"},
    {"Spore Mother cavern", -29, 1, "0b3bdbf030afe29556c6982062f9cdf9688e0f961e316c5bb81b4ebb938fcc6a"},
    {"Spore Mother shaft mouth", -28, -1, "9302a81e51697a3032ff843f5a82d9438544a7863a5ddfaf2222eff39045df1f"},
};

using Digests = std::map<std::pair<int, int>, std::string>;

std::unique_ptr<WorldGenerator> SeedFortyTwo() { return MakeCaveWorldGenerator(WorldGenSettings{}); }

// Requests every golden chunk from the worker in the given order and integrates them on arrival.
Digests BuildOnWorker(const std::vector<GoldenChunk>& order) {
    ChunkStore store;
    std::unique_ptr<WorldGenerator> generator = SeedFortyTwo();
    store.SetGenerator(generator);
    for (const GoldenChunk& chunk : order) store.RequestChunk(chunk.cx, chunk.cy);
    Digests digests;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (digests.size() < order.size() && std::chrono::steady_clock::now() < deadline) {
        for (WorldChunk* chunk : store.IntegrateReadyChunks()) {
            digests[{chunk->GetChunkX(), chunk->GetChunkY()}] = ChunkHash(*chunk);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return digests;
}

// Builds every golden chunk at once on this thread, in the given order.
Digests BuildOnMainThread(const std::vector<GoldenChunk>& order) {
    ChunkStore store;
    std::unique_ptr<WorldGenerator> generator = SeedFortyTwo();
    store.SetGenerator(generator);
    Digests digests;
    for (const GoldenChunk& chunk : order) {
        digests[{chunk.cx, chunk.cy}] = ChunkHash(*store.GetOrCreateChunk(chunk.cx, chunk.cy));
    }
    return digests;
}

} // namespace

TEST(CaveWorldGeneratorGoldenTest, SeedFortyTwoChunksMatchTheirDigestsOnEitherThreadInAnyOrder) {
    LoadShippedTables();
    const std::vector<GoldenChunk> forward(std::begin(kGolden), std::end(kGolden));
    const std::vector<GoldenChunk> backward(forward.rbegin(), forward.rend());
    std::vector<GoldenChunk> interleaved;
    for (std::size_t i = 0; i < forward.size(); i += 2) interleaved.push_back(forward[i]);
    for (std::size_t i = 1; i < forward.size(); i += 2) interleaved.push_back(forward[i]);

    const Digests worker = BuildOnWorker(forward);
    const Digests main = BuildOnMainThread(backward);
    const Digests mixedWorker = BuildOnWorker(interleaved);
    ASSERT_EQ(worker.size(), forward.size());
    ASSERT_EQ(mixedWorker.size(), forward.size());
    for (const GoldenChunk& golden : kGolden) {
        const std::pair<int, int> key{golden.cx, golden.cy};
        EXPECT_EQ(worker.at(key), golden.sha256) << golden.what << " (" << golden.cx << ", " << golden.cy << ")";
        EXPECT_EQ(main.at(key), worker.at(key)) << golden.what;
        EXPECT_EQ(mixedWorker.at(key), worker.at(key)) << golden.what;
    }
}

// Both threads build chunks of one generator at the same time, as during play.
TEST(CaveWorldGeneratorGoldenTest, ConcurrentChunksOfOneGeneratorMatchThoseBuiltAlone) {
    LoadShippedTables();
    CaveWorldGenerator alone(WorldGenSettings{});
    Digests expected;
    for (const GoldenChunk& golden : kGolden) {
        WorldChunk chunk(golden.cx, golden.cy);
        alone.GenerateChunk(chunk);
        expected[{golden.cx, golden.cy}] = ChunkHash(chunk);
    }

    CaveWorldGenerator shared(WorldGenSettings{});
    Digests fromWorker;
    Digests fromMain;
    const auto buildEvery = [&shared](std::size_t first, Digests& out) {
        for (std::size_t i = 0; i < std::size(kGolden); ++i) {
            const GoldenChunk& golden = kGolden[(first + i) % std::size(kGolden)];
            WorldChunk chunk(golden.cx, golden.cy);
            shared.GenerateChunk(chunk);
            out[{golden.cx, golden.cy}] = ChunkHash(chunk);
        }
    };
    std::thread worker(buildEvery, 0, std::ref(fromWorker));
    buildEvery(std::size(kGolden) / 2, fromMain);
    worker.join();
    EXPECT_EQ(fromWorker, expected);
    EXPECT_EQ(fromMain, expected);
}
