// GiantMushroom: a stem 15 .. 30 rows tall and one or two wide, a cap two or three rows thick and
// 13 .. 22 cells wide, and four spore draws under the cap.
#include "worldgen/trees/GiantMushroom.h"

#include "worldgen/trees/TreeShapes.h"

void BuildGiantMushroom(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t cap, std::uint8_t spore,
                        int size) {
    const TreeCellSetter set(chunk, size);
    const TreeBrush flesh{set, cap};
    const int height = static_cast<int>(rng.Next() & 15u) + 15;
    const int width = DrawBit(rng) + 1;
    DrawTrunk(flesh, x, y, height, 0, height, {{0, height}, {1, width == 2 ? height : 0}});

    const int top = y - height;
    const int overhang = DrawMod(rng, 5);
    const int rows = DrawBit(rng) + 2;
    const int left = x - overhang - 6;
    const int span = 2 * overhang + 13;  // where spores may fall; the cap is `width` cells wider
    for (int r = 0; r < rows; ++r) DrawRun(flesh, left, top - r, 1, 0, span + width);

    // Spores fill only air, up to four rows under the cap; both draws are made wherever they land.
    const TreeBrush spores{set, spore, nullptr, true};
    for (int k = 0; k < 4; ++k) {
        const auto [a, b] = DrawOutputs<2>(rng);
        spores(left + ModOf(a, span), top + 1 + static_cast<int>(b & 3u));
    }
}
