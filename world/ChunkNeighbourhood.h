// ChunkNeighbourhood: the loaded chunks around one chunk, looked up once.
//
// The cell rules (simulation, fire, soil) touch a cell's neighbours thousands of times a step, and
// nearly all of them lie in the same chunk or the eight around it. Binding looks those nine up in
// the chunk store once; every cell access after that is an array index. A cell farther away is
// still found, through the store. Valid only while no chunk is loaded or unloaded: bind again at
// the start of every pass. Main thread only.
#pragma once

#include "world/ChunkStore.h"
#include "world/WorldChunk.h"

#include <array>

class ChunkNeighbourhood {
public:
    explicit ChunkNeighbourhood(const ChunkStore& store) : m_Store(&store) {}

    // Centres the neighbourhood on chunk (cx, cy).
    void Bind(int cx, int cy) {
        m_CentreX = cx;
        m_CentreY = cy;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) m_Near[static_cast<std::size_t>((dy + 1) * 3 + dx + 1)] = m_Store->FindChunk(cx + dx, cy + dy);
        }
    }

    // The loaded chunk holding world cell (x, y), or null.
    WorldChunk* Find(int x, int y) const {
        const int cx = x >> 8;  // arithmetic shift: floor division by 256, negatives included
        const int cy = y >> 8;
        const unsigned dx = static_cast<unsigned>(cx - m_CentreX + 1);
        const unsigned dy = static_cast<unsigned>(cy - m_CentreY + 1);
        if (dx < 3u && dy < 3u) return m_Near[dy * 3u + dx];
        return m_Store->FindChunk(cx, cy);
    }

    // The index of world cell (x, y) in its chunk's cell array.
    static int IndexOf(int x, int y) { return (x & (WorldChunk::kSize - 1)) | ((y & (WorldChunk::kSize - 1)) << 8); }

    const ChunkStore& Store() const { return *m_Store; }

private:
    const ChunkStore* m_Store;                 // where chunks outside the nine are looked up
    int m_CentreX = 0;                         // the chunk in the middle of the nine
    int m_CentreY = 0;
    std::array<WorldChunk*, 9> m_Near{};       // row by row from (cx-1, cy-1); null = not loaded
};
