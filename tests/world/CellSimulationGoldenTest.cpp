// CellSimulation golden run: one fixed scene of scattered sand, water (fresh and sea), swamp water,
// magma, fire, vessel exhaust and fuel, blast powder beside torches and a soil bed, over nine chunks
// with the shipped tables and tiles, stepped 450 times around three centres (the last one puts
// the window across the edge of the loaded area). Every cell, every texel, the modified
// and awake flags and the ignition queue are pinned by one digest each.
//
// The scan order, the neighbour orders and the colouring all show in these digests: a change that
// alters them on purpose updates the digests in the same commit and says why.
#include "tests/support/Sha256.h"
#include "world/CellSimulation.h"
#include "world/ExplosionSystem.h"
#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/StructureDatabase.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kChunkMin = -1;  // chunks -1 .. 1 on both axes are loaded: cells -256 .. 511
constexpr int kChunkMax = 1;
constexpr float kOneStep = 0.05f;  // more than 1/30 s: exactly one step per call

struct Ids {
    std::uint8_t sand, water, swampWater, magma, stone, fire, exhaust, fuel, blastPowder, torch;
    std::uint8_t soil, wetSoil, seedling, cracked;
};

// The shipped tables and tiles; the atlas reads its tiles relative to the working folder.
Ids LoadShippedContent() {
    std::filesystem::current_path(ORVANE_SOURCE_DIR);
    EXPECT_TRUE(MaterialDatabase::Load("data/materials.json"));
    EXPECT_TRUE(StructureDatabase::Load("data/structures.json"));
    MaterialTextureAtlas::Load();
    const auto id = [](const char* name) { return MaterialDatabase::FindIdByName(name); };
    return Ids{id("sand"), id("water"), id("swamp_water"), id("magma"), id("stone"), id("fire"), 82, 81,
               id("blast_powder"), id("torch"), 1, 34, 39, StructureDatabase::FindIdByName("cracked")};
}

// A pseudo-random value 0 .. 999 per cell, so the scene has no pattern the rules could favour.
int Roll(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % 1000u);
}

// Writes all four bytes without marking the chunk modified, as generated cells would be.
void PutRaw(World& world, int x, int y, const Cell& cell) {
    int cx = 0, cy = 0, lx = 0, ly = 0;
    WorldToChunkCoords(x, y, cx, cy, lx, ly);
    if (WorldChunk* chunk = world.Chunks().FindChunk(cx, cy)) chunk->SetCellRaw(lx, ly, cell);
}

// The scene: a stone floor and ledges across chunk borders, a sea basin on the left, scattered
// loose cells everywhere above the floor, a soil bed with a source and crops at the bottom, and
// the top-right chunk written as a player would (modified), so moves across it share the flag.
void BuildScene(World& world, const Ids& ids) {
    for (int y = -150; y <= 300; ++y) {
        for (int x = -150; x <= 511; ++x) {
            const int roll = Roll(x, y);
            const bool floor = y == 120 || (y == 40 && x % 97 < 60) || (y == -20 && x > 100 && x < 300);
            if (floor) {
                PutRaw(world, x, y, {ids.stone, 80, 0, 0});
                continue;
            }
            if (y > 120) continue;  // below the floor: the soil bed alone
            if (x < -100 && y > 60) {  // the sea basin: sea water of every shade
                PutRaw(world, x, y, {ids.water, static_cast<std::uint8_t>(0x80 | (roll % 128)), 0, 0});
                continue;
            }
            Cell cell{};
            if (roll < 220) {
                cell = {ids.sand, 15, static_cast<std::uint8_t>(roll % 17 == 0 ? ids.cracked : 0), 0};
            } else if (roll < 440) {
                cell = {ids.water, static_cast<std::uint8_t>(roll % 90), 0, 0};
            } else if (roll < 480) {
                cell = {ids.swampWater, 1, 0, 0};
            } else if (roll < 500) {
                cell = {ids.magma, 1, 0, 0};
            } else if (roll < 530) {
                cell = {ids.fire, static_cast<std::uint8_t>(roll * 7 % 91), 0, 0};
            } else if (roll < 570) {
                cell = {ids.exhaust, static_cast<std::uint8_t>(roll % 31), 0, 0};
            } else if (roll < 590) {
                cell = {ids.fuel, 20, 0, 0};
            } else if (roll < 605) {
                cell = {ids.blastPowder, 10, 0, 0};
            } else if (roll < 615) {
                cell = {ids.torch, 5, 0, 0};
            }
            if (cell.material != 0) PutRaw(world, x, y, cell);
        }
    }
    // A soil bed under the floor: dry soil beside a water source, wet soil with air above, crops.
    for (int x = -60; x <= 60; ++x) {
        PutRaw(world, x, 130, {ids.soil, 30, 0, 0});
        PutRaw(world, x, 129, {x % 7 == 0 ? ids.seedling : static_cast<std::uint8_t>(0), 6, 0, 0});
        PutRaw(world, x, 131, {ids.wetSoil, 31, 0, 0});
    }
    PutRaw(world, 0, 130, {ids.water, 1, 0, 0});
    // The top-right chunk as the player left it.
    for (int y = -150; y < -100; ++y) {
        for (int x = 260; x < 420; ++x) world.SetCell(x, y, Roll(x, y) < 400 ? ids.sand : ids.water);
    }
}

