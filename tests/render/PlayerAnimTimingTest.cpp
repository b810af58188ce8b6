// PlayerAnimTiming: the defaults, the timing file's entries one by one, holds, and the frame
// arithmetic at its edges.
#include "render/PlayerAnimTiming.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// PlayerAnimTiming is one static table shared by the whole process, so each test starts and ends
// on the defaults, and a file loaded here cannot change the frames of later tests.
class PlayerAnimTimingTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerAnimTiming::ResetToDefaults(); }
    void TearDown() override { PlayerAnimTiming::ResetToDefaults(); }

    // Loads a timing file with this text.
    void LoadText(const std::string& json) {
        // Every load writes the same file name in this test's temporary directory, so a later
        // LoadText replaces the earlier text.
        WriteTextFile(m_Dir.Path() / "player_anim.json", json);
        PlayerAnimTiming::Load(m_Dir.File("player_anim.json").c_str());
    }

    TempDir m_Dir{"orvane-anim-timing"};
    LogCapture m_Log;
};

// The defaults: walk at 11 fps starts frame 1 at 1/11 s, so a millisecond either side gives frame
// 1 or 0; hurt lasts 0.3 s over two frames, and idle's two frames at 8 fps last 0.25 s.
TEST_F(PlayerAnimTimingTest, WithoutAFileTheDefaultsPlayAndOneWarningSaysSo) {
    PlayerAnimTiming::Load(m_Dir.File("missing.json").c_str());
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "not found \xE2\x80\x94 using built-in defaults."), 1);
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimWalk, 1.0f / 11.0f + 0.001f, 6, true), 1);
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimWalk, 1.0f / 11.0f - 0.001f, 6, true), 0);
    EXPECT_FLOAT_EQ(PlayerAnimTiming::CycleDuration(kAnimHurt, 2), 0.3f);
    EXPECT_FLOAT_EQ(PlayerAnimTiming::CycleDuration(kAnimIdle, 2), 0.25f);
}

// A positive duration wins over fps and warns once when both are given; a duration of 0 counts as
// absent, so fps 20 is taken; non-positive numbers, non-object entries and unknown names leave the
// default 11 fps without a warning.
TEST_F(PlayerAnimTimingTest, EntriesTakeADurationOrARate) {
    struct Case {
        const char* json;
        float fps;
        float duration;
        int warnings;  // "declares both"
    };
    const Case cases[] = {
        {R"({"walk": {"duration": 0.5}})", 0.0f, 0.5f, 0},
        {R"({"walk": {"duration": 0.5, "fps": 20}})", 0.0f, 0.5f, 1},
        {R"({"walk": {"duration": 0, "fps": 20}})", 20.0f, 0.0f, 0},
        {R"({"walk": {"fps": -3}})", 11.0f, 0.0f, 0},       // zero and negative numbers are ignored
        {R"({"walk": 7, "unknown": {"fps": 2}})", 11.0f, 0.0f, 0},  // not an object: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        PlayerAnimTiming::ResetToDefaults();
        // Table and log are reset per case, so each case's counts see only its own file.
        m_Log.Clear();
        LoadText(c.json);
        EXPECT_FLOAT_EQ(PlayerAnimTiming::Get(kAnimWalk).fps, c.fps);
        EXPECT_FLOAT_EQ(PlayerAnimTiming::Get(kAnimWalk).duration, c.duration);
        EXPECT_EQ(m_Log.Count(LogLevel::WARN, "'walk' declares both 'duration' and 'fps'"), c.warnings);
        EXPECT_EQ(m_Log.Count(LogLevel::WARN), c.warnings);
    }
    // A 0.5 s walk over six frames: each frame 1/12 s, whatever the frame count.
    PlayerAnimTiming::ResetToDefaults();
    LoadText(R"({"walk": {"duration": 0.5}})");
    // 0.5 s over six frames is 1/12 ≈ 0.083 s a frame: 0.09 s is in frame 1, and 0.51 s wraps to
    // 0.01 s, frame 0.
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimWalk, 0.09f, 6, true), 1);
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimWalk, 0.51f, 6, true), 0);
    EXPECT_FLOAT_EQ(PlayerAnimTiming::CycleDuration(kAnimWalk, 6), 0.5f);
}

TEST_F(PlayerAnimTimingTest, AMalformedEntryKeepsItsValueAndTheOthersStillLoad) {
    // "fast" is not a number, so only the idle entry is refused and keeps its 8 fps, while the
    // walk entry still takes 20.
    LoadText(R"({"idle": {"fps": "fast"}, "walk": {"fps": 20}})");
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "PlayerAnimTiming: malformed entry 'idle' in '"), 1);
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "\xE2\x80\x94 keeping default."), 1);
    EXPECT_FLOAT_EQ(PlayerAnimTiming::Get(kAnimIdle).fps, 8.0f);
    EXPECT_FLOAT_EQ(PlayerAnimTiming::Get(kAnimWalk).fps, 20.0f);
}

