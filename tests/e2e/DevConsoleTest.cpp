// End to end: the developer console with real keys. The grave key opens it with "/" in the input;
// Enter echoes the command and answers in green or red; a clicked line goes to the X clipboard;
// Escape closes it and keeps the history; "/tp" and "/space" move the view; "/boss list" names
// the seven Keepers; "/postfx" opens the tuning window.
#include "tests/support/GameProcess.h"
#include "tests/support/ScopedSdlVariable.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr const char* kInGame = "Scene transition: Loading -> InGame (Play mode)";

// The console's place in a 1600 x 900 window on first use: 640 wide, centred, 36 from the top.
constexpr int kConsoleLeft = 480;
constexpr int kConsoleRight = 1120;
constexpr int kTitleY = 46;         // inside the title bar
constexpr int kHistoryTop = 62;     // the history view lies below the title bar ...
constexpr int kHistoryBottom = 340; // ... and above the input line
constexpr int kLineHeight = 20;     // a 16-pixel font and 4 pixels of spacing

// The text is anti-aliased, so most of its pixels are darker than the line's colour over the
// history's near-black background: green text (140, 242, 140) is told by its hue, as is red
// (255, 115, 89).
bool IsGreenText(const Rgb& c) {
    return c[1] > 90 && c[1] > c[0] + 30 && c[1] > c[2] + 30;
}
bool IsRedText(const Rgb& c) {
    return c[0] > 100 && c[0] > c[1] + 50 && c[0] > c[2] + 50;
}

// The colours of the text lines in the history view, top to bottom: 'G' green, 'R' red. Lines
// follow each other every kLineHeight rows from the top of the first one (whose echo starts with
// "> /", as tall as any glyph).
std::string HistoryLineColours(const GameScreenshot& shot) {
    const auto count = [&shot](int y, int& green, int& red) {
        for (int x = kConsoleLeft + 8; x < kConsoleRight - 8; ++x) {
            green += IsGreenText(shot.At(x, y)) ? 1 : 0;
            red += IsRedText(shot.At(x, y)) ? 1 : 0;
        }
    };
    int top = -1;
    for (int y = kHistoryTop; y < kHistoryBottom && top < 0; ++y) {
        int green = 0, red = 0;
        count(y, green, red);
        if (green + red >= 2) top = y - 3;
    }
    std::string lines;
    for (int y0 = top; top >= 0 && y0 + kLineHeight <= kHistoryBottom; y0 += kLineHeight) {
        int green = 0, red = 0;
        for (int y = y0; y < y0 + kLineHeight; ++y) count(y, green, red);
        if (green + red < 4) break;
        lines += green >= red ? 'G' : 'R';
    }
    return lines;
}

