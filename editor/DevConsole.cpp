// DevConsole: the window, its history and the input line.
#include "editor/DevConsole.h"

#include "core/Camera.h"
#include "gameplay/Player.h"
#include "worldgen/WorldGenSettings.h"

#include <SDL3/SDL.h>
#include <imgui.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <utility>

namespace {

// Colours as (red, green, blue, alpha) fractions.
const ImVec4 kWindowBg(0.06f, 0.06f, 0.10f, 0.92f);
const ImVec4 kTitleBg(0.10f, 0.10f, 0.22f, 1.0f);
const ImVec4 kTitleBgActive(0.14f, 0.14f, 0.32f, 1.0f);
const ImVec4 kBorder(0.30f, 0.30f, 0.60f, 0.80f);
const ImVec4 kLogBg(0.03f, 0.03f, 0.06f, 1.0f);
const ImVec4 kOkText(0.55f, 0.95f, 0.55f, 1.0f);
const ImVec4 kErrorText(1.0f, 0.45f, 0.35f, 1.0f);
const ImVec4 kInputBg(0.10f, 0.10f, 0.20f, 1.0f);
const ImVec4 kInputText(0.90f, 0.90f, 1.0f, 1.0f);
const ImVec4 kHintText(0.5f, 0.5f, 0.6f, 1.0f);
const ImVec4 kSupermanText(0.4f, 0.8f, 1.0f, 1.0f);

constexpr float kWidth = 640.0f;
constexpr float kHeight = 380.0f;
constexpr float kTop = 36.0f;
constexpr float kLogReserve = 110.0f;  // window height not given to the history: input, hint, frame
constexpr std::size_t kLineBuffer = 512;  // a drawn line is cut to this many bytes

// The input line's text after a submission and when the console opens: a command starts with "/".
constexpr const char* kPrompt = "/";

} // namespace

void DevConsole::Open() {
    // A console already open (its input not focused) keeps what was typed.
    if (!m_Open) std::snprintf(m_Input, sizeof(m_Input), "%s", kPrompt);
    m_Open = true;
    m_FocusInput = true;
    m_PlaceCursorAtEnd = true;
}

void DevConsole::AddLog(std::string text, bool ok) {
    if (m_History.size() >= kMaxHistory) {
        m_History.erase(m_History.begin());
        // The line the view is asked to show moved up with the rest. When that line itself was
        // the one dropped, the oldest line left is the nearest to it.
        if (m_ScrollToLine > 0) --m_ScrollToLine;
    }
    m_History.push_back({std::move(text), ok});
}

std::vector<std::string> DevConsole::Tokenize(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

void DevConsole::ClearInput() {
    m_Input[0] = '\0';
}

void DevConsole::SetBossDirectory(BossDirectory directory) {
    m_BossDirectory = std::move(directory);
    m_BossCursor = -1;
}

void DevConsole::NotifyTeleport(const Player& player) {
    if (m_CameraCentre) {
        m_CameraCentre->m_X = player.x;
        m_CameraCentre->m_Y = player.y + 4.0f;
    }
    if (m_CameraFollowFlag) *m_CameraFollowFlag = true;
}

void DevConsole::ApplyNewWorldSettings(WorldGenSettings& settings) const {
    if (m_NewWorldBiomeFrequency > 0.0f) settings.biomeNoiseFreq = m_NewWorldBiomeFrequency;
}

// ---------------------------------------------------------------------------------------------
// Window
// ---------------------------------------------------------------------------------------------

void DevConsole::Draw(const DevConsoleTargets& targets) {
    if (!m_Open) return;

    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2((io.DisplaySize.x - kWidth) * 0.5f, kTop), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(kWidth, kHeight), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(420.0f, 240.0f), ImVec2(FLT_MAX, FLT_MAX));
    ImGui::SetNextWindowBgAlpha(0.88f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, kWindowBg);
    ImGui::PushStyleColor(ImGuiCol_TitleBg, kTitleBg);
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, kTitleBgActive);
    ImGui::PushStyleColor(ImGuiCol_Border, kBorder);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.5f);

    bool keepOpen = true;
    const bool expanded = ImGui::Begin("  \xE2\x9A\x99  DEV CONSOLE", &keepOpen,
                                       ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBringToFrontOnFocus);
    if (expanded) {
        if (targets.flyMode && *targets.flyMode) {
            ImGui::SameLine(ImGui::GetWindowWidth() - 150.0f);
            ImGui::TextColored(kSupermanText, "\xE2\x9C\xA6 SUPERMAN ON");
        }
        DrawHistory();
        DrawInput(targets);
    }
    ImGui::End();
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(2);

    if (!keepOpen || ImGui::IsKeyPressed(ImGuiKey_Escape, false)) {
        m_Open = false;
        ClearInput();
    }
}

