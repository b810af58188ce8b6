// RawCellColors: the colour a cell shows after a raw write (WorldChunk::SetCellRaw), painted late
// and in bulk.
//
// The rules that move and burn cells write the same texel several times a step, and nobody looks
// at it before the frame uploads it; so a raw write only marks its texel, and the chunk paints the
// marked texels of a row here in one pass. The rule is the raw writer's: fire glows by its
// lifetime, water shows depth and foam, anything else its tile texel or its jittered flat colour
// (no damage shading, no structure tint). What that rule reads of each material is copied into a
// small record per id, rebuilt when the material table or the tile atlas is loaded again (or the
// editor reports an edited record). The common case, a flat colour with jitter, then needs no
// record lookup beyond that small one, and where a word of 64 texels is densely marked the jitter
// of the whole word is hashed in one loop that the compiler turns into vector code.
//
// The shared records (Traits) are main thread only: raw writes and their painting happen where
// the simulation runs. A chunk being generated paints most of its cells by the same rule with
// records of its own (BuildTraits), on whatever thread generates it.
#pragma once

#include "world/Cell.h"
#include "world/MaterialDatabase.h"

#include <cstdint>

struct RawCellTraits {
    std::uint8_t rgba[4];          // the material's colour
    float noise;                   // jitter strength, 0 where no jitter applies
    std::uint8_t flags;            // kRawTiled | kRawWater | kRawFire | kRawWakes | kRawLiquid
    std::uint8_t baseHealth;       // byte 1 of an intact cell
};

inline constexpr std::uint8_t kRawTiled = 1;    // the atlas has a tile for it
inline constexpr std::uint8_t kRawWater = 2;    // the material named "water": depth and foam
inline constexpr std::uint8_t kRawFire = 4;     // the material named "fire": glows by lifetime
inline constexpr std::uint8_t kRawWakes = 8;    // liquid, powder, fire or torch: wakes its chunk
inline constexpr std::uint8_t kRawLiquid = 16;  // a liquid

// The materials that chunks treat specially, looked up by name once (thread-safely) on first use.
// An id of 0 means the table lacks the name: the rule is then off, since air is none of them.
struct ChunkMaterials {
    std::uint8_t water;
    std::uint8_t torch;
    std::uint8_t fire;
};

namespace RawCellColors {

// Inline: every cell write asks it.
inline const ChunkMaterials& Named() {
    static const ChunkMaterials ids{MaterialDatabase::FindIdByName("water"), MaterialDatabase::FindIdByName("torch"),
                                    MaterialDatabase::FindIdByName("fire")};
    return ids;
}

// The record of every id, current with the material table and the atlas (main thread).
const RawCellTraits* Traits();

// Fills the 256 records from the material table and the atlas as they are now. It only reads
// them, as colouring a cell does, so any thread may call it.
void BuildTraits(RawCellTraits* traits);

// Paints, by the records `traits`, the texels of one chunk row whose bits are set in `bits`
// (4 words, bit x of word x / 64) from the row's cells; `worldX0`, `worldY` are the world position
// of the row's first cell.
void PaintRow(const RawCellTraits* traits, const Cell* cells, std::uint8_t* texels, const std::uint64_t* bits, int worldX0,
              int worldY);

} // namespace RawCellColors
