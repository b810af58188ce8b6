// StarterNook: carving the first shelter, in the order that leaves every later layer on top.
#include "app/StarterNook.h"

#include "world/World.h"

#include <cstdint>

namespace StarterNook {

namespace {

void Fill(World& world, int x0, int x1, int y0, int y1, int material) {
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) world.SetCell(x, y, static_cast<std::uint8_t>(material));
    }
}

} // namespace

void Carve(World& world, int x0, int surfaceY) {
    const int s = surfaceY;
    const int left = x0 - kHalfWidth;
    const int right = x0 + kHalfWidth;

    Fill(world, left, right, s - 18, s - 1, 0);
    // A stone floor under the room and its eaves, with head room above it.
    for (int x = left - 3; x <= right + 3; ++x) {
        Fill(world, x, x, s, s + 3, kStone);
        Fill(world, x, x, s - 14, s - 1, 0);
    }
    Fill(world, left, right, s - 19, s - 19, kStone);
    for (int y = s - 18; y <= s + 3; ++y) {
        world.SetCell(left, y, kStone);
        // The right wall leaves a doorway 14 cells high.
        if (y < s - 14 || y > s - 1) world.SetCell(right, y, kStone);
    }

    // No water seeps into the room: above ground it dries up, below it becomes earth.
    for (int x = left - 24; x <= right + 34; ++x) {
        for (int y = s - 21; y <= s + 22; ++y) {
            const std::uint8_t material = world.GetCell(x, y).material;
            const bool wet = material == kWater || material == kSaltWater;
            if (y < s) {
                if (wet) world.SetCell(x, y, 0);
            } else if (wet || material == 0) {
                world.SetCell(x, y, kDirt);
            }
        }
    }

    world.SetCell(x0 - 14, s - 1, kBed);
    world.SetCell(x0 + 13, s - 1, kFireplace);
    Fill(world, x0 - 6, x0 - 4, s - 2, s - 1, kCraftingBench);

    // The corridor to the paddock, roofed, with a low wall at its end and a step before it.
    for (int x = right + 1; x <= right + kCorridorLength; ++x) {
        Fill(world, x, x, s, s + 3, kStone);
        Fill(world, x, x, s - 13, s - 1, 0);
        world.SetCell(x, s - 14, kStone);
    }
    Fill(world, right + kCorridorLength, right + kCorridorLength, s - 4, s - 1, kStone);
    Fill(world, right + 20, right + 22, s - 1, s - 1, kStone);
}

} // namespace StarterNook
