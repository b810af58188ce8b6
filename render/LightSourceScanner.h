// LightSourceScanner: the furniture near the view that gives off light.
//
// Torches, crystal lamps, fireplaces and alchemy tables placed in the world shine by their
// material's glow values. Each frame the game scans the view plus a margin of 8 cells, row by row
// from the top, and keeps the first 14 it finds (the lighting pass takes 32 lights a frame, and
// creatures, effects and the player need the rest). A material missing from the table is warned
// about once and matches nothing; it never makes every empty cell a light. Main thread only.
#pragma once

#include "world/PointLight.h"

#include <cstdint>
#include <vector>

class LightSink;
class World;
class WorldChunk;

class LightSourceScanner {
public:
    static constexpr int kMaxLights = 14;
    static constexpr int kMargin = 8;  // cells scanned beyond each edge of the view

    // Rebuilds the list from the cells of the view (sizes in world units) around its centre.
    void Scan(const World& world, float centreX, float centreY, float viewWidth, float viewHeight);
    // Clears out, then appends every scanned light of that material, in scan order.
    void GetLightsOfKind(std::uint8_t kind, std::vector<PointLight>& out) const;
    // Hands every scanned light over, in scan order.
    void SubmitLights(LightSink& lights) const;

    const std::vector<PointLight>& Lights() const { return m_Lights; }
    const std::vector<std::uint8_t>& Kinds() const { return m_Kinds; }

private:
    bool Full() const { return static_cast<int>(m_Lights.size()) >= kMaxLights; }
    // A light at the middle of cell (x, y) with the glow of material id.
    void Append(int x, int y, std::uint8_t id);

    std::vector<PointLight> m_Lights;   // the scanned lights
    std::vector<std::uint8_t> m_Kinds;  // the material id that gives off each
    std::vector<const WorldChunk*> m_BandScratch;  // the chunks of the band of rows being scanned
};
