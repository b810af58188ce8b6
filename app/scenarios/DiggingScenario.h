// "digging": a closed stone hall whose floor runs under the player's feet, with a block of stone
// to the right (20 to 32 cells from the spawn column, 12 cells high) to dig with the starter
// pickaxe: within the pickaxe's reach, but far enough that its drops lie where they fall until
// the player walks up to them. Once a second it logs how much of the block is left, the live
// drops and the stone in the bag.
#pragma once

#include "app/scenarios/Scenario.h"

class DiggingScenario final : public Scenario {
public:
    DiggingScenario(ScenarioContext& game, int centreX, int centreY);
    void Update(ScenarioContext& game, float dt) override;

private:
    int CountBlock(const World& world) const;

    int m_CentreX = 0;         // the spawn column and the floor row, world cells
    int m_CentreY = 0;
    int m_BlockCells = 0;      // stone cells the block was built with
};
