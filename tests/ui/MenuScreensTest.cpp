// The main menu and the load-session screen without a window: the 16:9 frame, the buttons a scene
// file moves, the trivia table, Quick Play's slot, and the slot rows driven by a headless Dear
// ImGui with the mouse a player would use.
#include "persistence/SaveSystem.h"
#include "tests/persistence/SlotFileFixture.h"
#include "tests/support/HeadlessImGui.h"
#include "ui/LoadSessionScreen.h"
#include "ui/MainMenuScreen.h"
#include "ui/MenuFrame.h"
#include "ui/TipsAndFacts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

ImVec2 Centre(ImVec2 min, ImVec2 max) {
    return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
}

} // namespace

TEST(MenuFrameTest, CentresA16By9FrameInWideAndTallWindows) {
    struct Case {
        float width, height;
        MenuFrame expected;
    } const cases[] = {
        {1600.0f, 900.0f, {0.0f, 0.0f, 1600.0f, 900.0f}},        // exactly 16:9
        {2400.0f, 900.0f, {400.0f, 0.0f, 1600.0f, 900.0f}},      // wide: a column that follows the height
        {1280.0f, 1024.0f, {0.0f, 152.0f, 1280.0f, 720.0f}},     // tall: a band in the middle
        {720.0f, 1280.0f, {0.0f, 437.5f, 720.0f, 405.0f}},       // portrait
    };
    for (const Case& c : cases) {
        const MenuFrame frame = ComputeMenuFrame(c.width, c.height);
        EXPECT_NEAR(frame.offX, c.expected.offX, 0.05f) << c.width << "x" << c.height;
        EXPECT_NEAR(frame.offY, c.expected.offY, 0.05f) << c.width << "x" << c.height;
        EXPECT_NEAR(frame.width, c.expected.width, 0.05f) << c.width << "x" << c.height;
        EXPECT_NEAR(frame.height, c.expected.height, 0.05f) << c.width << "x" << c.height;
    }
    // A wide window's "Quick Play" sits in the centred column, at the frame's fractions.
    ImVec2 min, max;
    MainMenuScreen::ButtonRect(MainMenuScreen::ButtonLayout(SceneDescriptor{})[0], ComputeMenuFrame(2400.0f, 900.0f),
                               min, max);
    EXPECT_NEAR(min.x, 400.0f + (0.5f - 0.13f) * 1600.0f, 0.05f);
    EXPECT_NEAR(min.y, 0.575f * 900.0f, 0.05f);
    EXPECT_NEAR(max.x - min.x, 0.26f * 1600.0f, 0.05f);
}

TEST(MainMenuScreenTest, SceneElementsMoveTheButtonTheyNameExactly) {
    SceneDescriptor scene;
    SceneUiElement options;
    options.id = "btn_options";
    options.x = 0.2f;
    options.y = 0.1f;
    options.w = 0.3f;
    options.h = 0.05f;
    SceneUiElement wrongCase = options;
    wrongCase.id = "BTN_EXIT";  // identifiers are case-sensitive
    SceneUiElement second = options;
    second.x = 0.9f;            // only the first element with the identifier counts
    scene.uiElements = {wrongCase, options, second};

    const auto buttons = MainMenuScreen::ButtonLayout(scene);
    EXPECT_STREQ(buttons[1].label, "Load Session");
    EXPECT_FLOAT_EQ(buttons[1].x, 0.2f);
    EXPECT_FLOAT_EQ(buttons[1].y, 0.1f);
    EXPECT_FLOAT_EQ(buttons[1].w, 0.3f);
    EXPECT_FLOAT_EQ(buttons[1].h, 0.05f);
    EXPECT_FLOAT_EQ(buttons[0].y, 0.575f);  // the others keep the built-in layout
    EXPECT_FLOAT_EQ(buttons[2].y, 0.77f);

    // The moved button takes the click where the file put it.
    HeadlessImGui imgui(1600.0f, 900.0f);
    ImVec2 min, max;
    MainMenuScreen::ButtonRect(buttons[1], ComputeMenuFrame(1600.0f, 900.0f), min, max);
    const ImVec2 at = Centre(min, max);
    MainMenuScreen::Button clicked = MainMenuScreen::kNone;
    for (const bool down : {false, true, false}) {
        imgui.SetMouse(at, down);
        imgui.NewFrame();
        const MainMenuScreen::Button button = MainMenuScreen::Draw(scene, 1.0f, 0);
        imgui.EndFrame();
        if (button != MainMenuScreen::kNone) clicked = button;
    }
    EXPECT_EQ(clicked, MainMenuScreen::kLoadSession);
}

