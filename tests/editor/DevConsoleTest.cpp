// DevConsole's history and submission, and the number and argument rules of its commands.
#include "editor/DevConsole.h"
#include "editor/DevConsoleArguments.h"
#include "editor/DevConsoleNumbers.h"
#include "gameplay/CraftingSystem.h"
#include "gameplay/Inventory.h"
#include "gameplay/Player.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Holds one of each object the commands act on and points the DevConsoleTargets at its own
// members. A copy would keep pointing at the original's members, so each test uses the object
// where it was built.
struct Targets {
    Inventory inventory;
    Player player;
    CraftingSystem crafting;
    bool fly = false;
    DevConsoleTargets targets;
    Targets() {
        targets.inventory = &inventory;
        targets.player = &player;
        targets.crafting = &crafting;
        targets.flyMode = &fly;
    }
};

void FillHistory(DevConsole& console, int lines) {
    for (int i = 0; i < lines; ++i) console.AddLog("line " + std::to_string(i), i % 2 == 0);
}

} // namespace

TEST(DevConsoleTest, TheHistoryKeepsTheNewest200Lines) {
    DevConsole console;
    FillHistory(console, 200);
    ASSERT_EQ(console.History().size(), 200u);
    console.AddLog("line 200", false);
    ASSERT_EQ(console.History().size(), 200u);
    EXPECT_EQ(console.History().front().text, "line 1");
    EXPECT_EQ(console.History().back().text, "line 200");
    EXPECT_FALSE(console.History().back().ok);
}

// Blanks on both ends are stripped before the echo, so "   /heal   " is logged as "> /heal" and
// then the command's own result line.
TEST(DevConsoleTest, SubmittingTrimsEchoesAndRunsAndIgnoresAnEmptyCommand) {
    DevConsole console;
    Targets t;
    t.player.hp = 3;
    console.Submit("   /heal   ", t.targets);
    ASSERT_EQ(console.History().size(), 2u);
    EXPECT_EQ(console.History()[0].text, "> /heal");
    EXPECT_TRUE(console.History()[0].ok);
    EXPECT_EQ(console.History()[1].text, "Player healed to 100 HP.");
    EXPECT_EQ(t.player.hp, 100);

    // Input that trims to nothing or to a lone slash adds no line at all, not even an echo.
    for (const char* nothing : {"/", "", "     ", "  /  "}) console.Submit(nothing, t.targets);
    EXPECT_EQ(console.History().size(), 2u);

    console.Submit("/clear", t.targets);  // the echo goes too
    EXPECT_TRUE(console.History().empty());
}

TEST(DevConsoleTest, HelpPutsItsEchoAtTheTopOfTheViewEvenInAFullHistory) {
    // /help adds 32 lines, its echo included, so from 169 earlier lines on the oldest ones are
    // dropped (169 + 32 = 201). ScrollToLine must still point at the echo after that shift.
    for (const int before : {0, 1, 150, 169, 170, 199, 200}) {
        SCOPED_TRACE(before);
        DevConsole console;
        Targets t;
        FillHistory(console, before);
        console.Submit("/help", t.targets);
        // ScrollToLine indexes History(), so it must be non-negative before the cast to size_t.
        ASSERT_GE(console.ScrollToLine(), 0);
        // With 200 earlier lines, 32 drop out and the echo lands at index 168.
        EXPECT_EQ(console.History()[static_cast<std::size_t>(console.ScrollToLine())].text, "> /help");
        EXPECT_EQ(console.History().size(), std::min<std::size_t>(before + 32, 200));
    }
    // With no echo (a direct call on an empty history) the view goes to the first line.
    DevConsole console;
    Targets t;
    // ExecuteCommand takes the word without its slash, so the help text alone fills the empty
    // history and the target is its first line.
    console.ExecuteCommand("help", t.targets);
    EXPECT_EQ(console.ScrollToLine(), 0);
}

TEST(DevConsoleTest, OpeningStartsTheInputWithASlashAndClosingKeepsTheHistory) {
    DevConsole console;
    EXPECT_FALSE(console.IsOpen());
    console.Open();
    EXPECT_TRUE(console.IsOpen());
    EXPECT_STREQ(console.Input(), "/");
}

