// CaveWorldGenerator: the generator of every real game world.
//
// Built once per new or loaded world from a copy of its WorldGenSettings. The constructor decides,
// from the seed alone, where the boss lairs lie, finds the ocean bands and allocates the empty
// carve grid; after that the lairs, settings and bands never change, so both threads read them
// without a lock. Every column rule (surface row, biome, ocean, pond, cave mouth) is a pure
// function evaluated on demand and never cached, so chunks built on either thread in any order
// agree cell for cell.
//
// [SECTION] Construction and lairs: CaveWorldGenerator.cpp
// [SECTION] Surface profile, biomes, oceans and ponds: CaveWorldGeneratorSurface.cpp
#pragma once

#include "worldgen/BiomeMap.h"
#include "worldgen/WorldGenerator.h"
#include "worldgen/WorldGenSettings.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

// An X member holding this value means the lair does not exist in this world.
inline constexpr int kLairNone = static_cast<int>(0x80000001u);  // -2147483647

// An inclusive range of ocean columns.
struct OceanBand {
    int from;
    int to;
};

// A magma pool along one of the volcano's lava tubes, inclusive corners.
struct MagmaPool {
    int x0, y0, x1, y1;
};

class CaveWorldGenerator final : public WorldGenerator {
public:
    // The carve grid covers every generated column and row: x -16384 .. 16383, y -850 .. 1439.
    static constexpr int GRID_W = 32768;
    static constexpr int GRID_H = 2290;
    static constexpr int kGridMinX = -16384;
    static constexpr int kGridMinY = -850;
    static constexpr std::size_t kCarveGridBits = static_cast<std::size_t>(GRID_W) * GRID_H;

    // Sea level: a column whose surface lies below this row is open water.
    static constexpr int kSeaLevel = 30;

    explicit CaveWorldGenerator(const WorldGenSettings& settings);
    CaveWorldGenerator(const CaveWorldGenerator&) = delete;
    CaveWorldGenerator& operator=(const CaveWorldGenerator&) = delete;

    // Fills a chunk of this world (CaveWorldGeneratorChunk.cpp).
    void GenerateChunk(WorldChunk& chunk) override;

    // The column a new world prefers to spawn at (-6000 .. 6000); the lairs are placed around it.
    static int PreferredSpawnX(std::uint64_t seed);

    // The settings every rule reads (validated at construction).
    const WorldGenSettings& Settings() const { return m_Settings; }

    // --- Spawn and lairs (CaveWorldGenerator.cpp) ---

    // The nearest column to preferredX (right before left at equal distance, up to 20000 away)
    // whose window of halfWidth + 12 columns each side passes IsSpawnWindowValid; preferredX itself
    // when none does.
    int FindSpawnX(int preferredX, int halfWidth) const;

    // Level, dry ground away from the lairs: no pond or cave mouth anywhere in x +- (halfWidth + 12),
    // surface rows within 5 of each other there, and no open sea at x.
    bool IsSpawnWindowValid(int x, int halfWidth) const;

    // Rows of the lair caverns in column x; false outside the cavern (top and bottom untouched
    // before the cavern's shape is known).
    bool SlimeKingCavernSpan(int x, int& top, int& bottom) const;
    bool SporeMotherCavernSpan(int x, int& top, int& bottom) const;

    // --- Surface profile, biomes, oceans and ponds (CaveWorldGeneratorSurface.cpp) ---

    // The surface row of column x: its lowest row of air; the ground starts one row below.
    int SurfaceHeight(int x) const;

    // The biome of column x as chunk generation uses it: sampled up to 25 columns away so borders
    // look ragged. The surface height uses the plain biome.
    BiomeId ColumnBiome(int x) const;

    // Height of the volcano cone at x (0 beyond 220 columns from its axis).
    float VolcanoRise(int x) const;

    // The surface row s after lowering it inside an ocean band.
    int ApplyOceanDepth(int x, int s) const;

    // The band containing x, or null.
    const OceanBand* OceanBandAt(int x) const;

    // Open water: inside an ocean band with the sea floor below sea level.
    bool IsOceanColumn(int x) const;

    // The column may hold a pond.
    bool IsPondColumn(int x) const;

    // A water vein reaches one of the nine cells from the surface row down.
    bool IsCaveMouthColumn(int x) const;

    const std::vector<OceanBand>& OceanBands() const { return m_OceanBands; }
    const std::vector<MagmaPool>& MagmaPools() const { return m_MagmaPools; }
    // Bits of the carve grid: kCarveGridBits, or 0 when it could not be allocated.
    std::size_t CarveGridBitCount() const { return m_CarveGridWords * 64; }

    // Removes lo .. hi from the bands, dropping a remnant narrower than an ocean may be.
    static void CutOceanBands(std::vector<OceanBand>& bands, int lo, int hi);

    // Boss lairs. Written only by the generator itself; world entry and the chunk rules read them.
    int m_VolcanoX = 0;                  // column of the volcano and of the Guardian
    int m_GuardianY = 0;                 // row of the volcano's heart chamber, set by the carving
    int m_SlimeKingX = 0;                // centre of the Slime King's cavern
    int m_SlimeKingY = 0;
    int m_SlimeKingFloorY = 0;           // floor row of that cavern at its centre column
    int m_FrostColossusX = kLairNone;    // Frost Colossus arena column
    int m_FrostColossusY = 0;            // and its floor row
    int m_VoidEyeX = 0;                  // the Eye of the Void's island, high above the surface
    int m_VoidEyeY = 0;
    int m_DeepSharkX = kLairNone;        // Deep Shark lair column
    int m_DeepSharkY = 0;                // and its sea-floor row
    int m_SandLeviathanX = kLairNone;    // Sand Leviathan lair column (never placed)
    int m_SandLeviathanY = 0;            // and its surface row
    int m_SporeMotherX = kLairNone;      // centre of the Spore Mother's cavern
    int m_SporeMotherY = 0;
    int m_SporeMotherFloorY = 0;         // floor row of that cavern at its centre column
    int m_SporeShaftX = 0;               // column of the shaft down to the Spore Mother
    int m_SporeShaftTopY = 0;            // surface row at that column

private:
    struct FreeDeleter {
        void operator()(std::uint64_t* words) const { std::free(words); }
    };

    void AllocateCarveGrid();
    void PlaceVolcano(int preferredX);
    void PlaceSlimeKing(int preferredX);
    void PlaceFrostColossus(int preferredX);
    void PlaceVoidEye(int preferredX);
    void PlaceDeepShark();
    void PlaceSporeMother(int preferredX);
    void PrecomputeOceanBands();

    // The plain biome of column x under this world's seed and scale.
    BiomeId SurfaceBiome(int x) const;
    // The cave-mouth test of column x whose surface row s is already known.
    bool IsCaveMouthAt(int x, int s) const;

    WorldGenSettings m_Settings;             // the settings used by every rule
    std::vector<MagmaPool> m_MagmaPools;     // magma pools along the lava tubes, set by the carving
    std::vector<OceanBand> m_OceanBands;     // ocean column ranges, in increasing order of from
    std::unique_ptr<std::uint64_t[], FreeDeleter> m_CarveGrid;  // one bit per cell, set = carved
    std::size_t m_CarveGridWords = 0;        // 64-bit words of m_CarveGrid
    std::atomic<bool> m_CavesCarved{false};  // set (release) once the carve grid is complete
    std::mutex m_CarveMutex;                 // held while the grid is carved, once
};

// A new generator for a world with these settings (copied).
std::unique_ptr<CaveWorldGenerator> MakeCaveWorldGenerator(const WorldGenSettings& settings);
