// TreeShapes: the drawing steps that every plant of the tree pass is built from.
//
// Trunks, crowns, branches, arms, twigs and roots of all biomes share these few steps; a shape is a
// short sequence of them with its own sizes and chances. Every random choice is the next output of
// the chunk's generator, taken in a fixed order, so a shape comes out the same however much of it
// the chunk's edge cuts off.
//
// Draw notation: a draw is one step of the generator with output o; a roll is o * 2^-32; o % n,
// bit (o & 1) and sign (2 * bit - 1) read the same output.
#pragma once

#include "worldgen/Pcg32Rng.h"
#include "worldgen/trees/TreeCellSetter.h"

#include <array>
#include <climits>
#include <cstdint>
#include <initializer_list>

// --- Reading a draw ------------------------------------------------------------------------------

inline float RollOf(std::uint32_t o) { return static_cast<float>(o) * 0x1p-32f; }
inline int BitOf(std::uint32_t o) { return static_cast<int>(o & 1u); }
inline int SignOf(std::uint32_t o) { return 2 * BitOf(o) - 1; }
// o % n for a count n of at least 1.
inline int ModOf(std::uint32_t o, int n) { return static_cast<int>(o % static_cast<std::uint32_t>(n)); }

// The next N outputs, in the order drawn: `const auto [a, b, c] = DrawOutputs<3>(rng);`.
template <int N>
std::array<std::uint32_t, N> DrawOutputs(Pcg32Rng& rng) {
    std::array<std::uint32_t, N> outputs{};
    for (std::uint32_t& o : outputs) o = rng.Next();
    return outputs;
}

inline float DrawRoll(Pcg32Rng& rng) { return RollOf(rng.Next()); }
inline int DrawBit(Pcg32Rng& rng) { return BitOf(rng.Next()); }
inline int DrawSign(Pcg32Rng& rng) { return SignOf(rng.Next()); }
inline int DrawMod(Pcg32Rng& rng, int n) { return ModOf(rng.Next(), n); }

// --- Shape families ------------------------------------------------------------------------------

// One shape of a family, drawn from the top ground cell (x, y).
using TreeShapeBuilder = void (*)(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);

// The shape a family's roll v picks when v is at most `last`.
struct TreeShapeChoice {
    int last;
    TreeShapeBuilder build;
};

// The family's selector: one draw, always; v = forcedShape when it is 0 or more, else o % 100.
// A forced value past the table picks its last shape.
void BuildChosenShape(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette,
                      int forcedShape, const TreeShapeChoice* table, int count);

template <int N>
void BuildChosenShape(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette,
                      int forcedShape, const TreeShapeChoice (&table)[N]) {
    BuildChosenShape(set, rng, x, y, palette, forcedShape, table, N);
}

// A family's rare giant: it grows only with `sideRoom` columns of the chunk on each side and its
// ground at row minRow or lower (room above); elsewhere the family's common shape stands instead.
template <TreeShapeBuilder Giant, TreeShapeBuilder Common, int SideRoom, int MinRow>
void GiantWhereItFits(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette) {
    const bool fits = x >= SideRoom && x < set.Size() - SideRoom && y >= MinRow;
    (fits ? Giant : Common)(set, rng, x, y, palette);
}

// --- Brushes -------------------------------------------------------------------------------------

// A small round gap in a crown: cell (cx, cy) lies in it when r2 >= (cy - y)^2 + (cx - x)^2.
struct LeafHole {
    int x, y, r2;
};

// The gaps of one tree's crown (a tree keeps at most three).
struct LeafHoles {
    static constexpr int kMax = 3;
    LeafHole hole[kMax] = {};
    int count = 0;

    void Add(int x, int y, int r2) {
        if (count < kMax) hole[count++] = {x, y, r2};
    }
    bool Contains(int x, int y) const;
};

// One material laid through a setter; crowns and branches leave their tree's holes out, and some
// growths only fill air.
struct TreeBrush {
    const TreeCellSetter& set;
    std::uint8_t material;
    const LeafHoles* holes = nullptr;  // cells in these holes are skipped
    bool onlyEmpty = false;            // write only into air

    void operator()(int x, int y) const {
        if (holes && holes->Contains(x, y)) return;
        if (onlyEmpty) {
            set.IfEmpty(x, y, material);
        } else {
            set(x, y, material);
        }
    }
};

// --- Drawing steps -------------------------------------------------------------------------------

// `count` cells from (x, y), each one step of (dx, dy) from the one before.
void DrawRun(const TreeBrush& brush, int x, int y, int dx, int dy, int count);

// Out sideways, then up: `out` cells from (x + dir, y) to (x + dir * out, y), then `up` cells above
// the last one. Returns the column of the upright part.
int DrawElbow(const TreeBrush& brush, int x, int y, int dir, int out, int up);

// One column of a trunk as wide as its rows allow: the strand at `offset` reaches up `rows` rows.
struct TrunkStrand {
    int offset;
    int rows;
};

// Rows y - 1 up to y - height over the strands; above row `split` the whole trunk shifts by `lean`.
void DrawTrunk(const TreeBrush& brush, int x, int y, int height, int lean, int split,
               std::initializer_list<TrunkStrand> strands);

// A filled ellipse with a ragged rim: rows -ry .. ry (outer), columns -rx .. rx (inner); a cell
// with d = (j/rx)^2 + (i/ry)^2 > edge draws once and is left out when the roll < dropChance.
void FillCrown(const TreeBrush& brush, Pcg32Rng& rng, int cx, int cy, int rx, int ry, float edge, float dropChance);

// How a wandering limb moves per cell: `always` every cell; `sometimes` on its first `forced`
// cells without a draw, afterwards when a draw rolls below `chance`. Its column is held to
// minX .. maxX.
struct WanderRule {
    int alwaysDx, alwaysDy;
    int sometimesDx, sometimesDy;
    int forced;
    float chance;
    int minX = INT_MIN;
    int maxX = INT_MAX;
};

// `length` cells of a branch, arm or twig from (x, y), which is left at the last cell.
void Wander(const TreeBrush& brush, Pcg32Rng& rng, const WanderRule& rule, int& x, int& y, int length);

// A root system under (x, y): a tap root of `tapDepth` cells, side roots along row y + 1 out to
// `reach` columns, and slanting roots (x -+ k, y + k + slantDrop) for k up to `slantReach`.
// A chance of 1 or more writes without a draw; pairDraw makes one draw serve both sides.
struct RootSpread {
    int tapDepth;
    int reach;
    float sideChance;
    bool pairDraw;
    int slantReach;
    float slantChance;
    int slantDrop;
};
void SpreadRoots(const TreeBrush& brush, Pcg32Rng& rng, int x, int y, const RootSpread& spread);

// A root lying in the ground row on one side of a trunk: `cells` cells from x + 2 * side outward,
// a tip one row down under the last, and one row further when a draw rolls below tipChance.
void DrawSurfaceRoot(const TreeBrush& brush, Pcg32Rng& rng, int x, int y, int side, int cells, float tipChance);

// A strand hanging down from (x, y) through air: at most maxLength cells, stopping at the first
// cell that is not empty or lies outside. Returns the cells written.
int HangStrand(const TreeBrush& brush, int x, int y, int maxLength);
