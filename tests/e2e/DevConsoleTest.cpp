// End to end: the developer console with real keys. The grave key opens it with "/" in the input;
// Enter echoes the command and answers in green or red; a clicked line goes to the X clipboard;
// Escape closes it and keeps the history; "/tp" and "/space" move the view; "/boss list" names
// the seven Keepers; "/postfx" opens the tuning window.
#include "tests/support/GameProcess.h"
#include "tests/support/ScopedSdlVariable.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* kInGame = "Scene transition: Loading -> InGame (Play mode)";

// The console's place in a 1600 x 900 window on first use: 640 wide, centred, 36 from the top.
// Where the history's lines fall inside it depends on the interface skin's spacing, so they are
// found in the picture rather than assumed.
constexpr int kConsoleLeft = 480;
constexpr int kConsoleRight = 1120;
constexpr int kTitleY = 46;         // inside the title bar
constexpr int kHistoryTop = 62;     // the history view lies below the title bar ...
constexpr int kHistoryBottom = 340; // ... and above the input line
constexpr int kLineGap = 4;         // blank rows that part two lines of text (glyphs have none inside)

// The text is anti-aliased, so most of its pixels are darker than the line's colour over the
// history's near-black background: green text (140, 242, 140) is told by its hue, as is red
// (255, 115, 89).
bool IsGreenText(const Rgb& c) {
    return c[1] > 90 && c[1] > c[0] + 30 && c[1] > c[2] + 30;
}
bool IsRedText(const Rgb& c) {
    return c[0] > 100 && c[0] > c[1] + 50 && c[0] > c[2] + 50;
}

// One line of text in the history view: its colour ('G' green, 'R' red) and its rows.
struct HistoryLine {
    char colour = 'G';
    int top = 0;
    int bottom = 0;  // the last row with text
};

// The text lines of the history view, top to bottom: runs of rows holding coloured text, parted
// by blank rows.
std::vector<HistoryLine> HistoryLines(const GameScreenshot& shot) {
    std::vector<HistoryLine> lines;
    int green = 0, red = 0, top = -1, blank = 0;
    const auto close = [&](int bottom) {
        if (top >= 0 && green + red >= 4) lines.push_back({green >= red ? 'G' : 'R', top, bottom});
        green = red = 0;
        top = -1;
    };
    for (int y = kHistoryTop; y < kHistoryBottom; ++y) {
        int rowGreen = 0, rowRed = 0;
        for (int x = kConsoleLeft + 8; x < kConsoleRight - 8; ++x) {
            rowGreen += IsGreenText(shot.At(x, y)) ? 1 : 0;
            rowRed += IsRedText(shot.At(x, y)) ? 1 : 0;
        }
        if (rowGreen + rowRed == 0) {
            if (top >= 0 && ++blank >= kLineGap) close(y - blank);
            continue;
        }
        if (top < 0) top = y;
        blank = 0;
        green += rowGreen;
        red += rowRed;
    }
    close(kHistoryBottom - 1 - blank);
    return lines;
}

// The colours of the text lines in the history view, top to bottom.
std::string HistoryLineColours(const GameScreenshot& shot) {
    std::string colours;
    for (const HistoryLine& line : HistoryLines(shot)) colours += line.colour;
    return colours;
}

// The console window as it first opens (with a margin for its border), to be left out of a
// picture taken while it is open.
constexpr int kConsoleBoxLeft = kConsoleLeft - 10;
constexpr int kConsoleBoxRight = kConsoleRight + 10;
constexpr int kConsoleBoxBottom = 430;

// Share of the sample points of a band that are not the night sky (air at the default start);
// with skipConsole, the points under the open console are not counted.
double NonClearShare(const GameScreenshot& shot, int y0, int y1, bool skipConsole = false) {
    int filled = 0, total = 0;
    for (int y = y0; y < y1; y += 10) {
        for (int x = 5; x < shot.width; x += 10) {
            if (skipConsole && y < kConsoleBoxBottom && x >= kConsoleBoxLeft && x < kConsoleBoxRight) continue;
            const Rgb c = shot.At(x, y);
            ++total;
            if (!IsNightSky(c)) ++filled;
        }
    }
    return total ? static_cast<double>(filled) / total : 0.0;
}

