// "player-course": a closed stone hall whose floor runs under the player's feet, which becomes the
// spawn point. To the right a wall of 5 cells, then one of 6, then a pit with two magma cells at
// its far end under a wall to the ceiling; to the left a pool of water and a hanging rope. Once a
// second it logs the player's position (relative to the spawn column and the floor row), the
// highest point since the last report, health and flags, and a line whenever the player dies or
// comes back.
#pragma once

#include "app/scenarios/Scenario.h"

class PlayerCourseScenario final : public Scenario {
public:
    PlayerCourseScenario(ScenarioContext& game, int centreX, int centreY);
    void Update(ScenarioContext& game, float dt) override;

private:
    void WatchPlayer(const Player& player);
    void ReportPlayer(const Player& player);

    int m_CentreX = 0;             // the spawn column and the floor row, world cells
    int m_CentreY = 0;
    float m_Peak = 0.0f;           // the player's highest top (least y) since the last report
    bool m_WasDead = false;        // the player's dead flag in the previous frame
};
