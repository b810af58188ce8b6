// The editor console's costs: logger throughput with the console's sink holding its 512-line cap
// against no sink at all (the same line each time; within 10 % is the aim), and one Draw of the
// full list, without and with a filter (under 1 ms is the aim). The log lines go to standard
// output, so read the figures from a separate report:
//   editor_console_bench --benchmark_out=/dev/stderr --benchmark_out_format=console > /dev/null
#include "editor/EditorConsole.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <filesystem>
#include <string>

namespace {

// Writes the log file into a scratch folder, once per process.
void PrepareOnce() {
    static const bool prepared = [] {
        const auto dir = std::filesystem::temp_directory_path() / "orvane-console-bench";
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        return true;
    }();
    (void)prepared;
}

const std::string kMessage = "ChunkStore: integrated chunk (12, -3) in 0.42 ms";

void BM_LogWithoutConsole(benchmark::State& state) {
    PrepareOnce();
    for (auto _ : state) Logger::Log(LogLevel::INFO, kMessage);
    state.SetItemsProcessed(state.iterations());
}

void BM_LogIntoFullConsole(benchmark::State& state) {
    PrepareOnce();
    EditorConsole console;
    for (std::size_t i = 0; i < EditorConsole::kMaxEntries; ++i) console.AddEntry(LogLevel::INFO, "12:00:00.000", kMessage);
    console.Initialize();
    for (auto _ : state) Logger::Log(LogLevel::INFO, kMessage);
    state.SetItemsProcessed(state.iterations());
}

// The sink's own work per line once the list is full: drop the oldest, append.
void BM_AddEntryAtCap(benchmark::State& state) {
    EditorConsole console;
    for (std::size_t i = 0; i < EditorConsole::kMaxEntries; ++i) console.AddEntry(LogLevel::INFO, "12:00:00.000", kMessage);
    const std::string time = "12:00:00.000";
    for (auto _ : state) console.AddEntry(LogLevel::INFO, time, kMessage);
    state.SetItemsProcessed(state.iterations());
}

void BM_Draw(benchmark::State& state, const char* filter) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1280.0f, 720.0f);
    io.IniFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
    {
        EditorConsole console;
        for (std::size_t i = 0; i < EditorConsole::kMaxEntries; ++i) {
            console.AddEntry(static_cast<LogLevel>(i % 4), "12:00:00.000",
                             "line " + std::to_string(i) + (i % 3 == 0 ? " chunk" : " player"));
        }
        console.SetFilter(filter);
        for (auto _ : state) {
            io.DeltaTime = 1.0f / 60.0f;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 500));
            ImGui::SetNextWindowSize(ImVec2(1280, 220));
            ImGui::Begin("Console");
            console.Draw();
            ImGui::End();
            ImGui::Render();
        }
    }
    ImGui::DestroyContext();
}

} // namespace

BENCHMARK(BM_LogWithoutConsole)->Name("EditorConsole/log_without_console");
BENCHMARK(BM_LogIntoFullConsole)->Name("EditorConsole/log_into_full_console");
BENCHMARK(BM_AddEntryAtCap)->Name("EditorConsole/add_entry_at_cap");
BENCHMARK_CAPTURE(BM_Draw, no_filter, "")->Name("EditorConsole/draw_512_lines")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Draw, filter, "chunk")->Name("EditorConsole/draw_512_lines_filtered")->Unit(benchmark::kMicrosecond);