// Share of the sample points of a band that are not the frame's clear colour (air without a sky).
double NonClearShare(const GameScreenshot& shot, int y0, int y1) {
    int filled = 0, total = 0;
    for (int y = y0; y < y1; y += 10) {
        for (int x = 5; x < shot.width; x += 10) {
            const Rgb c = shot.At(x, y);
            ++total;
            if (std::abs(c[0] - 13) > 1 || std::abs(c[1] - 13) > 1 || std::abs(c[2] - 20) > 1) ++filled;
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
GameScreenshot ShotWithConsoleOpen(GameProcess& game) {
    EXPECT_TRUE(game.Click(kConsoleLeft + 120, kTitleY));
    game.WaitFrames(4);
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
    // console is left open with the keyboard released. shot, when given, receives that picture.
    bool Submit(const std::vector<std::string>& commands, const std::string& newLines, GameScreenshot* shot = nullptr) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_Game.WaitFrames(2);
            if (!m_Game.PressKeyForFrames("grave", 3)) return false;
            m_Game.WaitFrames(6);  // open, then the input takes the keyboard
            for (const std::string& command : commands) {
                m_Game.TypeText(command);
                m_Game.WaitFrames(3);
                m_Game.PressKey("Return");
                m_Game.WaitFrames(6);
            }
            GameScreenshot seen = ShotWithConsoleOpen(m_Game);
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
    ASSERT_TRUE(game.Click(kConsoleLeft + 120, kHistoryTop + kLineHeight + kLineHeight / 2));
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

// Share of sample points where two pictures agree (each channel within 12).
double Agreement(const GameScreenshot& a, const GameScreenshot& b) {
    int same = 0, total = 0;
    for (int y = 3; y < a.height; y += 17) {
        for (int x = 3; x < a.width; x += 17) {
            const Rgb p = a.At(x, y), q = b.At(x, y);
            ++total;
            if (std::abs(p[0] - q[0]) <= 12 && std::abs(p[1] - q[1]) <= 12 && std::abs(p[2] - q[2]) <= 12) ++same;
        }
    }
    return total ? static_cast<double>(same) / total : 0.0;
}

// The picture after a console command, with the console closed again, and the picture of a game
// whose view was put at (viewX, viewY) from the start.
void ExpectCommandShowsView(const std::string& command, float viewX, float viewY) {
    GameProcess moved;
    GameProcess reference;
    ASSERT_TRUE(moved.Start());
    ASSERT_TRUE(reference.Start({}, {{"ORVANE_VIEW_X", std::to_string(viewX)}, {"ORVANE_VIEW_Y", std::to_string(viewY)}}));
    ASSERT_TRUE(moved.WaitForLogLine(kInGame)) << moved.Log();
    ASSERT_TRUE(reference.WaitForLogLine(kInGame)) << reference.Log();
    ASSERT_NE(moved.WaitForWindow(), 0u);
    std::this_thread::sleep_for(500ms);
    const GameScreenshot before = moved.TakeScreenshot();
    ConsoleDriver console(moved);
    ASSERT_TRUE(console.Run(command, "GG"));
    moved.WaitFrames(30);  // the chunks around the new place come in
    reference.WaitFrames(30);
    const GameScreenshot after = moved.TakeScreenshot();
    const GameScreenshot expected = reference.TakeScreenshot();
    ASSERT_FALSE(after.pixels.empty());
    ASSERT_FALSE(expected.pixels.empty());
    EXPECT_LT(Agreement(before, after), 0.8) << "the view did not move";
    EXPECT_GE(Agreement(after, expected), 0.9) << "the view is not at (" << viewX << ", " << viewY << ")";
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
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForLogLine(kInGame)) << game.Log();
    ASSERT_NE(game.WaitForWindow(), 0u);
    std::this_thread::sleep_for(500ms);
    const GameScreenshot ground = game.TakeScreenshot();
    EXPECT_GE(NonClearShare(ground, 700, 895), 0.9);  // the spawn shows ground in its lower part
    ConsoleDriver console(game);
    ASSERT_TRUE(console.Run("space", "GG"));
    const GameScreenshot space = game.TakeScreenshot();
    EXPECT_LE(NonClearShare(space, 0, 900), 0.02);  // 400 cells up nothing but air is in view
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

// Mean red of the pixels of a band that show water (blue well above red).
double MeanWaterRed(const GameScreenshot& shot, int x0, int x1, int y0, int y1, int& samples) {
    double sum = 0.0;
    samples = 0;
    for (int y = y0; y < y1; y += 4) {
        for (int x = x0; x < x1; x += 4) {
            const Rgb c = shot.At(x, y);
            if (c[2] < c[0] + 30) continue;
            sum += c[0];
            ++samples;
        }
    }
    return samples ? sum / samples : 0.0;
}

} // namespace

TEST(DevConsoleEndToEndTest, PostfxOpensTheTuningWindowAndANewSeaDeepRecoloursTheSea) {
    WorldGenSettings settings;  // the default scene's world: seed 42
    const CaveWorldGenerator cave(settings);
    ASSERT_FALSE(cave.OceanBands().empty());
    const OceanBand& band = cave.OceanBands().front();
    const int seaX = band.from + (band.to - band.from) / 2;

    GameProcess game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForLogLine(kInGame)) << game.Log();
    ASSERT_NE(game.WaitForWindow(), 0u);
    game.TakeScreenshot();  // the window has the keyboard once a screenshot key gets through
    // Well below sea level in the middle of an ocean, where the depth fade leans toward "Sea deep".
    ConsoleDriver console(game);
    ASSERT_TRUE(console.Run("tp " + std::to_string(seaX) + " 150", "GG"));
    game.WaitFrames(40);  // the sea's chunks come in and settle
    const GameScreenshot sea = game.TakeScreenshot();

    ASSERT_TRUE(console.Run("postfx", "GG"));
    // The window opens at its first-use place, (60, 60), 360 wide. "Sea deep" is its third row
    // of colours; a Ctrl+click on its red field lets a value be typed.
    ASSERT_TRUE(game.Click(100, 174, "ctrl"));
    game.WaitFrames(4);
    ASSERT_TRUE(game.PressKey("ctrl+a"));
    ASSERT_TRUE(game.TypeText("255"));
    game.WaitFrames(3);
    ASSERT_TRUE(game.PressKey("Return"));
    game.WaitFrames(4);
    // Its last row holds "Rebake visible water colors".
    ASSERT_TRUE(game.Click(90, 433));
    EXPECT_TRUE(game.WaitForLogLine("World::RebakeAllColors: rebaked ", 10s)) << game.Log();
    game.WaitFrames(3);
    const GameScreenshot red = game.TakeScreenshot();

    // Right of the tuning window, the lower half of the view is deep sea.
    int before = 0, after = 0;
    const double redBefore = MeanWaterRed(sea, 500, 1590, 500, 890, before);
    const double redAfter = MeanWaterRed(red, 500, 1590, 500, 890, after);
    ASSERT_GT(before, 1000) << "no sea in view";
    EXPECT_GT(redAfter, redBefore + 40.0) << "the sea kept its colour";
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

