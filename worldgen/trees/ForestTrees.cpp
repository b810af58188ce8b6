// ForestTrees: the eight broadleaf shapes and their three drawing steps (leaf blob, branch, roots).
//
// Draws are taken one per statement: the order of the generator's outputs is part of the world.
#include "worldgen/trees/ForestTrees.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Crown rims: cells beyond 0.82 of the radius drop out one time in five (saplings are raggeder).
constexpr float kRimEdge = 0.82f;
// BuildSapling passes the sapling pair straight to FillLeafBlob; every other crown goes through
// ForestGrower::Blob with the first pair.
constexpr float kRimDrop = 0.2f;
constexpr float kSaplingRimEdge = 0.76f;
constexpr float kSaplingRimDrop = 0.3f;

// One tree being drawn: its ground cell, palette and crown holes, with the three drawing steps.
struct ForestGrower {
    // set, rng and palette are references, so a grower lives only inside the Build call that makes
    // it; each shape makes its own with empty holes.
    const TreeCellSetter& set;
    Pcg32Rng& rng;
    int x;
    int y;
    const TreePalette& palette;
    // Shapes that use holes add them all before their first crown, so every crown sees the full
    // set; the leaf brush, crowns and branches receive them, trunk and roots do not.
    LeafHoles holes;

    TreeBrush Wood() const { return {set, palette.primary}; }
    TreeBrush Roots() const { return {set, palette.secondary}; }
    TreeBrush Leaves() const { return {set, palette.tertiary, &holes}; }

    void Blob(int cx, int cy, int rx, int ry) {
        FillLeafBlob(set, rng, palette.tertiary, cx, cy, rx, ry, holes, kRimEdge, kRimDrop);
    }
    void Branch(int bx, int by, int dir, int length) {
        DrawBranch(set, rng, palette.primary, bx, by, dir, length, holes);
    }
    // A branch leaving the trunk `row` rows up; above `split` the trunk has shifted by `lean`.
    void BranchAt(int row, int split, int lean, int dir, int length) {
        // Trunk rows above split belong to the leaned part, so a branch there starts from x +
        // lean; at or below split it starts from x.
        Branch(row > split ? x + lean : x, y - row, dir, length);
    }
    // Draw r, draw s; roots with spread (s & 1) + spreadBase and depth (r & 1) + depthBase.
    void RootsFromDraws(int spreadBase, int depthBase) {
        const auto [r, s] = DrawOutputs<2>(rng);
        DrawRoots(set, rng, palette.secondary, x, y, BitOf(s) + spreadBase, BitOf(r) + depthBase);
    }
};

// A crown radius held to at least 2 and to the room `limit` leaves.
int CrownRadius(int limit, int wanted) { return std::max(2, std::min(limit, wanted)); }

// One side of a conifer's crown row: half - 1 .. half + 1 cells, or half .. half + 1 when narrow.
int ConiferReach(Pcg32Rng& rng, int half) {
    const std::uint32_t o = rng.Next();
    // One output either way: half 4 gives 3 plus ModOf(o, 3), half 1 gives 1 plus ModOf(o, 2), so
    // a narrow row never reaches less than half.
    return half >= 2 ? half - 1 + ModOf(o, 3) : half + ModOf(o, 2);
}

// A leader of the forked tree: `rise` rows above the fork, drifting `spread` columns toward dir,
// two cells thick over its lower half.
void DrawLeader(const TreeBrush& wood, int base, int y, int fork, int rise, int spread, int dir) {
    for (int n = 1; n <= rise; ++n) {
        // Integer division sets the drift: with rise 10 and spread 4 the offset is 0 for n = 1 and
        // 2, 1 at n = 3 and 4 at the top; rise must be positive, as it divides.
        const int column = base + dir * (spread * n / rise);
        wood(column, y - fork - n);
        if (n <= rise / 2) wood(column - dir, y - fork - n);
    }
}

// A stem of the twin tree: parts `spread` columns toward dir over its lower three fifths, then
// rises straight.
void DrawPartingStem(const TreeBrush& wood, int base, int y, int height, int spread, int dir) {
    // The stem reaches its full spread at row parting and then rises straight: height 10 and
    // spread 2 give parting 6, offset 1 at row 3 and offset 2 from row 6 up.
    const int parting = 3 * height / 5;
    for (int i = 1; i <= height; ++i) wood(base + dir * (spread * std::min(i, parting) / parting), y - i);
}