// Closes the console, whose Escape the user interface takes from its own key queue.
void CloseConsole(GameProcess& game) {
    ASSERT_TRUE(game.PressKey("Escape"));
    game.WaitFrames(6);
}

// Lets go of the keyboard (a click on the console's title bar) so that F12 reaches the game again.
// Promptly: the picture is taken a couple of frames after the click instead of several, for a
// view that does not stay where the command put it.
GameScreenshot ShotWithConsoleOpen(GameProcess& game, bool promptly = false) {
    EXPECT_TRUE(game.Click(kConsoleLeft + 120, kTitleY));
    if (promptly) {
        const auto twoFrames = static_cast<long long>(game.FrameMilliseconds() * 2.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(twoFrames, 50LL, 150LL)));
    } else {
        game.WaitFrames(4);
    }
    return game.TakeScreenshot();
}

// Drives the console as a player does and checks each submission by what the history shows.
// A loaded machine draws few frames a second, and a key pressed before the input field has the
// keyboard types nothing; so a submission whose lines do not show is tried again (at most three
// times) after Escape has emptied the input.
class ConsoleDriver {
public:
    explicit ConsoleDriver(GameProcess& game) : m_Game(game) {}

    // Opens the console with the grave key and enters the commands one after another, without
    // reopening it between them (the focus returns to the input after each). True once the
    // history ends with the expected new lines ('G' green, 'R' red; the echoes included); the
    // console is left open with the keyboard released. shot, when given, receives that picture;
    // promptly, it is taken as soon as the last command has run (see ShotWithConsoleOpen).
    bool Submit(const std::vector<std::string>& commands, const std::string& newLines, GameScreenshot* shot = nullptr,
                bool promptly = false) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_Game.WaitFrames(2);
            if (!m_Game.PressKeyForFrames("grave", 3)) return false;
            m_Game.WaitFrames(6);  // open, then the input takes the keyboard
            for (std::size_t i = 0; i < commands.size(); ++i) {
                m_Game.TypeText(commands[i]);
                m_Game.WaitFrames(3);
                m_Game.PressKey("Return");
                if (!promptly || i + 1 < commands.size()) m_Game.WaitFrames(6);
            }
            GameScreenshot seen = ShotWithConsoleOpen(m_Game, promptly);
            const std::string lines = HistoryLineColours(seen);
            const bool grew = lines.size() == m_Lines.size() + newLines.size() &&
                              lines.compare(lines.size() - newLines.size(), newLines.size(), newLines) == 0;
            m_Lines = lines;
            if (grew) {
                if (shot) *shot = std::move(seen);
                return true;
            }
            CloseConsole(m_Game);
        }
        return false;
    }

    // Runs one command and closes the console again.
    bool Run(const std::string& command, const std::string& newLines) {
        const bool ran = Submit({command}, newLines);
        CloseConsole(m_Game);
        return ran;
    }

private:
    GameProcess& m_Game;
    std::string m_Lines;  // the history's line colours as last seen
};

// The X clipboard of the game's display, read as another client would.
std::string ClipboardOf(const GameProcess& game) {
    setenv("DISPLAY", game.Display().c_str(), 1);
    ScopedSdlVariable display("DISPLAY", game.Display());
    std::string text;
    if (SDL_Init(SDL_INIT_VIDEO)) {
        char* clip = SDL_GetClipboardText();
        text = clip ? clip : "";
        SDL_free(clip);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return text;
}

} // namespace

