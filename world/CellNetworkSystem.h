// CellNetworkSystem: conduits that carry water as one network.
//
// Material 37 is an empty conduit and 38 a carrying one. Four times a second the region pass
// finds every 4-connected region of conduit cells in the chunks around a centre: a region that
// touches a water source (21 or 22) becomes all 38, and on every second pass each of its open
// ends lets one cell of water (22) out into an empty neighbour; a region that touches no source
// becomes all 37. So a conduit laid from a source fills at once, empties when cut off, and keeps
// feeding its open ends. Cells are written through World::SetCell, so a switched network is saved
// with its chunk; cells that already have the right material are left alone. Main thread only.
#pragma once

#include "world/CellKeySet.h"

#include <cstdint>
#include <vector>

class World;

struct ConduitCell {
    int x;  // world cell
    int y;
};

class CellNetworkSystem {
public:
    static constexpr float kPassSeconds = 0.25f;  // time between region passes
    static constexpr int kReach = 128;            // cells from the centre whose chunks are scanned

    // Cells already reached in this pass.
    using VisitedSet = CellKeySet;

    // Adds dt and, once 0.25 s has gathered, runs one region pass around (x, y).
    void Update(World& world, float x, float y, float dt);

    // Fills the region of conduit cells that holds (x, y), breadth first, marking each visited;
    // lists its cells and its open ends in the order reached. Returns whether it touches a source.
    static bool FloodRegion(World& world, VisitedSet& visited, int x, int y, std::vector<ConduitCell>& cells,
                            std::vector<ConduitCell>& ends);

    int GetPassCount() const { return m_PassCount; }

private:
    void SwitchRegion(World& world, bool fed, const std::vector<ConduitCell>& cells, const std::vector<ConduitCell>& ends);

    float m_Accumulator = 0.0f;  // unspent time, seconds
    int m_PassCount = 0;         // passes run; open ends release on even passes
};
