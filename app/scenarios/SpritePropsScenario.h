// "sprite-props": a stone floor in the open with a bed, a crafting bench and a fireplace standing on
// it and two copies of the shipped crate prop beside them, the player at the left end. Layout in
// cells from the spawn column (x) and the floor row (y, up is negative): bed at -20, bench at
// -10, fireplace at 0 (each one cell on the row above the floor), the player at 6, crates with
// their top-left corners at (10, -16) and (34, -16), resting on the floor. Once a second it logs
// the live props and how many pixels of the first crate are worn.
#pragma once

#include "app/scenarios/Scenario.h"

class SpritePropsScenario final : public Scenario {
public:
    static constexpr const char* kProp = "data/sprites/props/crate.json";

    SpritePropsScenario(ScenarioContext& game, int centreX, int centreY);
    void Update(ScenarioContext& game, float dt) override;
};
