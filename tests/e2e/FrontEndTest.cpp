// End to end: the front end as a player walks it, by mouse and keys only. The splash hands over to
// the main menu; "Load Session" lists a saved world, "<  Back" returns, "Quick Play" shows the
// loading screen with the logged seed and enters the game. Every screen is photographed and
// probed, and "Exit" or Escape outside the game ends the program with exit code 0.
#include "tests/support/GameProcess.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kMenuReached = "Scene transition: Splash (world-build cinematic) -> MainMenu";
const std::string kInGame = "Scene transition: Loading -> InGame (Play mode)";
const fs::path kShippedData = fs::path(ORVANE_SOURCE_DIR) / "data";
const char* const kSheet = "lurrin_ui-pack-pixel-adventure/Tilesheets/Large tiles/Thick outline/tilemap_packed.png";

std::string Show(const Rgb& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

// The centre pixel of the skin's panel tile (0, 0), as the shipped sheet holds it.
Rgb PanelArt() {
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load((kShippedData / kSheet).string().c_str(), &width, &height, &channels, 4);
    if (!data) return {-1, -1, -1};
    const unsigned char* p = data + (16 * width + 16) * 4;
    const Rgb art = {p[0], p[1], p[2]};
    stbi_image_free(data);
    return art;
}

// The art under a tint, as the GPU multiplies them.
Rgb Tinted(const Rgb& art, int r, int g, int b) {
    return {art[0] * r / 255, art[1] * g / 255, art[2] * b / 255};
}

GameScreenshot ReadPicture(const fs::path& path) {
    GameScreenshot shot;
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &shot.width, &shot.height, &channels, 4);
    if (!data) return shot;
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    for (size_t i = 0; i < shot.pixels.size(); ++i) shot.pixels[i] = {data[i * 4], data[i * 4 + 1], data[i * 4 + 2]};
    stbi_image_free(data);
    return shot;
}

// Milliseconds of the day at which the log line holding text was written ("[HH:MM:SS.mmm]"), -1 if none.
long long LogTimeOf(const std::string& log, const std::string& text) {
    const size_t at = log.find(text);
    if (at == std::string::npos) return -1;
    const size_t lineStart = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
    std::smatch match;
    const std::string line = log.substr(lineStart, at - lineStart);
    if (!std::regex_search(line, match, std::regex(R"((\d\d):(\d\d):(\d\d)\.(\d\d\d))"))) return -1;
    return ((std::stoll(match[1]) * 60 + std::stoll(match[2])) * 60 + std::stoll(match[3])) * 1000 + std::stoll(match[4]);
}

// The first number after text in the log, as written.
std::string NumberAfter(const std::string& log, const std::string& text) {
    const size_t at = log.find(text);
    if (at == std::string::npos) return "";
    size_t end = at + text.size();
    while (end < log.size() && std::isdigit(static_cast<unsigned char>(log[end]))) ++end;
    return log.substr(at + text.size(), end - at - text.size());
}

// A click a frame-sampled game cannot miss: the pointer rests, the button is held for frames.
void HoldClick(GameProcess& game, int x, int y) {
    game.MoveMouse(x, y);
    game.WaitFrames(3);
    game.MouseDown(1);
    game.WaitFrames(4);
    game.MouseUp(1);
    game.WaitFrames(4);
}

// Where the menus put things, from the window's size (the layout's 16:9 frame).
struct Layout {
    float offX = 0, offY = 0, fw = 0, fh = 0, u = 1;
    explicit Layout(const GameScreenshot& shot, int initialHeight = 900) {
        const float w = static_cast<float>(shot.width), h = static_cast<float>(shot.height);
        if (w / h > 1.7777778f) {
            fw = h * 1.7777778f;
            fh = h;
        } else {
            fw = w;
            fh = w / 1.7777778f;
        }
        offX = (w - fw) / 2;
        offY = (h - fh) / 2;
        u = h / static_cast<float>(initialHeight);
    }
    int X(float fraction) const { return static_cast<int>(offX + fraction * fw); }
    int Y(float fraction) const { return static_cast<int>(offY + fraction * fh); }
};

