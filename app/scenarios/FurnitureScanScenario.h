// "furniture-scan": every frame the furniture anchors are forgotten and the loaded chunks scanned
// for them again, as the station prompts and the furniture overlay will make the world do; the
// "[PERF]" line then counts and times one real scan per frame.
#pragma once

#include "app/scenarios/Scenario.h"

class FurnitureScanScenario final : public Scenario {
public:
    FurnitureScanScenario();
    void Update(ScenarioContext& game, float dt) override;
};
