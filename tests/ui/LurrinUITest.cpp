// LurrinUI: loading the tilesheet through the texture seam (a fake GL) and the geometry that the
// skin adds to a Dear ImGui draw list, skinned and flat.
#include "tests/support/FakeGl.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestFiles.h"
#include "ui/LurrinUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);

// The texture of the draw command that holds the last index added.
ImTextureID TextureOfLastIndex(const ImDrawList* drawList) {
    // The draw list's last index belongs to the last piece drawn. Searching every command's index
    // range finds its texture even when ImGui split the draw into several commands.
    const unsigned int last = static_cast<unsigned int>(drawList->IdxBuffer.Size - 1);
    for (const ImDrawCmd& cmd : drawList->CmdBuffer) {
        if (cmd.IdxOffset <= last && last < cmd.IdxOffset + cmd.ElemCount) return cmd.GetTexID();
    }
    // No command covers the index, for example on an empty list, so the caller sees texture 0.
    return ImTextureID{0};
}

// The fixture brings up a fresh fake GL for each test, and TearDown calls Unload before removing
// it, so a skin loaded by a test is released while GL calls still reach the fake.
class LurrinUITest : public ::testing::Test {
protected:
    void SetUp() override { FakeGl::Install(); }
    void TearDown() override {
        LurrinUI::Unload();
        FakeGl::Uninstall();
    }

    std::string DataDir() const { return (m_Dir.Path() / "data").string(); }

    // Loads a sheet of the given size; true when the skin came up.
    bool LoadSheet(int width = 320, int height = 224) {
        // The sheet is written at the path LurrinUI reads from the data folder; by default it has
        // the smallest size the cases below accept.
        UiTestFiles::WritePng(UiTestFiles::SheetPath(DataDir()), width, height);
        LurrinUI::Load(DataDir());
        return LurrinUI::IsLoaded();
    }

    TempDir m_Dir{"orvane-skin"};
};

} // namespace

// Each case writes or omits a sheet in its own temporary folder and configures the fake GL. It
// then expects exactly one log line at the given level and checks that no texture name is made
// unless the sheet is used. The size cases show the sheet must be at least 320x224, and a driver
// limit of 256 refuses a 320-wide sheet before any texture is generated.
TEST_F(LurrinUITest, LoadsOnlyAUsableSheetAndLogsWhyNot) {
    const std::string dash = "\xE2\x80\x94";
    struct Case {
        const char* name;
        int width, height;   // 0: no file, -1: a file that is no picture
        const char* withheld;
        int maxTextureSize;
        bool loaded;
        LogLevel level;
        std::string message;  // "{path}" stands for the sheet's path
    };
    const Case cases[] = {
        {"the smallest usable sheet", 320, 224, "", 16384, true, LogLevel::INFO, "[LurrinUI] Loaded tilesheet {path} (320x224)"},
        {"a larger sheet", 640, 448, "", 16384, true, LogLevel::INFO, "[LurrinUI] Loaded tilesheet {path} (640x448)"},
        {"one column short", 319, 224, "", 16384, false, LogLevel::ERROR,
         "[LurrinUI] Tilesheet {path} is 319x224 " + dash + " expected at least 320x224"},
        {"one row short", 320, 223, "", 16384, false, LogLevel::ERROR,
         "[LurrinUI] Tilesheet {path} is 320x223 " + dash + " expected at least 320x224"},
        {"no file", 0, 0, "", 16384, false, LogLevel::ERROR, "[LurrinUI] Could not load tilesheet: {path}"},
        {"not a picture", -1, 0, "", 16384, false, LogLevel::ERROR, "[LurrinUI] Could not load tilesheet: {path}"},
        {"no glTexImage2D", 320, 224, "glTexImage2D", 16384, false, LogLevel::ERROR,
         "[LurrinUI] Failed to load GL procs " + dash + " Lurrin UI disabled"},
        {"beyond the driver's size", 320, 224, "", 256, false, LogLevel::ERROR,
         "[LurrinUI] Tilesheet {path} (320x224) could not be uploaded (largest texture 256)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("orvane-skin-case");
        const std::string data = (dir.Path() / "data").string();
        const std::filesystem::path sheet = UiTestFiles::SheetPath(data);
        if (c.width > 0) UiTestFiles::WritePng(sheet, c.width, c.height);
        if (c.width < 0) UiTestFiles::WriteGarbage(sheet);
        // Installing again gives this case empty upload and name lists, which the exact count of
        // one upload below relies on.
        FakeGl::State& gl = FakeGl::Install();
        gl.withheld = c.withheld;
        gl.maxTextureSize = c.maxTextureSize;

        LogCapture log;
        LurrinUI::Load(data);
        EXPECT_EQ(LurrinUI::IsLoaded(), c.loaded);
        std::string expected = c.message;
        // 6 is the length of "{path}"; the placeholder is swapped for the sheet's real path.
        if (const size_t at = expected.find("{path}"); at != std::string::npos) expected.replace(at, 6, sheet.string());
        const std::vector<std::string> lines = log.Messages(c.level);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], expected);
        if (c.loaded) {
            ASSERT_EQ(gl.uploads.size(), 1u);
            EXPECT_EQ(gl.uploads[0].width, c.width);
            EXPECT_EQ(gl.uploads[0].minFilter, 0x2600);  // nearest both ways: crisp pixels
            EXPECT_EQ(gl.uploads[0].magFilter, 0x2600);
        } else {
            EXPECT_TRUE(gl.generated.empty()) << "a texture was made for a sheet that is not used";
        }
        LurrinUI::Unload();
        EXPECT_FALSE(LurrinUI::IsLoaded());
        // Unload deletes every texture name that was made; in the failing cases both lists are
        // empty.
        EXPECT_EQ(gl.deleted, gl.generated);
    }
}

