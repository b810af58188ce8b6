// CaveWorldGenerator golden chunks: the world of seed 42 is pinned cell for cell, and comes out the
// same whether its chunks are built on the chunk worker or on the main thread, in any order.
//
// A change to generation that alters these chunks on purpose updates the digests in the same
// commit and says why.
#include "tests/support/Sha256.h"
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
    {"surface at x = 0", 0, 0, "fba3547870b42e7c5b94436443c304962391ac7fa8b3620f549a337dcf2069f7"},
    {"its neighbour across x = 0", -1, 0, "c03ab07cce70ef649d6c2be35636f656d78eb5395010bc61db612634b6f29e79"},
    {"deep underground", 0, 4, "eb6b9c4a63f3856dfad3c550559c9b39e8a06436ce55f202b508f508051a03e6"},
    {"open sea", -10, 0, "0c23a965ec6fccea15245ae3a2924a087856bfeb8d95d9ae22df3ec6ae2039c2"},
    {"sky below the space line", 0, -3, "8a39d2abd3999ab73c34db2476849cddf303ce389b35826850f9a700589b4a90"},
    {"space, with an asteroid", 9, -15, "c504f109a54e4a25e8708fc0b790199d322879715d6d3b2350c540fb3ed4ca2e"},
    {"space, with a plasma body", -39, -90, "3086fdfd37ebf71184b993a64696dbb5d2465087ca8509264f8db98b093fc117"},
    {"volcano heart chamber", 23, -1, "d5549ff3554283116b14cb649b53779aaa7e48945083ccee644bed4f446a8a1b"},
    {"Slime King cavern", -1, 2, "e472d02854b8dcadc026aafe80b8fb1fa4d26791b3611a4f3779d0eec46d6ba8"},
    {"Frost Colossus arena", 19, 0, "32aa09b08afe9ba670f3e2465740ecae9a4e44f89294898cadeadb59b5d274e8"},
    {"Eye of the Void island", 11, -9, "0ba1343ecccd2c6db0337e4234b3a0ad427ac067356b1a441ca370374817ae69"},
    {"Deep Shark reef", -7, 5, "21385bd728607ed01250b4786300300ba091221bf2524310f413f7bfc6a9dcf9"},
    {"Spore Mother cavern", -29, 1, "c32a9fecc86ed278cc5e780686b9035e6603b57d1c62fc121f39ac94ab555b0f"},
    {"Spore Mother shaft mouth", -28, -1, "bca9313555e6c61235043e6180282b71b4c0b4d68ec07898a407cb71d21784ec"},
    // The surface of every biome, with what grows there.
    {"Forest: broadleaf trees", -61, -1, "df3a497cfbc23a8ca4272ee5518ab1da3226ee05b916631e4c223aeb5faa6e05"},
    {"Desert: cacti and a dead snag", 7, 0, "92fdaf4898bad8a59fcb5fa2ec27bc741ee16952dcc81cd4aa773f86f077109c"},
    {"Tundra: dead trees, one iced", 14, -1, "7c8e15b2ac0efb09a8915d890ad712d09250015726e604718e02b230557c8547"},
    {"Swamp: swamp trees", -580, 0, "ce80a04e1a4da8919e21f58c287d89ac2a07c212e3c84267dfc6bf53c6a79e76"},
    {"Cavern (surface): bare", -765, 0, "9270b772e4dfe4434bb624eea248f420aa7f66a3ca3d54832c92c7f731bf1c95"},
    {"Rainforest: broadleaf trees", 61, -1, "46aae0004ee1e90176b9e2d540d0903917d86a62daa61091ab9c5c47dede64c7"},
    {"Vales: broadleaf trees", -139, 0, "f8b80abc6323c0cfafad64942da98e7c7f577ceb724ab5236089b51531653f97"},
    {"Mountains: trees of wood", 36, 0, "d1c98934984210f71b4c15e662d16c513c6da62abccf7ebd33aa45b45f673afb"},
    {"Jungle: jungle trees, vines and bamboo", 25, -1, "60004b730281873ca89a3595449aa93f5fcbfb03d5c094cdab15a403710a7a2b"},
    {"Volcanic: bare", -20, 0, "f9b19098422dbec737ab9c108fd74665631b6ffb752bee4d9cbed0578d53b346"},
    {"MushroomGrotto: giant mushrooms", -45, 0, "7a42b44b5f1ec2bf66856bab7e7a7312bf689cee8fe041617ba06a726f91b023"},
    {"CoralShallows: coral and kelp", -3, 0, "48e2e498bcc5f7f99c501f48edefedab7cce5504accb90f9097ebf97eeb3baca"},
    {"TropicalForest: palms, coconuts and flowers", -466, -1, "810713db5536d6d1953dd44bc4f522a9ce69320efb63618f26459c1963769d2d"},
    // Deep caves: minerals, spires, flora, a crust bridge, flooded caverns.
    {"cave flora over a crust bridge", 18, 3, "4425f3e6746d426dcd75ebca8f97a49fa08798080d8bd9d64b6960f8427ce5f6"},
    {"flooded caverns", -25, 2, "062dd0dcd5b5f1837f52d6791a1e9910c83bd5344ceddca42289870a4d320987"},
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

// The pictures of the golden chunks, texel for texel: generation writes most cells several times
// and paints each once at the end, by the rule of its last writer (plain, structure tint, water).
TEST(CaveWorldGeneratorGoldenTest, SeedFortyTwoChunksPicturesMatchTheirDigest) {
    LoadShippedTables();
    CaveWorldGenerator generator(WorldGenSettings{});
    Sha256 pictures;
    for (const GoldenChunk& golden : kGolden) {
        WorldChunk chunk(golden.cx, golden.cy);
        generator.GenerateChunk(chunk);
        const PixelBuffer& picture = chunk.Pixels();
        pictures.Update(picture.Data(), static_cast<std::size_t>(picture.GetWidth()) * picture.GetHeight() * 4);
    }
    EXPECT_EQ(pictures.HexDigest(), "90eb495483756a9a633c5d1e84b1fa2bb75960086b9048f153568f3312ff6a23");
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
