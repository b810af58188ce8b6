// The player on screen: the timing lookup, composing one recoloured frame, the whole player pass on
// a 1280x720 window under the rasteriser at hand (sprite path, and the worst case of procedural body,
// four gear overlays and a drawn tool), and how often the frame is recomposed per second of play.
// Needs a display (Xvfb + llvmpipe on CI machines).
#include "bench/BenchWindow.h"
#include "bench/ShippedContent.h"
#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/Renderer.h"
#include "core/Window.h"
#include "render/HeldSpriteLoader.h"
#include "render/PlayerAnimTiming.h"
#include "render/WorldRenderer.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The shared window with the player's timing and the pickaxe's held sprite loaded.
BenchWindow& PlayerWindow() {
    BenchWindow& window = SharedBenchWindow(kWidth, kHeight);
    static const bool loaded = [] {
        PlayerAnimTiming::Load("data/player_anim.json");
        HeldSpriteLoader::LoadOne("data", 128);
        return true;
    }();
    (void)loaded;
    return window;
}

Camera PlayerCamera() {
    Camera camera;
    camera.m_X = 0.0f;
    camera.m_Y = 4.0f;
    camera.SetZoom(3.0f);
    return camera;
}

// The player standing with the wooden pickaxe, aiming 10 cells ahead of the hand.
PlayerDrawState Standing() {
    PlayerDrawState p;
    p.aimX = 11.5f;
    p.aimY = 2.5f;
    p.heldItem = 128;
    p.heldIsTool = true;
    p.toolId = 3;
    p.toolType = 1;
    return p;
}

PlayerDrawState WorstCase() {
    PlayerDrawState p = Standing();
    p.heldItem = 250;  // a tool without a held sprite: drawn from lines and triangles
    p.swing = 1.0f;
    p.gear.gliding = p.gear.sledding = p.gear.jetpackOn = p.gear.inRocket = true;
    p.gear.sledSpeed = 300.0f;
    p.gear.jetpackThrust = 1.0f;
    p.gear.rocketThrust = 1.0f;
    return p;
}

void BM_FrameIndex(benchmark::State& state) {
    PlayerAnimTiming::Load("data/player_anim.json");  // holds for every strip
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerAnimTiming::FrameIndex(kAnimWalk, t, 6, true));
        t += 0.0137f;
    }
}
BENCHMARK(BM_FrameIndex);

void BM_ComposeFrame(benchmark::State& state) {
    BenchWindow& gl = PlayerWindow();
    PlayerSpriteSheet sheet;
    if (!gl.ready || !sheet.Load()) {
        state.SkipWithError("no sheet or no OpenGL context");
        return;
    }
    int warm = 0;
    for (auto _ : state) {
        // A new warm level every call: each request misses the cache and recomposes 512 pixels,
        // recolouring all four pieces.
        benchmark::DoNotOptimize(sheet.GetAnimFrame(kAnimWalk, 3, 140, 141, 142, 143, warm, 10).Data());
        warm = (warm + 1) % 11;
    }
    state.counters["composed"] = static_cast<double>(sheet.ComposeCount());
}
BENCHMARK(BM_ComposeFrame);

void RenderPlayerBench(benchmark::State& state, const PlayerDrawState& player, bool withSheet) {
    BenchWindow& gl = PlayerWindow();
    if (!gl.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    WorldRenderer renderer;  // its own, so the sheet's first-call load follows withSheet
    if (!withSheet) renderer.PlayerSheet().SetDataDirectory("no-such-folder");
    renderer.Initialize();
    const Camera camera = PlayerCamera();
    PlayerDrawState p = player;
    renderer.RenderPlayer(p, camera, gl.window, 1.0f / 60.0f);  // the sheet's load
    FinishGl();
    for (auto _ : state) {
        p.idleTime += 1.0f / 60.0f;
        renderer.RenderPlayer(p, camera, gl.window, 1.0f / 60.0f);
        state.PauseTiming();
        FinishGl();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = renderer.LastPlayerDrawCalls();
    renderer.Shutdown();
}

void BM_RenderPlayerSprite(benchmark::State& state) {
    RenderPlayerBench(state, Standing(), true);
}
BENCHMARK(BM_RenderPlayerSprite)->Unit(benchmark::kMicrosecond);

void BM_RenderPlayerWorstCase(benchmark::State& state) {
    RenderPlayerBench(state, WorstCase(), false);
}
BENCHMARK(BM_RenderPlayerWorstCase)->Unit(benchmark::kMicrosecond);

// Recompositions in one second of play at 60 frames per second. 0: standing, 1: walking,
// 2: standing while the worn helmet changes every frame.
void BM_RecompositionsPerSecond(benchmark::State& state) {
    BenchWindow& gl = PlayerWindow();
    if (!gl.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const Camera camera = PlayerCamera();
    double perSecond = 0.0;
    for (auto _ : state) {
        WorldRenderer renderer;
        renderer.Initialize();
        PlayerDrawState p = Standing();
        for (int frame = 0; frame < 60; ++frame) {
            const float dt = 1.0f / 60.0f;
            if (state.range(0) == 1) {
                p.walking = true;
                p.vx = 120.0f;
                p.walkPhase += dt;
            } else {
                p.idleTime += dt;
                p.walkPhase += dt / 18.0f;
            }
            if (state.range(0) == 2) p.helmet = static_cast<std::uint8_t>(140 + frame % 2);
            renderer.RenderPlayer(p, camera, gl.window, dt);
        }
        FinishGl();
        perSecond = static_cast<double>(renderer.PlayerSheet().ComposeCount());
        renderer.Shutdown();
    }
    state.counters["recompositions_per_s"] = perSecond;
}
BENCHMARK(BM_RecompositionsPerSecond)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
