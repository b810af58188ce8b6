// The front end's own work per frame, without a GPU: the four slot summaries the load-session
// screen reads every frame (each a small "world.json"), and the draw lists of one main-menu and
// one load-session frame built by Dear ImGui. Slots live in a scratch folder.
#include "core/platform/Platform.h"
#include "persistence/SaveSystem.h"
#include "ui/LoadSessionScreen.h"
#include "ui/MainMenuScreen.h"

#include <benchmark/benchmark.h>

#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Three saved worlds and an empty autosave slot in a folder of their own, for the process's life.
class ScratchSlots {
public:
    ScratchSlots() {
        std::error_code error;
        m_Root = fs::temp_directory_path(error) / ("orvane-front-end-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_Root, error);
        Platform::SetPrefPathForTesting(m_Root.string() + "/");
        for (int slot = 0; slot < 3; ++slot) {
            const fs::path folder = fs::u8path(SaveSystem::GetSlotDirectory(slot));
            fs::create_directories(folder, error);
            std::ofstream(folder / "world.json")
                << "{\n  \"biomeNoiseFreq\": 0.0008,\n  \"dirtDepth\": 80,\n  \"grassDepth\": 2,\n"
                   "  \"oceanEnabled\": false,\n  \"playTime\": 3725.9,\n  \"player\": {\"x\": 128.0, \"y\": -28.0},\n"
                   "  \"seed\": 123456789,\n  \"stoneDepth\": 300,\n  \"surfaceAmplitude\": 25.0,\n"
                   "  \"surfaceFrequency\": 0.018,\n  \"surfaceOctaves\": 3,\n  \"version\": 1,\n"
                   "  \"worldName\": \"Bench World\"\n}\n";
        }
    }
    ~ScratchSlots() {
        Platform::SetPrefPathForTesting("");
        std::error_code error;
        fs::remove_all(m_Root, error);
    }

private:
    fs::path m_Root;
};

// A Dear ImGui context with its font built on the CPU, at the game's largest window.
class HeadlessContext {
public:
    HeadlessContext() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1600.0f, 900.0f);
        io.IniFilename = nullptr;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
    }
    ~HeadlessContext() { ImGui::DestroyContext(); }
};

void BM_LoadSessionSlotSummaries(benchmark::State& state) {
    const ScratchSlots slots;
    for (auto _ : state) benchmark::DoNotOptimize(LoadSessionScreen::ReadSummaries());
    state.SetLabel("4 slots, 3 saved");
}
BENCHMARK(BM_LoadSessionSlotSummaries)->Unit(benchmark::kMicrosecond);

void BM_LoadSessionFrame(benchmark::State& state) {
    const ScratchSlots slots;
    const HeadlessContext context;
    int pending = -1;
    for (auto _ : state) {
        ImGui::NewFrame();
        benchmark::DoNotOptimize(LoadSessionScreen::Draw(LoadSessionScreen::ReadSummaries(), pending, 1.25f, 0));
        ImGui::Render();
    }
}
BENCHMARK(BM_LoadSessionFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrame(benchmark::State& state) {
    const HeadlessContext context;
    const SceneDescriptor scene;
    for (auto _ : state) {
        ImGui::NewFrame();
        benchmark::DoNotOptimize(MainMenuScreen::Draw(scene, 1.25f, 0));
        ImGui::Render();
    }
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
