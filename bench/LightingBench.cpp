// Light and the moving-matter chamber on the GPU (Xvfb + llvmpipe on CI machines), in a 1088 x 612
// window with vsync off: the lighting pass alone (its 128 x 128 explored mask and the full-screen
// darkness with 14 lights), and one frame of the end-to-end chamber (a torch, blast powder, a
// slab and a boarded vessel): the world update of the frame, and its render pass with and without
// the lighting, to set against the 16.7 ms of a 60 Hz frame.
#include "app/scenarios/MovingMatterScenario.h"
#include "bench/BenchWindow.h"
#include "bench/ShippedContent.h"
#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/Renderer.h"
#include "core/Window.h"
#include "render/LightSourceScanner.h"
#include "render/LightingSystem.h"
#include "render/ParticleSystem.h"
#include "render/WorldRenderer.h"
#include "world/CellSimulation.h"
#include "world/CellVehicle.h"
#include "world/ExplosionSystem.h"
#include "world/FireSystem.h"
#include "world/PhysicsBodySystem.h"
#include "world/World.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1088;
constexpr int kHeight = 612;

// The chamber of the end-to-end test in a world of empty chunks, with its vessel boarded.
struct Chamber {
    World world;
    PhysicsBodySystem bodies;
    ExplosionSystem explosions;
    CellSimulation simulation;
    FireSystem fire;
    ParticleSystem particles;
    std::unique_ptr<CellVehicle> vessel = std::make_unique<CellVehicle>();
    LightSourceScanner scanner;
    Camera camera;
    float centreX = 0.0f;
    float centreY = 0.0f;

    Chamber() {
        const MovingMatterChamber chamber = MovingMatterScenario::BuildChamber(world, bodies, 800.0f, -60.0f);
        centreX = chamber.centreX;
        centreY = chamber.centreY;
        vessel->Lift(world, chamber.consoleX, chamber.consoleY);
        explosions.Init(&world, nullptr, nullptr, &particles, nullptr);
        explosions.SetBodies(&bodies);
        simulation.SetExplosions(&explosions);
        camera.m_X = centreX;
        camera.m_Y = centreY;
        camera.SetZoom(3.0f);
    }

    // The world's part of one game frame, in the game's order.
    void Update(LightingSystem& lighting, float dt) {
        const float playerX = vessel->m_X + static_cast<float>(vessel->m_SeatX) - 2.0f;
        const float playerY = vessel->m_Y + static_cast<float>(vessel->m_SeatY) - 4.0f;
        simulation.Step(world, playerX, playerY, dt);
        explosions.Update();
        explosions.DecayFlashes(dt);
        bodies.SnapshotPositions();
        bodies.Update(world, dt, nullptr, nullptr, &explosions);
        fire.Update(world, particles, playerX, playerY, dt);
        vessel->Update(world, dt, false, false, false, false);
        lighting.BeginFrame(playerX, playerY + 4.0f, centreY - 220.0f, 1.0f);
        scanner.Scan(world, camera.m_X, camera.m_Y, kWidth / 3.0f, kHeight / 3.0f);
        world.RevealCircle(playerX, playerY + 4.0f, 35.0f);
        for (const PointLight& light : scanner.Lights()) world.RevealCircle(light.x, light.y, light.radius * 0.8f);
        scanner.SubmitLights(lighting);
        explosions.FeedLights(lighting);
        particles.Update(dt);
    }
};

void BM_LightingPass(benchmark::State& state) {
    BenchWindow& gl = SharedBenchWindow(kWidth, kHeight);
    if (!gl.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    World world;
    world.RevealCircle(0.0f, 0.0f, 100.0f);
    Camera camera;
    camera.SetZoom(3.0f);
    LightingSystem lighting;
    lighting.Initialize();
    lighting.BeginFrame(0.0f, 0.0f, -50.0f, 1.0f);
    for (int i = 0; i < 14; ++i) {
        lighting.AddLight({static_cast<float>(i * 12 - 84), 10.0f, 48.0f, 1.0f, 0.69f, 0.38f, 1.0f});
    }
    for (auto _ : state) {
        glViewport(0, 0, kWidth, kHeight);
        lighting.Render(world, camera, gl.window);
        FinishGl();
    }
    lighting.Shutdown();
}
BENCHMARK(BM_LightingPass)->Name("LightingSystem/render_1088x612_14_lights")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChamberUpdate(benchmark::State& state) {
    if (!SharedBenchWindow(kWidth, kHeight).ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Chamber chamber;
    LightingSystem lighting;
    for (auto _ : state) chamber.Update(lighting, 1.0f / 60.0f);
}
BENCHMARK(BM_ChamberUpdate)->Name("MovingMatter/frame_update")->Unit(benchmark::kMillisecond);

// Arg 1: with the lighting pass; 0: without.
void BM_ChamberRender(benchmark::State& state) {
    BenchWindow& gl = SharedBenchWindow(kWidth, kHeight);
    if (!gl.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Chamber chamber;
    WorldRenderer renderer;
    renderer.Initialize();
    chamber.particles.Initialize();
    LightingSystem lighting;
    lighting.Initialize();
    const WorldViewOverlays overlays;
    const bool lit = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        chamber.Update(lighting, 1.0f / 60.0f);
        state.ResumeTiming();
        gl.renderer.BeginFrame(gl.window);
        renderer.RenderWorld(chamber.world, chamber.camera, gl.window, overlays);
        chamber.vessel->Render(renderer, chamber.camera, gl.window);
        chamber.bodies.Render(renderer, chamber.camera, gl.window);
        chamber.particles.Render(chamber.camera, gl.window);
        if (lit) lighting.Render(chamber.world, chamber.camera, gl.window);
        gl.renderer.EndFrame(gl.window);
        FinishGl();
    }
    lighting.Shutdown();
    chamber.particles.Shutdown();
    chamber.bodies.Clear();
    chamber.vessel.reset();
    renderer.Shutdown();
    chamber.world.Chunks().Clear();
}
BENCHMARK(BM_ChamberRender)->Name("MovingMatter/frame_render_lit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
