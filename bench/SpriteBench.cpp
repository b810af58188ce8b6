// Destructible props and furniture icons against a 16.7 ms frame: one frame of digging a 64 x 64
// prop with a radius-4 tool, the sprite pass with 20 crates on a 1280x720 window (still, and with
// every crate worn so each uploads its texture), and the furniture icon pass with all six icons in
// view. The drawing ones finish the GPU work inside the timing. Needs a display (Xvfb + llvmpipe on
// CI machines).
#include "bench/BenchWindow.h"
#include "core/Camera.h"
#include "render/SpriteManager.h"
#include "render/WorldRenderer.h"
#include "world/World.h"
#include "world/WorldGenerator.h"

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

// A 64 x 64 wooden prop written once into the working folder (the shared window's scratch folder).
std::string BigPropDescriptor() {
    static const std::string path = [] {
        std::filesystem::create_directories("bench_props");
        std::vector<unsigned char> rgba(64 * 64 * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = 180;
            rgba[i + 1] = 120;
            rgba[i + 2] = 60;
            rgba[i + 3] = 255;
        }
        stbi_write_png("bench_props/big.png", 64, 64, 4, rgba.data(), 64 * 4);
        std::ofstream("bench_props/big.json") << R"({"name": "big", "sprite": "big.png", "default_material": "wood",
                                                     "health_scale": 4.0})";
        return std::string("bench_props/big.json");
    }();
    return path;
}

Camera PropCamera() {
    Camera camera;
    camera.m_X = 0.0f;
    camera.m_Y = 0.0f;
    camera.SetZoom(3.0f);
    return camera;
}

void BM_DamageAtRadius4(benchmark::State& state) {
    SharedBenchWindow(kWidth, kHeight);  // the shipped material table
    SpriteManager sprites;
    const std::string prop = BigPropDescriptor();
    const SpriteDigTool pickaxe{SpriteToolKind::Pickaxe, 3.0f};
    int frame = 0;
    sprites.Place(prop, 0.0f, 0.0f);
    for (auto _ : state) {
        // The dig point walks over the prop; a fresh prop every 2000 frames keeps pixels to wear.
        if (++frame % 2000 == 0) {
            state.PauseTiming();
            sprites.Clear();
            sprites.Place(prop, 0.0f, 0.0f);
            state.ResumeTiming();
        }
        const float x = 4.0f + static_cast<float>(frame % 56), y = 4.0f + static_cast<float>((frame / 56) % 56);
        benchmark::DoNotOptimize(sprites.DamageAt(x, y, 4.0f, pickaxe, kFrame));
    }
    sprites.Clear();
}
BENCHMARK(BM_DamageAtRadius4)->Unit(benchmark::kMicrosecond);

// 20 crates across the view; Arg(1) wears every crate each frame, so all 20 upload their texture.
void BM_SpriteRender20(benchmark::State& state) {
    BenchWindow& gl = SharedBenchWindow(kWidth, kHeight);
    SpriteManager sprites;
    if (!gl.ready || !sprites.Initialize()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (int i = 0; i < 20; ++i) {
        const float x = -200.0f + static_cast<float>(i % 10) * 40.0f, y = -60.0f + static_cast<float>(i / 10) * 60.0f;
        // From the source tree itself: the scratch folder's data link is shared by every checkout.
        if (sprites.Place(ORVANE_SOURCE_DIR "/data/sprites/props/crate.json", x, y) < 0) {
            state.SkipWithError("crate did not load");
            return;
        }
    }
    const Camera camera = PropCamera();
    const bool wear = state.range(0) != 0;
    const SpriteDigTool tool{SpriteToolKind::Other, 0.5f};
    sprites.Render(camera, gl.window);
    FinishGl();
    int frame = 0;
    for (auto _ : state) {
        if (wear) {
            for (int i = 0; i < 20; ++i) {
                const SpriteInstance& crate = sprites.Instance(i);
                sprites.DamageAt(crate.X() + 2.0f + static_cast<float>(frame % 16), crate.Y() + 8.0f, 1.0f, tool, kFrame);
            }
        }
        sprites.Render(camera, gl.window);
        FinishGl();
        ++frame;
    }
    sprites.Clear();
}
BENCHMARK(BM_SpriteRender20)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

class EmptyGenerator : public WorldGenerator {
public:
    void GenerateChunk(WorldChunk&) override {}
};

void BM_RenderFurnitureIcons6(benchmark::State& state) {
    BenchWindow& gl = SharedBenchWindow(kWidth, kHeight);
    WorldRenderer renderer;
    if (!gl.ready || !renderer.Initialize()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    World world;
    world.SetGenerator(std::make_unique<EmptyGenerator>());
    world.Chunks().GetOrCreateChunk(0, 0);
    const std::uint8_t furniture[6] = {91, 92, 94, 95, 90, 93};
    for (int i = 0; i < 6; ++i) world.SetCell(20 + 12 * i, 40, furniture[i]);
    Camera camera;
    camera.m_X = 50.0f;
    camera.m_Y = 40.0f;
    camera.SetZoom(3.0f);
    for (auto _ : state) {
        renderer.RenderFurnitureIcons(world, camera, gl.window);
        FinishGl();
    }
    renderer.Shutdown();
    world.Chunks().Clear();
}
BENCHMARK(BM_RenderFurnitureIcons6)->Unit(benchmark::kMicrosecond);

} // namespace
