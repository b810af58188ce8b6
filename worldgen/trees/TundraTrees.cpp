// TundraTrees: bent trees (plain and iced), forked snags, stumps, arches and giant dead trees.
#include "worldgen/trees/TundraTrees.h"

#include "worldgen/trees/TreeShapes.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kBentTrunkReach = 6;  // a bent trunk stays within this many columns of its base
constexpr int kCrownReach = 7;      // its top, branches and arms within this many
constexpr int kGiantReach = 12;     // the giant dead tree's limbs and twigs within this many

void BentTreeWithBranch(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    BentTreeInfo info;
    BuildBentTree(set, rng, x, y, palette, true, info);
}

// With v = o % 100 the bent tree takes 0..31, the snag 32..53, the stump 54..69, the iced tree
// 70..81, the arch 82..93 and the giant slot 94..99. The giant's 12 columns of side room match
// kGiantReach, so its clamped limbs and twigs stay within the chunk's columns. Where the giant
// does not fit, a branched bent tree is built instead.
constexpr TreeShapeChoice kTundraShapes[] = {
    {31, BentTreeWithBranch}, {53, BuildForkedSnag}, {69, BuildStump},
    {81, BuildIcedBentTree},  {93, BuildArchTree},
    {99, GiantWhereItFits<BuildGiantDeadTree, BentTreeWithBranch, 12, 52>},
};

// A rising limb that steps toward dir on its first `forced` cells and then on a roll below chance.
WanderRule Rising(int dir, int forced, float chance, int x, int reach) {
    // Each cell rises a row and sometimes steps dir. The column is held within reach of the base
    // x, not of the limb's start, and dir 0 rises straight yet still draws.
    return {0, -1, dir, 0, forced, chance, x - reach, x + reach};
}

} // namespace

void BuildTundraTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette,
                     int forcedShape) {
    BuildChosenShape(set, rng, x, y, palette, forcedShape, kTundraShapes);
}

void BuildBentTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette, bool allowBranch,
                   BentTreeInfo& info) {
    const TreeBrush trunk{set, palette.primary};
    const int height = static_cast<int>(rng.Next() & 7u) + 11;
    const int dir = DrawSign(rng);
    const int period = DrawMod(rng, height >= 14 ? 3 : 2) + 3;
    const int wide = 2 * height / 5;

    // info is cleared first and filled while drawing. BuildIcedBentTree reads its column, height,
    // dir and wide after this returns.
    info = {};
    int column = x;
    for (int i = 1; i <= height - 2; ++i) {
        // With height 15 and period 4 the trunk steps toward dir at rows 4, 8 and 12, never more
        // than six columns from x. wide 6 doubles rows 1..6 on the side away from dir.
        if (i > 1 && i % period == 0) column = std::clamp(column + dir, x - kBentTrunkReach, x + kBentTrunkReach);
        info.column[i] = column;
        trunk(column, y - i);
        if (i <= wide) trunk(column - dir, y - i);
    }

    // A crooked top: one cell over the trunk, then a short spike beside it, mostly back against
    // the bend.
    const float crook = DrawRoll(rng);
    trunk(column, y - height + 1);
    const int spike = std::clamp(crook < 0.7f ? column - dir : column + dir, x - kCrownReach, x + kCrownReach);
    trunk(spike, y - height + 1);
    DrawRun(trunk, spike, y - height, 0, -1, DrawBit(rng) + 1);

    if (allowBranch && DrawRoll(rng) < 0.55f) {
        const int third = height / 3;
        // The branch row lies from height / 3 to (2 * height - 4) / 3, which is rows 5..8 for
        // height 15. These rows are always below height - 2, so info.column holds them.
        const int row = std::max(third + DrawMod(rng, (2 * height - 4) / 3 - third + 1), 2);
        const int length = DrawBit(rng) + 2;
        const bool droop = DrawRoll(rng) < 0.5f;
        // Away from the bend; it ends where it would leave the crown's reach.
        for (int j = 1; j <= length; ++j) {
            const int bx = info.column[row] - dir * j;
            // All of the branch's draws are taken before this loop, so stopping at the crown's
            // reach leaves the stream unchanged.
            if (bx < x - kCrownReach || bx > x + kCrownReach) break;
            trunk(bx, j == length && droop ? y - row + 1 : y - row);
        }
    }

    trunk(x, y + 1);
    if (DrawRoll(rng) < 0.5f) trunk(x - dir, y + 1);
    info.height = height;
    info.dir = dir;
    info.wide = wide;
}

void BuildIcedBentTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    BentTreeInfo info;
    BuildBentTree(set, rng, x, y, palette, false, info);
    const int side = DrawBit(rng) ? info.dir : -info.dir;
    const int rows = static_cast<int>(rng.Next() & 3u) + 3;
    const int belowTop = DrawBit(rng) + 2;
    // The ice clings to the trunk's outer face on one side, from just under the top downward.
    for (int i = info.height - belowTop; i >= info.height - belowTop - rows + 1; --i) {
        int column = info.column[i] + side;
        if (i <= info.wide && -info.dir == side) column += side;  // past the second trunk cell
        set(column, y - i, palette.secondary);
    }
}

// The stem bends quadratically from the base column toward top. With base 5, top 9 and height 12,
// row 6 sits at 5 + 36 * 4 / 144 = 6 and row 12 at 9. When base equals top, d is -1 and the stem
// is straight, doubled on its left. No draws are taken.
void DrawCurvedStem(const TreeCellSetter& set, int y, std::uint8_t trunk, int base, int top, int height) {
    const TreeBrush wood{set, trunk};
    const int d = base < top ? 1 : -1;
    const int span = std::abs(top - base);
    for (int i = 1; i <= height; ++i) {
        const int column = base + d * (i * i * span / (height * height));
        wood(column, y - i);
        if (i <= height / 3) wood(column + d, y - i);
    }
    wood(base - d, y - 1);
    wood(base, y + 1);
}

void BuildArchTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    const int e = DrawMod(rng, 5) + 6;
    const int s = DrawBit(rng) + 1;
    const int f = s == 2 ? DrawBit(rng) : 0;
    const int v = DrawMod(rng, 5);
    const int w = DrawMod(rng, 3);
    // The two stems lean toward each other. With e 7, s 1 and f 0 the left one rises from x - 3 to
    // x - 1 and the right one from x + 4 to x + 1; the right one is w rows shorter. f takes a draw
    // only when s is 2, so the draw count varies.
    DrawCurvedStem(set, y, palette.primary, x - e / 2, x - f - 1, v + 12);
    DrawCurvedStem(set, y, palette.primary, x - e / 2 + e, x + s - f, v - w + 12);

    const TreeBrush trunk{set, palette.primary};
    const int a = x + DrawMod(rng, 3) - 1;
    trunk(a, y - 1);
    if (DrawRoll(rng) < 0.5f) trunk(a + DrawSign(rng), y - 1);
}

void BuildStump(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    const TreeBrush trunk{set, palette.primary};
    const int tall = DrawMod(rng, 3) + 4;
    // tall is 4..6, and low and right are each one or two shorter. For example tall 5, low 4 and
    // right 4 become right 3.
    const int low = std::max(1, tall - 1 - DrawBit(rng));
    int right = std::max(1, tall - 1 - DrawBit(rng));
    if (right == low) right = right > 1 ? right - 1 : right + 1;  // the outer columns never match
    const bool leftTall = DrawBit(rng) != 0;
    DrawRun(trunk, x - 1, y - 1, 0, -1, leftTall ? tall : low);
    DrawRun(trunk, x, y - 1, 0, -1, leftTall ? low : tall);
    DrawRun(trunk, x + 1, y - 1, 0, -1, right);
    for (const int side : {-1, 1}) DrawSurfaceRoot(trunk, rng, x, y, side, DrawBit(rng) + 2, 0.4f);
    trunk(x, y + 1);
}

void DrawArm(const TreeCellSetter& set, Pcg32Rng& rng, int x, std::uint8_t trunk, int column, int row, int dir,
             int length, float chance) {
    Wander(TreeBrush{set, trunk}, rng, Rising(dir, 2, chance, x, kCrownReach), column, row, length);
}

void DrawTopSpike(const TreeCellSetter& set, Pcg32Rng& rng, int x, std::uint8_t trunk, int column, int row, int dir,
                  int length, float chance) {
    Wander(TreeBrush{set, trunk}, rng, Rising(dir, 0, chance, x, kGiantReach), column, row, length);
}

