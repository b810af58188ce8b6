// DesertPlants: saguaros (plain, flowering, giant), barrel cacti, dead snags and cactus clumps.
#include "worldgen/trees/DesertPlants.h"

#include "worldgen/trees/TreeShapes.h"

#include <algorithm>

namespace {

// Only arm tips are rolled against this: FloweringSaguaro flowers the crown without a draw and
// makes one DrawRoll per arm whatever the result, so the value changes which arms flower, never
// the draws that follow.
constexpr float kFlowerChance = 0.65f;  // each arm tip flowers with this chance; the crown always

void PlainSaguaro(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    SaguaroTips tips;
    BuildSaguaro(set, rng, x, y, palette, tips);
}

void FloweringSaguaro(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    SaguaroTips tips;
    BuildSaguaro(set, rng, x, y, palette, tips);
    set(tips.x[0], tips.y[0] - 1, palette.tertiary);
    // Entry 0 is the crown; arms fill entries 1 .. count - 1, so a one-arm saguaro rolls once here
    // and a two-arm one twice.
    for (int j = 1; j < tips.count; ++j) {
        if (DrawRoll(rng) < kFlowerChance) set(tips.x[j], tips.y[j] - 1, palette.tertiary);
    }
}

// Entry order is part of the world: the selector's draw and forcedShape choose from this table
// through BuildChosenShape, so reordering entries changes the plant a seed gives.
constexpr TreeShapeChoice kDesertShapes[] = {
    {39, PlainSaguaro},  {57, FloweringSaguaro}, {79, BuildBarrelCactus},
    {89, BuildDeadSnag}, {96, BuildCactusClump},
    {99, GiantWhereItFits<BuildGiantSaguaro, PlainSaguaro, 10, 47>},
};

} // namespace

void BuildDesertPlant(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette,
                      int forcedShape) {
    BuildChosenShape(set, rng, x, y, palette, forcedShape, kDesertShapes);
}

void BuildSaguaro(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette,
                  SaguaroTips& tips) {
    const TreeBrush body{set, palette.primary};
    const int f = DrawMod(rng, 9);
    const int height = f + 8;
    // The dome column is drawn even when the top stays flat, and it is the crown tip in both
    // cases.
    const int domeColumn = x + DrawBit(rng);
    const bool domed = DrawRoll(rng) < 0.55f;

    // Two cells wide; a domed top narrows to one cell on either side.
    DrawTrunk(body, x, y, domed ? height - 1 : height, 0, height, {{0, height}, {1, height}});
    if (domed) body(domeColumn, y - height);
    tips = {};
    tips.x[0] = domeColumn;
    tips.y[0] = y - height;
    tips.count = 1;

    // Short saguaros (under 10) always have exactly one arm.
    int arms = 1;
    if (f >= 2) arms = DrawBit(rng) + 1;
    int dir = DrawSign(rng);
    // The first arm starts 35% to 55% of the way up and at least 3 rows high: at height 8, lo is
    // 280 / 100 = 2 and hi is 440 / 100 = 4, so a draw of 0 gives row 2, lifted to 3 by the max.
    const int lo = 35 * height / 100;
    const int hi = 55 * height / 100;
    int armRow = std::max(lo + DrawMod(rng, hi - lo + 1), 3);  // the arm's height above the ground

    for (int k = 0; k < arms; ++k) {
        if (k > 0) {
            // The second arm sits higher, on the other side.
            armRow += DrawBit(rng) + 3;
            dir = -dir;
        }
        const int side = dir < 0 ? x : x + 1;
        const int reach = DrawBit(rng) + 2;
        int rise = (DrawMod(rng, 4)) + 3;
        // The rise keeps the arm's top at least one row under the crown but is never under 2: at
        // height 10 with a second arm at row 8, height - armRow - 1 is 1, lifted to 2, so that tip
        // reaches row 10, level with the crown.
        rise = std::max(std::min(rise, height - armRow - 1), 2);
        const int column = DrawElbow(body, side, y - armRow, dir, reach, rise);
        tips.x[k + 1] = column;
        tips.y[k + 1] = y - armRow - rise;
        tips.count += 1;
    }
}

void BuildBarrelCactus(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    const TreeBrush body{set, palette.primary};
    const int rows = DrawBit(rng) + 4;
    const int width = DrawRoll(rng) < 0.75f ? 2 : 1;
    for (int i = 1; i <= rows; ++i) {
        int half = width;
        // Rows narrow at both ends: with width 2 and 5 rows, row 1 spans 3 cells, rows 2 to 4 span
        // 5 and the top row 1.
        if (i == 1 || i == rows) half = width - 1;
        if (i == rows && rows == 5) half = width - 2;
        // Width 1 with 5 rows gives half -1 on the top row; the max turns that into the single
        // centre cell instead of a run of -1 cells.
        half = std::max(half, 0);
        DrawRun(body, x - half, y - i, 1, 0, 2 * half + 1);
    }
}

