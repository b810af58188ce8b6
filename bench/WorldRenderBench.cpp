// The world on screen: render time against the number of visible chunks, one full chunk texture
// upload, taking finished chunks over from the worker, and the request churn at the widest zoom.
// Needs a display (Xvfb + llvmpipe on CI machines); the window is 1280x720 with vsync off.
#include "bench/BenchWindow.h"
#include "bench/ShippedContent.h"
#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/PixelBuffer.h"
#include "core/Renderer.h"
#include "core/Window.h"
#include "render/WorldRenderer.h"
#include "world/ChunkStore.h"
#include "world/World.h"
#include "worldgen/BasicWorldGenerator.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kSpawnX = 128.0f;  // the default scene's spawn column, as the game shows it
constexpr float kSpawnY = 0.0f;

// The basic world, counting the chunks it has built.
class CountingGenerator : public WorldGenerator {
public:
    void GenerateChunk(WorldChunk& chunk) override {
        m_Basic.GenerateChunk(chunk);
        m_Built.fetch_add(1);
    }
    int Built() const { return m_Built.load(); }

private:
    BasicWorldGenerator m_Basic;
    std::atomic<int> m_Built{0};
};

// Takes finished chunks over until `count` have come in (or 60 s pass).
int IntegrateUntil(ChunkStore& store, int count) {
    int integrated = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (integrated < count && std::chrono::steady_clock::now() < deadline) {
        integrated += static_cast<int>(store.IntegrateReadyChunks().size());
        if (integrated < count) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return integrated;
}

// The renderer's per-frame visit of the visible chunks, without drawing: find, else request.
int RequestSweep(ChunkStore& store, const ChunkRange& range) {
    int missing = 0;
    for (int cy = range.cy0; cy <= range.cy1; ++cy) {
        for (int cx = range.cx0; cx <= range.cx1; ++cx) {
            if (store.FindChunk(cx, cy)) continue;
            store.RequestChunk(cx, cy);
            ++missing;
        }
    }
    return missing;
}

Camera SpawnCamera(float zoom) {
    Camera camera;
    camera.m_X = kSpawnX;
    camera.m_Y = kSpawnY;
    camera.SetZoom(zoom);
    return camera;
}

int ChunkCount(const ChunkRange& r) {
    return (r.cx1 - r.cx0 + 1) * (r.cy1 - r.cy0 + 1);
}

// A whole frame (clear, world pass, user-interface frame, present) with every visible chunk loaded.
void BM_RenderFrame(benchmark::State& state) {
    BenchWindow& gl = SharedBenchWindow(kWidth, kHeight);
    if (!gl.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const Camera camera = SpawnCamera(static_cast<float>(state.range(0)) / 1000.0f);
    const ChunkRange range = WorldRenderer::VisibleChunks(camera, kWidth, kHeight);
    World world;
    world.SetGenerator(std::make_unique<BasicWorldGenerator>());
    RequestSweep(world.Chunks(), range);
    if (IntegrateUntil(world.Chunks(), ChunkCount(range)) != ChunkCount(range)) {
        state.SkipWithError("the worker did not deliver the visible chunks");
        return;
    }
    WorldRenderer renderer;
    renderer.Initialize();
    const WorldViewOverlays overlays;
    for (auto _ : state) {
        gl.renderer.BeginFrame(gl.window);
        renderer.RenderWorld(world, camera, gl.window, overlays);
        gl.renderer.EndFrame(gl.window);
        FinishGl();
    }
    state.counters["visible_chunks"] = ChunkCount(range);
    renderer.Shutdown();
    world.Chunks().Clear();
}

// One full 256 x 256 chunk picture sent to its texture, cycling over n pictures (1: the source
// stays in cache; 64: 16 MB of pictures, as when many chunks change).
void BM_ChunkTextureUpload(benchmark::State& state) {
    if (!SharedBenchWindow(kWidth, kHeight).ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    WorldChunk chunk(0, 0);
    BasicWorldGenerator().GenerateChunk(chunk);
    const std::uint8_t* source = chunk.Pixels().Data();
    std::vector<std::unique_ptr<PixelBuffer>> pictures;
    for (int i = 0; i < state.range(0); ++i) {
        auto pixels = std::make_unique<PixelBuffer>();
        pixels->Create(WorldChunk::kSize, WorldChunk::kSize);
        for (int y = 0; y < WorldChunk::kSize; ++y) {
            for (int x = 0; x < WorldChunk::kSize; ++x) {
                const std::uint8_t* p = source + (y * WorldChunk::kSize + x) * 4;
                pixels->SetPixel(x, y, p[0], p[1], p[2], p[3]);
            }
        }
        pixels->CreateTexture();
        pictures.push_back(std::move(pixels));
    }
    size_t next = 0;
    for (auto _ : state) {
        PixelBuffer& pixels = *pictures[next];
        next = (next + 1) % pictures.size();
        pixels.MarkAllDirty();
        pixels.Upload();
        FinishGl();
    }
    state.SetBytesProcessed(state.iterations() * WorldChunk::kCellCount * 4);
    for (auto& pixels : pictures) pixels->Destroy();
}

// One frame's IntegrateReadyChunks with n chunks waiting (their textures are made here).
void BM_IntegrateReadyChunks(benchmark::State& state) {
    if (!SharedBenchWindow(kWidth, kHeight).ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const int waiting = static_cast<int>(state.range(0));
    ChunkStore store;
    auto owned = std::make_unique<CountingGenerator>();
    CountingGenerator* generator = owned.get();
    std::unique_ptr<WorldGenerator> handed = std::move(owned);
    store.SetGenerator(handed);
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int target = generator->Built() + waiting;
        for (int i = 0; i < waiting; ++i, ++next) store.RequestChunk(next % 1000, next / 1000);
        while (generator->Built() < target) std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the last one reaches the ready list
        state.ResumeTiming();
        const std::vector<WorldChunk*> integrated = store.IntegrateReadyChunks();
        FinishGl();
        state.PauseTiming();
        if (static_cast<int>(integrated.size()) != waiting) state.SkipWithError("a chunk was not ready in time");
        store.Clear();  // keep memory flat: each round integrates fresh chunks
        state.ResumeTiming();
    }
    state.counters["chunks_per_frame"] = waiting;
}

// The renderer's per-frame sweep of the visible chunks at zoom 0.125 in steady state: the 21 x 21
// chunks of the keep radius loaded, every other visible chunk already requested.
void BM_RequestSweepAtMinZoom(benchmark::State& state) {
    const Camera camera = SpawnCamera(Camera::kMinZoom);
    const ChunkRange range = WorldRenderer::VisibleChunks(camera, kWidth, kHeight);
    ChunkStore store;
    for (int cy = -10; cy <= 10; ++cy) {
        for (int cx = -10; cx <= 10; ++cx) store.GetOrCreateChunk(cx, cy);  // air; no generator
    }
    RequestSweep(store, range);
    int missing = 0;
    for (auto _ : state) benchmark::DoNotOptimize(missing = RequestSweep(store, range));
    state.counters["visible_chunks"] = ChunkCount(range);
    state.counters["not_loaded"] = missing;
}

// One 2 s streaming cycle at zoom 0.125: the unload pass drops every visible chunk beyond the keep
// radius, the renderer requests them again, and the worker rebuilds them before they can be drawn.
void BM_ChurnCycleAtMinZoom(benchmark::State& state) {
    if (!SharedBenchWindow(kWidth, kHeight).ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const Camera camera = SpawnCamera(Camera::kMinZoom);
    const ChunkRange range = WorldRenderer::VisibleChunks(camera, kWidth, kHeight);
    ChunkStore store;
    std::unique_ptr<WorldGenerator> generator = std::make_unique<BasicWorldGenerator>();
    store.SetGenerator(generator);
    IntegrateUntil(store, RequestSweep(store, range));  // the first fill is not part of a cycle
    int rebuilt = 0;
    for (auto _ : state) {
        store.UnloadChunksOutside(0, 0, 10);
        rebuilt = RequestSweep(store, range);
        if (IntegrateUntil(store, rebuilt) != rebuilt) state.SkipWithError("the worker fell behind");
    }
    state.counters["visible_chunks"] = ChunkCount(range);
    state.counters["rebuilt_per_cycle"] = rebuilt;
    store.Clear();
}

} // namespace

BENCHMARK(BM_RenderFrame)->Name("WorldRenderer/frame_1280x720_zoom_milli")->Arg(1000)->Arg(500)->Arg(250)->Arg(125)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChunkTextureUpload)->Name("PixelBuffer/full_chunk_upload")->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_IntegrateReadyChunks)->Name("ChunkStore/IntegrateReadyChunks")->Arg(0)->Arg(1)->Arg(4)->Arg(16)
    ->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RequestSweepAtMinZoom)->Name("WorldRenderer/request_sweep_zoom_0.125")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChurnCycleAtMinZoom)->Name("ChunkStreaming/churn_cycle_zoom_0.125")->Iterations(3)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