// A failed Load marks the skin as settled: a later Load does nothing and logs nothing, even after
// the sheet appears. Only Unload clears that, after which Load reads the sheet again.
TEST_F(LurrinUITest, AFailedLoadIsNotRetriedAndUnloadStartsAfresh) {
    LogCapture log;
    LurrinUI::Load(DataDir());  // nothing there yet
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    UiTestFiles::WritePng(UiTestFiles::SheetPath(DataDir()), 320, 224);
    LurrinUI::Load(DataDir());
    EXPECT_FALSE(LurrinUI::IsLoaded());
    EXPECT_EQ(log.Lines().size(), 1u) << "a second load logged";

    LurrinUI::Unload();
    LurrinUI::Load(DataDir());
    EXPECT_TRUE(LurrinUI::IsLoaded());
    LurrinUI::Unload();
    EXPECT_FALSE(LurrinUI::IsLoaded());
    EXPECT_EQ(FakeGl::Get().deleted, FakeGl::Get().generated);
}

// Each case draws one nine-slice and checks its pieces. The tile {col,row} maps to texels
// 32*col..32*col+32 on the 320x224 sheet. The corner size k is held to at most half the rectangle
// and at most 15.5 texels: width 10 with corner 12 gives 5, leaving a zero-width centre column
// that is skipped (2 columns x 3 rows = 6 pieces). A corner of 0 or below leaves only the
// stretched centre.
TEST_F(LurrinUITest, NineSliceTakesAsManyTexelsAsItCoversAtTheCorners) {
    ASSERT_TRUE(LoadSheet());
    const unsigned int texture = FakeGl::Get().generated.at(0);
    struct Case {
        const char* name;
        ImVec2 min, max;
        TileCoord tile;
        float corner;
        int quads;       // pieces with a positive size
        float k;         // the corner size used
    };
    const Case cases[] = {
        {"a wide panel", {10, 20}, {110, 80}, {0, 0}, 12.0f, 9, 12.0f},
        {"narrower than two corners", {0, 0}, {10, 40}, {0, 0}, 12.0f, 6, 5.0f},  // centre column skipped
        {"corner 0: the stretched centre only", {0, 0}, {50, 50}, {3, 0}, 0.0f, 1, 0.0f},
        {"a corner past half a tile", {0, 0}, {200, 200}, {9, 0}, 40.0f, 9, 15.5f},
        {"a negative corner counts as 0", {0, 0}, {50, 50}, {0, 0}, -3.0f, 1, 0.0f},
    };
    HeadlessImGui ui;
    ui.NewFrame();
    ui.BeginWindow("nine", ImVec2(0, 0), ImVec2(400, 400));
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only vertices added from here on belong to this case's slice, so QuadsFrom reads the
        // pieces this call drew.
        const int first = drawList->VtxBuffer.Size;
        LurrinUI::DrawNineSlice(drawList, c.min, c.max, c.tile, c.corner, kWhite);
        const std::vector<DrawnQuad> quads = QuadsFrom(drawList, first);
        ASSERT_EQ(static_cast<int>(quads.size()), c.quads);
        EXPECT_EQ(TextureOfLastIndex(drawList), static_cast<ImTextureID>(texture)) << "skin pieces must be drawn with the sheet";
        // Texture coordinates are in sheet fractions: tile column 3 starts at 96/320 = 0.3.
        const float u0 = 32.0f * c.tile.col / 320.0f;
        const float v0 = 32.0f * c.tile.row / 224.0f;
        // The first piece: top-left corner, or the centre when there are no corners.
        EXPECT_FLOAT_EQ(quads[0].min.x, c.min.x);
        // A k-pixel corner takes exactly k texels, so corners are neither stretched nor shrunk.
        if (c.k > 0.0f) {
            EXPECT_FLOAT_EQ(quads[0].max.x - quads[0].min.x, c.k);
            EXPECT_FLOAT_EQ(quads[0].uvMin.x, u0);
            EXPECT_FLOAT_EQ(quads[0].uvMax.x, u0 + c.k / 320.0f);
            EXPECT_FLOAT_EQ(quads[0].uvMax.y, v0 + c.k / 224.0f);
            // The bottom-right corner ends on the tile's last texel.
            EXPECT_FLOAT_EQ(quads.back().max.x, c.max.x);
            EXPECT_FLOAT_EQ(quads.back().uvMax.x, u0 + 32.0f / 320.0f);
            // The bottom row of corners starts k texels above the tile's bottom edge.
            EXPECT_FLOAT_EQ(quads.back().uvMin.y, v0 + (32.0f - c.k) / 224.0f);
        } else {
            EXPECT_FLOAT_EQ(quads[0].max.x, c.max.x);
            EXPECT_FLOAT_EQ(quads[0].uvMin.x, u0);
            EXPECT_FLOAT_EQ(quads[0].uvMax.x, u0 + 32.0f / 320.0f);
            EXPECT_FLOAT_EQ(quads[0].uvMax.y, v0 + 32.0f / 224.0f);
        }
        for (const DrawnQuad& q : quads) EXPECT_EQ(q.colour, kWhite);
    }
    // A null draw list must return without drawing anything or crashing.
    LurrinUI::DrawNineSlice(nullptr, ImVec2(0, 0), ImVec2(10, 10), {0, 0}, 4.0f, kWhite);  // no draw list: nothing
    ImGui::End();
    ui.EndFrame();
}

