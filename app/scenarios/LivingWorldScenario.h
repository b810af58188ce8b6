// "living-world": a closed stone box around the given centre with a block of sand and a block of
// water in its upper half and a pile of coal set alight on a shelf; the log shows the sand settling
// in the lower half, the water spreading over the floor and the fire burning out.
#pragma once

#include "app/scenarios/Scenario.h"

#include <cstdint>

class LivingWorldScenario final : public Scenario {
public:
    LivingWorldScenario(ScenarioContext& game, int centreX, int centreY);
    void Update(ScenarioContext& game, float dt) override;

private:
    void Report(const World& world) const;

    int m_CentreX = 0;             // the middle of the box, world cells
    int m_CentreY = 0;
    int m_Sand = 0;                // cells placed
    int m_Water = 0;
    int m_Coal = 0;
    std::uint8_t m_SandId = 0;     // the materials it watches
    std::uint8_t m_WaterId = 0;
    std::uint8_t m_CoalId = 0;
    std::uint8_t m_FireId = 0;
};
