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
// [SECTION] Cave carving (tunnel worms, volcano, Slime King tunnels): CaveWorldGeneratorCarving.cpp
// [SECTION] Chunk generation (order of the passes, columns, cell fill): CaveWorldGeneratorChunk.cpp
// [SECTION] Boss lair dressings and the Eye of the Void's island: CaveWorldGeneratorLairs.cpp
// [SECTION] Space bodies: CaveWorldGeneratorSpace.cpp
// [SECTION] Detail passes (structure marks, ores, flint, sea water): CaveWorldGeneratorDetail.cpp
// [SECTION] Tree pass and its entry points: CaveWorldGeneratorTrees.cpp (shapes in worldgen/trees/)
// [SECTION] Cave decorations: CaveWorldGeneratorDecorations.cpp (passes in CaveDecorations.cpp)
#pragma once

#include "world/WorldGenerator.h"
#include "worldgen/BiomeMap.h"
#include "worldgen/ChunkGenContext.h"
#include "worldgen/Pcg32Rng.h"
#include "worldgen/ValueNoise.h"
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

// A body floating in space, as the radar lists it.
struct SpaceBody {
    std::uint8_t kind = 0;  // 0: asteroid of the first grid; 1: plasma body of the second grid
    int tier = 0;           // asteroid 0 .. 3 (richer materials higher up); -1 for a plasma body
    float x = 0.0f;         // centre column
    float y = 0.0f;         // centre row
    float radius = 0.0f;    // asteroid: half its width; plasma body: its radius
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
    // More than this many rows above a column's surface is open space.
    static constexpr int kSpaceLine = 1800;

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
    int SurfaceHeight(int x) const override;

    // The sky and the top four rows of the ground count as explored from the start.
    std::int64_t AlwaysExploredAbove(int x) const override { return static_cast<std::int64_t>(SurfaceHeight(x)) + 4; }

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

    // --- Cave carving (CaveWorldGeneratorCarving.cpp) ---

    // Carves the grid unless that has happened; returns once it is complete. Either thread may
    // call it at any time: exactly one carves, under m_CarveMutex, and the other waits.
    void EnsureCavesCarved();
    // World entry carves here, behind the loading screen, so the first chunk does not stall.
    void PrecomputeCaves();
    bool CavesCarved() const { return m_CavesCarved.load(std::memory_order_acquire); }

    // Whether a worm or a lair feature opened cell (x, y); false outside the grid.
    bool IsCarved(int x, int y) const;
    // Carves every (x + i, y + j) with i^2 + j^2 <= radius^2. Writes the grid without the lock, so
    // only the carving calls it (and tests, on a generator no other thread sees).
    void CarveDisc(int x, int y, float radius);

    // --- Chunk generation (CaveWorldGeneratorChunk.cpp) ---

    // The undisturbed ground of a biome `depth` rows below the surface (air at depth 0 and above).
    std::uint8_t PickLayerMaterial(int depth, BiomeId biome) const;
    std::uint8_t PickLayerMaterial(int depth, BiomeId biome, const GenMaterialIds& ids) const;

    // Lair tests of the cell fill; a lair that does not exist makes its test false.
    bool NearVolcano(int x) const;
    bool NearFrostColossus(int x) const;
    bool NearSandLeviathan(int x) const;
    bool NearDeepShark(int x) const;
    bool InSlimeKingBox(int x, int y) const;
    bool InSporeMotherZone(int x, int y) const;
    // The volcano's magma lake under its heart chamber, or one of the lava tubes' pools.
    bool InMagmaZone(int x, int y) const;
    // Deep water veins stay out of the Slime King's surroundings and out of wide regions that a
    // slow noise picks.
    bool IsVeinSuppressed(int x, int y) const;
    // The same for a scan over neighbouring cells, through a noise scan made by VeinSuppressionScan;
    // px and py are VeinSuppressionPoint of x and y.
    bool IsVeinSuppressed(int x, int y, LatticePoint px, LatticePoint py, ValueNoiseScan& scan) const;
    bool IsVeinSuppressed(int x, int y, ValueNoiseScan& scan) const {
        return IsVeinSuppressed(x, y, VeinSuppressionPoint(x, 420.0f), VeinSuppressionPoint(y, 260.0f), scan);
    }
    ValueNoiseScan VeinSuppressionScan() const;
    // Where world column or row v falls on the suppression noise's lattice, whose cells are
    // `cells` wide (420 for columns, 260 for rows).
    static LatticePoint VeinSuppressionPoint(int v, float cells) { return LocateOnLattice(static_cast<float>(v) / cells); }
    // A cell on a ridge of the water-vein noise.
    bool IsVeinRidge(int x, int y) const;
    // The same for a scan over neighbouring cells, through a noise scan made by VeinRidgeScan; px
    // and py are VeinRidgePoint of x and y.
    bool IsVeinRidge(LatticePoint px, LatticePoint py, ValueNoiseScan& scan) const;
    ValueNoiseScan VeinRidgeScan() const;
    static LatticePoint VeinRidgePoint(int v) { return LocateOnLattice(static_cast<float>(v) * 0.012f); }

    // --- Boss lair dressings (CaveWorldGeneratorLairs.cpp) ---
    // Each returns a code the fill maps to a material; 0 leaves the cell as it was.