// The bar art spans texels 128..224 by 194..222, 28 high. Each cap's width is 10/28 of the bar's
// height, and is limited to half the bar's width. The fill sits inside a margin m = height * 4/28
// (4 for a 28-high bar). With 300 wide, half full gives (300 - 2*4) * 0.5 = 146 and full gives
// 292. Fractions are held within 0 and 1 and NaN counts as 0. A fill under half a pixel (0.001 *
// 292 ≈ 0.29) is not drawn.
TEST_F(LurrinUITest, ProgressBarCapsFillAndHighlight) {
    ASSERT_TRUE(LoadSheet());
    constexpr ImU32 kFill = IM_COL32(60, 200, 60, 255);
    struct Case {
        const char* name;
        ImVec2 min, max;
        float fraction;
        float cap;        // width of each end piece
        int artQuads;     // end pieces and middle with a positive width
        float fillWidth;  // 0: no fill drawn
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"half full", {0, 0}, {300, 28}, 0.5f, 10.0f, 3, 146.0f},
        {"empty shows only the frame", {0, 0}, {300, 28}, 0.0f, 10.0f, 3, 0.0f},
        {"a fill under half a pixel is not drawn", {0, 0}, {300, 28}, 0.001f, 10.0f, 3, 0.0f},
        {"over full fills like full", {0, 0}, {300, 28}, 1.7f, 10.0f, 3, 292.0f},
        {"below empty is empty", {0, 0}, {300, 28}, -0.5f, 10.0f, 3, 0.0f},
        {"not a number is empty", {0, 0}, {300, 28}, nan, 10.0f, 3, 0.0f},
        {"narrow: caps of half the width, no middle", {0, 0}, {16, 28}, 1.0f, 8.0f, 2, 8.0f},
        {"a low bar keeps the art's proportions", {0, 0}, {44, 9}, 0.5f, 9.0f * 10.0f / 28.0f, 3,
         (44.0f - 2.0f * 9.0f * 4.0f / 28.0f) * 0.5f},
    };
    HeadlessImGui ui;
    ui.NewFrame();
    ui.BeginWindow("bars", ImVec2(0, 0), ImVec2(400, 400));
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int first = drawList->VtxBuffer.Size;
        LurrinUI::DrawProgressBar(drawList, c.min, c.max, c.fraction, kFill, kWhite);
        const std::vector<DrawnQuad> quads = QuadsFrom(drawList, first);
        // A drawn fill adds two quads after the art: the fill colour and then the highlight.
        ASSERT_EQ(static_cast<int>(quads.size()), c.artQuads + (c.fillWidth > 0.0f ? 2 : 0));
        EXPECT_NEAR(quads[0].max.x - quads[0].min.x, c.cap, 1e-4);
        EXPECT_FLOAT_EQ(quads[0].uvMin.x, 128.0f / 320.0f);
        EXPECT_FLOAT_EQ(quads[0].uvMin.y, 194.0f / 224.0f);
        EXPECT_FLOAT_EQ(quads[0].uvMax.y, 222.0f / 224.0f);
        // The last art piece ends on the art's right edge, texel 224.
        EXPECT_FLOAT_EQ(quads[c.artQuads - 1].uvMax.x, 224.0f / 320.0f);
        if (c.fillWidth > 0.0f) {
            const float h = c.max.y - c.min.y;
            const float m = h * 4.0f / 28.0f;
            const DrawnQuad& fill = quads[static_cast<size_t>(c.artQuads)];
            const DrawnQuad& sheen = quads[static_cast<size_t>(c.artQuads + 1)];
            EXPECT_EQ(fill.colour, kFill);
            EXPECT_NEAR(fill.min.x, c.min.x + m, 1e-4);
            EXPECT_NEAR(fill.max.x - fill.min.x, c.fillWidth, 1e-3);
            EXPECT_NEAR(fill.max.y, c.max.y - m, 1e-4);
            EXPECT_EQ(sheen.colour, LurrinUI::kBarHighlight);
            // The highlight covers 42% of the fill's height, 0.42 * 20 = 8.4 for a 28-high bar.
            EXPECT_NEAR(sheen.max.y - sheen.min.y, 0.42f * (h - 2.0f * m), 1e-4);
        }
    }
    // A bar with no height, no width or no draw list adds no vertices.
    const int before = drawList->VtxBuffer.Size;
    LurrinUI::DrawProgressBar(drawList, ImVec2(0, 0), ImVec2(100, 0), 0.5f, kFill, kWhite);  // no height
    LurrinUI::DrawProgressBar(drawList, ImVec2(5, 0), ImVec2(5, 10), 0.5f, kFill, kWhite);   // no width
    LurrinUI::DrawProgressBar(nullptr, ImVec2(0, 0), ImVec2(100, 10), 0.5f, kFill, kWhite);
    EXPECT_EQ(drawList->VtxBuffer.Size, before);
    ImGui::End();
    ui.EndFrame();
}

