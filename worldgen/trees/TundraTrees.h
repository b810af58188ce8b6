// TundraTrees: the leafless trees of the Tundra (dead wood) and the rare trees of the Mountains
// (wood).
//
// Six shapes: a bent tree, a forked snag, a stump, a bent tree with an ice sheath, an arch of two
// leaning stems and a rare giant dead tree, all in the trunk material except the ice. Palette:
// primary = trunk, secondary = ice.
#pragma once

#include "worldgen/Pcg32Rng.h"
#include "worldgen/trees/TreeCellSetter.h"

// What a bent tree tells the shape that builds on it.
struct BentTreeInfo {
    static constexpr int kMaxRows = 18;
    int height = 0;                // H, 11 .. 18
    int dir = 1;                   // the side the trunk bends toward, -1 or +1
    int wide = 0;                  // rows 1 .. wide are two cells wide
    int column[kMaxRows + 1] = {}; // trunk column of rows 1 .. H - 2
};

// Picks a shape (forcedShape >= 0 forces one; the selector's draw is made either way) and draws
// it from the top ground cell (x, y). The giant's room is measured against the setter's size.
void BuildTundraTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette,
                     int forcedShape);

void BuildBentTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette, bool allowBranch,
                   BentTreeInfo& info);
void BuildIcedBentTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildArchTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildStump(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildForkedSnag(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildGiantDeadTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);

// A stem from base column `base` rising `height` rows and curving toward column `top` near its end.
void DrawCurvedStem(const TreeCellSetter& set, int y, std::uint8_t trunk, int base, int top, int height);
// An arm from (column, row) rising `length` cells, stepping toward dir on its first two cells and
// then on a roll below `chance`, held to x - 7 .. x + 7.
void DrawArm(const TreeCellSetter& set, Pcg32Rng& rng, int x, std::uint8_t trunk, int column, int row, int dir,
             int length, float chance);
// A spike rising `length` cells from (column, row), stepping toward dir on a roll below `chance`,
// held to x - 12 .. x + 12.
void DrawTopSpike(const TreeCellSetter& set, Pcg32Rng& rng, int x, std::uint8_t trunk, int column, int row, int dir,
                  int length, float chance);
