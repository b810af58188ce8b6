// God rays in a generated world around the spawn surface, in a 1280 x 720 window with vsync off
// (Xvfb + llvmpipe on CI machines): the whole pass at noon with no and with 32 point lights, each
// run finished with glFinish (the map is rebuilt every second run, as in the game), and the CPU
// occlusion-map build alone, at the scene's default zoom (3) and at its widest (0.5, where the
// span reaches its 2048 cap). Set against the 16.7 ms of a 60 Hz frame; the map build aims at
// under 2 ms.
#include "bench/BenchWindow.h"
#include "core/Camera.h"
#include "core/GlApi.h"
#include "render/DayNightCycle.h"
#include "render/GodRayRenderer.h"
#include "render/LightingSystem.h"
#include "world/World.h"
#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/WorldGenSettings.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Chunks generated on the main thread around the spawn surface, explored around the spawn.
struct SurfaceWorld {
    World world;
    float spawnX = 0.0f;
    float surfaceY = 0.0f;

    SurfaceWorld() {
        std::unique_ptr<CaveWorldGenerator> generator = MakeCaveWorldGenerator(WorldGenSettings{});
        const int x = generator->FindSpawnX(0, 18);
        spawnX = static_cast<float>(x);
        surfaceY = static_cast<float>(generator->SurfaceHeight(x)) + 1.0f;
        world.SetGenerator(std::move(generator));
        // The widest map (2048 units) around the spawn, plus a chunk of margin.
        const int cx0 = (x - 1280) >> 8;
        const int cx1 = (x + 1280) >> 8;
        const int cy0 = (static_cast<int>(surfaceY) - 1280) >> 8;
        const int cy1 = (static_cast<int>(surfaceY) + 1280) >> 8;
        for (int cy = cy0; cy <= cy1; ++cy) {
            for (int cx = cx0; cx <= cx1; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
        }
        world.RevealCircle(spawnX, surfaceY, 300.0f);
    }
    ~SurfaceWorld() { world.Chunks().Clear(); }  // chunk textures go while the context lives
};

SurfaceWorld& SharedWorld() {
    static SurfaceWorld world;
    return world;
}

Camera CameraAt(const SurfaceWorld& surface, float zoom) {
    Camera camera;
    camera.m_X = surface.spawnX;
    camera.m_Y = surface.surfaceY + 20.0f;
    camera.SetZoom(zoom);
    return camera;
}

// state.range(0): point lights in the frame.
void BM_GodRayPass(benchmark::State& state) {
    BenchWindow& gl = SharedBenchWindow(kWidth, kHeight);
    if (!gl.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    SurfaceWorld& surface = SharedWorld();
    const Camera camera = CameraAt(surface, 3.0f);
    DayNightCycle cycle;
    cycle.SetTime(0.5f);
    LightingSystem lighting;  // only its light list, time and fog settings are read
    lighting.BeginFrame(surface.spawnX, surface.surfaceY, surface.surfaceY, cycle.GetAmbientLight());
    for (int i = 0; i < state.range(0); ++i) {
        lighting.AddLight({surface.spawnX + static_cast<float>(i * 12 - 192), surface.surfaceY + 10.0f, 48.0f, 1.0f, 0.69f,
                           0.38f, 1.0f});
    }
    GodRayRenderer rays;
    if (!rays.Initialize()) {
        state.SkipWithError("god-ray program failed");
        return;
    }
    glViewport(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        lighting.m_Time += 1.0f / 60.0f;
        rays.Render(surface.world, camera, gl.window, surface.surfaceY, cycle, lighting);
        FinishGl();
    }
    rays.Shutdown();
}
BENCHMARK(BM_GodRayPass)->Name("GodRayRenderer/render_1280x720_lights")->Arg(0)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

// state.range(0): the camera zoom in tenths.
void BM_OcclusionMapBuild(benchmark::State& state) {
    // The tables and the generated chunks come with the window, as in the game.
    if (!SharedBenchWindow(kWidth, kHeight).ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    SurfaceWorld& surface = SharedWorld();
    const Camera camera = CameraAt(surface, static_cast<float>(state.range(0)) / 10.0f);
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    camera.GetVisibleBounds(left, right, top, bottom, kWidth, kHeight);
    const float span = GodRayRenderer::MapSpanFor(right - left, bottom - top, 140.0f);
    const float originX = GodRayRenderer::SnapMapOrigin(camera.m_X, span);
    const float originY = GodRayRenderer::SnapMapOrigin(camera.m_Y, span);
    static std::uint8_t map[GodRayRenderer::kMapBytes];
    for (auto _ : state) {
        GodRayRenderer::BuildOcclusionMap(surface.world, originX, originY, span, map);
        benchmark::DoNotOptimize(map);
    }
    state.counters["span"] = span;
}
BENCHMARK(BM_OcclusionMapBuild)->Name("GodRayRenderer/occlusion_build_zoom_x10")->Arg(30)->Arg(5)->Unit(benchmark::kMicrosecond);

} // namespace