void BuildDeadSnag(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    const TreeBrush snag{set, palette.secondary};
    const int height = DrawMod(rng, 3) + 4;
    int trunkColumn[7] = {};  // by row above the ground, 1 .. height
    int column = x;
    for (int i = 1; i <= height; ++i) {
        // From the third row up the trunk may step aside by one column and back.
        if (i >= 3 && DrawRoll(rng) < 0.4f) {
            if (column != x) {
                column += column < x ? 1 : -1;
            } else {
                column += DrawSign(rng);
            }
        }
        snag(column, y - i);
        trunkColumn[i] = column;
    }

    const int branches = DrawBit(rng) + 2;
    const int d = DrawSign(rng);
    const int mid = height / 2;
    int acc = 0;
    for (int k = 0; k < branches; ++k) {
        const int dir = k % 2 == 0 ? d : -d;
        // Branch rows start at half height and climb with acc: at height 6 with two branches, mid
        // is 3 and the rows are 3 and min(3 / 2 + 3, 5) = 4; the cap at height - 1 keeps every row
        // inside the rows trunkColumn recorded.
        const int row = std::min(acc / branches + mid, height - 1);
        int bx = trunkColumn[row] + dir;
        int by = y - row - 1;
        snag(bx, by);
        const int length = DrawBit(rng) + 2;
        Wander(snag, rng, {0, -1, dir, 0, 0, 0.45f, x - 4, x + 4}, bx, by, length);
        acc += height - mid;
    }
}

void BuildCactusClump(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    const TreeBrush body{set, palette.primary};
    const int stems = DrawMod(rng, 3) + 3;
    int wideGap = -1;  // the stem before which a gap of two columns opens
    // && short-circuits, so the gap roll is made only for clumps of at most four stems.
    if (stems <= 4 && DrawRoll(rng) < 0.6f) wideGap = 1 + DrawMod(rng, stems - 1);

    int offset[5] = {};
    for (int i = 1; i < stems; ++i) {
        int step = 3;
        if (i != wideGap) step = DrawRoll(rng) < 0.3f ? 1 : 2;
        offset[i] = offset[i - 1] + step;
    }
    // Example: steps 2 and 3 give offsets 0, 2 and 5, so left is x - 7 / 2 = x - 3 and the stems
    // stand at x - 3, x - 1 and x + 2.
    const int left = x - (offset[stems - 1] + 2) / 2;  // centres the clump on x

    int previous = 0;
    for (int k = 0; k < stems; ++k) {
        const int column = left + offset[k];
        const std::uint32_t o = rng.Next();
        int height = BitOf(o) + 2;
        // The flip reuses output o, so it costs no draw; previous starts at 0, so the first stem
        // is never flipped.
        if (height == previous) height = 3 - BitOf(o);  // neighbours never stand equally tall
        previous = height;
        DrawTrunk(body, column, y, height - 1, 0, height, {{0, height - 1}, {1, height - 1}});
        body(column + DrawBit(rng), y - height);
    }
}

void BuildGiantSaguaro(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    const TreeBrush body{set, palette.primary};
    const int height = static_cast<int>(rng.Next() & 15u) + 30;
    const int f = DrawSign(rng);
    // Three wide, narrowing to two and then one at the top, flared to five at the foot.
    DrawTrunk(body, x, y, height, 0, height, {{0, height}, {f, height - 1}, {-f, height - 2}, {-2, 2}, {2, 2}});

    const int arms = DrawBit(rng) + 3;
    const int t = DrawSign(rng);
    for (int u = 0; u < arms; ++u) {
        const int dir = u % 2 == 0 ? t : -t;
        // Arms climb with u: at height 40 the rows before the draw are 11, 18, 25 and 32 for u = 0
        // .. 3, and the min then holds every arm at least 7 rows under the top.
        int armRow = DrawMod(rng, 3) + (18 * u + 30) * height / 100 - 1;
        armRow = std::min(std::max(armRow, 4), height - 7);
        const int yA = y - armRow;
        const int reach = DrawMod(rng, 3) + (u == 0 ? 7 : 3);
        if (u == 0) DrawRun(body, x + 2 * dir, yA - 1, dir, 0, reach);  // the first arm is two thick
        const int quarter = height / 4;
        int rise = quarter + DrawMod(rng, height / 2 - quarter + 1);
        if (rise + armRow > height - 3) rise = height - armRow - 3;
        rise = std::max(rise, 3);
        const int column = DrawElbow(body, x + dir, yA, dir, reach, rise);
        // The upright is thickened on its inner side, column - dir, over two thirds of the rise
        // for the first arm (8 rows for a rise of 12) and over 2 rows for the others.
        const int thick = u == 0 ? 2 * rise / 3 : 2;
        DrawRun(body, column - dir, yA - 1, 0, -1, thick);
    }
}
