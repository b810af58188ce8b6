// World: the cell world as the rest of the game sees it.
//
// Cell access by world position over the loaded chunks (reads of unloaded chunks give air, writes
// there are dropped), the explored-cells map that darkness and fog read, and where the placed
// furniture stands. Owns the ChunkStore, so its worker runs from construction on. Main thread only.
#pragma once

#include "world/Cell.h"
#include "world/ChunkStore.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class WorldGenerator;

struct FurnitureAnchor {
    float x = 0.0f;     // world cell of one cell of the furniture material
    float y = 0.0f;
    bool found = false; // x, y are valid
};

class World {
public:
    // Furniture materials in anchor order: bed, crafting bench, alchemy table, assembly table,
    // fireplace, station, trading post.
    static constexpr std::array<std::uint8_t, 7> kFurnitureMaterials = {91, 92, 94, 95, 90, 93, 109};

    // The explored map covers x -16384 .. 16383 and y -850 .. 1439, one bit per cell.
    static constexpr int kExploredMinX = -16384;
    static constexpr int kExploredMaxX = 16383;
    static constexpr int kExploredMinY = -850;
    static constexpr int kExploredMaxY = 1439;
    static constexpr int kExploredWidth = kExploredMaxX - kExploredMinX + 1;    // 32768 bits a row
    static constexpr int kExploredHeight = kExploredMaxY - kExploredMinY + 1;   // 2290 rows

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Cell GetCell(int x, int y) const;
    void SetCell(int x, int y, std::uint8_t material);
    void DamageCell(int x, int y, std::uint8_t amount);
    // Clears the simulation stamp (byte 3) of a loaded cell, so it may move in the next step.
    void ResetCellStamp(int x, int y);

    void ScanFurniture();
    void ResetFurniture();
    const FurnitureAnchor& GetAnchor(int index) const { return m_Anchors[static_cast<size_t>(index)]; }
    FurnitureAnchor& GetAnchor(int index) { return m_Anchors[static_cast<size_t>(index)]; }
    // Anchor index of a furniture material, or -1.
    static int FurnitureIndex(std::uint8_t material);

    bool IsExplored(int x, int y) const { return y < AlwaysExploredAbove(x) || HasExploredBit(x, y); }
    // The generator's rule, column by column: rows above this one count as explored from the start.
    // Callers that test many rows of one column ask once (the rule costs a surface lookup).
    std::int64_t AlwaysExploredAbove(int x) const;
    // Whether the player revealed the cell; cells outside the explored map count as explored.
    bool HasExploredBit(int x, int y) const;
    void RevealCircle(float x, float y, float radius);
    void ResetExploration();
    // The explored bits, row by row from y = -850 (the save system reads and writes them directly).
    std::vector<std::uint64_t>& ExploredBits() { return m_Explored; }

    void RebakeAllColors();
    void SetGenerator(std::unique_ptr<WorldGenerator> generator);

    ChunkStore& Chunks() { return m_Chunks; }
    const ChunkStore& Chunks() const { return m_Chunks; }

    bool m_FurnitureScanComplete = false;  // a full scan ran since the last reset or lost anchor
    double m_FurnitureScanMs = 0.0;        // time in scans since the main loop last reported it
    int m_FurnitureScanCount = 0;          // scans since the last report

private:
    // The loaded chunk holding world cell (x, y) and the local position, or null.
    WorldChunk* Locate(int x, int y, int& lx, int& ly) const;
    void SetExploredBit(int x, int y);

    std::array<FurnitureAnchor, 7> m_Anchors{};  // in kFurnitureMaterials order
    ChunkStore m_Chunks;                         // the loaded chunks and the worker
    std::vector<std::uint64_t> m_Explored;       // kExploredWidth x kExploredHeight bits
};
