// SuppliesScenario: the bag filled for the elixir and food keys.
#include "app/scenarios/SuppliesScenario.h"

#include "core/Logger.h"
#include "gameplay/Inventory.h"

namespace {

constexpr std::uint8_t kVoidCloak = 169;
constexpr std::uint8_t kWarpElixir = 164;
constexpr std::uint8_t kRawMeat = 156;

} // namespace

SuppliesScenario::SuppliesScenario(ScenarioContext& game) {
    // The cloak first in the bag: Q must still take the warp, which comes first by priority.
    game.inventory.Add(kVoidCloak, 1);
    game.inventory.Add(kWarpElixir, 1);
    game.inventory.Add(kRawMeat, 1);
    Logger::Log(LogLevel::INFO, "Scenario supplies: a Void Cloak, a Warp Elixir and a raw meat in the bag");
}