// Without a sheet, panels and bars fall back to flat fills in the fixed kFlat* colours. The panel
// ignores its tint, while the bar still uses the caller's fill colour and the shared highlight.
TEST_F(LurrinUITest, WithoutTheSheetPanelsAndBarsAreFlat) {
    LurrinUI::Load(DataDir());  // no sheet
    ASSERT_FALSE(LurrinUI::IsLoaded());
    HeadlessImGui ui;
    ui.NewFrame();
    ui.BeginWindow("flat", ImVec2(0, 0), ImVec2(400, 400));
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    // Collects the colours of the vertices added since first, so each draw's colours are checked
    // on their own.
    auto coloursFrom = [drawList](int first) {
        std::vector<ImU32> colours;
        for (int i = first; i < drawList->VtxBuffer.Size; ++i) colours.push_back(drawList->VtxBuffer[i].col);
        return colours;
    };
    auto has = [](const std::vector<ImU32>& colours, ImU32 colour) {
        return std::find(colours.begin(), colours.end(), colour) != colours.end();
    };

    int first = drawList->VtxBuffer.Size;
    LurrinUI::DrawNineSlice(drawList, ImVec2(10, 10), ImVec2(110, 60), {0, 0}, 12.0f, IM_COL32(255, 0, 0, 255));
    std::vector<ImU32> colours = coloursFrom(first);
    EXPECT_TRUE(has(colours, LurrinUI::kFlatPanelFill));
    EXPECT_TRUE(has(colours, LurrinUI::kFlatPanelOutline));
    EXPECT_FALSE(has(colours, IM_COL32(255, 0, 0, 255))) << "the flat look ignores the tint";

    first = drawList->VtxBuffer.Size;
    LurrinUI::DrawProgressBar(drawList, ImVec2(0, 100), ImVec2(300, 128), 0.5f, IM_COL32(60, 200, 60, 255), kWhite);
    colours = coloursFrom(first);
    EXPECT_TRUE(has(colours, LurrinUI::kFlatBarBase));
    EXPECT_TRUE(has(colours, IM_COL32(60, 200, 60, 255)));
    EXPECT_TRUE(has(colours, LurrinUI::kBarHighlight));
    ImGui::End();
    ui.EndFrame();
}

