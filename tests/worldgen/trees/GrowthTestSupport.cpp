// GrowthTestSupport: chunks, streams and measurements for the growth tests.
#include "tests/worldgen/trees/GrowthTestSupport.h"

#include "world/MaterialDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace GrowthTest {

// The macro and the literal join into one path. ASSERT_TRUE fails out of this helper only.
void LoadShippedMaterials() { ASSERT_TRUE(MaterialDatabase::Load(ORVANE_SOURCE_DIR "/data/materials.json")); }

std::uint8_t Id(const char* name) { return MaterialDatabase::FindIdByName(name); }

// Fills every row from groundRow down to the last row. A negative groundRow fills the whole chunk,
// and a row at or past kSize fills nothing.
std::unique_ptr<WorldChunk> ChunkWithGround(int groundRow, const char* ground, int cx, int cy) {
    auto chunk = std::make_unique<WorldChunk>(cx, cy);
    const std::uint8_t id = Id(ground);
    for (int y = std::max(groundRow, 0); y < WorldChunk::kSize; ++y) {
        for (int x = 0; x < WorldChunk::kSize; ++x) chunk->SetCell(x, y, id);
    }
    return chunk;
}

std::vector<Cell> Snapshot(const WorldChunk& chunk) {
    return std::vector<Cell>(chunk.Cells(), chunk.Cells() + WorldChunk::kCellCount);
}

// Compares only the material byte of each cell. Offsets are relative to (x, y), and the first
// change found sets all four extremes.
Changes ChangesAround(const std::vector<Cell>& before, const WorldChunk& after, int x, int y) {
    Changes changes;
    for (int ly = 0; ly < WorldChunk::kSize; ++ly) {
        for (int lx = 0; lx < WorldChunk::kSize; ++lx) {
            const std::uint8_t m = after.GetCell(lx, ly).material;
            // Row-major index lx + ly * kSize, the same layout as Cells().
            if (m == before[static_cast<std::size_t>(lx + ly * WorldChunk::kSize)].material) continue;
            const int dx = lx - x;
            const int dy = ly - y;
            if (changes.count == 0) {
                changes.minDx = changes.maxDx = dx;
                changes.minDy = changes.maxDy = dy;
            }
            changes.minDx = std::min(changes.minDx, dx);
            changes.maxDx = std::max(changes.maxDx, dx);
            changes.minDy = std::min(changes.minDy, dy);
            changes.maxDy = std::max(changes.maxDy, dy);
            changes.materials.insert(MaterialDatabase::Get(m).name);
            ++changes.count;
        }
    }
    return changes;
}

// Writes back only cells whose material differs, and only the material. Other bytes of a cell are
// not restored.
void Restore(WorldChunk& chunk, const std::vector<Cell>& before) {
    for (int ly = 0; ly < WorldChunk::kSize; ++ly) {
        for (int lx = 0; lx < WorldChunk::kSize; ++lx) {
            const std::uint8_t m = before[static_cast<std::size_t>(lx + ly * WorldChunk::kSize)].material;
            if (chunk.GetCell(lx, ly).material != m) chunk.SetCell(lx, ly, m);
        }
    }
}

// Every stream uses sequence 99, so streams differ by seed only.
Pcg32Rng Stream(std::uint64_t seed) {
    Pcg32Rng rng;
    rng.Seed(seed, 99);
    return rng;
}

Pcg32Rng StreamWhoseNextOutputIs(std::uint32_t o) {
    // Pick the state whose XSH-RR output is o with a rotation of 0 (top five bits clear): output
    // bit k is bit 27 + k of state ^ (state >> 18), solved from the top bit down.
    std::uint64_t state = 0;
    // Bits 27 to 58 are set from the top down. When bit i is chosen, bit i + 18 is already final,
    // and past bit 63 it is 0. Bits 59 to 63 stay clear, which gives the zero rotation.
    for (int i = 58; i >= 27; --i) {
        const std::uint64_t want = (o >> (i - 27)) & 1u;
        const std::uint64_t above = i + 18 < 64 ? (state >> (i + 18)) & 1u : 0u;
        state |= (want ^ above) << i;
    }
    // Seed(seed, 0) sets state = (1 + seed) * M + 1: solve for seed with the inverse of M.
    std::uint64_t inverse = Pcg32Rng::kMultiplier;
    // Newton's step doubles the correct low bits of the inverse. An odd multiplier is its own
    // inverse mod 8, so 3 bits become 6, 12, 24, 48 and then at least 64 after six steps.
    for (int i = 0; i < 6; ++i) inverse *= 2 - Pcg32Rng::kMultiplier * inverse;
    Pcg32Rng rng;
    // Unsigned arithmetic wraps mod 2^64, so the inverse undoes the multiply exactly.
    rng.Seed((state - 1) * inverse - 1, 0);
    return rng;
}

// Takes copies, so the caller's generators do not advance. Four equal outputs count as the same
// position.
bool SameStream(Pcg32Rng a, Pcg32Rng b) {
    for (int i = 0; i < 4; ++i) {
        if (a.Next() != b.Next()) return false;
    }
    return true;
}

// Tries offsets 0 through limit inclusive, advancing the copy of from by one each time. Returns -1
// if to is never reached.
int DrawsBetween(Pcg32Rng from, const Pcg32Rng& to, int limit) {
    for (int draws = 0; draws <= limit; ++draws) {
        if (SameStream(from, to)) return draws;
        from.Next();
    }
    return -1;
}

} // namespace GrowthTest
