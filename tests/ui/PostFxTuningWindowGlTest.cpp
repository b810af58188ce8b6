// PostFxTuningWindow in a real user-interface frame: typed values held within their ranges,
// untouched bytes left alone, a collapsed window that changes nothing, and a new sea colour that
// the rebake button brings to the loaded ocean.
#include "tests/support/GlTestContext.h"
#include "tests/support/ImGuiFrames.h"
#include "tests/world/TestTables.h"
#include "ui/PostFxTuningWindow.h"
#include "world/WaterStyle.h"
#include "world/World.h"
#include "world/WorldChunk.h"

#include <imgui_internal.h>

namespace {

class PostFxTuningWindowGlTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(1280, 720);
    }
};

// The frame rectangle of the last item drawn.
struct ItemRect {
    ImVec2 min, max;
    ImVec2 Centre() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
};

} // namespace

TEST_F(PostFxTuningWindowGlTest, AValueTypedIntoAByteSliderIsHeldWithinItsRange) {
    std::uint8_t level = 60;
    std::uint8_t untouched = 33;
    ItemRect slider;
    const auto draw = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::Begin("slider test");
        PostFxTuningWindow::SliderByte("Contact foam", level, 0, 127);
        slider = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
        PostFxTuningWindow::SliderByte("Churn boost", untouched, 0, 127);
        ImGui::End();
    };
    ImGuiFrames::Settle(draw);
    // Ctrl+click turns the slider into a text field; 300 would wrap round to 44 in a byte.
    // The item's rectangle includes the label on the right: click into the slider's frame.
    ImGuiFrames::Click(slider.min.x + 20.0f, slider.Centre().y, draw, true);
    ImGuiFrames::Run([](ImGuiIO& io) { io.AddKeyEvent(ImGuiKey_A, true); io.AddKeyEvent(ImGuiMod_Ctrl, true); }, draw);
    ImGuiFrames::Run([](ImGuiIO& io) { io.AddKeyEvent(ImGuiKey_A, false); io.AddKeyEvent(ImGuiMod_Ctrl, false); }, draw);
    ImGuiFrames::Type("300", draw);
    ImGuiFrames::PressKey(ImGuiKey_Enter, draw);
    ImGuiFrames::Settle(draw);
    EXPECT_EQ(level, 127);
    EXPECT_EQ(untouched, 33);
}

TEST_F(PostFxTuningWindowGlTest, ATypedColourComponentIsHeldWithinTheByte) {
    std::uint8_t rgb[3] = {10, 22, 64};
    ItemRect edit;
    const auto draw = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("colour test");
        PostFxTuningWindow::ColorEditBytes("Sea deep", &rgb[0], &rgb[1], &rgb[2]);
        edit = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
        ImGui::End();
    };
    ImGuiFrames::Settle(draw);
    // The first of the three component fields (red) starts at the left of the editor.
    const float x = edit.min.x + 10.0f;
    const float y = edit.Centre().y;
    ImGuiFrames::Click(x, y, draw, true);
    ImGuiFrames::Run([](ImGuiIO& io) { io.AddKeyEvent(ImGuiKey_A, true); io.AddKeyEvent(ImGuiMod_Ctrl, true); }, draw);
    ImGuiFrames::Run([](ImGuiIO& io) { io.AddKeyEvent(ImGuiKey_A, false); io.AddKeyEvent(ImGuiMod_Ctrl, false); }, draw);
    ImGuiFrames::Type("300", draw);
    ImGuiFrames::PressKey(ImGuiKey_Enter, draw);
    ImGuiFrames::Settle(draw);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 22);
    EXPECT_EQ(rgb[2], 64);
}

TEST_F(PostFxTuningWindowGlTest, ANewSeaDeepAndTheRebakeButtonRecolourTheLoadedSea) {
    TestTables::Load();
    World world;
    WorldChunk& chunk = *world.Chunks().GetOrCreateChunk(0, 0);
    // Ocean water without foam, deep below the sea level row, where the depth fade is strongest.
    for (int y = 100; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            chunk.SetCell(x, y, TestTables::kWater);
            chunk.SetWaterShade(x, y, 0x80);
        }
    }
    chunk.RebakeColors();
    const auto red = [&chunk] { return chunk.Pixels().Data()[(128 + 250 * 256) * 4]; };
    const int before = red();

    const WaterStyle saved = GetWaterStyle();
    WaterStyle& live = GetWaterStyle();
    bool open = true;
    ImVec2 lastRow;  // the window's last row holds the rebake button, at its left
    const auto draw = [&] {
        PostFxTuningWindow::Draw(open, world, live);
        if (ImGuiWindow* window = ImGui::FindWindowByName("PostFX Tuning")) {
            lastRow = ImVec2(window->DC.CursorStartPos.x + 8.0f,
                             window->DC.CursorPosPrevLine.y + window->DC.PrevLineSize.y * 0.5f);
        }
    };
    ImGuiFrames::Settle(draw);
    live.seaDeep[0] = 250;  // a new "Sea deep"
    live.seaDeep[1] = 0;
    live.seaDeep[2] = 0;
    ImGuiFrames::Settle(draw);
    EXPECT_EQ(red(), before);  // the loaded water keeps its colour until the rebake

    ImGuiFrames::Click(lastRow.x, lastRow.y, draw);
    EXPECT_GT(red(), before + 60);
    EXPECT_TRUE(open);
    GetWaterStyle() = saved;
}

TEST_F(PostFxTuningWindowGlTest, ACollapsedOrClosedWindowChangesNothing) {
    TestTables::Load();
    World world;
    WaterStyle& live = GetWaterStyle();
    const WaterStyle saved = live;
    bool open = false;
    const auto draw = [&] { PostFxTuningWindow::Draw(open, world, live); };
    ImGuiFrames::Settle(draw);
    EXPECT_EQ(ImGui::FindWindowByName("PostFX Tuning"), nullptr);  // never begun while closed

    open = true;
    ImGuiFrames::Run(nullptr, [&] {
        ImGui::SetNextWindowCollapsed(true);
        draw();
    });
    ImGuiFrames::Settle(draw);
    ImGuiWindow* window = ImGui::FindWindowByName("PostFX Tuning");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Collapsed);
    // Clicks over where the sliders would be reach nothing.
    ImGuiFrames::Click(window->Pos.x + 100.0f, window->Pos.y + 120.0f, draw);
    EXPECT_EQ(live.seaSurfaceFoam, saved.seaSurfaceFoam);
    EXPECT_EQ(live.depthFadeRange, saved.depthFadeRange);
}
