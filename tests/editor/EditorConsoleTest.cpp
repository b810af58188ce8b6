// EditorConsole: the 512-line cap, the level toggles and the case-sensitive filter, Clear, what a
// row shows, lines from four threads while the main thread draws, and no line after destruction.
#include "editor/EditorConsole.h"
#include "tests/support/HeadlessImGui.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <sstream>
#include <thread>

namespace {

// Draws the console in a window of its own and returns the text of its rows, one per line.
std::string DrawnRows(HeadlessImGui& ui, EditorConsole& console) {
    ui.NewFrame();
    ui.BeginWindow("console", ImVec2(0, 0), ImVec2(900, 600));
    ui.StartTextCapture();
    console.Draw();
    const std::string text = ui.TakeText();
    ImGui::End();
    ui.EndFrame();
    return text;
}

// The rows among the drawn text (the controls' line, "[ Clear ] ...", comes first).
std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("[", 0) == 0 && line.rfind("[ Clear ]", 0) != 0) rows.push_back(line);
    }
    return rows;
}

// A row as Dear ImGui's text capture writes it: the six pieces "[", time, "] [", tag, "] " and the
// message, with the one blank the capture puts between items of a line.
std::string Row(const std::string& time, const std::string& tag, const std::string& message) {
    return "[ " + time + " ] [ " + tag + " ]  " + message;
}

} // namespace

TEST(EditorConsoleTest, KeepsTheLatest512Lines) {
    EditorConsole console;
    for (int i = 1; i <= 512; ++i) console.AddEntry(LogLevel::INFO, "12:00:00.000", "line " + std::to_string(i));
    EXPECT_EQ(console.Entries().size(), 512u);
    console.AddEntry(LogLevel::INFO, "12:00:00.000", "line 513");
    const std::vector<ConsoleEntry> entries = console.Entries();
    ASSERT_EQ(entries.size(), 512u);
    EXPECT_EQ(entries.front().message, "line 2");
    EXPECT_EQ(entries.back().message, "line 513");
}

TEST(EditorConsoleTest, RowsShowTimeTagAndMessageFilteredByLevelAndText) {
    EditorConsole console;
    console.AddEntry(LogLevel::TRACE, "10:00:00.001", "trace abc");
    console.AddEntry(LogLevel::INFO, "10:00:00.002", "info ABC");
    console.AddEntry(LogLevel::WARN, "10:00:00.003", "warn xabcx");
    console.AddEntry(LogLevel::ERROR, "10:00:00.004", "error");
    console.AddEntry(static_cast<LogLevel>(7), "10:00:00.005", "odd abc");
    HeadlessImGui ui;

    struct Case {
        const char* name;
        bool trace, info, warn, error;
        const char* filter;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"everything", true, true, true, true, "",
         {Row("10:00:00.001", "TRACE", "trace abc"), Row("10:00:00.002", "INFO ", "info ABC"), Row("10:00:00.003", "WARN ", "warn xabcx"),
          Row("10:00:00.004", "ERROR", "error"), Row("10:00:00.005", "?????", "odd abc")}},
        {"the filter is case-sensitive and reads the message only", true, true, true, true, "abc",
         {Row("10:00:00.001", "TRACE", "trace abc"), Row("10:00:00.003", "WARN ", "warn xabcx"), Row("10:00:00.005", "?????", "odd abc")}},
        {"not the time or the tag", true, true, true, true, "INFO", {}},
        {"a filter longer than every message", true, true, true, true, "error and more", {}},
        {"all levels off leaves only an unknown level", false, false, false, false, "", {Row("10:00:00.005", "?????", "odd abc")}},
        {"warnings and errors", false, false, true, true, "",
         {Row("10:00:00.003", "WARN ", "warn xabcx"), Row("10:00:00.004", "ERROR", "error"), Row("10:00:00.005", "?????", "odd abc")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.SetLevelShown(LogLevel::TRACE, c.trace);
        console.SetLevelShown(LogLevel::INFO, c.info);
        console.SetLevelShown(LogLevel::WARN, c.warn);
        console.SetLevelShown(LogLevel::ERROR, c.error);
        console.SetFilter(c.filter);
        EXPECT_EQ(Rows(DrawnRows(ui, console)), c.rows);
    }
}

TEST(EditorConsoleTest, EachRowIsDrawnInItsLevelsColour) {
    struct Case {
        int level;
        ImVec4 colour;
    };
    const Case cases[] = {
        {0, {0.55f, 0.55f, 0.55f, 1.0f}}, {1, {0.30f, 0.85f, 0.95f, 1.0f}}, {2, {1.00f, 0.85f, 0.10f, 1.0f}},
        {3, {1.00f, 0.30f, 0.30f, 1.0f}}, {9, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EditorConsole console;
        console.AddEntry(static_cast<LogLevel>(c.level), "10:00:00.003", "a row");
        HeadlessImGui ui;
        ui.NewFrame();
        ui.BeginWindow("console", ImVec2(0, 0), ImVec2(900, 600));
        console.Draw();
        ImGui::End();
        // The rows are in the child region's own draw list; every glyph of the row, brackets
        // included, has the level's colour.
        ImGuiWindow* child = nullptr;
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (std::string(window->Name).find("console_entries") != std::string::npos) child = window;
        }
        ASSERT_NE(child, nullptr);
        const ImU32 expected = ImGui::ColorConvertFloat4ToU32(c.colour);
        int glyphVertices = 0;
        for (const ImDrawVert& v : child->DrawList->VtxBuffer) {
            EXPECT_EQ(v.col, expected);
            ++glyphVertices;
        }
        EXPECT_GE(glyphVertices, 4 * 20);  // "[10:00:00.003] [INFO ] a row" has more than 20 glyphs
        ui.EndFrame();
    }
}

TEST(EditorConsoleTest, ClearEmptiesTheListAndTheNextLineShowsAlone) {
    EditorConsole console;
    console.Initialize();
    Logger::Log(LogLevel::INFO, "before the clear");
    console.Clear();
    EXPECT_TRUE(console.Entries().empty());
    Logger::Log(LogLevel::WARN, "after the clear");
    HeadlessImGui ui;
    const std::vector<std::string> rows = Rows(DrawnRows(ui, console));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find(" ] [ WARN  ]  after the clear"), std::string::npos);
}