TEST(TipsAndFactsTest, TipsComeFromTheFirstTenAndFactsCycleEveryNineSeconds) {
    EXPECT_STREQ(TipsAndFacts::LoadingTip(0), "Dig deeper to find rare ores...");
    EXPECT_STREQ(TipsAndFacts::LoadingTip(1239), "Coral shallows hide colorful treasures.");
    EXPECT_STREQ(TipsAndFacts::MenuFact(0), TipsAndFacts::Entry(10));
    EXPECT_STREQ(TipsAndFacts::MenuFact(8999), TipsAndFacts::Entry(10));
    EXPECT_STREQ(TipsAndFacts::MenuFact(9000), TipsAndFacts::Entry(11));
    EXPECT_STREQ(TipsAndFacts::MenuFact(11 * 9000), "Water finds its level with no equations - each drop just slides until it rests.");
    EXPECT_STREQ(TipsAndFacts::MenuFact(12 * 9000), TipsAndFacts::Entry(10));  // round again
    EXPECT_STREQ(TipsAndFacts::Entry(22), "");
}

// ---------------------------------------------------------------------------------------------
// Slots
// ---------------------------------------------------------------------------------------------

class FrontEndSlotsTest : public SlotFileFixture {};

TEST_F(FrontEndSlotsTest, QuickPlayTakesTheFirstFreeManualSlotOrSlotZero) {
    EXPECT_EQ(MainMenuScreen::QuickPlaySlot(), 0);
    PutSlotFile("world.json", "{}", 0);
    PutSlotFile("world.json", "{}", 1);
    PutSlotFile("world.json", "{}", 3);  // the autosave is never Quick Play's
    EXPECT_EQ(MainMenuScreen::QuickPlaySlot(), 2);
    PutSlotFile("world.json", "not json", 2);  // a broken world file still holds the slot
    EXPECT_EQ(MainMenuScreen::QuickPlaySlot(), 0);
    // Choosing the slot leaves the old world in it: only a save replaces it.
    EXPECT_EQ(GetSlotFile("world.json", 0), "{}");
}