// The button sizes itself to its label plus 24 in width and 14 in height. Its skin is tinted by
// ScaleTint with 1.12 while hovered and 0.82 while held, and the label drops by one pixel while
// held. The idle frame runs first because it records the label's resting height.
TEST_F(LurrinUITest, ButtonSizesItselfAndTintsWhileHoveredAndHeld) {
    ASSERT_TRUE(LoadSheet());
    HeadlessImGui ui;
    const ImU32 tint = IM_COL32(101, 240, 200, 77);
    const ImVec2 buttonPos(50, 50);
    struct Frame {
        const char* name;
        ImVec2 mouse;
        bool down;
        float factor;
        float labelDrop;
    };
    const Frame frames[] = {
        {"idle", ImVec2(600, 600), false, 1.0f, 0.0f},
        {"hovered", ImVec2(55, 55), false, 1.12f, 0.0f},
        {"held", ImVec2(55, 55), true, 0.82f, 1.0f},
    };
    float idleTextY = 0.0f;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        // The mouse state is set before NewFrame so ImGui sees the hover and press on this frame.
        ui.SetMouse(f.mouse, f.down);
        ui.NewFrame();
        ui.BeginWindow("buttons", ImVec2(0, 0), ImVec2(400, 400));
        ImGui::SetCursorScreenPos(buttonPos);
        ImDrawList* drawList = ImGui::GetWindowDrawList();
        const int first = drawList->VtxBuffer.Size;
        LurrinUI::DrawButton("##plus", "+", ImVec2(0, 0), {0, 0}, tint, IM_COL32(0, 0, 0, 255), 6.0f);
        const ImVec2 label = ImGui::CalcTextSize("+");
        EXPECT_FLOAT_EQ(ImGui::GetItemRectSize().x, label.x + 24.0f);
        EXPECT_FLOAT_EQ(ImGui::GetItemRectSize().y, label.y + 14.0f);
        const DrawnQuad corner = QuadsFrom(drawList, first).at(0);
        EXPECT_EQ(corner.colour, LurrinUI::ScaleTint(tint, f.factor));
        EXPECT_EQ(corner.min.x, buttonPos.x);
        // The label's glyph quads come after the nine pieces; their top tells where the label sits.
        const float textY = drawList->VtxBuffer[first + 9 * 4].pos.y;
        if (f.factor == 1.0f) idleTextY = textY;
        else EXPECT_FLOAT_EQ(textY - idleTextY, f.labelDrop);
        ImGui::End();
        ui.EndFrame();
    }
}

