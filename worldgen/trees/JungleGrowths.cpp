// JungleGrowths: jungle trees and bamboo.
#include "worldgen/trees/JungleGrowths.h"

#include "worldgen/trees/TreeShapes.h"

void BuildJungleTree(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t wood, std::uint8_t roots,
                     std::uint8_t vine, int size) {
    const TreeCellSetter set(chunk, size);
    const TreeBrush trunk{set, wood};
    const int height = DrawMod(rng, 21) + 30;
    const int width = DrawBit(rng) + 2;
    DrawTrunk(trunk, x, y, height, 0, height, {{0, height}, {1, height}, {2, width == 3 ? height : 0}});

    // Tiers from a quarter of the way up, each `step` rows above the last, narrowing from ten
    // cells each side toward about four. A tier above the chunk is skipped with its vine draws.
    const int tiers = DrawMod(rng, 5) + 5;
    const int step = (height - height / 4) / tiers;
    const TreeBrush vines{set, vine};
    int row = y - height / 4;
    for (int i = 0; i < tiers; ++i, row -= step) {
        if (row < 0) continue;
        const int reach = static_cast<int>(10.0f - 6.0f * static_cast<float>(i) / static_cast<float>(tiers));
        DrawRun(trunk, x - reach, row, 1, 0, 2 * reach + width + 1);
        DrawRun(trunk, x - reach, row - 1, 1, 0, 2 * reach + width + 1);
        for (const int k : {-1, 1}) {
            const int vx = x + k * (reach - DrawMod(rng, 3));
            if (vx < 0 || vx >= set.Size()) continue;
            HangStrand(vines, vx, row + 1, DrawMod(rng, 11) + 5);
        }
    }
    SpreadRoots(TreeBrush{set, roots}, rng, x, y, {5, 6, 0.8f, true, 0, 0.0f, 0});
}

void BuildBamboo(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, std::uint8_t bamboo) {
    const TreeBrush stalk{set, bamboo};
    const int height = DrawMod(rng, 11) + 8;
    DrawRun(stalk, x, y - 1, 0, -1, height);
    const int shoots = DrawMod(rng, 3) + 1;
    for (int s = 0; s < shoots; ++s) {
        const auto [a, b, c] = DrawOutputs<3>(rng);
        const int row = y - height / 2 - ModOf(a, height - height / 2);  // the stalk's upper half
        const int side = RollOf(b) < 0.5f ? -1 : 1;
        DrawRun(stalk, x + side, row, side, 0, ModOf(c, 5) + 3);
    }
}
