// WorldChunk: 256 x 256 cells and the picture of them, one RGBA texel per cell.
//
// Every write goes through the chunk's writers. The writers of the generators, the player and the
// loader recompute the texel of the cell they changed at once; the raw writer of the rules that
// move cells only marks it, and the marked texels are painted before anyone reads the picture, so
// the picture matches the cells whenever it is looked at; the GL texture follows when the dirty
// rectangle is flushed. Built (all air) and filled on the generation worker or the main
// thread, then handed to the main thread, which creates the texture and owns the chunk from then
// on: one thread at a time, no locks.
#pragma once

#include "core/PixelBuffer.h"
#include "world/Cell.h"
#include "world/MaterialDatabase.h"
#include "world/RawCellColors.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

// Rows whose movers the simulation found at rest, so that the next step can pass over them.
// A row rests when every liquid or powder in its interior span stayed put and the liquids were
// only written back with the new stamp; its outcome then depends on nothing but the cells within
// reach of it (one row up, five down, five across), so it holds until one of those is written.
// Every writer of the chunk clears the rows within reach of the row it wrote.
struct RestingRows {
    static constexpr int kPad = 5;                // rests[ly + kPad] is row ly's flag
    std::uint8_t rests[kPad + 256 + 3] = {};      // 1 = at rest; padded so one 8-byte store clears a reach
    std::uint64_t restamped[256][4] = {};         // liquids of a resting row, which take each new stamp
    int spanFrom = -1;                            // the interior span the flags were found for
    int spanTo = -1;
    std::uint32_t rulesEpoch = 0;                 // the rules' tables they were found under
};

class WorldChunk {
public:
    static constexpr int kSize = 256;                     // cells per side
    static constexpr int kCellCount = kSize * kSize;

    // A chunk of air whose whole picture is dirty; no GL texture yet.
    WorldChunk(int cx, int cy);
    WorldChunk(const WorldChunk&) = delete;
    WorldChunk& operator=(const WorldChunk&) = delete;

    // Writers. Local coordinates outside 0 .. 255 change nothing.
    // Material with its base health; the structure and stamp bytes stay.
    void SetCell(int lx, int ly, std::uint8_t material);
    // Byte 1: durability (shown as damage), or a water cell's shade.
    void SetCellHealth(int lx, int ly, std::uint8_t health);
    // Byte 2, tinting the cell; ignored on air.
    void SetCellStructure(int lx, int ly, std::uint8_t structure);
    // Byte 1 of a water cell (the caller includes the ocean bit); other cells are left alone.
    void SetWaterShade(int lx, int ly, std::uint8_t shade);
    // Byte 3 alone: 0 lets the cell simulation move the cell in its next step. Nothing else changes.
    void SetCellStamp(int lx, int ly, std::uint8_t stamp) {
        if (InChunk(lx, ly)) CellAt(lx, ly).stamp = stamp;
    }
    // All four bytes at once, for the rules that move and burn cells (simulation, fire, soil):
    // liquids, powders, fire and torches wake the chunk, the modified flag is left alone (cells
    // moving by themselves do not make a chunk worth keeping), and the texel is only marked: it
    // shows the material's plain colour (fire its glow by lifetime, water its foam) once the marked
    // texels are painted, which happens before anyone looks at the picture (Pixels, CreateTexture,
    // FlushTexture). A texel written several times in a frame is so painted once.
    void SetCellRaw(int lx, int ly, const Cell& cell) {
        if (!InChunk(lx, ly)) return;
        SetCellRaw(lx + ly * kSize, cell, RawCellColors::Traits());
    }
    // The same by cell index (0 .. 65535), with the records the caller holds for a whole pass.
    void SetCellRaw(int index, const Cell& cell, const RawCellTraits* traits) {
        const RawCellTraits& t = traits[cell.material];
        if (t.flags & kRawWakes) m_Active = true;
        Cell& slot = m_Cells[static_cast<std::size_t>(index)];
        // A settled liquid is written back every step only to take the new stamp: its texel
        // already shows what a raw write would paint, so it is left unmarked.
        if (slot.material == cell.material && slot.health == cell.health && slot.structure == cell.structure &&
            KeepsLookWhenRestamped(cell, t)) {
            slot.stamp = cell.stamp;
            return;
        }
        slot = cell;
        Mark(index);
        Unsettle(index >> 8);
    }

    // Sets the foam shade of every water cell from its neighbours (after generation or loading).
    void ShadeWater();
    // Generation writes most cells several times: between these two calls the writers only note
    // which rule paints each cell (the plain one, or the structure tint), and PaintDeferred paints
    // every noted cell once by its last rule, from its final bytes. Nothing reads the picture in
    // between.
    void DeferPainting();
    void PaintDeferred();
    // Recomputes every texel and marks the whole picture dirty.
    void RebakeColors();
    // Uploads the dirty rectangle, if any (main thread, GL context).
    void FlushTexture();
    // Paints the texels that raw writes marked; every reader of the picture does this first.
    void PaintMarkedTexels() const;
    // Creates the GL texture from the picture (main thread, GL context).
    bool CreateTexture();

    // The simulation's resting rows of this chunk.
    RestingRows& Resting() { return *m_Resting; }
    // Gives the cells of row `ly` whose bits are set (4 words) the stamp, nothing else: the
    // simulation's write-back of a resting row's liquids, which already show their texels.
    void RestampRow(int ly, const std::uint64_t* bits, std::uint8_t stamp) {
        Cell* row = &m_Cells[static_cast<std::size_t>(ly * kSize)];
        for (int word = 0; word < kSize / 64; ++word) {
            for (std::uint64_t b = bits[word]; b != 0; b &= b - 1) row[word * 64 + std::countr_zero(b)].stamp = stamp;
        }
    }

