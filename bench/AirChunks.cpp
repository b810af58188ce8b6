/*
 * Creates each chunk in an inclusive chunk-coordinate rectangle; a reversed range creates none.
 */
#include "bench/AirChunks.h"

#include "world/World.h"

void LoadAirChunks(World& world, int cx0, int cx1, int cy0, int cy1) {
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
}