TEST(LoadSessionRowsTest, LabelsShowNameAndHoursAndMinutes) {
    struct Case {
        int slot;
        SlotRowSummary summary;
        std::string label;
    } const cases[] = {
        {0, {false, "", 0.0f}, "Slot 1: Empty"},
        {3, {false, "", 0.0f}, "Autosave: Empty"},
        {1, {true, "Meadow", 3725.9f}, "Slot 2: Meadow  (01:02)"},
        {2, {true, "Long", 360000.0f}, "Slot 3: Long  (100:00)"},
        {3, {true, "Auto", 59.9f}, "Autosave: Auto  (00:00)"},
        {0, {true, "Neg", -50.0f}, "Slot 1: Neg  (00:00)"},
        {0, {true, "%s%n%d {} \xC3\xA9", 60.0f}, "Slot 1: %s%n%d {} \xC3\xA9  (00:01)"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadSessionScreen::RowLabel(c.slot, c.summary), c.label);
}

class LoadSessionScreenTest : public SlotFileFixture {
protected:
    static constexpr float kWidth = 1600.0f;
    static constexpr float kHeight = 900.0f;

    // One frame of the screen with the mouse at `at`, the left button as given.
    LoadSessionInput Frame(ImVec2 at, bool down) {
        m_ImGui.SetMouse(at, down);
        m_ImGui.NewFrame();
        const LoadSessionInput input =
            LoadSessionScreen::Draw(LoadSessionScreen::ReadSummaries(), m_Pending, 1.0f, 0);
        m_ImGui.EndFrame();
        if (input.deleteSlot >= 0) SaveSystem::DeleteSlot(input.deleteSlot);
        return input;
    }
    // Move, press, release: what the player's click did, merged over the three frames.
    LoadSessionInput Click(ImVec2 at) {
        LoadSessionInput merged;
        for (const bool down : {false, true, false}) {
            const LoadSessionInput input = Frame(at, down);
            merged.click = merged.click || input.click;
            merged.back = merged.back || input.back;
            if (input.pickSlot >= 0) merged.pickSlot = input.pickSlot;
            if (input.deleteSlot >= 0) merged.deleteSlot = input.deleteSlot;
        }
        return merged;
    }
    // Centre of slot row `row`, and of its delete control ("x", or "Delete" / "Keep" while pending).
    static ImVec2 RowCentre(int row) {
        const float ys[] = {0.425f, 0.52f, 0.615f, 0.722f};
        return ImVec2(kWidth * 0.5f, ys[row] * kHeight);
    }
    static float RowHeight(int row) { return (row == 3 ? 0.075f : 0.085f) * kHeight; }
    static float RowRight() { return kWidth * 0.5f + 0.15f * kWidth; }
    static ImVec2 CrossCentre(int row) {
        const float dh = 0.56f * RowHeight(row);
        return ImVec2(RowRight() - 8.0f - dh * 0.5f, RowCentre(row).y);
    }
    static ImVec2 DeleteCentre(int row) {
        return ImVec2(RowRight() - 8.0f - 170.0f + 0.55f * 170.0f * 0.5f, RowCentre(row).y);
    }
    static ImVec2 KeepCentre(int row) {
        return ImVec2(RowRight() - 8.0f - 0.4f * 170.0f * 0.5f - 4.0f, RowCentre(row).y);
    }

    HeadlessImGui m_ImGui{kWidth, kHeight};
    int m_Pending = -1;
};

TEST_F(LoadSessionScreenTest, ListsASavedSlotWithNameAndTimeAndPicksIt) {
    PutSlotFile("world.json", R"({"worldName": "Fixture Vale", "playTime": 3725.9, "seed": 77})", 1);
    const SlotSummaries slots = LoadSessionScreen::ReadSummaries();
    EXPECT_EQ(LoadSessionScreen::RowLabel(1, slots[1]), "Slot 2: Fixture Vale  (01:02)");
    EXPECT_FALSE(slots[0].exists);

    // An empty row takes no click; the saved one is picked.
    EXPECT_EQ(Click(RowCentre(0)).pickSlot, -1);
    const LoadSessionInput picked = Click(RowCentre(1));
    EXPECT_EQ(picked.pickSlot, 1);
    EXPECT_TRUE(picked.click);
    EXPECT_TRUE(Click(ImVec2(40.0f, 30.0f)).back);
}

TEST_F(LoadSessionScreenTest, AWorldFileOfTheWrongShapeIsAnEmptyRowThatTakesNoClick) {
    const char* broken[] = {
        R"({"worldName": 12, "playTime": 5})",     // a name that is no text
        R"({"worldName": "x", "playTime": "5"})",  // a time that is no number
        R"({"worldName": "x", "playTime": 1e999})",  // a time no float can hold
        R"([1, 2, 3])",                             // not an object at all
        "{\"worldName\": \"cut",                    // cut off
    };
    for (const char* text : broken) {
        PutSlotFile("world.json", text, 2);
        const SlotSummaries slots = LoadSessionScreen::ReadSummaries();
        EXPECT_FALSE(slots[2].exists) << text;
        EXPECT_EQ(LoadSessionScreen::RowLabel(2, slots[2]), "Slot 3: Empty") << text;
        EXPECT_EQ(Click(RowCentre(2)).pickSlot, -1) << text;
        EXPECT_EQ(m_Pending, -1) << text;  // and no delete control to click
        EXPECT_EQ(Click(CrossCentre(2)).pickSlot, -1) << text;
        EXPECT_EQ(m_Pending, -1) << text;
    }
}

TEST_F(LoadSessionScreenTest, DeleteOrKeepAfterTheCross) {
    PutSlotFile("world.json", R"({"worldName": "Keep me"})", 0);
    PutSlotFile("world.json", R"({"worldName": "Drop me"})", 3);

    // x, then Keep: the slot stays.
    Click(CrossCentre(0));
    EXPECT_EQ(m_Pending, 0);
    // A click on the waiting row neither loads it nor closes its confirmation.
    EXPECT_EQ(Click(RowCentre(0)).pickSlot, -1);
    EXPECT_EQ(m_Pending, 0);
    const LoadSessionInput kept = Click(KeepCentre(0));
    EXPECT_TRUE(kept.click);
    EXPECT_EQ(kept.deleteSlot, -1);
    EXPECT_EQ(m_Pending, -1);
    EXPECT_TRUE(SaveSystem::SlotExists(0));

    // x on one slot, then x on another moves the confirmation.
    Click(CrossCentre(0));
    Click(CrossCentre(3));
    EXPECT_EQ(m_Pending, 3);

    // Delete: the row is empty from the next frame on, and takes no click.
    const LoadSessionInput deleted = Click(DeleteCentre(3));
    EXPECT_EQ(deleted.deleteSlot, 3);
    EXPECT_EQ(m_Pending, -1);
    EXPECT_FALSE(SaveSystem::SlotExists(3));
    EXPECT_FALSE(LoadSessionScreen::ReadSummaries()[3].exists);
    EXPECT_EQ(Click(RowCentre(3)).pickSlot, -1);
    EXPECT_TRUE(SaveSystem::SlotExists(0));
}

TEST_F(LoadSessionScreenTest, ANameWithPercentSignsAndTwoHundredCharactersIsShownAsItIs) {
    std::string name = "100% %s%n%x%d ";
    while (name.size() < 200) name += 'W';
    PutSlotFile("world.json", R"({"worldName": ")" + name + R"(", "playTime": 7200})", 1);
    const SlotSummaries slots = LoadSessionScreen::ReadSummaries();
    ASSERT_TRUE(slots[1].exists);
    EXPECT_EQ(LoadSessionScreen::RowLabel(1, slots[1]), "Slot 2: " + name + "  (02:00)");

    // The row's label is drawn as text, from its beginning: the glyphs on the row are those of the
    // literal label, in order, until the row's edge cuts it (a shadow, then the label itself).
    m_ImGui.NewFrame();
    LoadSessionScreen::Draw(slots, m_Pending, 1.0f, 0);
    m_ImGui.EndFrame();
    const std::string label = LoadSessionScreen::RowLabel(1, slots[1]);
    std::string visible;
    for (const char c : label) {
        if (c != ' ') visible += c;
    }
    const ImDrawList* row = nullptr;
    for (const ImDrawList* list : ImGui::GetDrawData()->CmdLists) {
        if (list->_OwnerName && std::strstr(list->_OwnerName, "##lsslot1")) row = list;
    }
    ASSERT_NE(row, nullptr);
    const std::vector<DrawnQuad> quads = QuadsFrom(row, 0);
    const size_t drawn = quads.size() / 2;
    ASSERT_GT(drawn, std::string("Slot2:100%%s%n%x%d").size());
    ASSERT_LT(drawn, visible.size());  // cut at the row's edge, not spilling over the screen
    ImFont* font = ImGui::GetFont();
    for (size_t i = 0; i + 1 < drawn; ++i) {  // the last glyph may be cut, its texture corner with it
        const ImFontGlyph* glyph = font->GetFontBaked(ImGui::GetFontSize())->FindGlyph(static_cast<ImWchar>(visible[i]));
        ASSERT_NE(glyph, nullptr);
        EXPECT_FLOAT_EQ(quads[drawn + i].uvMin.x, glyph->U0) << i << " '" << visible[i] << "'";
        EXPECT_FLOAT_EQ(quads[drawn + i].uvMin.y, glyph->V0) << i << " '" << visible[i] << "'";
    }
}
