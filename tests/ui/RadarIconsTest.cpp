// RadarIcons: strips from a fixture folder through a fake GL, the frame shown at a given time, and
// drawing into a headless Dear ImGui draw list.
#include "tests/support/FakeGl.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestFiles.h"
#include "ui/RadarIcons.h"

#include <gtest/gtest.h>

namespace {

class RadarIconsTest : public ::testing::Test {
protected:
    void SetUp() override { FakeGl::Install(); }
    // Unload runs while the fake GL is still installed, so the textures it releases are recorded
    // by the fake before it is removed.
    void TearDown() override {
        RadarIcons::Unload();
        FakeGl::Uninstall();
    }

    std::string DataDir() const { return (m_Dir.Path() / "data").string(); }
    // Spelt as the module builds it (base folder + "/textures/radar/..."), so the logged paths match
    // on Windows too.
    std::filesystem::path File(const std::string& name) const {
        return std::filesystem::path(DataDir() + "/textures/radar/" + name);
    }

    // meteorite: a 6-frame strip; crystal: a strip that is not whole frames; darkmatter: a single
    // picture; void: a strip and a single, the strip wins; star: nothing; ship: too large.
    void WriteFixture() {
        UiTestFiles::WritePng(File("radar_meteorite_strip.png"), 96, 16);
        UiTestFiles::WritePng(File("radar_crystal_strip.png"), 100, 16);
        UiTestFiles::WritePng(File("radar_darkmatter.png"), 16, 16);
        UiTestFiles::WritePng(File("radar_void_strip.png"), 64, 16);
        UiTestFiles::WritePng(File("radar_void.png"), 16, 16);
        UiTestFiles::WritePng(File("radar_ship_strip.png"), 256, 32);
        // The cap has to be set before Load, since the size check happens there: 256 exceeds 128,
        // while the 96- and 64-wide strips and the single 16x16 pass.
        FakeGl::Get().maxTextureSize = 128;
    }

    TempDir m_Dir{"orvane-radar"};
};

} // namespace

TEST_F(RadarIconsTest, LoadsStripsBeforeSingleFilesAndRejectsWhatIsNotWholeFrames) {
    WriteFixture();
    LogCapture log;
    RadarIcons::Load(DataDir());
    const std::string dash = "\xE2\x80\x94";
    const std::vector<std::string> warnings = {
        "[RadarIcons] " + File("radar_crystal_strip.png").string() + " is 100x16 " + dash + " expected N square frames",
        "[RadarIcons] Missing icon: " + File("radar_star.png").string(),
        "[RadarIcons] " + File("radar_ship_strip.png").string() + " is 256x32 " + dash +
            " larger than this GPU's textures (128)",
    };
    EXPECT_EQ(log.Messages(LogLevel::WARN), warnings);
    // Three of the six kinds load: meteorite, darkmatter and void. Crystal and ship are refused
    // and star has no file.
    EXPECT_EQ(log.Messages(LogLevel::INFO), std::vector<std::string>{"[RadarIcons] Loaded 3/6 radar icons"});

    // Indexed by kind. From the counts, kind 0 is the six-frame meteorite strip and kind 3 is the
    // four-frame void strip, which won over its single picture.
    const int expectedFrames[6] = {6, 0, 1, 4, 0, 0};
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(RadarIcons::Stem(kind));
        EXPECT_EQ(RadarIcons::HasIcon(kind), expectedFrames[kind] > 0);
        EXPECT_EQ(RadarIcons::FrameCount(kind), expectedFrames[kind]);
    }
    // Indices just outside 0..5 report no icon rather than reading past the table.
    for (const int kind : {-1, 6}) EXPECT_FALSE(RadarIcons::HasIcon(kind));
    for (const FakeGl::Upload& upload : FakeGl::Get().uploads) {
        EXPECT_EQ(upload.minFilter, 0x2600);
        EXPECT_EQ(upload.magFilter, 0x2600);
    }
    // One texture is generated per loaded kind, so the crystal and ship strips are refused before
    // any texture is created.
    EXPECT_EQ(FakeGl::Get().generated.size(), 3u) << "no texture for a refused strip";
}

TEST_F(RadarIconsTest, LoadsOnceAndUnloadReleasesAll) {
    WriteFixture();
    RadarIcons::Load(DataDir());
    UiTestFiles::WritePng(File("radar_star.png"), 16, 16);
    // Load does nothing while icons are loaded, so the newly written star file (kind 4) is not
    // picked up.
    RadarIcons::Load(DataDir());  // no second load
    EXPECT_FALSE(RadarIcons::HasIcon(4));
    RadarIcons::Unload();
    for (int kind = 0; kind < 6; ++kind) EXPECT_FALSE(RadarIcons::HasIcon(kind));
    // Every texture name that was generated is also deleted, and in the same order.
    EXPECT_EQ(FakeGl::Get().deleted, FakeGl::Get().generated);

    RadarIcons::Load(DataDir());  // after the release a load works again
    EXPECT_TRUE(RadarIcons::HasIcon(4));
}