// Each hold must be an integer from 0 to 1000 in an array, empty included; a negative, 1001, 1e30,
// a string or a bare number refuses the whole entry.
TEST_F(PlayerAnimTimingTest, HoldsOutsideTheirRangeMakeTheEntryMalformed) {
    struct Case {
        const char* holds;
        bool accepted;
    };
    const Case cases[] = {
        {"[3, 1]", true},
        {"[1000, 0]", true},
        {"[]", true},
        {"[5, -1]", false},
        {"[1001, 1]", false},
        {"[2147483647, 2147483647]", false},  // would overflow an int sum
        {"[1e30]", false},
        {"[1, \"two\"]", false},
        {"4", false},                          // not an array
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holds);
        PlayerAnimTiming::ResetToDefaults();
        m_Log.Clear();
        LoadText(std::string(R"({"idle": {"fps": 4, "holds": )") + c.holds + "}}");
        EXPECT_EQ(m_Log.Count(LogLevel::WARN, "malformed entry 'idle'"), c.accepted ? 0 : 1);
        // A refused entry keeps its old value whole: the rate in the same member is not taken either.
        EXPECT_FLOAT_EQ(PlayerAnimTiming::Get(kAnimIdle).fps, c.accepted ? 4.0f : 8.0f);
        // Refused holds leave none stored, and CycleUnits then counts one unit per frame: two for
        // two frames.
        if (!c.accepted) {
            EXPECT_TRUE(PlayerAnimTiming::Get(kAnimIdle).holds.empty());
            EXPECT_EQ(PlayerAnimTiming::CycleUnits(kAnimIdle, 2), 2);
        }
    }
}

TEST_F(PlayerAnimTimingTest, HoldsStretchFramesOnlyWhenTheyMatchTheStrip) {
    LoadText(R"({"idle": {"holds": [3, 1]}})");
    // Two frames at 8 units per second: frame 0 for 3/8 s, frame 1 for 1/8 s.
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimIdle, 0.30f, 2, true), 0);
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimIdle, 0.40f, 2, true), 1);
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimIdle, 0.55f, 2, true), 0);
    EXPECT_FLOAT_EQ(PlayerAnimTiming::CycleDuration(kAnimIdle, 2), 0.5f);
    // Holds for two frames do not fit a three-frame strip, so each frame is one unit: a 0.375 s
    // cycle, in which 0.30 s is 2.4 units, frame 2.
    EXPECT_EQ(PlayerAnimTiming::CycleUnits(kAnimIdle, 3), 3);  // three frames: the holds are ignored
    EXPECT_FLOAT_EQ(PlayerAnimTiming::CycleDuration(kAnimIdle, 3), 0.375f);
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimIdle, 0.30f, 3, true), 2);
    // Not looping, past the end: the frame of the last unit.
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimIdle, 9.0f, 2, false), 1);
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimIdle, 9.0f, 3, false), 2);
    // Negative time and an empty strip give frame 0, and an empty strip has 0 units.
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimIdle, -1.0f, 2, true), 0);
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimIdle, 1.0f, 0, true), 0);
    EXPECT_EQ(PlayerAnimTiming::CycleUnits(kAnimIdle, 0), 0);
}

// Holds that sum to zero leave no span to play: frame 0 shows at any time, and CycleUnits reports
// the frame count, 2, instead of 0.
TEST_F(PlayerAnimTimingTest, HoldsSummingToZeroShowTheFirstFrame) {
    LoadText(R"({"idle": {"holds": [0, 0]}})");
    EXPECT_EQ(PlayerAnimTiming::FrameIndex(kAnimIdle, 0.7f, 2, true), 0);
    EXPECT_EQ(PlayerAnimTiming::CycleUnits(kAnimIdle, 2), 2);
}

// A trailing comment is not valid JSON, so nothing from the file is applied and walk keeps 11 fps;
// a top-level array parses but is ignored without any warning.
TEST_F(PlayerAnimTimingTest, AFileThatDoesNotParseKeepsTheWholeTable) {
    LoadText(R"({"walk": {"fps": 20}, // no comments allowed
    })");
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "PlayerAnimTiming: JSON parse error in '"), 1);
    EXPECT_FLOAT_EQ(PlayerAnimTiming::Get(kAnimWalk).fps, 11.0f);
    m_Log.Clear();
    LoadText("[1, 2]");  // not an object: silently nothing
    EXPECT_EQ(m_Log.Count(LogLevel::WARN), 0);
    EXPECT_FLOAT_EQ(PlayerAnimTiming::Get(kAnimWalk).fps, 11.0f);
}

} // namespace
