// CellVehicle: a craft built out of world cells and flown by the player.
//
// Boarding at a console cell (83) lifts every non-air cell connected to it out of the world into
// the vehicle's own grid (a margin of 10 empty cells on each side); the grid moves as one body and
// runs a small cell simulation of its own: fuel (81) burns into exhaust (82) when thrust is on or a
// flame (48) or exhaust touches it, exhaust drifts at random and burns out, liquids fall and flow,
// and every exhaust or liquid cell that leaves the grid through a side pushes the vessel the other
// way. Gravity weakens with height above the surface line y = 0. Leaving, saving and shutting
// down bake the grid back into the world cell by cell.
//
// Baking writes over whatever the world holds (the ground a lift took along comes back where it
// was). It builds any chunk under the grid that is not loaded first, so no cell of the vessel is
// lost, and it remembers what it overwrote: Unbake takes exactly the baked cells back into the
// grid and restores the world as it was, which is what a save needs around its writers (a second
// Lift would take the ground along and cannot undo the overwriting).
//
// The grid-step clock is one for the whole program (only the boarded vessel is stepped). Main
// thread only.
#pragma once

#include "core/PixelBuffer.h"
#include "world/Cell.h"

#include <cstdint>
#include <vector>

class Camera;
class CellPictureDrawer;
class Window;
class World;

class CellVehicle {
public:
    static constexpr std::uint8_t kFlame = 48;      // ignites fuel; lifetime in byte 1
    static constexpr std::uint8_t kFuel = 81;
    static constexpr std::uint8_t kExhaust = 82;    // lifetime in byte 1
    static constexpr std::uint8_t kConsole = 83;
    static constexpr int kMaxCells = 2000;          // cells one lift takes at most
    static constexpr int kSearchReach = 40;         // cells from the console on either axis
    static constexpr int kMargin = 10;              // empty cells around the lifted ones
    static constexpr float kGridStepSeconds = 1.0f / 30.0f;
    static constexpr float kMaxStepBacklog = 0.1f;
    static constexpr std::uint32_t kSeed = 0x12345678u;

    CellVehicle() = default;
    CellVehicle(const CellVehicle&) = delete;
    CellVehicle& operator=(const CellVehicle&) = delete;

    // Lifts the cells connected to (x, y) out of the world; always true (the start cell is taken
    // whatever it holds).
    bool Lift(World& world, int x, int y);
    // Writes the grid back over the world, remembering what it overwrote; destroys the texture.
    void Bake(World& world);
    // Undoes the last Bake: the baked cells come back into the grid (which Bake left as it was)
    // and the world cells they covered are restored byte for byte. False when nothing is baked.
    bool Unbake(World& world);
    // Grid steps (0 to 3) and the motion of one frame.
    void Update(World& world, float dt, bool thrust, bool left, bool right, bool down);
    // Whether the grid placed at (x, y) meets ground: a Solid grid cell on a non-air Powder or
    // Solid world cell.
    bool CollidesAt(const World& world, float x, float y) const;
    void RebuildTexture();
    void Render(CellPictureDrawer& drawer, const Camera& camera, const Window& window);

    // One grid step: the vessel's own cell simulation (public for the tests).
    void GridStep(bool thrust);

    // The program-wide grid-step clock, for tests that need a known start.
    static float GridClock();
    static void ResetGridClock();

    const Cell& CellAt(int j, int i) const { return m_Cells[static_cast<std::size_t>(j + i * m_Width)]; }
    Cell& CellAt(int j, int i) { return m_Cells[static_cast<std::size_t>(j + i * m_Width)]; }
    int CountMaterial(std::uint8_t material) const;

    float m_X = 0.0f;                 // world position of grid cell (0, 0)
    float m_Y = 0.0f;
    float m_Vx = 0.0f;                // cells per second, y downward
    float m_Vy = 0.0f;
    int m_ExitsBottom = 0;            // cells that left the grid through each side in the latest grid step
    int m_ExitsTop = 0;
    int m_ExitsLeft = 0;
    int m_ExitsRight = 0;
    int m_Width = 0;                  // grid size
    int m_Height = 0;
    std::vector<Cell> m_Cells;        // x + y * width; material 0 = empty
    int m_SeatX = -1;                 // grid position of the console cell
    int m_SeatY = -1;
    PixelBuffer m_Texture;            // one texel per grid cell
    std::uint8_t m_Stamp = 0;         // stamp of the current grid step, 1 .. 255
    bool m_ScanLeftToRight = false;   // column order of the current grid step
    bool m_Grounded = false;          // the last vertical move was stopped going down
    std::uint32_t m_RngState = kSeed; // xorshift state

private:
    struct OverwrittenCell {
        int x;     // world cell
        int y;
        Cell was;  // all four bytes before the bake
    };

    float NextRandom();
    bool Inside(int j, int i) const { return j >= 0 && i >= 0 && j < m_Width && i < m_Height; }
    bool IsEmpty(int j, int i) const { return CellAt(j, i).material == 0; }
    // Stamps the cell at (j, i) and exchanges it with (tj, ti).
    void MoveCell(int j, int i, int tj, int ti);
    // The side a cell left through is counted and the cell cleared.
    void LeaveGrid(int j, int i, int& exits);
    void StepFuel(int j, int i);
    void StepLiquid(int j, int i);
    // The sideways search of a liquid: true when the cell moved or left.
    bool FlowSideways(int j, int i, int side);
    void StepExhaust(int j, int i);
    void FindSolidCells();
    void Move(const World& world, float dt, bool left, bool right, bool down);
    void MakeTexture();

    std::vector<int> m_SolidCells;              // grid indices of the Solid cells (they never move in the grid)
    std::vector<int> m_FuelScratch;             // fuel indices of a thrust pick (kept for its capacity)
    std::vector<OverwrittenCell> m_Overwritten; // what the last Bake wrote over, in bake order
    bool m_Baked = false;                       // the grid is in the world; Unbake may take it back
};
