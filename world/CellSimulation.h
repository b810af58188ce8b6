// CellSimulation: what makes the world's loose cells behave.
//
// Powders fall and slide, liquids fall, flow sideways and settle (a denser liquid sinks through a
// lighter one), vessel exhaust (82) drifts and burns out, vessel fuel (81) catches from exhaust or
// fire (48), blast powder beside heat is reported to the explosion system, water foams by what
// surrounds it, and every 30 steps soil beside a water source turns wet (34) and crops grow
// (39 -> 40 -> 41 -> 35). Works in fixed steps of 1/30 s, at most one per call, over a square
// window of 193 x 193 cells of the awake chunks around a centre. A moved cell carries the step's
// stamp in byte 3, so that it moves once per step. Every write goes through
// WorldChunk::SetCellRaw.
//
// Two rules differ from a naive reading of the displacement rule, so that no cell is lost:
// a move into a chunk that is not loaded is refused (the cell could not be written there), and a
// move between a modified and an unmodified chunk marks both modified (otherwise the cell would
// vanish, or be duplicated, when the unmodified one is unloaded or the world is saved).
//
// Main thread only; the chunk worker never touches loaded chunks.
#pragma once

#include <cstdint>

class ExplosionSystem;
class World;

class CellSimulation {
public:
    static constexpr float kStepSeconds = 1.0f / 30.0f;  // one step of simulated time
    static constexpr float kMaxBacklog = 0.1f;           // unspent time is capped here
    static constexpr int kHalfWindow = 96;               // the window spans centre -96 .. +96
    static constexpr int kSoilInterval = 30;             // steps between soil passes

    // Adds dt to the unspent time and, once 1/30 s has gathered, takes one step around the centre.
    void Step(World& world, float centreX, float centreY, float dt);

    // The rules applied to one cell (world cell coordinates, y downward).
    void UpdateCell(World& world, int x, int y);

    // Exchanges two cells when the mover may displace the target; the moved cells take the stamp.
    bool TryMove(World& world, int fromX, int fromY, int toX, int toY);

    // Whether a cell of material `mover` may take the place of one of material `target`.
    static bool CanDisplace(std::uint8_t mover, std::uint8_t target);

    // The soil-growth pass over every loaded chunk around the window [x0, x1] x [y0, y1].
    void GrowSoil(World& world, int x0, int x1, int y0, int y1);

    // The explosion system that hears of blast powder touching heat; none (the default) mutes it.
    void SetExplosions(ExplosionSystem* explosions) { m_Explosions = explosions; }

    std::uint8_t GetFrameStamp() const { return m_FrameStamp; }
    float GetAccumulator() const { return m_Accumulator; }
    bool ScansLeftToRight() const { return m_ScanLeftToRight; }
    std::uint16_t GetStepCount() const { return m_StepCount; }

private:
    void ScanWindow(World& world, int x, int y);

    ExplosionSystem* m_Explosions = nullptr;  // told of blast powder beside heat; null = nobody
    std::uint8_t m_FrameStamp = 0;            // stamp of the current step, 1 .. 255 once stepping
    float m_Accumulator = 0.0f;               // unspent simulated time, seconds
    bool m_ScanLeftToRight = false;           // row direction of this step; picks the liquids' side
    std::uint16_t m_StepCount = 0;            // steps taken, wrapping at 65536
};
