// BasicWorldGenerator: layer fill.
#include "worldgen/BasicWorldGenerator.h"

#include "world/MaterialDatabase.h"
#include "world/WorldChunk.h"

#include <cmath>
#include <cstdint>

// Floors sin(x * 0.05) * 20, so the row stays within -20 .. 20; column 0 gives row 0.
int BasicWorldGenerator::SurfaceRow(int x) {
    // Single precision, as the surface has always been computed: waves between -20 and 20.
    return static_cast<int>(std::floor(std::sin(static_cast<float>(x) * 0.05f) * 20.0f));
}

void BasicWorldGenerator::GenerateChunk(WorldChunk& chunk) {
    // Looked up on every call: the table may be reloaded between worlds.
    const std::uint8_t air = MaterialDatabase::FindIdByName("air");
    const std::uint8_t grass = MaterialDatabase::FindIdByName("grass");
    const std::uint8_t dirt = MaterialDatabase::FindIdByName("dirt");
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    const std::uint8_t hardStone = MaterialDatabase::FindIdByName("hard_stone");

    const int baseX = chunk.GetChunkX() * WorldChunk::kSize;
    const int baseY = chunk.GetChunkY() * WorldChunk::kSize;
    int surface[WorldChunk::kSize];
    // The surface depends only on the column, so it is found once per column rather than once per
    // cell.
    for (int lx = 0; lx < WorldChunk::kSize; ++lx) surface[lx] = SurfaceRow(baseX + lx);

    for (int ly = 0; ly < WorldChunk::kSize; ++ly) {
        // Row and surface are compared as 64-bit values, so s + 400 cannot wrap.
        const long long y = static_cast<long long>(baseY) + ly;
        for (int lx = 0; lx < WorldChunk::kSize; ++lx) {
            const long long s = surface[lx];
            // With surface s = 0, rows below 0 are air, rows 0 and 1 grass, 2 .. 100 dirt, 101 ..
            // 400 stone, and 401 onward hard stone.
            std::uint8_t material = hardStone;
            if (y < s) material = air;
            else if (y <= s + 1) material = grass;
            else if (y <= s + 100) material = dirt;
            else if (y <= s + 400) material = stone;
            // SetCell gives the material its base health and paints the texel at once.
            chunk.SetCell(lx, ly, material);
        }
    }
}
