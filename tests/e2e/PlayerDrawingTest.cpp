// End to end: the player as the running game draws it. On the player course at zoom 8 the player
// stands in the middle of the picture drawn from the shipped sheet (red shirt, blue trousers) with
// the wooden pickaxe from its icon held ahead; holding D the pickaxe stays on the right, holding A
// the player turns and it is on the left. Without the sheet one warning names the procedural body,
// and without the icons the pickaxe is drawn from lines.
#include "tests/support/GameProcess.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

const fs::path kShippedData = fs::path(ORVANE_SOURCE_DIR) / "data";

// The opaque colours of the shipped wooden pickaxe icon.
std::vector<Rgb> PickaxeColours() {
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load((kShippedData / "icons" / "128.png").string().c_str(), &width, &height, &channels, 4);
    std::vector<Rgb> colours;
    if (!data) return colours;
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* p = data + i * 4;
        const Rgb c{p[0], p[1], p[2]};
        if (p[3] == 255 && std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
    stbi_image_free(data);
    return colours;
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > tolerance) return false;
    }
    return true;
}

// Pixels in the box [x0, x1) x [y0, y1) (offsets from the picture's centre) that pass the test.
template <typename Test>
int CountAround(const GameScreenshot& shot, int x0, int x1, int y0, int y1, Test&& test) {
    int count = 0;
    for (int y = shot.height / 2 + y0; y < shot.height / 2 + y1; ++y) {
        for (int x = shot.width / 2 + x0; x < shot.width / 2 + x1; ++x) {
            if (x >= 0 && y >= 0 && x < shot.width && y < shot.height) count += test(shot.At(x, y)) ? 1 : 0;
        }
    }
    return count;
}

bool Shirt(const Rgb& c) { return c[0] > 100 && c[1] < c[0] * 0.35 && c[2] < c[0] * 0.35; }
bool Trousers(const Rgb& c) { return c[2] > 70 && c[2] > c[0] * 2 && c[2] > c[1] * 1.5; }

// Pickaxe pixels left and right of the player: at zoom 8 the grip is 9 cells (72 pixels) ahead.
struct Sides {
    int left = 0;
    int right = 0;
};
template <typename Test>
Sides PickaxeSides(const GameScreenshot& shot, Test&& test) {
    return {CountAround(shot, -200, -30, -120, 60, test), CountAround(shot, 30, 200, -120, 60, test)};
}

// The tool points at the aim, which follows the cursor: the cursor is put 25 cells to one side of
// the player (at zoom 8, 200 pixels from the middle of the 1600 x 900 window).
void AimTo(GameProcess& game, int side) {
    ASSERT_TRUE(game.MoveMouse(800 + side * 200, 450));
    game.WaitFrames(4);
}

void StartCourse(GameProcess& game) {
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TEST_SCENARIO", "player-course"}, {"ORVANE_ZOOM", "8"}, {"ORVANE_FOG_OFF", "1"}}));
    // Past the 2.5 s of grace the first played frame grants, while which the body blinks.
    ASSERT_TRUE(game.WaitForLogLine("[Scenario] player-course after 3s")) << game.Log();
    ASSERT_NE(game.WaitForWindow(), 0u);
    AimTo(game, 1);
}

} // namespace

TEST(PlayerDrawingTest, ThePlayerIsDrawnFromItsSheetWithThePickaxeAtTheAimAndTurnsWithTheKeys) {
    const std::vector<Rgb> pickaxe = PickaxeColours();
    ASSERT_GT(pickaxe.size(), 3u);
    const auto isPickaxe = [&](const Rgb& c) {
        return std::any_of(pickaxe.begin(), pickaxe.end(), [&](const Rgb& p) { return Near(c, p, 2); });
    };
    GameProcess game;
    StartCourse(game);
    const GameScreenshot standing = game.TakeScreenshot();
    ASSERT_FALSE(standing.pixels.empty());
    EXPECT_GT(CountAround(standing, -20, 20, -40, 40, Shirt), 150);
    EXPECT_GT(CountAround(standing, -20, 20, -40, 40, Trousers), 150);
    const Sides still = PickaxeSides(standing, isPickaxe);
    EXPECT_GT(still.right, 100);
    EXPECT_LT(still.left, 10);

    // Walking right: the camera trails the body, so the pickaxe is looked for in the whole picture.
    ASSERT_TRUE(game.KeyDown("d"));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // walking, short of the walls
    const GameScreenshot walking = game.TakeScreenshot();
    ASSERT_TRUE(game.KeyUp("d"));
    EXPECT_GT(CountAround(walking, -walking.width / 2, walking.width / 2, -walking.height / 2, walking.height / 2,
                          isPickaxe),
              100);

    // A tap of A turns the player; once the camera has caught up, and with the aim on that side
    // too, the picture is the mirror image.
    AimTo(game, -1);
    ASSERT_TRUE(game.KeyDown("a"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(game.KeyUp("a"));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const GameScreenshot left = game.TakeScreenshot();
    EXPECT_GT(CountAround(left, -20, 20, -40, 40, Shirt), 150);
    const Sides turned = PickaxeSides(left, isPickaxe);
    EXPECT_GT(turned.left, 100);
    EXPECT_LT(turned.right, 10);
    AimTo(game, 1);
    ASSERT_TRUE(game.KeyDown("d"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(game.KeyUp("d"));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const Sides back = PickaxeSides(game.TakeScreenshot(), isPickaxe);
    EXPECT_GT(back.right, 100);
    EXPECT_LT(back.left, 10);

    const std::string log = game.Log();
    EXPECT_EQ(log.find("legacy procedural body"), std::string::npos);
    EXPECT_NE(log.find("PlayerSpriteSheet: loaded data/sprites/player_sheet.png"), std::string::npos);
    EXPECT_NE(log.find("HeldSpriteLoader: loaded "), std::string::npos);
    EXPECT_EQ(UnexpectedErrors(log), "");
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(PlayerDrawingTest, WithoutTheSheetAndIconsTheBodyAndThePickaxeAreDrawnProcedurally) {
    GameProcess game;
    LinkDataWithout(game.WorkDir(), {"sprites/player_sheet.png", "icons"});
    StartCourse(game);
    const GameScreenshot shot = game.TakeScreenshot();
    ASSERT_FALSE(shot.pixels.empty());
    const std::string log = game.Log();
    size_t warnings = 0;
    for (size_t at = log.find("using legacy procedural body"); at != std::string::npos;
         at = log.find("using legacy procedural body", at + 1)) {
        ++warnings;
    }
    EXPECT_EQ(warnings, 1u);
    EXPECT_NE(log.find("PlayerSpriteSheet: failed to load data/sprites/player_sheet.png"), std::string::npos);
    EXPECT_NE(log.find("HeldSpriteLoader: loaded 0 held sprites."), std::string::npos);
    // The procedural body: 4 x 8 cells of 8 pixels, its shirt warm red (0.82, 0.35, 0.23).
    const auto proceduralShirt = [](const Rgb& c) { return c[0] > 150 && c[1] > 60 && c[1] < 115 && c[2] < 80; };
    EXPECT_GT(CountAround(shot, -20, 20, -40, 40, proceduralShirt), 150);
    // The pickaxe from lines: the grey spike head (0.6, 0.65, 0.7) ahead of the player.
    const auto head = [](const Rgb& c) { return Near(c, {153, 166, 179}, 20); };
    const Sides sides = PickaxeSides(shot, head);
    EXPECT_GT(sides.right, 15);
    EXPECT_LT(sides.left, 5);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
