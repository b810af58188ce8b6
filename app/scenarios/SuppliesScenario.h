// "supplies": the bag holds a Void Cloak in its first slot, a Warp Elixir after it and one raw
// meat, so a test can watch Q pick elixirs by their priority rather than by bag order, and E eat.
#pragma once

#include "app/scenarios/Scenario.h"

class SuppliesScenario final : public Scenario {
public:
    explicit SuppliesScenario(ScenarioContext& game);
    void Update(ScenarioContext&, float) override {}
};
