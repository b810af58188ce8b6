// Scenario: the clock and chunk loading every scenario shares.
#include "app/scenarios/Scenario.h"

#include "world/World.h"

bool Scenario::ReportDue(float dt) {
    m_Clock += dt;
    if (m_Clock < m_NextReport) return false;
    m_NextReport += 1.0f;
    return true;
}

void LoadScenarioChunks(World& world, int x0, int y0, int x1, int y1) {
    for (int cy = y0 >> 8; cy <= y1 >> 8; ++cy) {
        for (int cx = x0 >> 8; cx <= x1 >> 8; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
}