TEST(DevConsoleEndToEndTest, GraveOpensEnterAnswersInColourAClickCopiesEscapeCloses) {
    GameProcess game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForLogLine(kInGame)) << game.Log();
    ASSERT_NE(game.WaitForWindow(), 0u);
    game.TakeScreenshot();  // the window has the keyboard once a screenshot key gets through

    ConsoleDriver console(game);
    // "> /heal", "Player healed to 100 HP.", "> /fly", "Unknown command: /fly  (type /help)".
    GameScreenshot open;
    ASSERT_TRUE(console.Submit({"heal", "fly"}, "GGGR", &open)) << "green echoes and answer, then the red answer";

    // A click on the second line puts its text, without the two leading spaces, on the clipboard.
    const std::vector<HistoryLine> lines = HistoryLines(open);
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_TRUE(game.Click(kConsoleLeft + 120, (lines[1].top + lines[1].bottom) / 2));
    game.WaitFrames(4);
    EXPECT_EQ(ClipboardOf(game), "Player healed to 100 HP.");

    // Escape closes it: no console lines are drawn any more.
    CloseConsole(game);
    const GameScreenshot closed = game.TakeScreenshot();
    EXPECT_EQ(HistoryLineColours(closed), "");

    // Reopened, the history is still there.
    ASSERT_TRUE(game.PressKeyForFrames("grave", 3));
    game.WaitFrames(6);
    const GameScreenshot reopened = ShotWithConsoleOpen(game);
    EXPECT_EQ(HistoryLineColours(reopened), HistoryLineColours(open));

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

namespace {

// Share of sample points where two pictures agree (each channel within 12), with the second picture
// looked at shifted by (dx, dy) pixels.
double Agreement(const GameScreenshot& a, const GameScreenshot& b, int dx = 0, int dy = 0) {
    constexpr int kMargin = 8;  // room for the shifts below
    int same = 0, total = 0;
    for (int y = kMargin; y < a.height - kMargin; y += 17) {
        for (int x = kMargin; x < a.width - kMargin; x += 17) {
            const Rgb p = a.At(x, y), q = b.At(x + dx, y + dy);
            ++total;
            if (std::abs(p[0] - q[0]) <= 12 && std::abs(p[1] - q[1]) <= 12 && std::abs(p[2] - q[2]) <= 12) ++same;
        }
    }
    return total ? static_cast<double>(same) / total : 0.0;
}

// The best agreement when the second picture may sit up to a cell away: two games whose cameras
// settle on the same place can still end a pixel or two apart, which the cells' grain magnifies.
double AgreementWithinACell(const GameScreenshot& a, const GameScreenshot& b) {
    double best = 0.0;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) best = std::max(best, Agreement(a, b, dx, dy));
    }
    return best;
}

// The picture after a console command, with the console closed again, and the picture of a game
// whose view was put at (viewX, viewY) from the start.
void ExpectCommandShowsView(const std::string& command, float viewX, float viewY) {
    GameProcess moved;
    GameProcess reference;
    // The terrain itself: at night the darkness would make any two views alike. No backdrops
    // either: their fade and depth easing follow each game's own way to the view.
    LinkDataWithout(moved.WorkDir(), {"textures/backdrops"});
    LinkDataWithout(reference.WorkDir(), {"textures/backdrops"});
    ASSERT_TRUE(moved.Start({}, {{"ORVANE_FOG_OFF", "1"}}));
    ASSERT_TRUE(reference.Start({}, {{"ORVANE_VIEW_X", std::to_string(viewX)}, {"ORVANE_VIEW_Y", std::to_string(viewY)},
                                     {"ORVANE_FOG_OFF", "1"}}));
    ASSERT_TRUE(moved.WaitForLogLine(kInGame)) << moved.Log();
    ASSERT_TRUE(reference.WaitForLogLine(kInGame)) << reference.Log();
    ASSERT_NE(moved.WaitForWindow(), 0u);
    std::this_thread::sleep_for(500ms);
    const GameScreenshot before = moved.TakeScreenshot();
    ConsoleDriver console(moved);
    ASSERT_TRUE(console.Run(command, "GG"));
    // The chunks around the new place come in, and both players fall to the same ground with the
    // camera settling on them: some 3 s of game time.
    moved.WaitFrames(90);
    reference.WaitFrames(90);
    const GameScreenshot after = moved.TakeScreenshot();
    const GameScreenshot expected = reference.TakeScreenshot();
    ASSERT_FALSE(after.pixels.empty());
    ASSERT_FALSE(expected.pixels.empty());
    EXPECT_LT(Agreement(before, after), 0.8) << "the view did not move";
    EXPECT_GE(AgreementWithinACell(after, expected), 0.9) << "the view is not at (" << viewX << ", " << viewY << ")";
    moved.Signal(SIGTERM);
    reference.Signal(SIGTERM);
    EXPECT_EQ(moved.WaitForExit(), 0);
    EXPECT_EQ(reference.WaitForExit(), 0);
}

} // namespace

