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
// "furniture-scan": every frame the furniture anchors are forgotten and the loaded chunks scanned
// for them again, as the station prompts and the furniture overlay will make the world do; the
// "[PERF]" line then counts and times one real scan per frame.
#pragma once

#include <cstdint>

class FireSystem;
class World;

class TestScenario {
public:
    static constexpr const char* kVariable = "ORVANE_TEST_SCENARIO";

    // Builds the scenario the environment names, around (centreX, centreY); false when none was
    // asked for, or the name is unknown (logged).
    bool Begin(World& world, FireSystem& fire, float centreX, float centreY);

    // Runs the scenario's frame: the living world logs its counts once a second of game time,
    // the furniture scan scans.
    void Update(World& world, float dt);

private:
    enum class Kind { None, LivingWorld, FurnitureScan };

    void BuildLivingWorld(World& world, FireSystem& fire);
    void ReportLivingWorld(const World& world) const;

    Kind m_Kind = Kind::None;      // the scenario that was built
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
};