// The menu's buttons: centre x 0.5, top edges 0.575, 0.675, 0.77, height 0.075.
int ButtonCentreY(const Layout& at, int button) {
    const float tops[] = {0.575f, 0.675f, 0.77f};
    return at.Y(tops[button] + 0.0375f);
}

// Pixels of the title band that show crystal (#64F0FF, give or take its colour noise).
int CrystalPixels(const GameScreenshot& shot) {
    int count = 0;
    for (int y = 0; y < shot.height / 2; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const Rgb c = shot.At(x, y);
            if (c[0] >= 60 && c[0] <= 150 && c[1] >= 190 && c[2] >= 215) ++count;
        }
    }
    return count;
}

// A saved world in slot 1 ("Slot 2"), in the test's own preference folder.
fs::path PutFixtureSlot(const fs::path& xdg) {
    const fs::path slot = xdg / "Orvane" / "Orvane" / "demo_slot1";
    fs::create_directories(slot);
    std::ofstream(slot / "world.json")
        << R"({"worldName": "Fixture Vale", "playTime": 3725.9, "seed": 777, "player": {"x": 128.0, "y": -28.0}, "version": 1})";
    return slot;
}

std::map<std::string, std::string> FrontEndEnvironment(const fs::path& xdg) {
    return {{"ORVANE_SKIP_FRONT_END", "0"}, {"XDG_DATA_HOME", xdg.string()}, {"ORVANE_LOADING_SCREENSHOT", "1"}};
}

} // namespace

