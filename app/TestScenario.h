// TestScenario: scripted set-ups of the world that the end-to-end tests ask for.
//
// A test starts the game with the environment variable ORVANE_TEST_SCENARIO naming a scenario;
// the game then builds it once the tables are loaded and reports, once a second, the counts of
// cells the test watches. The shipped game never sets the variable, and then none of this runs.
//
// "living-world": a closed stone box around the given centre with a block of sand and a block of
// water in its upper half and a pile of coal set alight on its floor; the log shows the sand
// settling in the lower half, the water spreading over the floor and the fire burning out.
//
// "player-course": a closed stone hall whose floor runs under the player's feet, which becomes the
// spawn point. To the right a wall of 5 cells, then one of 6, then a pit with two magma cells at
// its far end under a wall to the ceiling; to the left a pool of water and a hanging rope. Once a
// second it logs the player's position (relative to the spawn column and the floor row), the
// highest point since the last report, health and flags, and a line whenever the player dies or
// comes back.
#pragma once

#include <cstdint>

class FireSystem;
class Player;
class World;

class TestScenario {
public:
    static constexpr const char* kVariable = "ORVANE_TEST_SCENARIO";

    // Builds the scenario the environment names, around (centreX, centreY); false when none was
    // asked for, or the name is unknown (logged).
    bool Begin(World& world, FireSystem& fire, Player& player, float centreX, float centreY);

    // Once a second of game time, logs the state of the running scenario.
    void Update(const World& world, const Player& player, float dt);

private:
    enum class Kind { None, LivingWorld, PlayerCourse };

    void BuildLivingWorld(World& world, FireSystem& fire);
    void ReportLivingWorld(const World& world) const;
    void BuildPlayerCourse(World& world, Player& player);
    void WatchPlayer(const Player& player);
    void ReportPlayer(const Player& player);

    Kind m_Kind = Kind::None;      // the scenario that was built
    bool m_Running = false;        // a scenario was built
    int m_CentreX = 0;             // the middle of the box, world cells
    int m_CentreY = 0;
    float m_Clock = 0.0f;          // game seconds since the scenario was built
    float m_NextReport = 1.0f;     // game time of the next report
    int m_Sand = 0;                // cells placed
    int m_Water = 0;
    int m_Coal = 0;
    std::uint8_t m_SandId = 0;     // the materials it watches
    std::uint8_t m_WaterId = 0;
    std::uint8_t m_CoalId = 0;
    std::uint8_t m_FireId = 0;
    float m_Peak = 0.0f;           // the player's highest top (least y) since the last report
    bool m_WasDead = false;        // the player's dead flag in the previous frame
};