// Each colour channel is multiplied and truncated, with 255 as the cap. Alpha is kept. For example
// 101 * 1.12 = 113.12 gives 113, 240 * 0.82 = 196.8 gives 196, and 240 * 1.12 = 268.8 caps at 255.
TEST(LurrinUITintTest, ScalesColourChannelsCapsThemAndKeepsAlpha) {
    struct Case {
        ImU32 tint;
        float factor;
        ImU32 expected;
    };
    const Case cases[] = {
        {IM_COL32(101, 240, 0, 77), 1.12f, IM_COL32(113, 255, 0, 77)},  // 240 * 1.12 caps at 255
        {IM_COL32(101, 240, 255, 255), 0.82f, IM_COL32(82, 196, 209, 255)},
        {IM_COL32(255, 255, 255, 0), 1.12f, IM_COL32(255, 255, 255, 0)},
        {IM_COL32(10, 20, 30, 40), 1.0f, IM_COL32(10, 20, 30, 40)},
    };
    for (const Case& c : cases) EXPECT_EQ(LurrinUI::ScaleTint(c.tint, c.factor), c.expected);
}

// The frame is drawn on the current window's draw list around the window, widened by the pad on
// each side. A window at (100,60) sized 200x120 with pad 4 gives (96,56) to (304,184). Tile column
// 3 starts at u = 96/320.
TEST_F(LurrinUITest, WindowFrameCoversTheWindowAndItsPad) {
    ASSERT_TRUE(LoadSheet());
    HeadlessImGui ui;
    ui.NewFrame();
    ui.BeginWindow("framed", ImVec2(100, 60), ImVec2(200, 120));
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const int first = drawList->VtxBuffer.Size;
    LurrinUI::DrawWindowFrame({3, 0}, 10.0f, kWhite, 4.0f);
    const std::vector<DrawnQuad> quads = QuadsFrom(drawList, first);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_FLOAT_EQ(quads.front().min.x, 96.0f);
    EXPECT_FLOAT_EQ(quads.front().min.y, 56.0f);
    EXPECT_FLOAT_EQ(quads.back().max.x, 304.0f);
    EXPECT_FLOAT_EQ(quads.back().max.y, 184.0f);
    EXPECT_FLOAT_EQ(quads.front().uvMin.x, 96.0f / 320.0f);
    ImGui::End();
    ui.EndFrame();
}