    // A cell by local coordinates; air outside the chunk.
    const Cell& GetCell(int lx, int ly) const {
        static const Cell kOutside{};
        if (lx < 0 || ly < 0 || lx >= kSize || ly >= kSize) return kOutside;
        return m_Cells[static_cast<std::size_t>(lx + ly * kSize)];
    }
    // All cells, cell (x, y) at x + y * 256.
    const Cell* Cells() const { return m_Cells.get(); }
    // The picture, with every marked texel painted.
    const PixelBuffer& Pixels() const {
        PaintMarkedTexels();
        return m_Pixels;
    }

    // The water that carries depth shading and foam in byte 1 (looked up by name on first use).
    static bool IsWater(std::uint8_t material) {
        const std::uint8_t water = RawCellColors::Named().water;
        return water != 0 && material == water;
    }

    int GetChunkX() const { return m_ChunkX; }
    int GetChunkY() const { return m_ChunkY; }
    bool IsModified() const { return m_Modified; }
    void SetModified(bool modified) { m_Modified = modified; }
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }

private:
    static bool InChunk(int lx, int ly) { return lx >= 0 && ly >= 0 && lx < kSize && ly < kSize; }
    Cell& CellAt(int lx, int ly) { return m_Cells[static_cast<std::size_t>(lx + ly * kSize)]; }
    // The texel of a cell as its four bytes call for: water shade, damage shading or structure tint;
    // while painting is deferred, only noted. Inline: generation writes every cell through here.
    void PaintCell(int lx, int ly) {
        if (m_Deferred) {
            Defer(lx, ly, DeferredRule::Plain);
        } else {
            PaintCellNow(lx, ly);
        }
    }
    void PaintCellNow(int lx, int ly);
    // The texel of a cell that took a structure mark: the tint whatever its health.
    void PaintTinted(int lx, int ly);
    // While painting is deferred: cell (lx, ly) is painted by `rule` at the end, and its raw mark,
    // like any immediate paint's, is settled.
    enum class DeferredRule { Plain, Tinted };
    void Defer(int lx, int ly, DeferredRule rule) {
        const auto word = static_cast<std::size_t>((lx + ly * kSize) >> 6);
        const std::uint64_t bit = std::uint64_t{1} << (lx & 63);
        constexpr std::size_t kTinted = kCellCount / 64;
        m_Deferred[word] = rule == DeferredRule::Plain ? m_Deferred[word] | bit : m_Deferred[word] & ~bit;
        m_Deferred[kTinted + word] = rule == DeferredRule::Tinted ? m_Deferred[kTinted + word] | bit : m_Deferred[kTinted + word] & ~bit;
        if (m_HasMarks) m_Marks[word] &= ~bit;
    }
    // Whether the plain rule of PaintCell gives this cell the colour a raw write would paint:
    // not fire (which a raw write makes glow), and air, water or an intact untinted cell.
    static bool PaintsAsRawWrite(const Cell& cell, const RawCellTraits& t);
    // The texel of cell (lx, ly) painted now, which settles any mark it had.
    void SetTexel(int lx, int ly, const std::uint8_t rgb[3], std::uint8_t alpha) {
        if (m_HasMarks) m_Marks[static_cast<std::size_t>((lx + ly * kSize) >> 6)] &= ~(std::uint64_t{1} << (lx & 63));
        m_Pixels.SetPixel(lx, ly, rgb[0], rgb[1], rgb[2], alpha);
    }
    // A cell of row `ly` changed: rows ly - 5 .. ly + 2 may no longer rest (one store).
    void Unsettle(int ly) {
        static constexpr std::uint8_t kNone[8] = {};
        std::memcpy(&m_Resting->rests[ly], kNone, sizeof kNone);
    }
    void Mark(int index) {
        m_Marks[static_cast<std::size_t>(index >> 6)] |= std::uint64_t{1} << (index & 63);
        m_HasMarks = true;
    }
    // Whether a liquid cell rewritten with the same first three bytes already shows the texel a raw
    // write would paint: every writer paints water, and any intact untinted liquid, the same way.
    static bool KeepsLookWhenRestamped(const Cell& cell, const RawCellTraits& t) {
        if (!(t.flags & kRawLiquid)) return false;
        const bool worn = t.baseHealth > 0 && cell.health < t.baseHealth;
        return (cell.structure == 0 && !worn) || (t.flags & kRawWater) != 0;
    }

    int m_ChunkX = 0;                  // chunk coordinates: cells x = cx*256 .. cx*256+255
    int m_ChunkY = 0;                  // ... and y = cy*256 .. cy*256+255, y downward
    std::unique_ptr<Cell[]> m_Cells;   // 65536 cells, row by row
    mutable PixelBuffer m_Pixels;      // texel (x, y) is the colour of cell (x, y), once marks are painted
    // Texels that raw writes changed and nobody painted yet: bit x of word (x / 64 + y * 4).
    // Painting them is how a reader sees the picture, hence mutable.
    std::unique_ptr<std::uint64_t[]> m_Marks;
    mutable bool m_HasMarks = false;   // some texel may be marked
    std::unique_ptr<RestingRows> m_Resting;  // rows the simulation may pass over
    // While painting is deferred: cells to paint by the plain rule (words 0 .. 1023) and by the
    // tint (words 1024 .. 2047), bit x of word x / 64 + y * 4; null otherwise.
    std::unique_ptr<std::uint64_t[]> m_Deferred;
    bool m_Modified = false;           // changed by the player or a loaded patch: kept and saved
    bool m_Active = false;             // holds something that moves or burns: stepped by the simulation
};
