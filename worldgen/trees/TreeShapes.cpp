// TreeShapes: the shared drawing steps of trunks, crowns, limbs and roots.
#include "worldgen/trees/TreeShapes.h"

#include <algorithm>

void BuildChosenShape(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette,
                      int forcedShape, const TreeShapeChoice* table, int count) {
    // The draw is made even for a forced shape, so forcing one leaves the rest of the chunk's
    // stream where it would have been.
    const std::uint32_t o = rng.Next();
    const int v = forcedShape >= 0 ? forcedShape : ModOf(o, 100);
    for (int i = 0; i < count; ++i) {
        // Entries are scanned in order, so their `last` values must rise, and each entry takes the
        // values above the previous `last` up to its own. In the tundra table v = 60 passes 31 and
        // 53 and builds the stump (69). A forced 500 falls to the last entry.
        if (v <= table[i].last || i == count - 1) {
            table[i].build(set, rng, x, y, palette);
            return;
        }
    }
}

bool LeafHoles::Contains(int x, int y) const {
    for (int i = 0; i < count; ++i) {
        const int dx = x - hole[i].x;
        const int dy = y - hole[i].y;
        if (hole[i].r2 >= dy * dy + dx * dx) return true;
    }
    return false;
}

void DrawRun(const TreeBrush& brush, int x, int y, int dx, int dy, int count) {
    for (int i = 0; i < count; ++i) brush(x + dx * i, y + dy * i);
}

int DrawElbow(const TreeBrush& brush, int x, int y, int dir, int out, int up) {
    DrawRun(brush, x + dir, y, dir, 0, out);
    const int column = x + dir * out;
    // The corner cell ends the sideways run, so the upright part starts a row above it. With x 10,
    // dir -1, out 3 and up 2 this writes (9..7, y), then (7, y - 1) and (7, y - 2), and returns 7.
    DrawRun(brush, column, y - 1, 0, -1, up);
    return column;
}

void DrawTrunk(const TreeBrush& brush, int x, int y, int height, int lean, int split,
               std::initializer_list<TrunkStrand> strands) {
    for (int i = 1; i <= height; ++i) {
        // Row i lies at y - i, and rows past `split` shift by `lean`. A strand whose rows is 0
        // never writes.
        const int column = x + (i > split ? lean : 0);
        for (const TrunkStrand& strand : strands) {
            if (i <= strand.rows) brush(column + strand.offset, y - i);
        }
    }
}

void FillCrown(const TreeBrush& brush, Pcg32Rng& rng, int cx, int cy, int rx, int ry, float edge, float dropChance) {
    const float across = static_cast<float>(rx);
    const float down = static_cast<float>(ry);
    for (int i = -ry; i <= ry; ++i) {
        const float v = static_cast<float>(i) / down;
        for (int j = -rx; j <= rx; ++j) {
            const float u = static_cast<float>(j) / across;
            const float d = u * u + v * v;
            if (d > 1.0f) continue;
            // Only rim cells take a draw, even when they fall outside the chunk, so the draw count
            // depends on rx, ry and edge alone. With rx 4, ry 2 and edge 0.6, cell (2, 1) gives d
            // 0.5 and always stays, while (3, 1) gives 0.8125 and rolls.
            if (d > edge && DrawRoll(rng) < dropChance) continue;
            brush(cx + j, cy + i);
        }
    }
}

void Wander(const TreeBrush& brush, Pcg32Rng& rng, const WanderRule& rule, int& x, int& y, int length) {
    for (int k = 0; k < length; ++k) {
        // The move comes before the write, so the start cell is never written. The short-circuit
        // means a limb of length 5 with forced 2 takes 3 draws, even when chance is 0.
        const bool step = k < rule.forced || DrawRoll(rng) < rule.chance;
        x += rule.alwaysDx;
        y += rule.alwaysDy;
        if (step) {
            x += rule.sometimesDx;
            y += rule.sometimesDy;
        }
        x = std::clamp(x, rule.minX, rule.maxX);
        brush(x, y);
    }
}

namespace {

// One side root (or the pair at -k and +k when `paired`) with its chance; a chance of 1 or more
// needs no draw.
void RootPair(const TreeBrush& brush, Pcg32Rng& rng, int x, int k, int row, float chance, bool paired) {
    const bool certain = chance >= 1.0f;
    if (paired) {
        if (certain || DrawRoll(rng) < chance) {
            brush(x - k, row);
            brush(x + k, row);
        }
        return;
    }
    if (certain || DrawRoll(rng) < chance) brush(x - k, row);
    if (certain || DrawRoll(rng) < chance) brush(x + k, row);
}

} // namespace

void SpreadRoots(const TreeBrush& brush, Pcg32Rng& rng, int x, int y, const RootSpread& spread) {
    DrawRun(brush, x, y + 1, 0, 1, spread.tapDepth);
    // For each column k the side pair draws before the slant pair, so the draws of the two
    // interleave.
    for (int k = 1; k <= std::max(spread.reach, spread.slantReach); ++k) {
        if (k <= spread.reach) RootPair(brush, rng, x, k, y + 1, spread.sideChance, spread.pairDraw);
        if (k <= spread.slantReach) RootPair(brush, rng, x, k, y + k + spread.slantDrop, spread.slantChance, false);
    }
}

void DrawSurfaceRoot(const TreeBrush& brush, Pcg32Rng& rng, int x, int y, int side, int cells, float tipChance) {
    DrawRun(brush, x + 2 * side, y, side, 0, cells);
    // With side 1 and cells 3 the run covers x + 2 .. x + 4 and the tip falls under x + 4. Column
    // x + 1 is never written.
    const int tip = x + side * (cells + 1);
    brush(tip, y + 1);
    if (DrawRoll(rng) < tipChance) brush(tip, y + 2);
}

int HangStrand(const TreeBrush& brush, int x, int y, int maxLength) {
    int written = 0;
    // The strand stops on the setter's own IsEmpty test, so it ends at the first solid or outside
    // cell whatever the brush's flags are. No draws are taken.
    while (written < maxLength && brush.set.IsEmpty(x, y + written)) {
        brush(x, y + written);
        ++written;
    }
    return written;
}
