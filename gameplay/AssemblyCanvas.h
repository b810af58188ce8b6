// AssemblyCanvas: the grid the Assembly Table paints a structure or a vehicle on.
//
// A width x height grid of material ids (row-major, 0 empty), 4 to 64 cells a side. Vehicle parts
// are painted as stamps of a fixed shape, so their cost counts stamps rather than cells. The
// painting and costing rules come with the Assembly Table; this holds the canvas, the part table
// and the operations its window calls. Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// One vehicle part: its material and the shape one stamp of it covers.
struct VehiclePartDef {
    std::uint8_t material = 0;         // ItemId of the part
    int stampWidth = 0;
    int stampHeight = 0;
    std::vector<std::uint8_t> mask;    // stampWidth x stampHeight, row-major, non-zero = set
    int setCells = 0;                  // non-zero entries of the mask
};

class AssemblyCanvas {
public:
    static constexpr int kMinSize = 4;
    static constexpr int kMaxSize = 64;

    AssemblyCanvas() : m_Cells(static_cast<std::size_t>(m_Width * m_Height), 0) {}

    // The part of that material, or null when it is not a vehicle part.
    static const VehiclePartDef* FindVehiclePart(std::uint8_t material);

    // Clamps each side to 4 .. 64 and keeps the overlapping top-left cells.
    void Resize(int width, int height);
    // The material at (x, y); 0 outside the canvas.
    std::uint8_t GetCell(int x, int y) const;
    // Ignored outside the canvas.
    void SetCell(int x, int y, std::uint8_t material);
    // Replaces the 4-connected region equal to the start cell; nothing outside or on the same material.
    void FloodFill(int x, int y, std::uint8_t material);
    bool IsEmpty() const;
    void Clear();
    int CountFilled() const;
    bool Contains(std::uint8_t material) const;
    // One (material, amount) per material present: its cells, or for a vehicle part its stamps.
    std::vector<std::pair<std::uint8_t, std::int32_t>> ComputeCost() const;

    int m_Width = 8;                    // cells, 4 .. 64
    int m_Height = 8;
    std::vector<std::uint8_t> m_Cells;  // m_Width x m_Height material ids, row-major
};