// Entry order decides which tree a seed or forced shape gives through BuildChosenShape; the giant
// entry names BuildCommonTree as its second argument.
constexpr TreeShapeChoice kForestShapes[] = {
    {29, BuildCommonTree}, {51, BuildConifer},  {67, BuildSapling},   {75, BuildForkedTree},
    {84, BuildWillow},     {93, BuildTwinTree}, {96, BuildFallenLog},
    {99, GiantWhereItFits<BuildGiantTree, BuildCommonTree, 14, 62>},
};

} // namespace

void BuildForestTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette,
                     int forcedShape) {
    BuildChosenShape(set, rng, x, y, palette, forcedShape, kForestShapes);
}

void FillLeafBlob(const TreeCellSetter& set, Pcg32Rng& rng, std::uint8_t material, int cx, int cy, int rx, int ry,
                  const LeafHoles& holes, float edge, float dropChance) {
    FillCrown(TreeBrush{set, material, &holes}, rng, cx, cy, rx, ry, edge, dropChance);
}

void DrawBranch(const TreeCellSetter& set, Pcg32Rng& rng, std::uint8_t material, int x, int y, int dir, int length,
                const LeafHoles& holes) {
    // Every cell moves one column out; it also climbs a row on a roll below 0.6.
    Wander(TreeBrush{set, material, &holes}, rng, {dir, 0, 0, -1, 0, 0.6f}, x, y, length);
}

void DrawRoots(const TreeCellSetter& set, Pcg32Rng& rng, std::uint8_t material, int x, int y, int spread, int depth) {
    SpreadRoots(TreeBrush{set, material}, rng, x, y, {depth, spread, 0.8f, false, (spread + 1) / 2, 0.55f, 1});
}

void BuildCommonTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    ForestGrower g{set, rng, x, y, palette, {}};
    const int height = 12 + DrawMod(rng, 6);
    const int lean = DrawMod(rng, 3) - 1;
    const int split = 2 * height / 3;
    // wide is height / 2 plus DrawMod(rng, split - height / 2 + 1): at height 12, split is 8 and
    // wide is 6 plus DrawMod(rng, 3).
    const int wide = height / 2 + DrawMod(rng, split - height / 2 + 1);
    const int top = y - height;
    const int crownX = x + lean;

    // One pass more than there are holes: the last pass's draws place the crown.
    const int holeCount = DrawBit(rng) + 1;
    int dw = 0;
    std::uint32_t a = 0;
    for (int k = 0; k <= holeCount; ++k) {
        dw = DrawMod(rng, 3);
        a = rng.Next();
        // With holeCount 1 there are two passes: the first puts a hole left of the crown centre,
        // the second only supplies dw and a for the crown; with holeCount 2 a second hole goes to
        // the right.
        if (k < holeCount) g.holes.Add(k == 0 ? crownX - 4 + dw : crownX + 2 + dw, top - static_cast<int>(a & 3u), 1);
    }
    const int cx = crownX + dw - 1;
    // The limit 7 - |cx - x| keeps the crown within 7 columns of the trunk unless the floor of 2
    // wins: lean 1 and dw 2 give cx = x + 2, so the radius is at most 5 whatever ModOf(a, 3) + 5
    // asks.
    const int rx = CrownRadius(7 - std::abs(cx - x), ModOf(a, 3) + 5);
    const int ry = DrawBit(rng) + 4;
    g.Blob(cx, top - 1, rx, ry);

    const int count = DrawBit(rng) + 2;
    const int side = DrawSign(rng);
    // count - 1 side blobs: the first on side, the second opposite, each hung 1 plus ModOf(u, 3)
    // rows below the top.
    for (int n = 1; n < count; ++n) {
        const auto [p, q, s, u] = DrawOutputs<4>(rng);
        const int bx = crownX + (n == 1 ? side : -side) * (ModOf(p, 3) + 3);
        g.Blob(bx, top + 1 + ModOf(u, 3), CrownRadius(7 - std::abs(bx - x), ModOf(q, 3) + 3), BitOf(s) + 2);
    }

    DrawTrunk(g.Wood(), x, y, height, lean, split, {{0, height}, {1, wide}});

    const int branches = DrawBit(rng) + 2;
    for (int b = 0; b < branches; ++b) {
        const auto [r, s] = DrawOutputs<2>(rng);
        // Branches leave 1 to 4 rows under the top, alternating from side; at height 12 with split
        // 8 a branch at row 8 starts from x, higher ones from x + lean.
        g.BranchAt(height - static_cast<int>(r & 3u) - 1, split, lean, b % 2 == 1 ? -side : side, ModOf(s, 3) + 3);
    }
    g.RootsFromDraws(2, 2);
}