TEST(DevConsoleEndToEndTest, TeleportPutsThePlayerAndTheCameraThere) {
    // The camera centre goes 4 cells below the player's top edge, onto its body.
    ExpectCommandShowsView("tp 2600 -20", 2600.0f, -16.0f);
}

TEST(DevConsoleEndToEndTest, SpaceLiftsTheViewIntoTheEmptySky) {
    GameProcess game;
    LinkDataWithout(game.WorkDir(), {"textures/backdrops"});  // the sky itself, not the space backdrop
    ASSERT_TRUE(game.Start({}, {{"ORVANE_FOG_OFF", "1"}}));  // the night sky, not the darkness over it
    ASSERT_TRUE(game.WaitForLogLine(kInGame)) << game.Log();
    ASSERT_NE(game.WaitForWindow(), 0u);
    std::this_thread::sleep_for(500ms);
    const GameScreenshot ground = game.TakeScreenshot();
    EXPECT_GE(NonClearShare(ground, 700, 895), 0.9);  // the spawn shows ground in its lower part
    // The camera follows the player, who falls back into view of the ground within some 0.8 s of
    // game time, so the sky is looked at in a picture taken as soon as the command has run, with
    // the console still open, around it.
    // On a busy machine the picture may come too late, after the fall: the command is given again
    // (each time it lifts the player back up), and one picture of the empty sky must come of it.
    ConsoleDriver console(game);
    double groundInView = 1.0;
    for (int attempt = 0; attempt < 3 && groundInView > 0.02; ++attempt) {
        GameScreenshot space;
        ASSERT_TRUE(console.Submit({"space"}, "GG", &space, true));
        groundInView = NonClearShare(space, 0, 900, true);
    }
    EXPECT_LE(groundInView, 0.02);  // 400 cells up nothing but air is in view
    CloseConsole(game);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(DevConsoleEndToEndTest, BossNextVisitsTheGuardianAtTheVolcanoHeart) {
    WorldGenSettings settings;  // the default scene's world: seed 42
    CaveWorldGenerator cave(settings);
    cave.EnsureCavesCarved();
    ExpectCommandShowsView("boss next", static_cast<float>(cave.m_VolcanoX - 60), static_cast<float>(cave.m_GuardianY - 20));
}

namespace {

// The PostFX Tuning window opens at its first-use place, (60, 60), 360 wide. Under the interface
// skin its title bar is 26 pixels tall, the window's padding 12, the "Water" header line 22, and
// each row of fields 26 tall with 6 between rows.
constexpr int kTuningFirstRowTop = 60 + 26 + 12 + 22;
constexpr int kTuningRowPitch = 26 + 6;

// The middle of a row of the tuning window: 0 "Sea foam", 2 "Sea deep", 12 the rebake button.
int TuningRowMiddle(int row) {
    return kTuningFirstRowTop + row * kTuningRowPitch + 13;
}

// Two pictures of one view, before and after the water was recoloured, compared over the sample
// points of a band: those that showed water before (blue well above red) and the rest.
struct WaterChange {
    int waterSamples = 0;
    double redBefore = 0.0;   // mean red of the water points, before ...
    double redAfter = 0.0;    // ... and after
    int otherSamples = 0;
    int otherUnchanged = 0;   // points that were no water and kept their colour (the view stood still)
};

WaterChange CompareWater(const GameScreenshot& before, const GameScreenshot& after, int x0, int x1, int y0, int y1) {
    WaterChange change;
    for (int y = y0; y < y1; y += 4) {
        for (int x = x0; x < x1; x += 4) {
            const Rgb b = before.At(x, y), a = after.At(x, y);
            if (b[2] >= b[0] + 30) {
                ++change.waterSamples;
                change.redBefore += b[0];
                change.redAfter += a[0];
                continue;
            }
            ++change.otherSamples;
            if (std::abs(a[0] - b[0]) <= 12 && std::abs(a[1] - b[1]) <= 12 && std::abs(a[2] - b[2]) <= 12) ++change.otherUnchanged;
        }
    }
    if (change.waterSamples > 0) {
        change.redBefore /= change.waterSamples;
        change.redAfter /= change.waterSamples;
    }
    return change;
}

} // namespace

TEST(DevConsoleEndToEndTest, PostfxOpensTheTuningWindowAndANewSeaDeepRecoloursTheSea) {
    WorldGenSettings settings;  // the default scene's world: seed 42
    const CaveWorldGenerator cave(settings);
    ASSERT_FALSE(cave.OceanBands().empty());
    const OceanBand& band = cave.OceanBands().front();
    const int seaX = band.from + (band.to - band.from) / 2;
    const int seaFloorY = cave.SurfaceHeight(seaX);

    GameProcess game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForLogLine(kInGame)) << game.Log();
    ASSERT_NE(game.WaitForWindow(), 0u);
    game.TakeScreenshot();  // the window has the keyboard once a screenshot key gets through
    // Just above the sea floor in the middle of an ocean, where the depth fade leans toward "Sea
    // deep". The player sinks through water and the camera follows it, so it is put where it
    // comes to rest at once and both pictures show one view. So deep the light of day does not
    // reach: "/reveal" takes the darkness away.
    ConsoleDriver console(game);
    ASSERT_TRUE(console.Run("tp " + std::to_string(seaX) + " " + std::to_string(seaFloorY - 20), "GG"));
    ASSERT_TRUE(console.Run("reveal", "GG"));
    game.WaitFrames(60);  // the sea's chunks come in and the player lands
    const GameScreenshot sea = game.TakeScreenshot();

    ASSERT_TRUE(console.Run("postfx", "GG"));
    // A Ctrl+click on the red field of "Sea deep", the third row, lets a value be typed.
    ASSERT_TRUE(game.Click(100, TuningRowMiddle(2), "ctrl"));
    game.WaitFrames(4);
    ASSERT_TRUE(game.PressKey("ctrl+a"));
    ASSERT_TRUE(game.TypeText("255"));
    game.WaitFrames(3);
    ASSERT_TRUE(game.PressKey("Return"));
    game.WaitFrames(4);
    // Its last row holds "Rebake visible water colors".
    ASSERT_TRUE(game.Click(90, TuningRowMiddle(12)));
    EXPECT_TRUE(game.WaitForLogLine("World::RebakeAllColors: rebaked ", 10s)) << game.Log();
    game.WaitFrames(3);
    const GameScreenshot red = game.TakeScreenshot();

    // Right of the tuning window, the upper half of the view is deep sea above the player.
    const WaterChange change = CompareWater(sea, red, 500, 1590, 10, 440);
    ASSERT_GT(change.waterSamples, 1000) << "no sea in view";
    if (change.otherSamples >= 100) {
        EXPECT_GE(change.otherUnchanged, change.otherSamples * 9 / 10) << "the view moved between the pictures";
    }
    EXPECT_GT(change.redAfter, change.redBefore + 40.0) << "the sea kept its colour";
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

