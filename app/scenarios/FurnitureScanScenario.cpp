// FurnitureScanScenario: a full furniture scan every frame.
#include "app/scenarios/FurnitureScanScenario.h"

#include "core/Logger.h"
#include "world/World.h"

FurnitureScanScenario::FurnitureScanScenario() {
    Logger::Log(LogLevel::INFO, "[Scenario] furniture-scan: the loaded chunks are scanned every frame");
}

void FurnitureScanScenario::Update(ScenarioContext& game, float /*dt*/) {
    // Forgetting the anchors first makes each frame's ScanFurniture start from none, so every
    // frame does a full scan.
    game.world.ResetFurniture();
    game.world.ScanFurniture();
}
