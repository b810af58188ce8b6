// TestScenario: the scripted set-ups of the world that the end-to-end tests ask for.
//
// A test starts the game with the environment variable ORVANE_TEST_SCENARIO naming a scenario;
// the game builds it once the tables are loaded and the spawn is placed, and runs it every frame
// after its own update. The shipped game never sets the variable, and then none of this runs. The
// scenarios themselves live in app/scenarios/, one file each, listed in TestScenario.cpp.
#pragma once

#include "app/scenarios/Scenario.h"

#include <memory>

class TestScenario {
public:
    static constexpr const char* kVariable = "ORVANE_TEST_SCENARIO";

    TestScenario();
    ~TestScenario();
    TestScenario(const TestScenario&) = delete;
    TestScenario& operator=(const TestScenario&) = delete;

    // Builds the scenario the environment names, around (centreX, centreY); false when none was
    // asked for, or the name is unknown (logged).
    bool Begin(ScenarioContext game, float centreX, float centreY);

    // Runs the scenario's frame (nothing when none runs).
    void Update(ScenarioContext game, float dt);

    // Draws the running scenario's user interface, if it has one (inside a frame, after the world).
    void DrawUi(const Camera& camera) const;

private:
    std::unique_ptr<Scenario> m_Active;  // the scenario that was built, null when none
};