void BuildConifer(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    ForestGrower g{set, rng, x, y, palette, {}};
    const int height = DrawMod(rng, 11) + 18;
    const int maxHalf = DrawMod(rng, 3) + 5;
    const int p = DrawMod(rng, 11) + 28;
    // Example: height 20 and p 30 give 20 - 6 + 1 = 15, so the loop below draws 16 crown rows from
    // one above the trunk's top downward.
    const int crownRows = height - p * height / 100 + 1;
    const int period = DrawBit(rng) + 4;
    const int phase = DrawMod(rng, period);

    // Rows downward from just above the trunk's top, widening, with a notch every few rows.
    const TreeBrush leaves = g.Leaves();
    for (int i = 0; i <= crownRows; ++i) {
        const int row = y - height - 1 + i;
        // The half-width reaches maxHalf two thirds of the way down: with maxHalf 6 and 15 crown
        // rows, i = 5 gives 90 / 30 = 3 and i = 10 gives 6, after which the min holds it.
        const int half = std::min(maxHalf, 3 * maxHalf * i / (2 * crownRows));
        int left = ConiferReach(rng, half);
        int right = ConiferReach(rng, half);
        // Notches cut two cells from each side on wide rows only, never on the last two rows, so
        // the crown's base stays full.
        if (half >= 4 && i < crownRows - 1 && i % period == phase) {
            left -= 2;
            right -= 2;
        }
        left = std::clamp(left, 0, 7);
        right = std::clamp(right, 0, 7);
        for (int column = x - left; column <= x + right; ++column) {
            const bool end = column == x - left || column == x + right;
            // Each end cell costs one roll, so the draws per row follow left and right; a one-cell
            // row is a single end and rolls once.
            if (end && DrawRoll(rng) < 0.2f) continue;
            leaves(column, row);
        }
    }

    const TreeBrush wood = g.Wood();
    DrawRun(wood, x, y - 1, 0, -1, height);
    // The side of the foot cell is rolled only when the first roll passes, so the roots' draws
    // shift with it.
    if (DrawRoll(rng) < 0.6f) {
        const float s = DrawRoll(rng);
        wood(s < 0.5f ? x - 1 : x + 1, y - 1);
    }
    g.RootsFromDraws(1, 1);
}

void BuildSapling(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    ForestGrower g{set, rng, x, y, palette, {}};
    const int height = DrawMod(rng, 7) + 6;
    const int lean = DrawMod(rng, 3) - 1;
    const int c = DrawMod(rng, 3);
    const int rx = DrawBit(rng) + 2;
    const int ry = DrawBit(rng) + 1;
    FillLeafBlob(set, rng, palette.tertiary, x - 1 + lean + c, y - height - 1, rx, ry, g.holes, kSaplingRimEdge,
                 kSaplingRimDrop);
    DrawTrunk(g.Wood(), x, y, height, lean, height - 2, {{0, height}});

    // && short-circuits: saplings under 9 rows make no roll here, and the side roll follows only
    // when the first one succeeds.
    if (height >= 9 && DrawRoll(rng) < 0.6f) {
        // A twig halfway up with two leaves on it.
        const int d = DrawRoll(rng) < 0.5f ? -1 : 1;
        const int row = y - height / 2;
        g.Wood()(x + d, row);
        g.Leaves()(x + 2 * d, row);
        g.Leaves()(x + 2 * d, row - 1);
    }
    g.Roots()(x, y + 1);
    if (DrawRoll(rng) < 0.5f) g.Roots()(DrawRoll(rng) < 0.5f ? x - 1 : x + 1, y + 1);
}

void BuildForkedTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    ForestGrower g{set, rng, x, y, palette, {}};
    const int f = static_cast<int>(rng.Next() & 7u) + 21;
    // f = 25 gives a fork of 10 plus DrawMod(rng, 6).
    const int fork = 2 * f / 5 + DrawMod(rng, 3 * f / 5 - 2 * f / 5 + 1);
    const int leftHeight = f + DrawMod(rng, 4) - 3;
    const int rightHeight = f + DrawMod(rng, 4) - 3;
    const int leftSpread = DrawMod(rng, 3) + 3;
    const int rightSpread = DrawMod(rng, 3) + 3;

    for (int k = 0; k < 2; ++k) {
        const auto [a, b] = DrawOutputs<2>(rng);
        const int hx = k == 0 ? x - leftSpread - 1 : x + 1 + rightSpread - 2;
        // The left hole sits near x - leftSpread - 1 and the right near x + rightSpread - 1, each
        // moved right by a & 3 and raised ModOf(b, 3) above its leader's height.
        g.holes.Add(hx + static_cast<int>(a & 3u), y - (k == 0 ? leftHeight : rightHeight) - ModOf(b, 3), 2);
    }
    const int lowTop = y - std::min(leftHeight, rightHeight);
    const int highTop = y - std::max(leftHeight, rightHeight);

    // The leaders' crowns, left then right, then one over the top and one low in the middle.
    for (const int dir : {-1, 1}) {
        const auto [a, b, c, d] = DrawOutputs<4>(rng);
        const int s = ModOf(a, 3);
        const int leaderHeight = dir < 0 ? leftHeight : rightHeight;
        // The crown is centred s + 4 columns out with its radius capped at 6 - s, so centre
        // distance plus radius is at most 10.
        g.Blob(x + dir * (s + 4), y - leaderHeight - BitOf(d), std::min(6 - s, ModOf(b, 3) + 5), BitOf(c) + 3);
    }
    {
        const auto [a, b, c, d] = DrawOutputs<4>(rng);
        g.Blob(x + static_cast<int>(a & 3u) - 1, highTop - BitOf(d) - 2, ModOf(b, 3) + 6, BitOf(c) + 3);
    }
    {
        const auto [a, b, c, d] = DrawOutputs<4>(rng);
        g.Blob(x + ModOf(a, 5) - 2, lowTop + BitOf(d) + 2, ModOf(b, 3) + 5, BitOf(c) + 2);
    }
    // The five outputs are drawn only when the roll passes; the cap 10 - |u| again keeps the
    // blob's centre distance plus radius within 10 columns of x.
    if (DrawRoll(rng) < 0.6f) {
        const auto [a, b, c, d, e] = DrawOutputs<5>(rng);
        const int u = SignOf(a) * (BitOf(b) + 6);
        g.Blob(x + u, lowTop + ModOf(d, 3) + 2, std::min(10 - std::abs(u), BitOf(c) + 3), BitOf(e) + 2);
    }

    const TreeBrush wood = g.Wood();
    DrawTrunk(wood, x, y, fork, 0, fork, {{0, fork}, {1, fork}, {-1, 2}, {2, 2}});
    DrawLeader(wood, x, y, fork, leftHeight - fork, leftSpread, -1);
    DrawLeader(wood, x + 1, y, fork, rightHeight - fork, rightSpread, 1);
    // At n = rise DrawLeader reaches base + dir * spread on row y - height, so each branch starts
    // at its leader's top cell.
    g.Branch(x - leftSpread, y - leftHeight, -1, DrawBit(rng) + 2);
    g.Branch(x + 1 + rightSpread, y - rightHeight, 1, DrawBit(rng) + 2);
    g.RootsFromDraws(4, 3);
}

