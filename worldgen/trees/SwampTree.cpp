// SwampTree: a trunk 10 .. 20 rows tall that may shift a column every fourth row, a two-row slab
// two rows below its top, and roots spreading six columns out and slanting three down.
#include "worldgen/trees/SwampTree.h"

#include "worldgen/trees/TreeShapes.h"

#include <algorithm>

void BuildSwampTree(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t wood, std::uint8_t roots, int size) {
    const TreeCellSetter set(chunk, size);
    const TreeBrush trunk{set, wood};
    const int height = DrawMod(rng, 11) + 10;
    int column = x;
    // The trunk stops at the chunk's top row, and with it the draws of its shifts.
    for (int i = 1; i <= height && y - i >= 0; ++i) {
        trunk(column, y - i);
        if (i % 4 == 0 && DrawRoll(rng) < 0.5f) {
            column += DrawRoll(rng) < 0.5f ? -1 : 1;
            column = std::clamp(column, 0, set.Size() - 1);
        }
    }

    // No crown (and no draw for it) when its row would lie above the chunk.
    const int crownRow = y - height + 2;
    if (crownRow >= 0) {
        const int half = DrawMod(rng, 5) + 4;
        DrawRun(trunk, column - half, crownRow, 1, 0, 2 * half + 1);
        DrawRun(trunk, column - half, crownRow + 1, 1, 0, 2 * half + 1);
    }
    SpreadRoots(TreeBrush{set, roots}, rng, x, y, {0, 6, 1.0f, false, 3, 1.0f, 0});
}
