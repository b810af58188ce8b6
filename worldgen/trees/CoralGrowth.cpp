// CoralGrowth: a stalk 8 .. 15 rows tall with two to four branches from its upper two thirds, each
// running out three to seven cells and then rising two to five.
#include "worldgen/trees/CoralGrowth.h"

#include "worldgen/trees/TreeShapes.h"

void BuildCoral(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t coral, int size) {
    const TreeCellSetter set(chunk, size);
    const TreeBrush brush{set, coral};
    const int height = static_cast<int>(rng.Next() & 7u) + 8;
    DrawRun(brush, x, y - 1, 0, -1, height);

    const int branches = DrawMod(rng, 3) + 2;
    const int base = height / 3;
    const int span = height - base;
    for (int i = 0; i < branches; ++i) {
        const auto [a, b, c] = DrawOutputs<3>(rng);
        const int row = y - ModOf(a, span) - base;
        const int side = RollOf(b) < 0.5f ? -1 : 1;
        const int out = ModOf(c, 5) + 3;
        // The rise is drawn even when the branch ends beyond the chunk's edge.
        const int rise = static_cast<int>(rng.Next() & 3u) + 2;
        DrawElbow(brush, x, row, side, out, rise);
    }
}
