// EditorConsole: the log sink and the "Console" tab's list.
#include "editor/EditorConsole.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

struct LevelLook {
    ImVec4 text;     // colour of the whole row
    const char* tag; // five characters, as the log file writes them
};

constexpr LevelLook kLevelLooks[] = {
    {ImVec4(0.55f, 0.55f, 0.55f, 1.0f), "TRACE"},
    {ImVec4(0.30f, 0.85f, 0.95f, 1.0f), "INFO "},
    {ImVec4(1.00f, 0.85f, 0.10f, 1.0f), "WARN "},
    {ImVec4(1.00f, 0.30f, 0.30f, 1.0f), "ERROR"},
};
constexpr LevelLook kUnknownLook = {ImVec4(1.0f, 1.0f, 1.0f, 1.0f), "?????"};

struct ToggleLook {
    const char* label;
    LogLevel level;
    ImVec4 on;
    ImVec4 off;
};

constexpr ToggleLook kToggles[] = {
    {"Trace", LogLevel::TRACE, ImVec4(0.25f, 0.25f, 0.25f, 1.0f), ImVec4(0.12f, 0.12f, 0.12f, 1.0f)},
    {"Info", LogLevel::INFO, ImVec4(0.05f, 0.45f, 0.55f, 1.0f), ImVec4(0.02f, 0.18f, 0.22f, 1.0f)},
    {"Warn", LogLevel::WARN, ImVec4(0.55f, 0.45f, 0.00f, 1.0f), ImVec4(0.22f, 0.18f, 0.00f, 1.0f)},
    {"Error", LogLevel::ERROR, ImVec4(0.60f, 0.10f, 0.10f, 1.0f), ImVec4(0.25f, 0.04f, 0.04f, 1.0f)},
};

const LevelLook& LookOf(LogLevel level) {
    const auto index = static_cast<std::size_t>(level);
    return index < std::size(kLevelLooks) ? kLevelLooks[index] : kUnknownLook;
}

constexpr float kFilterWidth = 160.0f;

} // namespace

EditorConsole::~EditorConsole() {
    // The sink goes before the lines: after this the logger cannot reach us from any thread.
    if (m_SinkId >= 0) Logger::RemoveSink(m_SinkId);
}

void EditorConsole::Initialize() {
    // A second registration would leave the first sink behind with nobody to remove it, and the
    // logger would call it after this console is gone.
    if (m_SinkId >= 0) Logger::RemoveSink(m_SinkId);
    m_SinkId = Logger::AddSink([this](LogLevel level, const std::string& time, const std::string& message) {
        AddEntry(level, time, message);
    });
}

void EditorConsole::AddEntry(LogLevel level, const std::string& time, const std::string& message) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Entries.size() < kMaxEntries) {
        m_Entries.push_back({level, time, message});
    } else {
        // The 513th line takes the first one's place: the list then holds lines 2 to 513.
        ConsoleEntry& oldest = m_Entries[m_Oldest];
        oldest.level = level;
        oldest.time.assign(time);
        oldest.message.assign(message);
        m_Oldest = (m_Oldest + 1) % kMaxEntries;
    }
    m_ScrollToBottom = true;
}

template <typename Visit>
void EditorConsole::ForEachEntry(Visit visit) const {
    const std::size_t count = m_Entries.size();
    for (std::size_t i = 0; i < count; ++i) visit(m_Entries[(m_Oldest + i) % count]);
}

void EditorConsole::Clear() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries.clear();
    m_Oldest = 0;
}

std::vector<ConsoleEntry> EditorConsole::Entries() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<ConsoleEntry> entries;
    entries.reserve(m_Entries.size());
    ForEachEntry([&entries](const ConsoleEntry& entry) { entries.push_back(entry); });
    return entries;
}

template <typename Console>
auto EditorConsole::LevelFlagOf(Console& console, LogLevel level) -> decltype(&console.m_ShowTrace) {
    switch (level) {
    case LogLevel::TRACE: return &console.m_ShowTrace;
    case LogLevel::INFO: return &console.m_ShowInfo;
    case LogLevel::WARN: return &console.m_ShowWarn;
    case LogLevel::ERROR: return &console.m_ShowError;
    }
    return nullptr;  // a level without a toggle
}

bool* EditorConsole::LevelFlag(LogLevel level) {
    return LevelFlagOf(*this, level);
}

bool EditorConsole::IsLevelShown(LogLevel level) const {
    const bool* flag = LevelFlagOf(*this, level);
    return flag ? *flag : true;
}

void EditorConsole::SetLevelShown(LogLevel level, bool shown) {
    if (bool* flag = LevelFlag(level)) *flag = shown;
}

void EditorConsole::SetFilter(const std::string& text) {
    const std::size_t length = std::min(text.size(), kFilterCapacity - 1);
    std::memcpy(m_Filter, text.data(), length);
    m_Filter[length] = '\0';
}

bool EditorConsole::IsShown(const ConsoleEntry& entry) const {
    if (!IsLevelShown(entry.level)) return false;
    const std::string_view filter(m_Filter);
    return filter.empty() || std::string_view(entry.message).find(filter) != std::string_view::npos;
}

void EditorConsole::Draw() {
    if (ImGui::Button("Clear")) Clear();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kFilterWidth);
    ImGui::InputText("Filter", m_Filter, kFilterCapacity);
    DrawLevelToggles();
    ImGui::Separator();
    ImGui::BeginChild("##console_entries", ImVec2(0.0f, 0.0f), ImGuiChildFlags_None,
                      ImGuiWindowFlags_HorizontalScrollbar);
    DrawEntries();
    ImGui::EndChild();
}

void EditorConsole::DrawLevelToggles() {
    for (const ToggleLook& toggle : kToggles) {
        bool* flag = LevelFlag(toggle.level);
        if (!flag) continue;
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Button, *flag ? toggle.on : toggle.off);
        if (ImGui::SmallButton(toggle.label)) *flag = !*flag;
        ImGui::PopStyleColor();
    }
}

void EditorConsole::DrawEntries() {
    // Held for the whole list: a worker that logs meanwhile waits until the list is drawn. Nothing
    // in here logs (the logger would take its lock after ours, the reverse of the sink's order).
    std::lock_guard<std::mutex> lock(m_Mutex);
    ForEachEntry([this](const ConsoleEntry& entry) {
        if (!IsShown(entry)) return;
        const LevelLook& look = LookOf(entry.level);
        ImGui::PushStyleColor(ImGuiCol_Text, look.text);
        ImGui::TextUnformatted("[");
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::TextUnformatted(entry.time.c_str(), entry.time.c_str() + entry.time.size());
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::TextUnformatted("] [");
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::TextUnformatted(look.tag);
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::TextUnformatted("] ");
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::TextUnformatted(entry.message.c_str(), entry.message.c_str() + entry.message.size());
        ImGui::PopStyleColor();
    });
    if (m_ScrollToBottom) {
        ImGui::SetScrollHereY(1.0f);
        m_ScrollToBottom = false;
    }
}