TEST(FrontEndTest, SplashMenuLoadSessionBackQuickPlayLoadingAndGame) {
    GameProcess game;
    const fs::path xdg = game.WorkDir() / "xdg";
    PutFixtureSlot(xdg);
    ASSERT_TRUE(game.Start({}, FrontEndEnvironment(xdg)));
    ASSERT_TRUE(game.WaitForLogLine("entering splash screen.")) << game.Log();

    // The splash: its own screenshot, taken while the world rises.
    const GameScreenshot splash = game.TakeScreenshot();
    ASSERT_FALSE(splash.pixels.empty());
    ASSERT_TRUE(game.WaitForLogLine(kMenuReached)) << game.Log();
    EXPECT_EQ(game.Log().find("Scene transition: MainMenu -> Loading"), std::string::npos) << "no world before a click";

    // The main menu, the pointer well away from the buttons.
    const Layout at(splash);
    game.MoveMouse(5, splash.height - 5);
    ASSERT_TRUE(game.WaitForLogLine("[PERF]")) << game.Log();
    game.WaitFrames(3);
    const GameScreenshot menu = game.TakeScreenshot();
    ASSERT_EQ(menu.width, splash.width);
    const Rgb art = PanelArt();
    // Panel, beside the buttons; a button beside its label; the crystal title in the world.
    const Rgb panel = menu.At(at.X(0.35f), at.Y(0.53f));
    EXPECT_TRUE(Near(panel, art, 8)) << "panel " << Show(panel) << " art " << Show(art);
    const Rgb button = menu.At(at.X(0.5f) - static_cast<int>(0.12f * at.fw), ButtonCentreY(at, 0));
    EXPECT_TRUE(Near(button, Tinted(art, 220, 205, 180), 6)) << "button " << Show(button);
    EXPECT_GT(CrystalPixels(menu), 500) << "the ZERIVAN letters";

    // "Load Session": the saved slot's row is lit, the empty ones greyed; "<  Back" returns.
    HoldClick(game, at.X(0.5f), ButtonCentreY(at, 1));
    game.MoveMouse(5, splash.height - 5);
    game.WaitFrames(3);
    const GameScreenshot sessions = game.TakeScreenshot();
    const int rowLeft = at.X(0.5f - 0.15f) + static_cast<int>(20 * at.u);
    const Rgb emptyRow = sessions.At(rowLeft, at.Y(0.425f) - static_cast<int>(0.03f * at.fh));
    const Rgb savedRow = sessions.At(rowLeft, at.Y(0.52f) - static_cast<int>(0.03f * at.fh));
    EXPECT_GT(savedRow[0], emptyRow[0] + 25) << "saved " << Show(savedRow) << " empty " << Show(emptyRow);
    EXPECT_FALSE(Near(sessions.At(at.X(0.35f), at.Y(0.53f)), panel, 6)) << "the menu's panel is gone";

    HoldClick(game, static_cast<int>(70 * at.u), static_cast<int>(34 * at.u));
    game.MoveMouse(5, splash.height - 5);
    game.WaitFrames(3);
    const GameScreenshot back = game.TakeScreenshot();
    EXPECT_TRUE(Near(back.At(at.X(0.35f), at.Y(0.53f)), art, 8)) << "the main menu again";

    // "Quick Play": a new seed, slot 0 (the fixture holds slot 1), the loading screen, the game.
    HoldClick(game, at.X(0.5f), ButtonCentreY(at, 0));
    ASSERT_TRUE(game.WaitForLogLine("Scene transition: MainMenu -> Loading (save slot 0)")) << game.Log();
    ASSERT_TRUE(game.WaitForLogLine("Developer override: loading screen captured")) << game.Log();
    ASSERT_TRUE(game.WaitForLogLine(kInGame, 60s)) << game.Log();
    const std::string log = game.Log();
    const std::string seed = NumberAfter(log, "Quick Play: new world seed ");
    ASSERT_FALSE(seed.empty()) << log;
    EXPECT_EQ(NumberAfter(log, "(Seed: "), seed) << "the loading screen shows the logged seed";

    // The loading screen's picture: its dark fill in the corners, the hourglass's glass above.
    const size_t captured = log.find("loading screen captured");
    const size_t saved = log.find("Screenshot saved: ", captured);
    ASSERT_NE(saved, std::string::npos) << log;
    const size_t end = log.find_first_of("\r\n", saved);
    const GameScreenshot loading = ReadPicture(game.WorkDir() / log.substr(saved + 18, end - saved - 18));
    ASSERT_FALSE(loading.pixels.empty());
    for (const auto& [x, y] : {std::pair{3, 3}, {loading.width - 4, 3}, {3, loading.height - 4}}) {
        EXPECT_TRUE(Near(loading.At(x, y), {8, 8, 14}, 1)) << Show(loading.At(x, y));
    }
    const Rgb plate = loading.At(loading.width / 2 - static_cast<int>(40 * at.u), loading.height / 2 - static_cast<int>(96 * at.u));
    EXPECT_TRUE(Near(plate, art, 8)) << "title plate " << Show(plate);

    std::this_thread::sleep_for(1100ms);  // screenshots are named by the second: keep the loading one
    const GameScreenshot inGame = game.TakeScreenshot();
    EXPECT_FALSE(inGame.pixels.empty());
    EXPECT_FALSE(Near(inGame.At(3, 3), {8, 8, 14}, 1)) << "the loading screen is gone";

    const long long click = LogTimeOf(log, "Quick Play: new world seed");
    const long long entered = LogTimeOf(log, kInGame);
    std::cout << "[FRONT END] Quick Play click to InGame: " << (entered - click) << " ms\n";
    const std::string perf = log.substr(log.find("[PERF]", log.find(kMenuReached)));
    std::cout << "[FRONT END] main menu " << perf.substr(0, perf.find('\n')) << "\n";
    EXPECT_EQ(UnexpectedErrors(log), "");

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(FrontEndTest, ExitAndEscapeOutsideTheGameEndTheProgramCleanly) {
    enum class Way { EscapeOnSplash, EscapeOnMenu, EscapeOnLoadSession, ExitButton };
    for (const Way way : {Way::EscapeOnSplash, Way::EscapeOnMenu, Way::EscapeOnLoadSession, Way::ExitButton}) {
        SCOPED_TRACE(static_cast<int>(way));
        GameProcess game;
        ASSERT_TRUE(game.Start({}, FrontEndEnvironment(game.WorkDir() / "xdg")));
        ASSERT_TRUE(game.WaitForLogLine("entering splash screen.")) << game.Log();
        ASSERT_NE(game.WaitForWindow(), 0u);
        if (way != Way::EscapeOnSplash) {
            ASSERT_TRUE(game.WaitForLogLine(kMenuReached)) << game.Log();
            game.WaitFrames(3);
        }
        if (way == Way::EscapeOnLoadSession || way == Way::ExitButton) {
            // The window's size from a picture, for the buttons' places.
            const Layout at(game.TakeScreenshot());
            HoldClick(game, at.X(0.5f), ButtonCentreY(at, way == Way::ExitButton ? 2 : 1));
        }
        int exitCode = -1;
        if (way == Way::ExitButton) {
            exitCode = game.WaitForExit(20s);
        } else {
            // A new window may not have the keyboard yet, and a slow first frame can swallow a
            // short press: press again until the program ends.
            for (int attempt = 0; attempt < 5 && exitCode == -1; ++attempt) {
                game.PressKeyForFrames("Escape", 3);
                exitCode = game.WaitForExit(6s);
            }
        }
        EXPECT_EQ(exitCode, 0) << game.Log();
        const std::string log = game.Log();
        EXPECT_NE(log.find("Application shut down cleanly"), std::string::npos) << log;
        EXPECT_EQ(log.find("Scene transition: MainMenu -> Loading"), std::string::npos);
        EXPECT_EQ(UnexpectedErrors(log), "");
    }
}

TEST(FrontEndTest, APickedSlotLoadsItsWorldAndOneOfTheWrongShapeOnlyClicks) {
    GameProcess game;
    const fs::path xdg = game.WorkDir() / "xdg";
    PutFixtureSlot(xdg);
    // Slot 0's world file names the world but its player is no object: listed, never loaded.
    const fs::path broken = xdg / "Orvane" / "Orvane" / "demo_slot0";
    fs::create_directories(broken);
    std::ofstream(broken / "world.json") << R"({"worldName": "Odd Shape", "playTime": 60, "seed": 5, "player": [1, 2]})";
    ASSERT_TRUE(game.Start({}, FrontEndEnvironment(xdg)));
    ASSERT_TRUE(game.WaitForLogLine(kMenuReached)) << game.Log();
    game.WaitFrames(3);
    const Layout at(game.TakeScreenshot());

    HoldClick(game, at.X(0.5f), ButtonCentreY(at, 1));  // "Load Session"
    HoldClick(game, at.X(0.45f), at.Y(0.425f));          // the odd slot: only the click
    game.WaitFrames(5);
    EXPECT_EQ(game.Log().find("loaded meta"), std::string::npos) << game.Log();
    EXPECT_NE(game.Log().find("[ERROR] SaveSystem: corrupt world.json"), std::string::npos) << "the odd file was read";
    EXPECT_EQ(game.Log().find("Loading -> InGame"), std::string::npos);

    HoldClick(game, at.X(0.45f), at.Y(0.52f));           // "Slot 2: Fixture Vale"
    ASSERT_TRUE(game.WaitForLogLine("SaveSystem: loaded meta (seed=777")) << game.Log();
    ASSERT_TRUE(game.WaitForLogLine(kInGame, 60s)) << game.Log();
    const std::string log = game.Log();
    EXPECT_EQ(NumberAfter(log, "(Seed: "), "777") << "the loading screen shows the slot's seed";
    EXPECT_EQ(log.find("Quick Play"), std::string::npos);
    // The odd slot's one line is the only error.
    const std::string errors = UnexpectedErrors(log);
    EXPECT_EQ(errors.substr(errors.find(']') + 1), " [ERROR] SaveSystem: corrupt world.json\n") << errors;
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