void BuildWillow(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    ForestGrower g{set, rng, x, y, palette, {}};
    const int height = DrawMod(rng, 5) + 11;
    const int lean = DrawMod(rng, 3) - 1;
    // The hole's three draws are made only when hasHole is set.
    const bool hasHole = DrawBit(rng) != 0;
    const int m = x + lean;
    const int top = y - height;
    if (hasHole) {
        const int s = DrawSign(rng);
        const auto [d, b] = DrawOutputs<2>(rng);
        g.holes.Add(m + s * (ModOf(d, 3) + 2), top - BitOf(b) - 1, 1);
    }

    const int cx = m + DrawMod(rng, 3) - 1;
    const int rx = CrownRadius(7 - std::abs(x - cx), DrawBit(rng) + 6);
    const int ry = DrawBit(rng) + 3;
    g.Blob(cx, top - 1, rx, ry);

    const int side = DrawSign(rng);
    {
        const auto [a, b, c, d] = DrawOutputs<4>(rng);
        const int bx = m + side * (ModOf(a, 3) + 3);
        g.Blob(bx, top + BitOf(d), CrownRadius(7 - std::abs(x - bx), BitOf(b) + 3), BitOf(c) + 2);
    }

    // Hanging strands under the main crown's lower edge; the four offsets are always drawn.
    const int strands = DrawMod(rng, 3) + 2;
    int offset[4];
    // Two offsets sit just inside the crown's left and right edges and two near its centre; with
    // rx 6 and each DrawBit 0 they are -5, 5, -2 and 2; only the first strands of them are used.
    offset[0] = DrawBit(rng) - rx + 1;
    offset[1] = rx - DrawBit(rng) - 1;
    offset[2] = -DrawBit(rng) - 2;
    offset[3] = DrawBit(rng) + 2;
    const TreeBrush leaves = g.Leaves();
    for (int k = 0; k < strands; ++k) {
        const int a = offset[k];
        const float across = static_cast<float>(a) / static_cast<float>(rx);
        const float q = 1.0f - across * across;
        const int c = DrawMod(rng, 3);
        const int column = cx + a;
        const int inward = a < 0 ? column + 1 : column - 1;
        // A strand outside the crown writes nothing, but makes the same draws.
        const int r0 = q >= 0.0f ? top + static_cast<int>(std::floor(static_cast<float>(ry) * std::sqrt(q))) - 1 : 0;
        // A strand runs from one row above r0 down to r0 + c + 3, doubled inward on its first two
        // rows; at i == c + 2 a roll below 0.3 ends it one row early, and that roll is made even
        // for a strand that writes nothing.
        for (int i = -1; i <= c + 3; ++i) {
            if (q >= 0.0f) {
                leaves(column, r0 + i);
                if (i < 1) leaves(inward, r0 + i);
            }
            if (i == c + 2 && DrawRoll(rng) < 0.3f) break;
        }
    }

    const int split = 2 * height / 3;
    const int wide = height / 2 + DrawMod(rng, split - height / 2 + 1);
    DrawTrunk(g.Wood(), x, y, height, lean, split, {{0, height}, {1, wide}});
    const int branches = DrawBit(rng) + 1;
    for (int b = 0; b < branches; ++b) {
        const auto [r, s] = DrawOutputs<2>(rng);
        // One or two branches, 1 to 3 rows under the top, alternating from the side blob's side.
        g.BranchAt(height - ModOf(r, 3) - 1, split, lean, b % 2 == 1 ? -side : side, BitOf(s) + 3);
    }
    g.RootsFromDraws(2, 2);
}

void BuildTwinTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    ForestGrower g{set, rng, x, y, palette, {}};
    const int t = DrawMod(rng, 3) + 2;
    const int leftHeight = DrawMod(rng, 5) + 10;
    const int h = DrawMod(rng, 5);
    int rightHeight = h + 10;
    if (rightHeight == leftHeight) rightHeight = h > 0 ? rightHeight - 1 : rightHeight + 1;  // never equal
    // u is the rounded-up half of t and v the rounded-down: t = 3 gives u 2 and v 1, so the stems
    // from x and x + 1 part to leftX = x - 2 and rightX = x + 2, where crowns and branches are
    // placed.
    const int u = t - t / 2;
    const int v = t / 2;
    const int leftX = x - u;
    const int rightX = x + v + 1;
    const int tallTop = y - std::max(leftHeight, rightHeight);

    {
        const auto [a, b] = DrawOutputs<2>(rng);
        g.holes.Add(x + ModOf(a, 6) - 2, tallTop - ModOf(b, 3), 1);
    }
    {
        const auto [a, b] = DrawOutputs<2>(rng);
        g.Blob(leftX, y - leftHeight - 1, std::min(7 - u, BitOf(a) + 4), BitOf(b) + 2);
    }
    {
        const auto [a, b] = DrawOutputs<2>(rng);
        g.Blob(rightX, y - rightHeight - 1, CrownRadius(7 - std::abs(x - rightX), BitOf(a) + 4), BitOf(b) + 2);
    }
    {
        const auto [a, b, c, d] = DrawOutputs<4>(rng);
        g.Blob(x + BitOf(a), tallTop - BitOf(c) - 1, BitOf(b) + 5, BitOf(d) + 2);
    }

    const TreeBrush wood = g.Wood();
    DrawPartingStem(wood, x, y, leftHeight, u, -1);
    DrawPartingStem(wood, x + 1, y, rightHeight, v, 1);
    g.Branch(leftX, y - leftHeight, -1, DrawBit(rng) + 2);
    g.Branch(rightX, y - rightHeight, 1, DrawBit(rng) + 2);
    g.RootsFromDraws(3, 2);
    // The extra root sits under x + 1, the right stem's foot.
    g.Roots()(x + 1, y + 1);
}

void BuildFallenLog(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    ForestGrower g{set, rng, x, y, palette, {}};
    const TreeBrush wood = g.Wood();
    const TreeBrush roots = g.Roots();
    const int length = static_cast<int>(rng.Next() & 3u) + 10;
    const int dir = DrawSign(rng);
    // The log is centred on x: length 12 with dir 1 gives start x - 5 and columns x - 5 .. x + 6,
    // with the root plate at start.
    const int start = x - (length / 2 - 1) * dir;
    const auto at = [start, dir](int i) { return start + dir * i; };

    // The log, two cells thick over most of its length; top[i] is its highest cell per column.
    int top[13];
    for (int i = 0; i < length; ++i) {
        wood(at(i), y - 1);
        top[i] = y - 1;
        if (DrawRoll(rng) < (i < 2 * length / 3 ? 0.85f : 0.4f)) {
            wood(at(i), y - 2);
            top[i] = y - 2;
        }
    }

    const int sprouts = static_cast<int>(rng.Next() & 3u) + 3;
    int sum = 0;
    for (int k = 0; k < sprouts; ++k) {
        // sum spreads the sprouts along the log: length 10 with 4 sprouts gives bases 0, 2, 4 and
        // 6, each pushed DrawBit(rng) + 1 further, and the cap keeps them off the last column.
        const int w = std::min(sum / sprouts + DrawBit(rng) + 1, length - 2);
        g.Leaves()(at(w), top[w] - 1);
        sum += length - 2;
    }

    const int stubs = DrawBit(rng) + 1;
    for (int l = 0; l < stubs; ++l) {
        const std::uint32_t o = rng.Next();
        // Both stubs use output o: the first lands at 2 plus ModOf(o, length / 2 - 1), the second
        // past the middle; length 10 gives lo 6 and hi 8, so the second stub's column is 6 +
        // ModOf(o, 3).
        int c = ModOf(o, length / 2 - 1) + 2;
        if (l > 0) {
            const int lo = std::min(length - 2, length / 2 + 1);
            const int hi = std::max(length - 2, length / 2 + 1);
            c = lo + ModOf(o, hi - lo + 1);
        }
        wood(at(c), top[c] - 1);
        // The third cell, leaning dir, is rolled for only after the second cell's roll passes.
        if (DrawRoll(rng) < 0.55f) {
            wood(at(c), top[c] - 2);
            if (DrawRoll(rng) < 0.4f) wood(at(c) + dir, top[c] - 3);
        }
    }

    // The upturned root plate at the log's foot.
    const int plate = DrawBit(rng) + 3;
    for (int k = 1; k <= plate; ++k) {
        roots(start, y - 1 - k);
        // The plate is two columns wide; the outer column's top cell is dropped on a failed roll.
        if (k < plate || DrawRoll(rng) < 0.6f) roots(start - dir, y - 1 - k);
    }
    const auto [e, f] = DrawOutputs<2>(rng);
    roots(start - 2 * dir, y - plate + BitOf(f));
    if (BitOf(e)) roots(start - 2 * dir, y - 2);
    roots(start - dir, y - 1);
    roots(start - dir, y);
    if (DrawRoll(rng) < 0.5f) roots(start, y + 1);
}

void BuildGiantTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    ForestGrower g{set, rng, x, y, palette, {}};
    // & 15u gives 40 .. 55 rows.
    const int height = static_cast<int>(rng.Next() & 15u) + 40;
    const int lean = DrawMod(rng, 3) - 1;
    const int m = x + lean;
    const int top = y - height;
    const int lowerWidth = 2 * height / 5;
    const int split = 3 * height / 4;

    const int holeCount = DrawBit(rng) + 2;
    for (int k = 0; k < holeCount; ++k) {
        const auto [a, b] = DrawOutputs<2>(rng);
        // a and b are drawn on every pass; the first hole goes left of the crown, the second right
        // and the third above it.
        if (k == 0) g.holes.Add(m - ModOf(a, 5) - 4, top - 1 + static_cast<int>(b & 3u), 2);
        if (k == 1) g.holes.Add(m + 4 + ModOf(a, 5), top - 1 + static_cast<int>(b & 3u), 2);
        if (k == 2) g.holes.Add(m - 2 + ModOf(a, 5), top - ModOf(b, 3) - 3, 1);
    }
    // blobs counts the two fixed crowns, so the loop below adds blobs - 2 side blobs.
    const int blobs = DrawMod(rng, 3) + 5;

    int ry = 0;
    {
        const auto [a, b, c] = DrawOutputs<3>(rng);
        ry = BitOf(c) + 4;
        // The main crown takes no CrownRadius cap; its ry also sets how far below it the second
        // blob hangs.
        g.Blob(m - 1 + ModOf(a, 3), top - 1, ModOf(b, 3) + 9, ry);
    }
    {
        const auto [a, b, c, d] = DrawOutputs<4>(rng);
        const int cx = m + ModOf(a, 5) - 2;
        g.Blob(cx, top - 1 + ry + BitOf(d), CrownRadius(14 - std::abs(x - cx), ModOf(b, 3) + 6), BitOf(c) + 3);
    }
    // Side blobs alternate sides, stepping outward and downward.
    const int side = DrawSign(rng);
    for (int i = 2; i < blobs; ++i) {
        const auto [a, b, c, d] = DrawOutputs<4>(rng);
        // Side blobs go out in pairs: i = 2 and 3 sit 4 plus ModOf(a, 3) out on opposite sides, i
        // = 4 and 5 at 8 plus, i = 6 at the cap of 12, each pair 3 rows lower.
        const int k = (i / 2) * 4 + ModOf(a, 3);
        const int cx = m + (i % 2 == 1 ? -side : side) * std::min(k, 12);
        g.Blob(cx, (i / 2) * 3 + BitOf(d) + top - 1, CrownRadius(14 - std::abs(x - cx), ModOf(b, 3) + 5), BitOf(c) + 3);
    }

    DrawTrunk(g.Wood(), x, y, height, lean, split, {{0, height}, {1, split}, {-1, lowerWidth}, {-2, 2}, {2, 2}});
    const int branches = DrawMod(rng, 3) + 4;
    for (int j = 0; j < branches; ++j) {
        const auto [a, b] = DrawOutputs<2>(rng);
        // Rows step down from 2 under the top by 10 * j / branches: with 5 branches the steps are
        // 0, 2, 4, 6 and 8, each lowered by BitOf(a) more.
        g.BranchAt(height - 10 * j / branches - BitOf(a) - 2, split, lean, j % 2 == 1 ? -side : side,
                   static_cast<int>(b & 3u) + 4);
    }
    // r is drawn before DrawRoots takes its own draws; only its BitOf sets the depth, while the
    // spread is fixed at 5.
    const std::uint32_t r = rng.Next();
    DrawRoots(set, rng, palette.secondary, x, y, 5, BitOf(r) + 3);
}
