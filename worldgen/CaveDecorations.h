// CaveDecorations: the six passes that open and dress the deep caves of one chunk.
//
// Below the stone layer the passes open caverns and thin cracks, flood the caverns of wet
// regions, and dress the exposed rock: gold, crystal and obsidian on the walls, stalactites and
// stalagmites, the cave flora (blastcaps, lantern vines, gloomspit) and crust bridges of gleam moss
// over brittle crust. Every decision hashes the cell's world position or samples noise there; no
// draw is taken, so a cell's decoration never depends on which chunk was generated first. Tests
// that look at neighbours look inside the chunk only: a cell beyond its edge is neither empty nor
// rock, so nothing grows toward it.
#pragma once

#include "worldgen/ValueNoise.h"

#include <cstdint>
#include <memory>

class CaveWorldGenerator;
class WorldChunk;

class CaveDecorations {
public:
    static constexpr int kSize = 256;  // cells per chunk side

    // Looks up the materials; surfaceRows holds the SurfaceHeight of the chunk's 256 columns.
    CaveDecorations(const CaveWorldGenerator& generator, WorldChunk& chunk, const int* surfaceRows);

    // The six passes in their order.
    void Run();

    // No cell of the chunk lies deep enough for any pass: it is left as it is.
    bool AboveCaveBand() const;

    // The passes, each seeing what the ones before it wrote.
    void OpenCavernsAndCracks();
    void CoatWalls();
    void HangStalactites();
    void RaiseStalagmites();
    void GrowFlora();
    void LayCrustBridges();

private:
    struct Materials {
        std::uint8_t stone, hardStone, water, caveSpire, goldOre, crystal, obsidian;
        std::uint8_t blastcap, blastcapStem, gloomspit, lanternVine, lanternBulb, gleamMoss, brittleCrust;
    };

    std::uint8_t At(int x, int y) const;
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < kSize && y < kSize; }
    // Air inside the chunk.
    bool IsEmpty(int x, int y) const;
    // Air or water inside the chunk: the cell faces a cave.
    bool IsOpen(int x, int y) const;
    // Stone or hard stone inside the chunk.
    bool IsRock(int x, int y) const;
    void Set(int x, int y, std::uint8_t material);

    int WorldX(int x) const;
    int WorldY(int y) const;
    // Rows below the depth where the hard layers end (negative above it).
    std::int64_t RowsBelowLayers(int x, int y) const { return y - m_LayersEnd[x]; }
    bool Deep(int x, int y) const { return RowsBelowLayers(x, y) >= 0; }
    // min((depth - D) / 120, 1) for a deep cell.
    float DepthFraction(int x, int y) const;

    // h(a, b, salt) of a cell: Hash2D(a * wx, b * wy, seed ^ salt), products in 32 bits.
    float CellHash(int x, int y, std::uint32_t a, std::uint32_t b, std::uint64_t salt) const;
    bool Flooded(int x, int y) const;
    bool InSporeZone(int x, int y) const;
    bool InVolcanoBand(int x) const;
    bool InSlimeKingCore(int x, int y) const;
    float FloraWeight(int x, int y) const;

    // Flora steps for an empty deep cell; true when the cell is done.
    bool TryBlastcap(int x, int y, float weight);
    bool TryLanternVine(int x, int y, float weight);
    void TryGloomspit(int x, int y, float weight);

    const CaveWorldGenerator& m_Generator;  // settings and lairs, only read
    WorldChunk& m_Chunk;                    // the chunk being decorated
    Materials m_Ids;                        // looked up for this chunk
    std::uint64_t m_Seed;                   // the world seed
    std::int64_t m_ChunkX;                  // world cell of local (0, 0)
    std::int64_t m_ChunkY;
    std::int64_t m_LayersEnd[kSize];        // local row of depth D (grass + dirt + stone) per column

    static constexpr std::uint8_t kUnknown = 0;  // m_Flooded: not asked yet
    static constexpr std::uint8_t kDry = 1;
    static constexpr std::uint8_t kWet = 2;
    mutable std::unique_ptr<std::uint8_t[]> m_Flooded;  // per cell, filled on first ask; made then
    mutable ValueNoiseScan m_FloodNoise;          // the flooded zone's noise, for m_Flooded
    struct FloodLattice {
        NoiseAxis columns;                        // of world x / 420
        NoiseAxis rows;                           // of world y / 260
    };
    mutable std::unique_ptr<FloodLattice> m_FloodLattice;  // made with m_Flooded's first answer
    mutable ValueNoiseScan m_FloraNoise;          // the dense flora patches' noise
};