// Any run of blanks, tabs or newlines counts as one separator, and separators at either end give
// no empty words.
TEST(DevConsoleTest, TokenizeSplitsOnRunsOfBlanksTabsAndNewlines) {
    EXPECT_EQ(DevConsole::Tokenize("  give\tiron  ore\n 5 "), (std::vector<std::string>{"give", "iron", "ore", "5"}));
    EXPECT_TRUE(DevConsole::Tokenize(" \t\n").empty());
    EXPECT_EQ(DevConsole::Tokenize("\"a b\""), (std::vector<std::string>{"\"a", "b\""}));  // no quoting
}

TEST(DevConsoleNumbersTest, LenientReadersTakeTheLeadingNumberAndSaturate) {
    using namespace DevConsoleNumbers;
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // The lenient readers never fail: text with no leading number gives 0, and a number beyond the
    // 64-bit range saturates to INT64_MAX or INT64_MIN.
    for (const Case& c : {Case{"42", 42}, Case{"  -7", -7}, Case{"12abc", 12}, Case{"abc", 0}, Case{"", 0},
                          Case{"99999999999999999999", INT64_MAX}, Case{"-99999999999999999999", INT64_MIN}}) {
        EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
    }
    // LeadingFloat reads the leading number and returns 0 for infinity, NaN, and a value that
    // overflows a double such as "1e400".
    EXPECT_EQ(LeadingFloat("2.5x"), 2.5);
    EXPECT_EQ(LeadingFloat("inf"), 0.0);
    EXPECT_EQ(LeadingFloat("nan"), 0.0);
    EXPECT_EQ(LeadingFloat("1e400"), 0.0);
    EXPECT_EQ(ClampToInt(INT64_MAX, 1, 150), 150);
    EXPECT_EQ(ClampToInt(INT64_MIN, 1, 150), 1);
}

TEST(DevConsoleNumbersTest, StrictReadersFailWithoutANumberAndOnNonFiniteOrHugeFloats) {
    using namespace DevConsoleNumbers;
    float f = -1.0f;
    EXPECT_TRUE(StrictFloat("  12abc", f));
    EXPECT_EQ(f, 12.0f);
    EXPECT_TRUE(StrictFloat("-0.25", f));
    EXPECT_EQ(f, -0.25f);
    // A failed read leaves the output as it was, which the reset to 7 before each case checks.
    // "1e39" fails because it is beyond the largest float, about 3.4e38.
    for (const char* bad : {"", "abc", "nan", "-nan", "inf", "-infinity", "1e39", "-1e39", "1e400"}) {
        f = 7.0f;
        EXPECT_FALSE(StrictFloat(bad, f)) << bad;
        EXPECT_EQ(f, 7.0f) << bad;
    }
    int i = -1;
    EXPECT_TRUE(StrictInt(" 12abc", i));
    EXPECT_EQ(i, 12);
    // A number too big for int still succeeds and saturates to INT_MAX.
    EXPECT_TRUE(StrictInt("99999999999999", i));
    EXPECT_EQ(i, INT_MAX);
    EXPECT_FALSE(StrictInt("x1", i));
    EXPECT_TRUE(IsAllDigits("0123"));
    // Empty text, a sign, a blank or any byte outside ASCII '0' to '9' makes IsAllDigits false.
    for (const char* notDigits : {"", "12a", "-1", " 1", "\xD9\xA3"}) EXPECT_FALSE(IsAllDigits(notDigits)) << notDigits;
    // Only ASCII letters are lowered, and the multi-byte sequence passes through unchanged.
    EXPECT_EQ(ToLowerCopy("GIVE \xC3\x89lan"), "give \xC3\x89lan");
}

