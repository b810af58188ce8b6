// SaveWorldFixture: worlds made by the basic generator (no GL), changed the way a player changes
// them, and the slot's world files written and read around them.
#pragma once

#include "gameplay/Player.h"
#include "persistence/ByteStream.h"
#include "persistence/SaveSystem.h"
#include "tests/persistence/SlotFileFixture.h"
#include "tests/support/LogCapture.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"
#include "world/WorldChunk.h"
#include "worldgen/BasicWorldGenerator.h"
#include "worldgen/WorldGenSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

class SaveWorldFixture : public SlotFileFixture {
protected:
    // Worked out, 32768 * 2290 / 8 is 9,379,840 bytes, and adding 4 gives 9,379,844. The product
    // 32768 * 2290 is the 75,038,720 bits that ExpectMapRejected checks.
    static constexpr std::size_t kExplorationFileBytes = 4 + 32768u * 2290u / 8u;

    // The fields are written as one record per cell, in the order Patch writes them: a 4-byte
    // index, then the material, state and structure bytes.
    struct PatchRecord {
        std::uint32_t index;
        std::uint8_t material, state, structure;
    };

    // Id and ChangeChunk look up materials by name, so the database is loaded before each test; if
    // it fails to load, the test stops here.
    void SetUp() override { ASSERT_TRUE(MaterialDatabase::Load(ORVANE_SOURCE_DIR "/data/materials.json")); }

    static std::uint8_t Id(const char* name) { return MaterialDatabase::FindIdByName(name); }

    static void MakeBasic(World& world) { world.SetGenerator(std::make_unique<BasicWorldGenerator>()); }

    // Digs, places, wears and marks a few cells of the chunk, as play would.
    static void ChangeChunk(World& world, int cx, int cy) {
        world.Chunks().GetOrCreateChunk(cx, cy);
        const int x0 = cx * WorldChunk::kSize, y0 = cy * WorldChunk::kSize;
        // Forty cells are changed along a diagonal that steps 5 in x and 6 in y. Every third one
        // (i % 3 == 0) is cleared to material 0, and the rest become sand. Adding cx & 3 shifts
        // the line per chunk: for cx = 1 and i = 1, the cell is (x0 + 6, y0 + 6).
        for (int i = 0; i < 40; ++i) world.SetCell(x0 + i * 5 + (cx & 3), y0 + i * 6, (i % 3 == 0) ? 0 : Id("sand"));
        world.SetCell(x0 + 255, y0 + 255, Id("stone"));
        // The stone placed just before is damaged, so its health byte differs from a fresh cell's.
        world.DamageCell(x0 + 255, y0 + 255, 3);
        world.SetCell(x0 + 17, y0 + 200, Id("stone"));
        // The structure is set through the chunk's local coordinates (17, 200), on the stone
        // placed at the same cell.
        world.Chunks().FindChunk(cx, cy)->SetCellStructure(17, 200, 2);
    }

    static bool Save(World& world, std::uint64_t seed = 42) {
        WorldGenSettings settings;
        settings.seed = seed;
        Player player;
        return SaveSystem::SaveWorld(world, player, settings, kSlot, "Test Land", 1.0f);
    }

    // The names in the slot's "chunks" folder, sorted.
    static std::vector<std::string> PatchNames() {
        std::vector<std::string> names;
        std::error_code error;
        // The error_code forms don't throw, so a missing "chunks" folder gives an empty list.
        for (std::filesystem::directory_iterator it(std::filesystem::u8path(SlotFile("chunks")), error), end;
             !error && it != end; it.increment(error))
            names.push_back(it->path().filename().string());
        // Directory order is not specified, so the names are sorted to make comparisons stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Patch(const std::vector<PatchRecord>& records) {
        std::string bytes;
        ByteWriter writer(bytes);
        // The record count comes first as a 32-bit value, then the records follow.
        writer.U32(static_cast<std::uint32_t>(records.size()));
        for (const PatchRecord& r : records) {
            writer.U32(r.index);
            writer.U8(r.material);
            writer.U8(r.state);
            writer.U8(r.structure);
        }
        return bytes;
    }

    // Bytes 0 to 2 of every cell; byte 3 is the simulation's and is not saved.
    static void ExpectSameCells(const WorldChunk& expected, const WorldChunk& actual) {
        int differing = 0;
        for (int i = 0; i < WorldChunk::kCellCount; ++i) {
            const Cell& a = expected.Cells()[i];
            const Cell& b = actual.Cells()[i];
            // Only the three saved bytes are compared.
            if (a.material != b.material || a.health != b.health || a.structure != b.structure) ++differing;
        }
        EXPECT_EQ(differing, 0);
    }

    static std::vector<Cell> CellsOf(const WorldChunk& chunk) {
        return std::vector<Cell>(chunk.Cells(), chunk.Cells() + WorldChunk::kCellCount);
    }

    static bool SameCells(const std::vector<Cell>& a, const WorldChunk& chunk) {
        return std::equal(a.begin(), a.end(), chunk.Cells(), [](const Cell& x, const Cell& y) {
            return x.material == y.material && x.health == y.health && x.structure == y.structure;
        });
    }

    // A patch with these bytes changes neither a loaded chunk nor builds an unloaded one.
    void ExpectPatchRejected(const std::string& bytes) {
        std::error_code error;
        // The folder is removed first so the two patches below are the only ones; an error, such
        // as a missing folder, is ignored.
        std::filesystem::remove_all(std::filesystem::u8path(SlotFile("chunks")), error);
        // Chunk 1_0 is loaded and changed before the load, while chunk 4_4 is not loaded at all.
        // Both must be refused, giving two ERROR lines, zero patches applied, no progress call and
        // no chunk 4_4.
        PutSlotFile("chunks/1_0.bin", bytes);
        PutSlotFile("chunks/4_4.bin", bytes);
        World world;
        MakeBasic(world);
        ChangeChunk(world, 1, 0);
        const std::vector<Cell> before = CellsOf(*world.Chunks().FindChunk(1, 0));
        LogCapture log;
        int progressCalls = 0;
        EXPECT_TRUE(SaveSystem::LoadWorld(world, kSlot, [&](int, int) { ++progressCalls; }));
        EXPECT_EQ(log.Count(LogLevel::ERROR, "SaveSystem: corrupt chunk patch"), 2);
        EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: applied 0 chunk patches from slot 2."), 1);
        EXPECT_EQ(progressCalls, 0);
        EXPECT_TRUE(SameCells(before, *world.Chunks().FindChunk(1, 0)));
        EXPECT_EQ(world.Chunks().FindChunk(4, 4), nullptr);
    }

    // A map file with these bytes leaves every cell unexplored, with an ERROR line.
    void ExpectMapRejected(const std::string& bytes) {
        PutSlotFile("exploration.bin", bytes);
        World world;
        MakeBasic(world);
        // Cells are revealed before the load, so a refused file must clear them, not merely leave
        // the map as it was.
        world.RevealCircle(40.0f, 30.0f, 6.0f);
        LogCapture log;
        EXPECT_TRUE(SaveSystem::LoadWorld(world, kSlot, {}));
        EXPECT_EQ(log.Count(LogLevel::ERROR, "SaveSystem: corrupt exploration map"), 1);
        const std::vector<std::uint64_t>& bits = world.ExploredBits();
        // The map holds 75,038,720 bits, which is 1,172,480 words of 64 bits.
        EXPECT_EQ(bits.size() * 64, 75038720u);
        EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](std::uint64_t word) { return word == 0; }));
    }
};
