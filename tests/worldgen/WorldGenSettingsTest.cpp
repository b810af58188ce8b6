// WorldGenSettings: values from outside that generation cannot use fall back to the defaults.
#include "tests/support/LogCapture.h"
#include "worldgen/WorldGenSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>

namespace {

// Compares every tunable listed here by value. A field left off this list is not checked by either
// test below.
bool SameSettings(const WorldGenSettings& a, const WorldGenSettings& b) {
    return a.seed == b.seed && a.surfaceAmplitude == b.surfaceAmplitude && a.surfaceFrequency == b.surfaceFrequency &&
           a.surfaceOctaves == b.surfaceOctaves && a.grassDepth == b.grassDepth && a.dirtDepth == b.dirtDepth &&
           a.stoneDepth == b.stoneDepth && a.biomeNoiseFreq == b.biomeNoiseFreq && a.oceanEnabled == b.oceanEnabled &&
           a.tunnelCount == b.tunnelCount && a.tunnelRadiusMin == b.tunnelRadiusMin &&
           a.tunnelRadiusMax == b.tunnelRadiusMax && a.tunnelLengthMin == b.tunnelLengthMin &&
           a.tunnelLengthMax == b.tunnelLengthMax && a.tunnelTurnRate == b.tunnelTurnRate &&
           a.tunnelBranchChance == b.tunnelBranchChance && a.chamberCount == b.chamberCount &&
           a.chamberRadiusMin == b.chamberRadiusMin && a.chamberRadiusMax == b.chamberRadiusMax &&
           a.chamberLengthMin == b.chamberLengthMin && a.chamberLengthMax == b.chamberLengthMax &&
           a.chamberTurnRate == b.chamberTurnRate && a.deadEndCount == b.deadEndCount &&
           a.deadEndRadius == b.deadEndRadius && a.deadEndLength == b.deadEndLength;
}

} // namespace

// Each value sits at the end of its accepted range. Validation must return true, change nothing
// and log nothing.
TEST(WorldGenSettingsTest, UsableValuesAreKeptWithoutAWord) {
    WorldGenSettings s;
    s.seed = 0xFFFFFFFFFFFFFFFFull;
    s.surfaceAmplitude = -10000.0f;
    s.surfaceFrequency = 1e-6f;
    s.surfaceOctaves = 16;
    s.grassDepth = 0;
    s.dirtDepth = 10000;
    s.stoneDepth = 1;
    s.biomeNoiseFreq = 0.5f;
    s.oceanEnabled = false;
    // The cave tunables at the ends of their ranges.
    s.tunnelCount = 0;
    // 4096 is accepted, while chamberCount = 4097 below is rejected.
    s.chamberCount = 4096;
    s.tunnelRadiusMin = 0.0f;
    // 64 is accepted as a radius, while 64.5 for deadEndRadius below is rejected.
    s.tunnelRadiusMax = 64.0f;
    s.deadEndLength = 4096;
    s.tunnelLengthMin = 0;
    s.tunnelTurnRate = 6.2831855f;
    s.chamberTurnRate = 0.0f;
    s.tunnelBranchChance = 1.0f;
    // A copy taken before validation to prove nothing changed.
    const WorldGenSettings before = s;
    LogCapture log;
    EXPECT_TRUE(ValidateWorldGenSettings(s));
    EXPECT_TRUE(SameSettings(s, before));
    EXPECT_TRUE(log.Lines().empty());

    // One octave is the lowest count kept. 0 is rejected below.
    WorldGenSettings oneOctave;
    oneOctave.surfaceOctaves = 1;
    EXPECT_TRUE(ValidateWorldGenSettings(oneOctave));
    EXPECT_EQ(oneOctave.surfaceOctaves, 1);
}