TEST_F(RadarIconsTest, WithoutAnEntryPointThereAreNoIcons) {
    WriteFixture();
    // The fake GL leaves out this one entry point, so Load cannot resolve all of its procs and
    // disables every icon.
    FakeGl::Get().withheld = "glBindTexture";
    LogCapture log;
    RadarIcons::Load(DataDir());
    EXPECT_EQ(log.Messages(LogLevel::ERROR),
              std::vector<std::string>{"[RadarIcons] Failed to load GL procs \xE2\x80\x94 radar icons disabled"});
    for (int kind = 0; kind < 6; ++kind) EXPECT_FALSE(RadarIcons::HasIcon(kind));
}

TEST(RadarIconsFrameTest, RunsAtSixFramesASecondWithAPhasePerKind) {
    struct Case {
        int frames, kind;
        double seconds;
        int frame;
    };
    // The frame is trunc(seconds * 6 + 1.7 * kind) mod frames. For example, kind 2 at 7.3 s gives
    // trunc(43.8 + 3.4) = 47, and 47 mod 1 = 0.
    const Case cases[] = {
        {6, 0, 1.0, 0},    // trunc(6.0) mod 6
        {6, 1, 1.0, 1},    // trunc(7.7) mod 6
        {6, 0, 0.5, 3},
        {4, 3, 0.0, 1},    // trunc(5.1) mod 4
        {6, 5, 2.3, 4},    // trunc(13.8 + 8.5) = 22, mod 6
        {1, 2, 7.3, 0},    // one still frame
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RadarIcons::FrameAt(c.frames, c.kind, c.seconds), c.frame) << c.frames << " " << c.kind << " " << c.seconds;
    }
}

TEST_F(RadarIconsTest, DrawsTheCurrentFrameOfAKindAndNothingForOthers) {
    WriteFixture();
    RadarIcons::Load(DataDir());
    HeadlessImGui ui;
    // Draw takes its time from Dear ImGui's clock, so kind 0 is at trunc(6.0) mod 6 = frame 0, the
    // strip's first sixth.
    ui.NewFrame(1.0f);  // Dear ImGui's clock now reads 1 s
    ASSERT_DOUBLE_EQ(ImGui::GetTime(), 1.0);
    ui.BeginWindow("radar", ImVec2(0, 0), ImVec2(400, 400));
    ImDrawList* drawList = ImGui::GetWindowDrawList();

    int first = drawList->VtxBuffer.Size;
    RadarIcons::Draw(drawList, 0, ImVec2(100, 100), 20.0f, IM_COL32(255, 255, 255, 255));
    std::vector<DrawnQuad> quads = QuadsFrom(drawList, first);
    ASSERT_EQ(quads.size(), 1u);
    // The quad is centred on the position with the given size as its side, so 100 ± 10 gives the
    // edges at 90 and 110.
    EXPECT_FLOAT_EQ(quads[0].min.x, 90.0f);
    EXPECT_FLOAT_EQ(quads[0].max.y, 110.0f);
    EXPECT_FLOAT_EQ(quads[0].uvMin.x, 0.0f);          // frame 0 of 6
    EXPECT_FLOAT_EQ(quads[0].uvMax.x, 1.0f / 6.0f);

    first = drawList->VtxBuffer.Size;
    RadarIcons::Draw(drawList, 3, ImVec2(100, 100), 20.0f, IM_COL32(255, 0, 0, 128));
    quads = QuadsFrom(drawList, first);
    ASSERT_EQ(quads.size(), 1u);
    // The tint passed in is kept unchanged as the quad's vertex colour.
    EXPECT_FLOAT_EQ(quads[0].uvMin.x, 3.0f / 4.0f);   // trunc(6 + 5.1) mod 4 = 3
    EXPECT_EQ(quads[0].colour, IM_COL32(255, 0, 0, 128));

    first = drawList->VtxBuffer.Size;
    // Missing kinds, out-of-range kinds and a null draw list all return without adding a vertex.
    for (const int kind : {-1, 1, 4, 6}) RadarIcons::Draw(drawList, kind, ImVec2(100, 100), 20.0f, IM_COL32_WHITE);
    RadarIcons::Draw(nullptr, 0, ImVec2(100, 100), 20.0f, IM_COL32_WHITE);
    EXPECT_EQ(drawList->VtxBuffer.Size, first);
    ImGui::End();
    ui.EndFrame();
}
