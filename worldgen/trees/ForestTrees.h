// ForestTrees: the broadleaf trees of the Forest, Rainforest and Vales biomes.
//
// Eight shapes (a common crowned tree, a conifer, a sapling, a forked tree, a willow, a twin-trunked
// tree, a fallen log and a rare giant), each drawn from three steps: a ragged leaf blob with holes,
// a rising branch and a root spread. Palette: primary = wood, secondary = roots, tertiary = leaves.
#pragma once

#include "worldgen/Pcg32Rng.h"
#include "worldgen/trees/TreeCellSetter.h"
#include "worldgen/trees/TreeShapes.h"

// Picks a shape (forcedShape >= 0 forces one; the selector's draw is made either way) and draws
// it from the top ground cell (x, y). The giant's room is measured against the setter's size.
void BuildForestTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette,
                     int forcedShape);

// A crown blob of `material` that leaves the holes out (edge and dropChance as in FillCrown).
void FillLeafBlob(const TreeCellSetter& set, Pcg32Rng& rng, std::uint8_t material, int cx, int cy, int rx, int ry,
                  const LeafHoles& holes, float edge, float dropChance);
// A branch of `length` cells from (x, y) toward dir, climbing one row on a roll below 0.6.
void DrawBranch(const TreeCellSetter& set, Pcg32Rng& rng, std::uint8_t material, int x, int y, int dir, int length,
                const LeafHoles& holes);
// A tap root `depth` cells deep and side roots `spread` columns out, replacing the ground.
void DrawRoots(const TreeCellSetter& set, Pcg32Rng& rng, std::uint8_t material, int x, int y, int spread, int depth);

void BuildCommonTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildConifer(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildSapling(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildForkedTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildWillow(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildTwinTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildFallenLog(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildGiantTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
