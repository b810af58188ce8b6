// ExplosionSystem: blasts in the cell world.
//
// For now it holds only the ignition queue: the cells of blast powder that the cell simulation
// found touching heat, in the order they were reported, waiting for the next explosion update.
// Nothing consumes the queue yet, and the application does not hand the simulation an explosion
// system, so no powder is reported in the running game.
#pragma once

#include <vector>

struct IgnitionCell {
    int x;  // world cell of the blast powder
    int y;
};

class ExplosionSystem {
public:
    // Appends a cell to the ignition queue; the same cell may be queued more than once.
    void QueueIgnition(int x, int y) { m_Ignitions.push_back({x, y}); }

    const std::vector<IgnitionCell>& QueuedIgnitions() const { return m_Ignitions; }

    // The frame's blasts and the ageing of their flashes; nothing to run until blasts exist.
    void Update() {}
    void DecayFlashes(float /*dt*/) {}

private:
    std::vector<IgnitionCell> m_Ignitions;  // reported cells, oldest first
};
