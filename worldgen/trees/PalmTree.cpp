// PalmTree: a trunk 18 .. 33 rows tall that may shift a column toward its lean every fifth row,
// two drooping fronds, a crown filling the air around the top, a leaf on the top cell itself, and
// up to five roots that replace solid ground (never air or hard stone).
#include "worldgen/trees/PalmTree.h"

#include "world/MaterialDatabase.h"
#include "worldgen/trees/TreeShapes.h"

#include <algorithm>

namespace {

// Crown cells around the trunk's top (column, u), filled only where there is air.
struct CrownCell {
    int dx, dy;
};
constexpr CrownCell kCrown[] = {{-2, -1}, {-1, -1}, {-1, -2}, {0, -1}, {0, -2}, {1, -1}, {1, -2}, {2, -1}};

} // namespace

void BuildPalm(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t palmWood, std::uint8_t palmLeaf,
               std::uint8_t coconut, int size) {
    const TreeCellSetter set(chunk, size);
    const std::uint8_t roots = MaterialDatabase::FindIdByName("roots");
    const int length = static_cast<int>(rng.Next() & 15u) + 18;
    const int lean = DrawRoll(rng) < 0.5f ? 1 : -1;

    // The trunk stops at the chunk's top row, and with it the draws of its joints.
    const TreeBrush wood{set, palmWood};
    int column = x;
    for (int i = 0; i < length && y - 1 - i >= 0; ++i) {
        const int row = y - 1 - i;
        wood(column, row);
        if (i > 4 && i % 5 == 0 && DrawRoll(rng) < 0.6f) {
            column = std::clamp(column + lean, 0, set.Size() - 1);
            wood(column, row);  // a joint where the trunk shifts
        }
    }

    const int u = y - length;  // the trunk's top row
    const TreeBrush leaves{set, palmLeaf, nullptr, true};
    for (const int k : {-1, 1}) {
        // Three cells level with the top, then drooping a row per cell.
        const int count = static_cast<int>(rng.Next() & 3u) + 4;
        for (int m = 0; m < count; ++m) leaves(column + k * (m + 1), u + std::max(0, m - 2));
    }
    for (const CrownCell& cell : kCrown) leaves(column + cell.dx, u + cell.dy);
    set(column, u, palmLeaf);

    if (DrawRoll(rng) < 0.4f) {
        const int side = DrawRoll(rng) < 0.5f ? -1 : 1;
        set.IfEmpty(column + side, u + 1, coconut);
    }

    for (int j = -2; j <= 2; ++j) {
        if (DrawRoll(rng) >= 0.3f) continue;
        const int rootLength = DrawMod(rng, 3) + 3;
        for (int d = 1; d <= rootLength; ++d) {
            if (!set.InBounds(x + j, y + d)) continue;
            const std::uint8_t ground = set.MaterialAt(x + j, y + d);
            const std::uint8_t hardStone = MaterialDatabase::FindIdByName("hard_stone");
            if (ground != 0 && ground != hardStone) set(x + j, y + d, roots);
        }
    }
}