TEST(EditorConsoleTest, TheClearButtonEmptiesTheList) {
    EditorConsole console;
    console.AddEntry(LogLevel::INFO, "10:00:00.000", "gone");
    HeadlessImGui ui;
    DrawnRows(ui, console);  // lays the button out; a click in a window's second frame only focuses it
    DrawnRows(ui, console);
    const ImVec2 button = ImGui::GetStyle().WindowPadding;
    ui.SetMouse(ImVec2(button.x + 5.0f, button.y + 5.0f), true);
    DrawnRows(ui, console);
    ui.SetMouse(ImVec2(button.x + 5.0f, button.y + 5.0f), false);
    DrawnRows(ui, console);  // released over the button: pressed
    EXPECT_TRUE(console.Entries().empty());
}

TEST(EditorConsoleTest, ASecondInitializeLeavesOneSink) {
    auto console = std::make_unique<EditorConsole>();
    console->Initialize();
    const int first = console->SinkId();
    console->Initialize();
    EXPECT_GT(console->SinkId(), first);
    Logger::Log(LogLevel::INFO, "one line");
    ASSERT_EQ(console->Entries().size(), 1u) << "the line arrived through two sinks";
    // With the first sink left behind this line would be written into the destroyed console
    // (AddressSanitizer reports it as a use after free).
    console.reset();
    Logger::Log(LogLevel::INFO, "after the console is gone");
}

TEST(EditorConsoleTest, DestroyingTheConsoleRemovesItsSink) {
    std::vector<ConsoleEntry> seen;
    {
        EditorConsole console;
        console.Initialize();
        Logger::Log(LogLevel::INFO, "while alive");
        seen = console.Entries();
    }
    Logger::Log(LogLevel::INFO, "after the console is gone");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, "while alive");
    EditorConsole fresh;  // may reuse the same memory: must start empty and receive nothing
    Logger::Log(LogLevel::INFO, "not registered");
    EXPECT_TRUE(fresh.Entries().empty());
}

// Labelled "threads": also runs under ThreadSanitizer.
TEST(EditorConsoleTest, FourThreadsLogWhileTheMainThreadDraws) {
    EditorConsole console;
    console.Initialize();
    HeadlessImGui ui;
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 300;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t, &running] {
            for (int i = 0; i < kLinesEach; ++i) {
                Logger::Log(static_cast<LogLevel>(i % 4), "worker " + std::to_string(t) + " line " + std::to_string(i));
            }
            running.fetch_sub(1);
        });
    }
    int frames = 0;
    while (running.load() > 0 || frames < 3) {
        DrawnRows(ui, console);
        ++frames;
    }
    for (std::thread& worker : workers) worker.join();

    const std::vector<ConsoleEntry> entries = console.Entries();
    ASSERT_EQ(entries.size(), EditorConsole::kMaxEntries);  // 1200 lines through a 512-line list
    std::vector<int> lastLine(kThreads, -1);
    for (const ConsoleEntry& entry : entries) {
        int worker = -1, line = -1;
        ASSERT_EQ(std::sscanf(entry.message.c_str(), "worker %d line %d", &worker, &line), 2) << entry.message;
        ASSERT_GE(worker, 0);
        ASSERT_LT(worker, kThreads);
        EXPECT_EQ(static_cast<int>(entry.level), line % 4);
        EXPECT_GT(line, lastLine[static_cast<size_t>(worker)]) << "a thread's lines keep their order";
        lastLine[static_cast<size_t>(worker)] = line;
        EXPECT_EQ(entry.time.size(), 12u);
    }
    const std::vector<std::string> rows = Rows(DrawnRows(ui, console));
    EXPECT_EQ(rows.size(), EditorConsole::kMaxEntries);
}