void BuildForkedSnag(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    const TreeBrush trunk{set, palette.primary};
    const int height = DrawMod(rng, 9) + 8;
    const int p = DrawMod(rng, 17) + 52;
    // height is 8..16 and p is 52..68 percent. Height 12 with p 60 gives 7 trunk rows; the result
    // is at least 4 and leaves at least 3 rows for the arms.
    const int trunkRows = std::min(std::max(p * height / 100, 4), height - 3);
    const int lean = DrawMod(rng, 3) - 1;

    int column[14] = {};  // by row, 1 .. trunkRows (at most 13)
    for (int i = 1; i <= trunkRows; ++i) {
        // With 7 trunk rows, rows 1..3 stand at x and are doubled to the right, and rows 4..7
        // stand at x + lean.
        column[i] = i < trunkRows / 2 + 1 ? x : x + lean;
        trunk(column[i], y - i);
        if (i <= trunkRows / 3 + 1) trunk(column[i] + 1, y - i);
    }

    const int d = DrawSign(rng);
    const int e = DrawBit(rng);
    const int forkColumn = column[trunkRows];
    // Both arms start above the fork. The first goes toward d for the rest of the height; the
    // second goes toward -d, shorter by e + 1 but at least 2. Height 12 with 7 trunk rows gives 5,
    // then 4 or 3.
    DrawArm(set, rng, x, palette.primary, forkColumn, y - trunkRows, d, height - trunkRows, 0.25f);
    DrawArm(set, rng, x, palette.primary, forkColumn, y - trunkRows, -d, std::max(2, height - trunkRows - e - 1), 0.6f);

    const int twigs = DrawBit(rng) + 1;
    const int lo = std::min(trunkRows - 1, 2 * trunkRows / 5);
    const int hi = std::max(trunkRows - 1, 2 * trunkRows / 5);
    for (int k = 0; k < twigs; ++k) {
        // Twig rows run from 2 * trunkRows / 5 to trunkRows - 1, and never below 2, which is rows
        // 2..6 for 7 trunk rows. The first twig goes away from d and a second one toward it.
        const int row = std::max(2, lo + DrawMod(rng, hi - lo + 1));
        const int s = k == 0 ? -d : d;
        trunk(column[row] + s, y - row);
        if (DrawRoll(rng) < 0.6f) trunk(column[row] + 2 * s, y - row - 1);
    }

    trunk(x, y + 1);
    if (DrawRoll(rng) < 0.5f) trunk(x + DrawSign(rng), y + 1);
}

void BuildGiantDeadTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    const TreeBrush trunk{set, palette.primary};
    const int height = DrawMod(rng, 10) + 28;
    const int split = 3 * height / 4;
    const int lean = DrawMod(rng, 3) - 1;
    DrawTrunk(trunk, x, y, height, lean, split,
              {{0, height}, {1, 7 * height / 10}, {-1, 2 * height / 5}, {-2, 2}, {2, 2}});

    const int limbs = DrawMod(rng, 3) + 4;
    const int m = DrawSign(rng);
    for (int j = 0; j < limbs; ++j) {
        const int dir = j % 2 == 0 ? m : -m;
        const auto [a, b] = DrawOutputs<2>(rng);
        const int length = ModOf(b, 3) + 4;
        // Limbs start near the top and step down about 2.5 rows apart, alternating sides from m.
        // With height 30, limb 0 starts at row 29 or 28 and limb 3 at row 22 or 21.
        const int h = height - 5 * j / 2 - BitOf(a) - 1;
        int u = x + (h > split ? lean : 0);
        int f = y - h;
        // The limb rises at 45 degrees, two cells thick over its first half.
        for (int s = 0; s < length; ++s) {
            --f;
            u = std::clamp(u + dir, x - kGiantReach, x + kGiantReach);
            trunk(u, f);
            if (s < length / 2) trunk(u, f + 1);
        }
        int p = u;
        int q = f;
        // Twig A leaves the limb's end, B continues from that end itself, and C starts from A's
        // end. Each length is drawn just before its twig's own draws.
        Wander(trunk, rng, Rising(dir, 2, 0.35f, x, kGiantReach), p, q, DrawMod(rng, 3) + 3);  // twig A
        Wander(trunk, rng, Rising(dir, 0, 0.1f, x, kGiantReach), u, f, DrawBit(rng) + 2);       // twig B
        int cx = p;
        int cy = q;
        Wander(trunk, rng, Rising(dir, 1, 0.3f, x, kGiantReach), cx, cy, DrawBit(rng) + 2);     // twig C
        // Twig D rises straight from twig A's end, yet still takes a draw per cell.
        Wander(trunk, rng, Rising(0, 0, 0.0f, x, kGiantReach), p, q, DrawBit(rng) + 2);
    }

    // The spike leaves the trunk's top cell (x + lean, y - height), which is shifted because the
    // top row lies above split. It bends toward m.
    DrawTopSpike(set, rng, x, palette.primary, x + lean, y - height, m, DrawMod(rng, 3) + 2, 0.2f);
    for (const int side : {-1, 1}) DrawSurfaceRoot(trunk, rng, x, y, side, DrawMod(rng, 3) + 3, 0.5f);
    trunk(x, y + 1);
    trunk(x, y + 2);
}
