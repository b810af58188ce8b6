// Application::Update, one playing frame at 60 Hz in the living world: the scripted box of sand,
// water and burning coal around the player, in a cave world, with every seam of the frame still
// empty. Averaged over the first 30 s of game time, while the box settles. The figure is the
// update's share of the 16.7 ms frame (events and the render pass come on top).
#include "app/Application.h"
#include "bench/ShippedContent.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL_stdinc.h>
#include <benchmark/benchmark.h>

// The benchmark drives single frames through the same door as the frame's tests.
class ApplicationTestAccess {
public:
    static bool EnterLivingWorld(Application& app) {
        app.m_World.SetGenerator(MakeCaveWorldGenerator(app.m_WorldGenSettings));
        app.m_SceneState = SceneState::InGame;
        app.m_EditorPlayState = EditorPlayState::Playing;
        app.m_WorldReady = true;
        app.m_ReadUiCapture = [] { return UiCapture{}; };
        app.m_Player.Reset(128.5f, 0.0f);
        SDL_setenv_unsafe(TestScenario::kVariable, "living-world", 1);
        return app.m_TestScenario.Begin(app.ScenarioSystems(), app.m_Player.x, app.m_Player.y);
    }
    static void Update(Application& app, float dt) { app.Update(dt); }
};

namespace {

void BM_ApplicationUpdate(benchmark::State& state) {
    LoadShippedContent();
    Application app;
    if (!ApplicationTestAccess::EnterLivingWorld(app)) {
        state.SkipWithError("the living world was not built");
        return;
    }
    for (auto _ : state) ApplicationTestAccess::Update(app, 1.0f / 60.0f);
}

} // namespace

BENCHMARK(BM_ApplicationUpdate)->Name("Application/update_living_world")->Iterations(1800)->Unit(benchmark::kMicrosecond);