// Digests of every loaded chunk in a fixed order: cells, texels, and the two flags with the
// ignition queue.
struct Digests {
    std::string cells;
    std::string pixels;
    std::string flags;
};

Digests Digest(const World& world, const ExplosionSystem& explosions) {
    Sha256 cells, pixels, flags;
    for (int cy = kChunkMin; cy <= kChunkMax; ++cy) {
        for (int cx = kChunkMin; cx <= kChunkMax; ++cx) {
            const WorldChunk* chunk = world.Chunks().FindChunk(cx, cy);
            cells.Update(chunk->Cells(), sizeof(Cell) * WorldChunk::kCellCount);
            const PixelBuffer& picture = chunk->Pixels();
            pixels.Update(picture.Data(), static_cast<std::size_t>(picture.GetWidth()) * picture.GetHeight() * 4);
            const std::uint8_t bits[2] = {static_cast<std::uint8_t>(chunk->IsModified()),
                                          static_cast<std::uint8_t>(chunk->IsActive())};
            flags.Update(bits, sizeof(bits));
        }
    }
    for (const IgnitionCell& ignition : explosions.QueuedIgnitions()) {
        const std::int32_t xy[2] = {ignition.x, ignition.y};
        flags.Update(xy, sizeof(xy));
    }
    return {cells.HexDigest(), pixels.HexDigest(), flags.HexDigest()};
}

} // namespace

