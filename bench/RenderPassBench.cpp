// Application::Render's own work in one playing frame, with the drawing itself switched off: the
// step bookkeeping, the biome lookup under the player, the gear fuel scan, the render lists of the
// nine creature kinds (300 live creatures each, built and freed as every frame does), the
// interface's conditions and the play-state check. The GL and Dear ImGui work of the drawers is
// measured by their own benchmarks. Target: under 0.2 ms a frame.
#include "app/Application.h"
#include "bench/ShippedContent.h"
#include "worldgen/CaveWorldGenerator.h"

#include <benchmark/benchmark.h>

// The benchmark reaches into the Application through the same door as the frame's tests.
class ApplicationTestAccess {
public:
    static constexpr int kPerKind = 300;

    static void EnterCrowdedWorld(Application& app, bool trace) {
        app.m_World.SetGenerator(MakeCaveWorldGenerator(app.m_WorldGenSettings));
        app.m_SceneState = SceneState::InGame;
        app.m_EditorPlayState = EditorPlayState::Playing;
        app.m_GameMode = true;
        app.m_WorldReady = true;
        app.m_Player.Reset(128.5f, 0.0f);
        app.m_JetpackEquipped = true;  // one gear fuel scan over the bag
        app.m_RenderSteps.SetDrawing(false);
        app.m_RenderSteps.SetLogging(trace);
        for (int i = 0; i < kPerKind; ++i) {
            const float x = static_cast<float>(i);
            app.m_Slimes.Spawn(x, 10.0f, i % 4);
            app.m_Bats.Spawn(x, 11.0f, false);
            app.m_Worms.Spawn(x, 12.0f);
            app.m_Scorpions.Spawn(x, 13.0f);
            app.m_Phantoms.Spawn(x, 14.0f);
            app.m_AlienDrones.Spawn(x, 15.0f);
            app.m_VoidCrawlers.Spawn(x, 16.0f);
            app.m_MeteoriteGolems.Spawn(x, 17.0f);
            app.m_Animals.Spawn(x, 18.0f, AnimalVariant::Deer);
        }
    }
    static void Render(Application& app, float dt) { app.Render(dt); }
};

namespace {

void RunRenderPass(benchmark::State& state, bool trace) {
    LoadShippedContent();
    Application app;
    ApplicationTestAccess::EnterCrowdedWorld(app, trace);
    ApplicationTestAccess::Render(app, 1.0f / 60.0f);  // the entry into Play and the first trace line
    for (auto _ : state) ApplicationTestAccess::Render(app, 1.0f / 60.0f);
    state.counters["creatures"] = ApplicationTestAccess::kPerKind * 9;
}

void BM_RenderPass(benchmark::State& state) { RunRenderPass(state, false); }
void BM_RenderPassTraced(benchmark::State& state) { RunRenderPass(state, true); }

} // namespace

BENCHMARK(BM_RenderPass)->Name("Application/render_pass_own_work")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderPassTraced)->Name("Application/render_pass_own_work_traced")->Unit(benchmark::kMicrosecond);