void DevConsole::DrawHistory() {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, kLogBg);
    ImGui::BeginChild("##log", ImVec2(0.0f, ImGui::GetWindowHeight() - kLogReserve));
    char buffer[kLineBuffer];
    for (std::size_t i = 0; i < m_History.size(); ++i) {
        const DevConsoleLine& line = m_History[i];
        ImGui::PushID(static_cast<int>(i));
        ImGui::PushStyleColor(ImGuiCol_Text, line.ok ? kOkText : kErrorText);
        std::snprintf(buffer, sizeof(buffer), "  %s", line.text.c_str());
        if (ImGui::Selectable(buffer, false, ImGuiSelectableFlags_AllowDoubleClick)) {
            SDL_SetClipboardText(line.text.c_str());
        }
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Click to copy");
        ImGui::PopStyleColor();
        ImGui::PopID();
        if (static_cast<int>(i) == m_ScrollToLine) ImGui::SetScrollHereY(0.0f);
    }
    if (m_ScrollToLine >= 0) {
        m_ScrollToLine = -1;
    } else if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) {
        // The view sat at its end: it follows new lines. Scrolled up, it stays where it is.
        ImGui::SetScrollHereY(1.0f);
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::Separator();
}

void DevConsole::DrawInput(const DevConsoleTargets& targets) {
    ImGui::PushStyleColor(ImGuiCol_FrameBg, kInputBg);
    ImGui::PushStyleColor(ImGuiCol_Text, kInputText);
    ImGui::PushItemWidth(-1.0f);
    if (m_FocusInput) {
        ImGui::SetKeyboardFocusHere();
        m_FocusInput = false;
    }
    const bool entered = ImGui::InputText("##input", m_Input, sizeof(m_Input),
                                          ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackAlways |
                                              ImGuiInputTextFlags_CallbackCharFilter,
                                          &DevConsole::OnInputCallback, this);
    std::string submitted;
    if (entered) {
        // Enter has let go of the field, so its text may be replaced; the focus goes straight back.
        submitted = m_Input;
        std::snprintf(m_Input, sizeof(m_Input), "%s", kPrompt);
        ImGui::SetKeyboardFocusHere(-1);
        m_PlaceCursorAtEnd = true;
    }
    ImGui::PopItemWidth();
    ImGui::PopStyleColor(2);
    ImGui::TextColored(kHintText, "  ENTER submit   ESC close   /help for commands");
    if (entered) Submit(submitted, targets);
}

int DevConsole::OnInputCallback(ImGuiInputTextCallbackData* data) {
    // The grave key opens the console, and a held one repeats: its character is never part of a
    // command.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) return data->EventChar == '`' ? 1 : 0;
    auto* console = static_cast<DevConsole*>(data->UserData);
    if (!console->m_PlaceCursorAtEnd) return 0;
    console->m_PlaceCursorAtEnd = false;
    // Focusing a field selects its text, so the first key typed would replace the "/".
    data->CursorPos = data->BufTextLen;
    data->SelectionStart = data->SelectionEnd = data->BufTextLen;
    return 0;
}

void DevConsole::Submit(std::string line, const DevConsoleTargets& targets) {
    const std::size_t first = line.find_first_not_of(' ');
    line = first == std::string::npos ? std::string() : line.substr(first);
    const std::size_t last = line.find_last_not_of(' ');
    line = last == std::string::npos ? std::string() : line.substr(0, last + 1);
    if (line.empty() || line == kPrompt) return;
    AddLog("> " + line, true);
    ExecuteCommand(line, targets);
}