TEST(WorldGenSettingsTest, UnusableValueFallsBackToItsDefaultWithOneWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* field;
        std::function<void(WorldGenSettings&)> spoil;
    };
    // Each case spoils one field of a default settings. Validation must return false, the struct
    // must equal the defaults again, and exactly one WARN must name the field. The cases pair with
    // the accepted bounds above: octaves 0 and 17 around 1 to 16, -0.0f rejected like 0.0f, a
    // branch chance of 1.5 against 1.0, and a stone depth of 10001 against a dirt depth of 10000.
    const Case cases[] = {
        {"surfaceOctaves", [](WorldGenSettings& s) { s.surfaceOctaves = 0; }},
        {"surfaceOctaves", [](WorldGenSettings& s) { s.surfaceOctaves = -3; }},
        {"surfaceOctaves", [](WorldGenSettings& s) { s.surfaceOctaves = INT_MIN; }},
        {"surfaceOctaves", [](WorldGenSettings& s) { s.surfaceOctaves = 17; }},
        {"surfaceFrequency", [](WorldGenSettings& s) { s.surfaceFrequency = 0.0f; }},
        {"surfaceFrequency", [](WorldGenSettings& s) { s.surfaceFrequency = -0.0f; }},
        {"surfaceFrequency", [=](WorldGenSettings& s) { s.surfaceFrequency = nan; }},
        {"surfaceFrequency", [=](WorldGenSettings& s) { s.surfaceFrequency = inf; }},
        {"surfaceFrequency", [](WorldGenSettings& s) { s.surfaceFrequency = -0.008f; }},
        {"biomeNoiseFreq", [](WorldGenSettings& s) { s.biomeNoiseFreq = 0.0f; }},
        {"biomeNoiseFreq", [=](WorldGenSettings& s) { s.biomeNoiseFreq = nan; }},
        {"biomeNoiseFreq", [=](WorldGenSettings& s) { s.biomeNoiseFreq = -inf; }},
        {"surfaceAmplitude", [=](WorldGenSettings& s) { s.surfaceAmplitude = nan; }},
        {"surfaceAmplitude", [=](WorldGenSettings& s) { s.surfaceAmplitude = inf; }},
        {"surfaceAmplitude", [](WorldGenSettings& s) { s.surfaceAmplitude = 1e9f; }},
        {"grassDepth", [](WorldGenSettings& s) { s.grassDepth = -1; }},
        {"dirtDepth", [](WorldGenSettings& s) { s.dirtDepth = INT_MAX; }},
        {"stoneDepth", [](WorldGenSettings& s) { s.stoneDepth = 10001; }},
        // The cave tunables become loop bounds and list sizes of the carving.
        {"tunnelCount", [](WorldGenSettings& s) { s.tunnelCount = -1; }},
        {"tunnelCount", [](WorldGenSettings& s) { s.tunnelCount = INT_MAX; }},
        {"chamberCount", [](WorldGenSettings& s) { s.chamberCount = 4097; }},
        {"deadEndCount", [](WorldGenSettings& s) { s.deadEndCount = INT_MIN; }},
        {"tunnelRadiusMin", [=](WorldGenSettings& s) { s.tunnelRadiusMin = nan; }},
        {"tunnelRadiusMax", [=](WorldGenSettings& s) { s.tunnelRadiusMax = inf; }},
        {"chamberRadiusMin", [](WorldGenSettings& s) { s.chamberRadiusMin = -1.0f; }},
        {"chamberRadiusMax", [](WorldGenSettings& s) { s.chamberRadiusMax = 3e9f; }},
        {"deadEndRadius", [](WorldGenSettings& s) { s.deadEndRadius = 64.5f; }},
        {"tunnelLengthMin", [](WorldGenSettings& s) { s.tunnelLengthMin = -5; }},
        {"tunnelLengthMax", [](WorldGenSettings& s) { s.tunnelLengthMax = 1 << 30; }},
        {"chamberLengthMin", [](WorldGenSettings& s) { s.chamberLengthMin = 4097; }},
        {"chamberLengthMax", [](WorldGenSettings& s) { s.chamberLengthMax = -1; }},
        {"deadEndLength", [](WorldGenSettings& s) { s.deadEndLength = INT_MAX; }},
        {"tunnelTurnRate", [=](WorldGenSettings& s) { s.tunnelTurnRate = nan; }},
        {"chamberTurnRate", [=](WorldGenSettings& s) { s.chamberTurnRate = -inf; }},
        {"tunnelBranchChance", [](WorldGenSettings& s) { s.tunnelBranchChance = 1.5f; }},
        {"tunnelBranchChance", [=](WorldGenSettings& s) { s.tunnelBranchChance = nan; }},
    };
    const WorldGenSettings defaults;
    for (const Case& c : cases) {
        // Fresh defaults each time, so only the one spoiled field can differ.
        WorldGenSettings s;
        c.spoil(s);
        LogCapture log;
        EXPECT_FALSE(ValidateWorldGenSettings(s)) << c.field;
        EXPECT_TRUE(SameSettings(s, defaults)) << c.field;
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.field;
        EXPECT_EQ(lines[0].level, LogLevel::WARN);
        // rfind with position 0 only matches at the start, so this checks the message begins with
        // "WorldGenSettings: <field> = ".
        EXPECT_EQ(lines[0].message.rfind(std::string("WorldGenSettings: ") + c.field + " = ", 0), 0u) << lines[0].message;
    }
}

// Three bad fields at once. Each one is reported and reset, and the good fields (seed, amplitude)
// keep their values.
TEST(WorldGenSettingsTest, EveryBadFieldIsReportedAndTheRestKept) {
    WorldGenSettings s;
    s.seed = 7;
    s.surfaceOctaves = 0;
    s.surfaceFrequency = 0.0f;
    s.biomeNoiseFreq = std::numeric_limits<float>::quiet_NaN();
    s.surfaceAmplitude = 25.0f;
    LogCapture log;
    EXPECT_FALSE(ValidateWorldGenSettings(s));
    EXPECT_EQ(log.Count(LogLevel::WARN, "WorldGenSettings: "), 3);
    // The full warning states the accepted range and the default used.
    EXPECT_EQ(log.Count(LogLevel::WARN, "surfaceOctaves = 0 is not usable (1 to 16), using the default 4."), 1);
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.surfaceAmplitude, 25.0f);
    EXPECT_EQ(s.surfaceOctaves, 4);
    // Exact float comparison works here because the defaults are these same literals.
    EXPECT_EQ(s.surfaceFrequency, 0.008f);
    EXPECT_EQ(s.biomeNoiseFreq, 0.0008f);
}
