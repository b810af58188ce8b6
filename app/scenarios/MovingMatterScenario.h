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

#include "app/scenarios/Scenario.h"

#include <cstdint>

class CellVehicle;

// Where the chamber was built, world cells.
struct MovingMatterChamber {
    float centreX = 0.0f;  // the chamber's middle (where the camera starts)
    float centreY = 0.0f;
    int consoleX = 0;      // the vessel's console, to board at
    int consoleY = 0;
};

class MovingMatterScenario final : public Scenario {
public:
    static constexpr int kDepth = 250;         // rows below the spawn
    // Long enough for the vessel to land and the camera to settle on its pilot, so that a picture
    // of the dark chamber can be taken before the blast.
    static constexpr float kFireSeconds = 5.0f;

    // Builds the chamber under the player, puts the camera on it and boards the vessel.
    explicit MovingMatterScenario(ScenarioContext& game);

    // Builds the chamber 250 rows under (spawnX, spawnY) without a scenario (the benchmarks use it).
    static MovingMatterChamber BuildChamber(World& world, PhysicsBodySystem& bodies, float spawnX, float spawnY);

    // Lights the powder when its time comes and reports once a second.
    void Update(ScenarioContext& game, float dt) override;

private:
    void Report(const World& world, const PhysicsBodySystem& bodies, const CellVehicle* vessel, const Camera& camera) const;

    bool m_Lit = false;           // the powder was set alight
    int m_CentreX = 0;            // the chamber's middle, world cells
    int m_CentreY = 0;
};