TEST(CellSimulationGoldenTest, FixedSceneAfterFourHundredAndFiftySteps) {
    const Ids ids = LoadShippedContent();
    ASSERT_EQ(ids.exhaust, 82);
    World world;
    for (int cy = kChunkMin; cy <= kChunkMax; ++cy) {
        for (int cx = kChunkMin; cx <= kChunkMax; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
    BuildScene(world, ids);

    CellSimulation sim;
    ExplosionSystem explosions;
    sim.SetExplosions(&explosions);
    for (int step = 0; step < 250; ++step) {
        sim.Step(world, 0.0f, 0.0f, kOneStep);
        // The renderer looks at the picture every frame: a few marks at a time get painted then.
        if (step % 10 == 0) (void)world.Chunks().FindChunk(0, 0)->Pixels();
    }
    // Around the player's chunk: its cells fall and flow into chunks that were not modified.
    for (int step = 0; step < 100; ++step) sim.Step(world, 330.5f, -60.5f, kOneStep);
    // The window now reaches past x = 511, where no chunk is loaded.
    for (int step = 0; step < 100; ++step) sim.Step(world, 440.0f, 60.0f, kOneStep);

    // The scene reaches every rule it means to: blast powder met heat, and the player's chunk
    // shared its modified flag with the unmodified chunk below it.
    EXPECT_FALSE(explosions.QueuedIgnitions().empty());
    EXPECT_TRUE(world.Chunks().FindChunk(1, 0)->IsModified());
    EXPECT_FALSE(world.Chunks().FindChunk(-1, 0)->IsModified());

    const Digests digests = Digest(world, explosions);
    EXPECT_EQ(digests.cells, "da386a825e624a42c11c4a13e45bef62e10dfb70042db1019aaccf8ddda62dd3");
    EXPECT_EQ(digests.pixels, "7e931fbc3821c9399c2b3fef9d209f1d3591a2e4c92206666b073a876550dc7f");
    EXPECT_EQ(digests.flags, "89e7c6d6182b44f5a50262608a2adf658e6d7ca880620bd0a8c66057dfab08cb");
}

// Raw writes only mark their texels and the chunk paints them later: after a run of steps the
// picture must be exactly what painting every cell afresh gives. The scene holds only what a raw
// write and a rebake colour alike (no structure marks, no worn cells, no fire).
TEST(CellSimulationGoldenTest, PixelsAfterARunOfStepsEqualAFullRebake) {
    const Ids ids = LoadShippedContent();
    World world;
    for (int cy = kChunkMin; cy <= kChunkMax; ++cy) {
        for (int cx = kChunkMin; cx <= kChunkMax; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
    for (int y = -100; y <= 100; ++y) {
        for (int x = -100; x <= 100; ++x) {
            const int roll = Roll(x, y);
            Cell cell{};
            if (y == 100 || x == -100 || x == 100 || (y == 0 && x % 13 != 0)) {
                cell = {ids.stone, 80, 0, 0};  // tiled
            } else if (roll < 250) {
                cell = {ids.sand, 15, 0, 0};
            } else if (roll < 450) {
                cell = {ids.water, static_cast<std::uint8_t>(roll % 2 == 0 ? 0x80 | (roll % 128) : roll % 128), 0, 0};
            } else if (roll < 500) {
                cell = {ids.swampWater, 1, 0, 0};
            } else if (roll < 520) {
                cell = {ids.magma, 1, 0, 0};
            }
            if (cell.material != 0) PutRaw(world, x, y, cell);
        }
    }
    CellSimulation sim;
    for (int step = 0; step < 120; ++step) {
        sim.Step(world, 0.0f, 0.0f, kOneStep);
        // Look at the picture now and then, as the renderer does, so that painting interleaves
        // with later marks.
        if (step % 7 == 0) (void)world.Chunks().FindChunk(0, 0)->Pixels();
    }
    for (int cy = kChunkMin; cy <= kChunkMax; ++cy) {
        for (int cx = kChunkMin; cx <= kChunkMax; ++cx) {
            WorldChunk& chunk = *world.Chunks().FindChunk(cx, cy);
            const std::uint8_t* data = chunk.Pixels().Data();
            const std::vector<std::uint8_t> painted(data, data + WorldChunk::kCellCount * 4);
            chunk.RebakeColors();
            const std::uint8_t* rebaked = chunk.Pixels().Data();
            int differing = 0;
            for (std::size_t i = 0; i < painted.size(); ++i) differing += painted[i] != rebaked[i];
            EXPECT_EQ(differing, 0) << "chunk " << cx << ", " << cy;
        }
    }
}

// Rows found at rest are passed over on later steps. The same scene stepped twice, once with the
// resting rows forgotten before every step (every cell looked at, as without them), must stay
// identical through the player's edits that wake a resting lake and heap: a hole under water, a
// wall taken away, sand dropped in, a water cell retinted.
TEST(CellSimulationGoldenTest, PassingOverRestingRowsChangesNothing) {
    const Ids ids = LoadShippedContent();
    World worlds[2];
    for (World& world : worlds) {
        for (int cy = kChunkMin; cy <= kChunkMax; ++cy) {
            for (int cx = kChunkMin; cx <= kChunkMax; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
        }
        BuildScene(world, ids);
    }
    CellSimulation sims[2];
    ExplosionSystem explosions[2];
    for (int i = 0; i < 2; ++i) sims[i].SetExplosions(&explosions[i]);
    const auto forget = [](World& world) {
        for (const auto& [key, chunk] : world.Chunks().LoadedChunks()) chunk->Resting().spanFrom = -2;
    };
    const auto restingRows = [](World& world) {
        int rows = 0;
        for (const auto& [key, chunk] : world.Chunks().LoadedChunks()) {
            for (const std::uint8_t rests : chunk->Resting().rests) rows += rests;
        }
        return rows;
    };
    int mostResting = 0;
    for (int step = 0; step < 400; ++step) {
        if (step == 250) {
            for (World& world : worlds) {
                world.SetCell(-120, 120, 0);       // a hole in the floor under the sea
                world.SetCell(-100, 100, 0);       // into the basin's wall
                world.SetCell(-110, 50, ids.sand); // dropped onto the water
                world.Chunks().FindChunk(-1, 0)->SetCellStructure(256 - 130, 110, ids.cracked);
            }
        }
        forget(worlds[1]);
        for (int i = 0; i < 2; ++i) sims[i].Step(worlds[i], -60.0f, 40.0f, kOneStep);
        mostResting = std::max(mostResting, restingRows(worlds[0]));
        if (step % 50 == 49) {
            const Digests a = Digest(worlds[0], explosions[0]);
            const Digests b = Digest(worlds[1], explosions[1]);
            ASSERT_EQ(a.cells, b.cells) << "step " << step;
            ASSERT_EQ(a.pixels, b.pixels) << "step " << step;
            ASSERT_EQ(a.flags, b.flags) << "step " << step;
        }
    }
    // The scene does come to rest in places, so the rows were passed over.
    EXPECT_GT(mostResting, 20);
}
