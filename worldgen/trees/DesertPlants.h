// DesertPlants: the cacti and dead trees that the tree pass plants on desert sand.
//
// Six shapes: a saguaro with one or two arms, the same in flower, a barrel cactus, a dead snag, a
// clump of short stems and a rare giant saguaro. Palette: primary = cactus body, secondary = the
// snag's dead wood, tertiary = the flowers.
#pragma once

#include "worldgen/Pcg32Rng.h"
#include "worldgen/trees/TreeCellSetter.h"

// The top cell of a saguaro's trunk (entry 0) and of each arm.
struct SaguaroTips {
    int x[3] = {};
    int y[3] = {};
    int count = 0;
};

// Picks a shape (forcedShape >= 0 forces one; the selector's draw is made either way) and draws
// it from the top ground cell (x, y). The giant's room is measured against the setter's size.
void BuildDesertPlant(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette,
                      int forcedShape);

void BuildSaguaro(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette,
                  SaguaroTips& tips);
void BuildBarrelCactus(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildDeadSnag(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildCactusClump(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
void BuildGiantSaguaro(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, const TreePalette& palette);
