// TestScenario: picking a scenario by name and running it.
#include "app/TestScenario.h"

#include "app/scenarios/DiggingScenario.h"
#include "app/scenarios/FurnitureScanScenario.h"
#include "app/scenarios/LivingWorldScenario.h"
#include "app/scenarios/MovingMatterScenario.h"
#include "app/scenarios/PlayerCourseScenario.h"
#include "app/scenarios/SpritePropsScenario.h"
#include "app/scenarios/SuppliesScenario.h"
#include "app/scenarios/UiSkinScenario.h"
#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"

#include <cstdlib>
#include <cstring>

namespace {

// Every scenario by the name a test gives; each is built around the given centre.
struct ScenarioEntry {
    // Matched against the environment value with strcmp, so only an exact, case-sensitive name
    // selects an entry; the table is searched in order and the first match wins.
    const char* name;
    // The factory gets the centre already turned into whole cells by FloorToInt; entries that do
    // not need it (furniture-scan, ui-skin, moving-matter, supplies) ignore one or both
    // coordinates.
    std::unique_ptr<Scenario> (*make)(ScenarioContext& game, int centreX, int centreY);
};

// Each lambda captures nothing, so it converts to the plain function pointer `make` holds and the
// whole table is a constant array.
const ScenarioEntry kScenarios[] = {
    {"living-world",
     [](ScenarioContext& game, int x, int y) -> std::unique_ptr<Scenario> {
         return std::make_unique<LivingWorldScenario>(game, x, y);
     }},
    {"furniture-scan",
     [](ScenarioContext&, int, int) -> std::unique_ptr<Scenario> { return std::make_unique<FurnitureScanScenario>(); }},
    {"ui-skin", [](ScenarioContext&, int, int) -> std::unique_ptr<Scenario> { return std::make_unique<UiSkinScenario>(); }},
    {"player-course",
     [](ScenarioContext& game, int x, int y) -> std::unique_ptr<Scenario> {
         return std::make_unique<PlayerCourseScenario>(game, x, y);
     }},
    {"moving-matter",
     [](ScenarioContext& game, int, int) -> std::unique_ptr<Scenario> {
         return std::make_unique<MovingMatterScenario>(game);
     }},
    {"digging",
     [](ScenarioContext& game, int x, int y) -> std::unique_ptr<Scenario> {
         return std::make_unique<DiggingScenario>(game, x, y);
     }},
    {"sprite-props",
     [](ScenarioContext& game, int x, int y) -> std::unique_ptr<Scenario> {
         return std::make_unique<SpritePropsScenario>(game, x, y);
     }},
    {"supplies",
     [](ScenarioContext& game, int, int) -> std::unique_ptr<Scenario> { return std::make_unique<SuppliesScenario>(game); }},
};

} // namespace

TestScenario::TestScenario() = default;
TestScenario::~TestScenario() = default;

// An unset or empty variable returns false without a log line; only a non-empty name that matches
// no entry logs the warning.
bool TestScenario::Begin(ScenarioContext game, float centreX, float centreY) {
    const char* name = std::getenv(kVariable);
    if (!name || !*name) return false;
    for (const ScenarioEntry& entry : kScenarios) {
        if (std::strcmp(name, entry.name) != 0) continue;
        // Assigning replaces any scenario built by an earlier successful Begin, destroying it; a
        // failed Begin leaves m_Active as it was.
        m_Active = entry.make(game, FloorToInt(centreX), FloorToInt(centreY));
        return true;
    }
    Logger::Log(LogLevel::WARN, LogFormat("[Scenario] unknown scenario '{}' - nothing built", name));
    return false;
}

// Forwards the frame only when Begin built something, so the caller may call this every frame
// regardless.
void TestScenario::Update(ScenarioContext game, float dt) {
    if (m_Active) m_Active->Update(game, dt);
}

// Like Update, a no-op while m_Active is null.
void TestScenario::DrawUi(const Camera& camera) const {
    if (m_Active) m_Active->DrawUi(camera);
}
