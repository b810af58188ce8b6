// MovingMatterScenario: the scripted chamber of the end-to-end test of blasts, bodies, vessels
// and light ("moving-matter" in ORVANE_TEST_SCENARIO).
//
// A closed stone chamber 250 cells below the spawn, lit only by one torch on its floor; a line of
// 20 blast powder cells on the floor beside the torch, set alight 5 s after the world is entered;
// a 4 x 2 stone slab in the air above the floor; and a vessel (a stone hull with its console and a
// block of fuel on top) built in mid-air, which the game lifts and boards at once. Once a second
// of game time it logs the powder left, where the slab is and whether it rests, the vessel's
// position, fuel and grounded flag, and the centre of the view (the camera follows the pilot, so
// a picture is read against it). The shipped game never sets the variable.
#pragma once

#include <cstdint>

class Camera;
class CellVehicle;
class PhysicsBodySystem;
class World;

class MovingMatterScenario {
public:
    static constexpr const char* kName = "moving-matter";
    static constexpr int kDepth = 250;         // rows below the spawn
    // Long enough for the vessel to land and the camera to settle on its pilot, so that a picture
    // of the dark chamber can be taken before the blast.
    static constexpr float kFireSeconds = 5.0f;

    // Builds the chamber when the environment asks for this scenario; false otherwise. Hands back
    // the chamber's centre (where the camera starts) and the console to board at.
    bool Begin(World& world, PhysicsBodySystem& bodies, float spawnX, float spawnY, float& centreX, float& centreY,
               int& consoleX, int& consoleY);

    // Builds the chamber whatever the environment says (the benchmarks build it this way).
    void Build(World& world, PhysicsBodySystem& bodies, float spawnX, float spawnY, float& centreX, float& centreY,
               int& consoleX, int& consoleY);

    // Lights the powder when its time comes and reports once a second.
    void Update(World& world, const PhysicsBodySystem& bodies, const CellVehicle* vessel, const Camera& camera, float dt);

private:
    void Report(const World& world, const PhysicsBodySystem& bodies, const CellVehicle* vessel, const Camera& camera) const;

    bool m_Running = false;       // the chamber was built
    bool m_Lit = false;           // the powder was set alight
    int m_CentreX = 0;            // the chamber's middle, world cells
    int m_CentreY = 0;
    float m_Clock = 0.0f;         // game seconds since it was built
    float m_NextReport = 1.0f;
    std::uint8_t m_PowderId = 0;  // the materials it places and counts
    std::uint8_t m_FireId = 0;
};
