// DevConsole's window in a real user-interface frame: the input line, Enter, Escape, clicking a
// line and where the history view scrolls.
#include "core/Camera.h"
#include "editor/DevConsole.h"
#include "gameplay/CraftingSystem.h"
#include "gameplay/Inventory.h"
#include "gameplay/Player.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ImGuiFrames.h"

#include <SDL3/SDL.h>
#include <imgui_internal.h>

#include <cmath>

namespace {

class DevConsoleGlTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(1280, 720);
        m_Targets.inventory = &m_Inventory;
        m_Targets.player = &m_Player;
        m_Targets.crafting = &m_Crafting;
        m_Targets.flyMode = &m_Fly;
        m_Draw = [this] { m_Console.Draw(m_Targets); };
    }

    // The history view of the open console.
    ImGuiWindow* HistoryView() const {
        ImGuiWindow* window = ImGui::FindWindowByName("  \xE2\x9A\x99  DEV CONSOLE");
        if (!window || window->DC.ChildWindows.empty()) return nullptr;
        return window->DC.ChildWindows[0];
    }

    // Height of one history line.
    static float LineHeight() { return ImGui::GetFontSize() + ImGui::GetStyle().ItemSpacing.y; }

    DevConsole m_Console;
    Inventory m_Inventory;
    Player m_Player;
    CraftingSystem m_Crafting;
    bool m_Fly = false;
    DevConsoleTargets m_Targets;
    std::function<void()> m_Draw;
};

} // namespace

TEST_F(DevConsoleGlTest, OpensWithTheCursorAfterTheSlashAndTheOpeningKeyIsNotTyped) {
    m_Console.Open();
    // The grave key that opened it arrives as a typed character in the same frame.
    ImGuiFrames::Run([](ImGuiIO& io) { io.AddInputCharacter('`'); }, m_Draw);
    ImGuiFrames::Settle(m_Draw);
    ImGuiFrames::Type("heal", m_Draw);
    EXPECT_STREQ(m_Console.Input(), "/heal");  // not "heal": the "/" was not selected
    ImGuiFrames::Type("``", m_Draw);             // a held grave key repeats: it types nothing
    EXPECT_STREQ(m_Console.Input(), "/heal");

    m_Player.hp = 10;
    ImGuiFrames::PressKey(ImGuiKey_Enter, m_Draw);
    ASSERT_EQ(m_Console.History().size(), 2u);
    EXPECT_EQ(m_Console.History()[0].text, "> /heal");
    EXPECT_TRUE(m_Console.History()[1].ok);
    EXPECT_EQ(m_Player.hp, 100);
    EXPECT_STREQ(m_Console.Input(), "/");

    // The focus came back to the input: the next command can be typed at once.
    ImGuiFrames::Settle(m_Draw);
    ImGuiFrames::Type("fly", m_Draw);
    EXPECT_STREQ(m_Console.Input(), "/fly");
    ImGuiFrames::PressKey(ImGuiKey_Enter, m_Draw);
    ASSERT_EQ(m_Console.History().size(), 4u);
    EXPECT_EQ(m_Console.History()[3].text, "Unknown command: /fly  (type /help)");
    EXPECT_FALSE(m_Console.History()[3].ok);
}

TEST_F(DevConsoleGlTest, EscapeClosesAndEmptiesTheInputButKeepsTheHistory) {
    m_Console.AddLog("kept", true);
    m_Console.Open();
    ImGuiFrames::Settle(m_Draw);
    ImGuiFrames::Type("tp 1", m_Draw);
    ImGuiFrames::PressKey(ImGuiKey_Escape, m_Draw);
    EXPECT_FALSE(m_Console.IsOpen());
    EXPECT_STREQ(m_Console.Input(), "");
    ASSERT_EQ(m_Console.History().size(), 1u);
    EXPECT_EQ(m_Console.History()[0].text, "kept");

    m_Console.Open();
    EXPECT_STREQ(m_Console.Input(), "/");
}

TEST_F(DevConsoleGlTest, AClickedLineIsCopiedWithoutItsLeadingSpaces) {
    m_Console.AddLog("World seed: 42", true);
    m_Console.AddLog("second", false);
    m_Console.Open();
    ImGuiFrames::Settle(m_Draw);
    const ImGuiWindow* view = HistoryView();
    ASSERT_NE(view, nullptr);
    ImGuiFrames::Click(view->Pos.x + 30.0f, view->Pos.y + LineHeight() * 0.5f, m_Draw);
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard, "World seed: 42");
    SDL_free(clipboard);
}

TEST_F(DevConsoleGlTest, TheViewFollowsNewLinesOnlyFromItsEndAndHelpTopsItsEcho) {
    for (int i = 0; i < 200; ++i) m_Console.AddLog("line " + std::to_string(i), true);
    m_Console.Open();
    ImGuiFrames::Settle(m_Draw, 4);
    ImGuiWindow* view = HistoryView();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->ScrollMax.y, 0.0f);
    EXPECT_FLOAT_EQ(view->Scroll.y, view->ScrollMax.y);  // at the end

    m_Console.AddLog("newest", true);
    ImGuiFrames::Settle(m_Draw, 3);
    EXPECT_FLOAT_EQ(view->Scroll.y, view->ScrollMax.y);  // followed

    ImGui::SetScrollY(view, 0.0f);  // the player scrolled to the top
    ImGuiFrames::Settle(m_Draw, 2);
    m_Console.AddLog("another", true);
    ImGuiFrames::Settle(m_Draw, 3);
    EXPECT_EQ(view->Scroll.y, 0.0f);  // left where it was

    // A full history: the help's echo becomes the top line of the view.
    m_Console.Submit("/help", m_Targets);
    const int echo = m_Console.ScrollToLine();
    ASSERT_EQ(m_Console.History()[static_cast<std::size_t>(echo)].text, "> /help");
    ImGuiFrames::Settle(m_Draw, 3);
    // The echo is the top line (the view keeps the spacing above it in sight).
    EXPECT_NEAR(view->Scroll.y, static_cast<float>(echo) * LineHeight(), ImGui::GetStyle().ItemSpacing.y + 0.5f);
    EXPECT_EQ(m_Console.ScrollToLine(), -1);
}
