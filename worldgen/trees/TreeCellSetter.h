// TreeCellSetter and TreePalette: how every plant of the tree pass writes into its chunk.
//
// A plant is drawn in chunk-local cells from its top ground cell. Whatever part of it reaches past
// the chunk's edge is dropped, never continued in the neighbour: the neighbour may already exist,
// and a chunk must come out the same whichever of the two was generated first. Inside the chunk a
// plant overwrites ground, water, cave air and earlier plants alike, unless a builder asks for
// empty cells only.
#pragma once

#include "world/WorldChunk.h"

#include <algorithm>
#include <cstdint>

// The materials a shape family draws with: trunk or cactus body, then the secondary (roots, dead
// wood, ice) and the tertiary (leaves, flowers).
struct TreePalette {
    std::uint8_t primary = 0;    // trunk or cactus body
    std::uint8_t secondary = 0;  // roots, snags or ice
    std::uint8_t tertiary = 0;   // leaves or flowers
};

class TreeCellSetter {
public:
    // Writes land in 0 .. size - 1 on both axes (never past the chunk's own 256).
    TreeCellSetter(WorldChunk& chunk, int size) : m_Chunk(chunk), m_Size(std::min(size, WorldChunk::kSize)) {}

    // Sets the cell (material and its base health) when it lies inside; otherwise nothing.
    void operator()(int x, int y, std::uint8_t material) const {
        if (InBounds(x, y)) m_Chunk.SetCell(x, y, material);
    }

    // Sets the cell only when it lies inside and holds air.
    void IfEmpty(int x, int y, std::uint8_t material) const {
        if (IsEmpty(x, y)) m_Chunk.SetCell(x, y, material);
    }

    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < m_Size && y < m_Size; }
    // Air inside the bounds; a cell outside is never empty, so nothing grows toward it.
    bool IsEmpty(int x, int y) const { return InBounds(x, y) && MaterialAt(x, y) == 0; }
    // The material of a cell inside the bounds (air outside).
    std::uint8_t MaterialAt(int x, int y) const { return m_Chunk.GetCell(x, y).material; }
    int Size() const { return m_Size; }

private:
    WorldChunk& m_Chunk;  // the chunk being generated
    int m_Size;           // cells per side that take writes
};
