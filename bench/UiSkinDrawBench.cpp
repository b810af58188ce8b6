// What one skinned piece costs: time and vertices per LurrinUI::DrawNineSlice, DrawButton and
// DrawProgressBar call, into a Dear ImGui context without a window (the skin's texture entry points
// are stubs: drawing never touches GL).
#include "ui/LurrinUI.h"
#include "ui/UiTextures.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstring>
#include <string>

namespace {

// Just enough of GL for the skin to load the shipped sheet.
void GenTextures(int count, unsigned int* names) {
    // Hands out names 1 to count on every call, so a request for 3 gets 1, 2, 3 each time; names
    // repeat across calls, and the stubs below ignore every name they are given.
    for (int i = 0; i < count; ++i) names[i] = 1u + static_cast<unsigned int>(i);
}
void Ignore2(unsigned int, unsigned int) {}
void IgnoreImage(unsigned int, int, int, int, int, int, unsigned int, unsigned int, const void*) {}
void IgnoreParameter(unsigned int, unsigned int, int) {}
void IgnoreDelete(int, const unsigned int*) {}

// Resolves five GL entry point names to the stubs above, each cast to UiTextures::ProcAddress; any
// other name yields nullptr.
UiTextures::ProcAddress StubLookup(const char* name) {
    if (!std::strcmp(name, "glGenTextures")) return reinterpret_cast<UiTextures::ProcAddress>(&GenTextures);
    if (!std::strcmp(name, "glBindTexture")) return reinterpret_cast<UiTextures::ProcAddress>(&Ignore2);
    if (!std::strcmp(name, "glTexImage2D")) return reinterpret_cast<UiTextures::ProcAddress>(&IgnoreImage);
    if (!std::strcmp(name, "glTexParameteri")) return reinterpret_cast<UiTextures::ProcAddress>(&IgnoreParameter);
    if (!std::strcmp(name, "glDeleteTextures")) return reinterpret_cast<UiTextures::ProcAddress>(&IgnoreDelete);
    return nullptr;
}

// A user-interface context and one window per frame; the frame is renewed before its draw list
// grows past a few hundred thousand vertices.
struct Frame {
    Frame() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1280.0f, 720.0f);
        io.IniFilename = nullptr;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
        // Installed before LurrinUI::Load so that the sheet loads through the stubs rather than a
        // real driver.
        UiTextures::SetProcLookup(&StubLookup);
        LurrinUI::Load(std::string(ORVANE_SOURCE_DIR) + "/data");
        Open();
    }
    // Teardown reverses construction: the open frame is ended, the skin is unloaded while the stub
    // lookup is still installed, and only then is the lookup cleared and the context destroyed.
    ~Frame() {
        Close();
        LurrinUI::Unload();
        UiTextures::SetProcLookup(nullptr);
        ImGui::DestroyContext();
    }
    // The window covers the whole 1280 x 720 display, so every draw in a benchmark goes into this
    // one window's draw list.
    void Open() {
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1280, 720));
        ImGui::Begin("bench", nullptr, ImGuiWindowFlags_NoDecoration);
    }
    // Render closes the frame, which lets the next Open call NewFrame again.
    void Close() {
        ImGui::End();
        ImGui::Render();
    }
    ImDrawList* List() { return ImGui::GetWindowDrawList(); }
    // Checked after each draw call, so a call that adds N vertices renews the frame about every
    // 200000 / N iterations; the timer is paused so Close and Open stay out of the figures.
    void RenewIfFull(benchmark::State& state) {
        if (List()->VtxBuffer.Size < 200000) return;
        state.PauseTiming();
        Close();
        Open();
        state.ResumeTiming();
    }
};

template <typename Draw>
void Measure(benchmark::State& state, Draw draw) {
    Frame frame;
    // When this skip returns early, Frame's destructor still ends the frame and destroys the
    // context.
    if (!LurrinUI::IsLoaded()) return state.SkipWithError("the shipped sheet did not load");
    long long vertices = 0;
    for (auto _ : state) {
        // Each call's vertex count is how much the list grew across that one call; the sum is kept
        // as long long so it stays correct over many iterations.
        const int before = frame.List()->VtxBuffer.Size;
        draw(frame.List());
        vertices += frame.List()->VtxBuffer.Size - before;
        frame.RenewIfFull(state);
    }
    // Reports the mean per call: for example, 1000 iterations that add 36 vertices each give 36000
    // / 1000 = 36.
    state.counters["vertices"] = benchmark::Counter(static_cast<double>(vertices) / static_cast<double>(state.iterations()));
}

void BM_NineSlice(benchmark::State& state) {
    Measure(state, [](ImDrawList* list) {
        LurrinUI::DrawNineSlice(list, ImVec2(100, 100), ImVec2(420, 300), LurrinUI::kPanelTile, 12.0f, IM_COL32_WHITE);
    });
}

void BM_Button(benchmark::State& state) {
    // DrawButton is given no list; the cursor is set to the same screen position before every call
    // instead.
    Measure(state, [](ImDrawList*) {
        ImGui::SetCursorScreenPos(ImVec2(100, 100));
        LurrinUI::DrawButton("##bench", "Craft", ImVec2(0, 0), LurrinUI::kPanelTile, IM_COL32_WHITE,
                             IM_COL32(56, 36, 15, 255), 8.0f);
    });
}

void BM_ProgressBar(benchmark::State& state) {
    Measure(state, [](ImDrawList* list) {
        LurrinUI::DrawProgressBar(list, ImVec2(100, 100), ImVec2(400, 128), 0.6f, IM_COL32(60, 200, 60, 255),
                                  IM_COL32_WHITE);
    });
}

} // namespace

BENCHMARK(BM_NineSlice)->Name("LurrinUI/DrawNineSlice");
BENCHMARK(BM_Button)->Name("LurrinUI/DrawButton");
BENCHMARK(BM_ProgressBar)->Name("LurrinUI/DrawProgressBar");