    int SlimeKingCavernCell(int x, int y) const;
    int FrostColossusArenaCell(int x, int y, int surface) const;
    int DeepSharkReefCell(int x, int y, int surface) const;
    int SandLeviathanRibCell(int x, int y, int surface) const;
    int SporeMotherCavernCell(int x, int y) const;
    int VoidEyeIslandCell(int x, int y) const;
    // Around the Eye of the Void's island: no space body lies here.
    bool IsInVoidEyeZone(int x, int y) const;

    // --- Space bodies (CaveWorldGeneratorSpace.cpp) ---

    // Appends every space body whose centre lies within range of (x, y): the asteroids first, then
    // the plasma bodies. Does not clear out.
    void QuerySpaceBodies(float x, float y, float range, std::vector<SpaceBody>& out) const;

    // --- Vegetation (CaveWorldGeneratorTrees.cpp) ---

    // Plants the chunk's trees and growths by the biome and top ground cell of every 14th to 28th
    // column from column 2, drawing from the chunk's stream: one draw per visited column even
    // where nothing grows. surfaceRows and biomes hold the cell fill's SurfaceHeight and
    // ColumnBiome of the chunk's 256 columns.
    void PlaceTrees(WorldChunk& chunk, Pcg32Rng& rng, const int* surfaceRows, const BiomeId* biomes) const;

    // One plant of a shape family rooted at its top ground cell (x, y), clipped to size x size.
    static void PlaceTree_Desert(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t trunk, int size);
    static void PlaceTree_Forest(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t wood, std::uint8_t roots,
                                 int size);
    static void PlaceTree_Tundra(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t trunk, int size);

    // --- Cave decorations (CaveWorldGeneratorDecorations.cpp) ---

    // Opens, floods and dresses the deep caves of a chunk from position hashes and noise alone
    // (no draws), so a cell's decoration never depends on the order chunks are generated in.
    void PlaceCaveDecorations(WorldChunk& chunk) const;
    // The same with the chunk's 256 surface rows already known.
    void PlaceCaveDecorations(WorldChunk& chunk, const int* surfaceRows) const;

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
    struct WormBatch;
    struct Asteroid;
    struct PlasmaBody;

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
    // The pond noise of column x is above its threshold (the biome decides the rest).
    bool IsPondNoiseHigh(int x) const;

    // Carving steps, run once under m_CarveMutex.
    void CarveCaves();
    void RunWormBatch(Pcg32Rng& rng, const WormBatch& batch);
    void CarveVolcano();
    void CarveSlimeKingTunnels();
    void CarveCell(int x, int y);
    // One step of a lava tube or access tunnel: the slope wanders within lo .. hi, the tube moves
    // and a disc of radius r is carved at its new place.
    void CarveTubeStep(Pcg32Rng& rng, float& x, float& y, float dx, float& slope, float lo, float hi, int r);

    // Chunk generation steps, in their order.
    void PrepareColumns(ChunkGenContext& ctx) const;
    void FindPond(int x, GenColumn& column, int& bankLeft, int& bankRight) const;
    void FillCells(WorldChunk& chunk, const ChunkGenContext& ctx) const;
    // The vein noises of the fill, row by row across the chunk: the lattice points of the chunk's
    // columns, those of the current row, and the scans.
    struct FillNoise {
        NoiseAxis ridgeColumns;
        NoiseAxis suppressionColumns;
        LatticePoint ridgeRow;
        LatticePoint suppressionRow;
        ValueNoiseScan veinRidge;
        ValueNoiseScan veinSuppression;
    };
    // Cell (x, y), which is column lx of the chunk.
    std::uint8_t FillCell(int x, int y, int lx, const GenColumn& column, const GenMaterialIds& ids, FillNoise& noise) const;
    std::uint8_t DressLairs(int x, int y, const GenColumn& column, const GenMaterialIds& ids, std::uint8_t m) const;
    void StampSpaceRock(WorldChunk& chunk, const ChunkGenContext& ctx) const;
    void StampAsteroids(WorldChunk& chunk, const ChunkGenContext& ctx) const;
    void StampPlasmaBodies(WorldChunk& chunk, const ChunkGenContext& ctx) const;
    void StampVoidEyeIsland(WorldChunk& chunk, const ChunkGenContext& ctx) const;
    void MarkStructures(WorldChunk& chunk, ChunkGenContext& ctx) const;
    void PlaceTrees(WorldChunk& chunk, ChunkGenContext& ctx) const;
    void PlaceOres(WorldChunk& chunk, ChunkGenContext& ctx) const;
    void PlaceFlintBand(WorldChunk& chunk, ChunkGenContext& ctx) const;
    void PlaceCaveDecorations(WorldChunk& chunk, ChunkGenContext& ctx) const;
    void MarkOceanWater(WorldChunk& chunk, const ChunkGenContext& ctx) const;

    // Lair cavern rules on a column span already known.
    int SlimeKingCavernCell(int x, int y, const CavernSpan& span) const;
    int SporeMotherCavernCell(int x, int y, const CavernSpan& span) const;

    // The bodies of one cell of each space grid; false when the cell holds none.
    bool AsteroidInCell(std::int64_t i, std::int64_t j, Asteroid& body) const;
    bool PlasmaBodyInCell(std::int64_t i, std::int64_t j, PlasmaBody& body) const;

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
