// EditorLayout: the parchment style over the light preset, the initial state of the layout, and
// the console's life spanning every other member's.
#include "editor/EditorLayout.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Compares all four channels with exact float equality and no tolerance. The expected values come
// from the same float literals or preset copies, so an exact match is expected.
bool SameColour(const ImVec4& a, const ImVec4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace

TEST(EditorLayoutTest, InitializeWritesBothStyleTablesOverTheLightPreset) {
    HeadlessImGui ui;  // selects the light preset, as the renderer does
    // A copy of the style taken before Initialize, so fields that Initialize leaves alone can be
    // compared against the light preset.
    const ImGuiStyle preset = ImGui::GetStyle();
    EditorLayout layout;
    // The capture starts after the layout is built but before Initialize, so it sees exactly the
    // one initialisation line.
    LogCapture log;
    layout.Initialize();
    const ImGuiStyle& style = ImGui::GetStyle();
    EXPECT_EQ(log.Count(LogLevel::INFO, "EditorLayout initialized."), 1);

    // Holds one expected style field. A scalar is stored in x with y fixed at 0, so the same loop
    // checks scalars and ImVec2 pairs alike.
    struct Size {
        const char* name;
        ImVec2 actual;
        ImVec2 expected;
    };
    // Entries after the comment expect the preset's value rather than a literal, so they catch
    // Initialize writing a field it should leave.
    const Size sizes[] = {
        {"Alpha", {style.Alpha, 0}, {1.0f, 0}},
        {"WindowPadding", style.WindowPadding, {14, 12}},
        {"WindowRounding", {style.WindowRounding, 0}, {10, 0}},
        {"WindowBorderSize", {style.WindowBorderSize, 0}, {0, 0}},
        {"WindowTitleAlign", style.WindowTitleAlign, {0.5f, 0.5f}},
        {"ChildRounding", {style.ChildRounding, 0}, {8, 0}},
        {"ChildBorderSize", {style.ChildBorderSize, 0}, {0, 0}},
        {"PopupRounding", {style.PopupRounding, 0}, {8, 0}},
        {"PopupBorderSize", {style.PopupBorderSize, 0}, {1, 0}},
        {"FramePadding", style.FramePadding, {9, 5}},
        {"FrameRounding", {style.FrameRounding, 0}, {6, 0}},
        {"FrameBorderSize", {style.FrameBorderSize, 0}, {1, 0}},
        {"ItemSpacing", style.ItemSpacing, {8, 6}},
        {"ItemInnerSpacing", style.ItemInnerSpacing, {6, 4}},
        {"ScrollbarSize", {style.ScrollbarSize, 0}, {16, 0}},
        {"ScrollbarRounding", {style.ScrollbarRounding, 0}, {8, 0}},
        {"GrabMinSize", {style.GrabMinSize, 0}, {12, 0}},
        {"GrabRounding", {style.GrabRounding, 0}, {6, 0}},
        {"TabRounding", {style.TabRounding, 0}, {7, 0}},
        // Not in the table: the preset's values stay.
        {"IndentSpacing", {style.IndentSpacing, 0}, {preset.IndentSpacing, 0}},
        {"CellPadding", style.CellPadding, preset.CellPadding},
        {"TabBorderSize", {style.TabBorderSize, 0}, {preset.TabBorderSize, 0}},
        {"DisabledAlpha", {style.DisabledAlpha, 0}, {preset.DisabledAlpha, 0}},
    };
    // The field name is streamed into each expectation so that a failure names the field.
    for (const Size& s : sizes) {
        EXPECT_EQ(s.actual.x, s.expected.x) << s.name;
        EXPECT_EQ(s.actual.y, s.expected.y) << s.name;
    }

    struct Colour {
        ImGuiCol slot;
        ImVec4 value;
    };
    const Colour colours[] = {
        {ImGuiCol_Text, {0.22f, 0.14f, 0.06f, 1.00f}}, {ImGuiCol_TextDisabled, {0.48f, 0.39f, 0.27f, 1.00f}},
        {ImGuiCol_WindowBg, {0.90f, 0.82f, 0.65f, 0.95f}}, {ImGuiCol_ChildBg, {0.00f, 0.00f, 0.00f, 0.00f}},
        {ImGuiCol_PopupBg, {0.94f, 0.87f, 0.71f, 0.98f}}, {ImGuiCol_Border, {0.36f, 0.24f, 0.13f, 0.65f}},
        {ImGuiCol_BorderShadow, {0.00f, 0.00f, 0.00f, 0.12f}}, {ImGuiCol_FrameBg, {0.88f, 0.79f, 0.61f, 1.00f}},
        {ImGuiCol_FrameBgHovered, {0.94f, 0.87f, 0.71f, 1.00f}}, {ImGuiCol_FrameBgActive, {0.98f, 0.93f, 0.80f, 1.00f}},
        {ImGuiCol_TitleBg, {0.66f, 0.49f, 0.30f, 1.00f}}, {ImGuiCol_TitleBgActive, {0.80f, 0.64f, 0.43f, 1.00f}},
        {ImGuiCol_TitleBgCollapsed, {0.66f, 0.49f, 0.30f, 0.75f}}, {ImGuiCol_MenuBarBg, {0.88f, 0.79f, 0.61f, 1.00f}},
        {ImGuiCol_ScrollbarBg, {0.74f, 0.63f, 0.46f, 0.55f}}, {ImGuiCol_ScrollbarGrab, {0.66f, 0.49f, 0.30f, 1.00f}},
        {ImGuiCol_ScrollbarGrabHovered, {0.88f, 0.74f, 0.53f, 1.00f}},
        {ImGuiCol_ScrollbarGrabActive, {0.36f, 0.24f, 0.13f, 1.00f}}, {ImGuiCol_CheckMark, {0.34f, 0.52f, 0.20f, 1.00f}},
        {ImGuiCol_SliderGrab, {0.90f, 0.66f, 0.24f, 1.00f}}, {ImGuiCol_SliderGrabActive, {0.97f, 0.76f, 0.32f, 1.00f}},
        {ImGuiCol_Button, {0.80f, 0.64f, 0.43f, 1.00f}}, {ImGuiCol_ButtonHovered, {0.88f, 0.74f, 0.53f, 1.00f}},
        {ImGuiCol_ButtonActive, {0.66f, 0.49f, 0.30f, 1.00f}}, {ImGuiCol_Header, {0.66f, 0.49f, 0.30f, 0.55f}},
        {ImGuiCol_HeaderHovered, {0.88f, 0.74f, 0.53f, 0.80f}}, {ImGuiCol_HeaderActive, {0.66f, 0.49f, 0.30f, 0.95f}},
        {ImGuiCol_Separator, {0.36f, 0.24f, 0.13f, 0.55f}}, {ImGuiCol_SeparatorHovered, {0.66f, 0.49f, 0.30f, 1.00f}},
        {ImGuiCol_SeparatorActive, {0.36f, 0.24f, 0.13f, 1.00f}}, {ImGuiCol_ResizeGrip, {0.66f, 0.49f, 0.30f, 0.35f}},
        {ImGuiCol_ResizeGripHovered, {0.88f, 0.74f, 0.53f, 0.70f}},
        {ImGuiCol_ResizeGripActive, {0.36f, 0.24f, 0.13f, 0.90f}}, {ImGuiCol_TabHovered, {0.88f, 0.74f, 0.53f, 1.00f}},
        {ImGuiCol_Tab, {0.66f, 0.49f, 0.30f, 1.00f}}, {ImGuiCol_TabSelected, {0.94f, 0.87f, 0.71f, 1.00f}},
        {ImGuiCol_TabDimmed, {0.66f, 0.49f, 0.30f, 0.70f}}, {ImGuiCol_TabDimmedSelected, {0.88f, 0.79f, 0.61f, 0.90f}},
        {ImGuiCol_TextSelectedBg, {0.90f, 0.66f, 0.24f, 0.35f}}, {ImGuiCol_DragDropTarget, {0.97f, 0.76f, 0.32f, 0.95f}},
        {ImGuiCol_NavCursor, {0.90f, 0.66f, 0.24f, 1.00f}},
    };
    // Zero-initialised flags indexed by ImGuiCol, marking which slots the table sets. The second
    // loop then checks every other slot from 0 to ImGuiCol_COUNT against the preset.
    bool inTable[ImGuiCol_COUNT] = {};
    for (const Colour& c : colours) {
        inTable[c.slot] = true;
        EXPECT_TRUE(SameColour(style.Colors[c.slot], c.value)) << ImGui::GetStyleColorName(c.slot);
    }
    // Any slot the table does not name must equal the preset copied before Initialize.
    for (int slot = 0; slot < ImGuiCol_COUNT; ++slot) {
        if (inTable[slot]) continue;
        EXPECT_TRUE(SameColour(style.Colors[slot], preset.Colors[slot]))
            << ImGui::GetStyleColorName(slot) << " should keep the light preset's value";
    }
    // The light preset's dim, not the dark one's.
    ImGuiStyle dark;
    // The dark preset is built into a local style, leaving the global style untouched.
    // ModalWindowDimBg is not in the table, so differing from the dark value shows the untouched
    // slots came from the light preset.
    ImGui::StyleColorsDark(&dark);
    EXPECT_FALSE(SameColour(style.Colors[ImGuiCol_ModalWindowDimBg], dark.Colors[ImGuiCol_ModalWindowDimBg]));
}

// Reads the layout's public fields right after construction, before any Initialize or frame.
TEST(EditorLayoutTest, StartsWithTheDocumentedState) {
    EditorLayout layout;
    EXPECT_EQ(layout.m_BottomPanelHeight, 220.0f);
    EXPECT_EQ(layout.m_SelectionKind, 0);
    EXPECT_EQ(layout.m_SelectedIndex, -1);
    EXPECT_EQ(layout.m_SelectedUiScene, -1);
    // Compared with STREQ because the field is a character buffer, not a std::string like
    // m_ScenePath.
    EXPECT_STREQ(layout.m_BuildOutputDir, "builds/PC_May29_Restore");
    EXPECT_EQ(layout.m_ScenePath, "data/scenes/default.scene.json");
    EXPECT_EQ(layout.m_EditedUiScene, -1);
    EXPECT_EQ(layout.m_CraftSelectedRecipe, -1);
    EXPECT_EQ(layout.m_HandSelectedRecipe, -1);
    EXPECT_EQ(layout.m_AlchemySelectedRecipe, -1);
    EXPECT_EQ(layout.m_TradeAmount, 1);
    EXPECT_EQ(layout.m_EditMaterialId, -1);
    EXPECT_TRUE(layout.m_ShowEquipment);
    EXPECT_FALSE(layout.m_ShowHotkeyHints);
    EXPECT_FALSE(layout.m_UiScenesLoaded);
    EXPECT_FALSE(layout.m_AssetsScanned);
    EXPECT_TRUE(layout.m_UiScenes.empty());
    EXPECT_TRUE(layout.m_AssetRoot.children.empty());
    // Every per-frame pointer is null before the first frame, and no adapter is registered.
    EXPECT_EQ(layout.m_DayNightCycle, nullptr);
    EXPECT_EQ(layout.m_WeatherSystem, nullptr);
    EXPECT_EQ(layout.m_Scene, nullptr);
    EXPECT_EQ(layout.m_Camera, nullptr);
    EXPECT_EQ(layout.m_MusicPlayer, nullptr);
    EXPECT_EQ(layout.m_SfxManager, nullptr);
    EXPECT_EQ(layout.m_GliderEquippedPtr, nullptr);
    EXPECT_EQ(layout.m_RocketBoardedPtr, nullptr);
    // Tested through its boolean conversion: no callable is set yet.
    EXPECT_FALSE(layout.m_EatCallback);
    EXPECT_TRUE(layout.EditableSystems().empty());
    EXPECT_TRUE(layout.WorldComponents().empty());
    // Contrasts with the other tests, where the id is non-negative once Initialize has run.
    EXPECT_EQ(layout.Console().SinkId(), -1) << "the console registers in Initialize, not before";
}

namespace {

// An adapter that, as it dies, logs and checks the layout's console still hears it.
class WitnessSystem : public IEditableSystem {
public:
    // Keeps references, not copies, to the layout and the flag. Both must still exist when the
    // destructor runs, which happens inside the layout's own destruction.
    explicit WitnessSystem(EditorLayout& layout, bool& heard) : m_Layout(layout), m_Heard(heard) {}
    // Runs when the layout destroys its adapters. It logs a line and then reads the layout's
    // console. The flag is set only if that line is the console's newest entry, which holds only
    // while the console is still alive and registered.
    ~WitnessSystem() override {
        Logger::Log(LogLevel::INFO, "adapter going");
        // Copies the entries before inspecting the last one.
        const std::vector<ConsoleEntry> entries = m_Layout.Console().Entries();
        m_Heard = !entries.empty() && entries.back().message == "adapter going";
    }

private:
    EditorLayout& m_Layout;
    bool& m_Heard;
};

} // namespace

// The adapter is created and destroyed inside the layout's scope. The verdict is read only after
// the closing brace, once the layout's destructor has run.
TEST(EditorLayoutTest, TheConsoleOutlivesTheAdapters) {
    HeadlessImGui ui;
    bool heard = false;
    {
        EditorLayout layout;
        layout.Initialize();
        layout.RegisterEditableSystem(std::make_unique<WitnessSystem>(layout, heard));
        // A null registration adds nothing, so the count stays at one.
        layout.RegisterEditableSystem(nullptr);  // nothing to own
        EXPECT_EQ(layout.EditableSystems().size(), 1u);
    }
    // The flag is set during the layout's destruction at the end of the block above.
    EXPECT_TRUE(heard);
    Logger::Log(LogLevel::INFO, "after the layout is gone");  // reaches no console
}