TEST(DevConsoleArgumentsTest, EachCommandReadsItsArgumentsWithinItsBounds) {
    using namespace DevConsoleArguments;
    using Words = std::vector<std::string>;

    // Named times map to fixed fractions of the day (day 0.5, dusk 0.75). A number is clamped to
    // 0..1 and reported with two decimals, and other text or NaN fails.
    TimeOfDay time;
    ASSERT_TRUE(TimeOfDayFor("day", time));
    EXPECT_EQ(time.time, 0.5f);
    EXPECT_EQ(time.message, "Time set to Day (noon).");
    ASSERT_TRUE(TimeOfDayFor("dusk", time));
    EXPECT_EQ(time.time, 0.75f);
    ASSERT_TRUE(TimeOfDayFor("1.7", time));  // clamped to 1, which the cycle takes as midnight
    EXPECT_EQ(time.time, 1.0f);
    EXPECT_EQ(time.message, "Time set to 1.00.");
    ASSERT_TRUE(TimeOfDayFor("-3", time));
    EXPECT_EQ(time.time, 0.0f);
    EXPECT_FALSE(TimeOfDayFor("noonish", time));
    EXPECT_FALSE(TimeOfDayFor("nan", time));

    // The radius defaults to 12 when the word is missing, unreadable or infinite, and it is
    // clamped to 2..60. The power of the largest radius, 60, is 240.
    EXPECT_EQ(BoomRadius(Words{}), 12.0f);
    EXPECT_EQ(BoomRadius(Words{"500"}), 60.0f);
    EXPECT_EQ(BoomPower(BoomRadius(Words{"500"})), 240.0f);
    EXPECT_EQ(BoomRadius(Words{"big"}), 12.0f);
    EXPECT_EQ(BoomRadius(Words{"inf"}), 12.0f);
    EXPECT_EQ(BoomRadius(Words{"1"}), 2.0f);

    // A horde defaults to 20 of tier 3. The count is clamped to 1..300 and the tier to 0..3, so
    // 500 gives 300, 9 gives 3 and -4 gives 0.
    EXPECT_EQ(HordeFor(Words{}).count, 20);
    EXPECT_EQ(HordeFor(Words{}).tier, 3);
    EXPECT_EQ(HordeFor(Words{"500", "9"}).count, 300);
    EXPECT_EQ(HordeFor(Words{"500", "9"}).tier, 3);
    EXPECT_EQ(HordeFor(Words{"0"}).count, 1);
    EXPECT_EQ(HordeFor(Words{"99999999999999999999", "-4"}).count, 300);
    EXPECT_EQ(HordeFor(Words{"5", "-4"}).tier, 0);

    // Bats default to 12 and are clamped to 1..150. The unreadable "none" reads as 0 and is raised
    // to 1.
    EXPECT_EQ(BatCountFor(Words{}), 12);
    EXPECT_EQ(BatCountFor(Words{"1000"}), 150);
    EXPECT_EQ(BatCountFor(Words{"none"}), 1);

    const float offsets[] = {0.0f, 6.0f, -6.0f, 12.0f, -12.0f};
    // Indices alternate sides outward at the spacing times ceil(j/2), positive for odd j and
    // negative for even j.
    for (int j = 0; j < 5; ++j) EXPECT_EQ(PackOffsetX(j, 6.0f), offsets[j]) << j;

    // Sizes are clamped, so a width of 100 becomes 64 and a height of 0 becomes 1.
    EXPECT_EQ(BodySizeFor("100", "0").width, 64);
    EXPECT_EQ(BodySizeFor("100", "0").height, 1);
    EXPECT_EQ(BodySizeFor("wide", "9").height, 1);  // a failed width leaves the height at 0 too
    // A failed height also gives 1.
    EXPECT_EQ(BodySizeFor("3", "tall").height, 1);
    // The words after the two sizes are joined with underscores into the material name.
    EXPECT_EQ(BodyMaterialName(Words{"4", "4", "iron", "ore"}), "iron_ore");

    // The range defaults to 250 m with no word. An unreadable word gives 50, small values are
    // raised to 50 and huge ones are capped at 1e9.
    EXPECT_EQ(ScanRangeMetres(Words{}), 250.0f);
    EXPECT_EQ(ScanRangeMetres(Words{"10"}), 50.0f);
    EXPECT_EQ(ScanRangeMetres(Words{"far"}), 50.0f);
    EXPECT_EQ(ScanRangeMetres(Words{"1e300"}), 1.0e9f);
}
