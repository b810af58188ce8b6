// End to end: in a closed chamber deep underground the game is dark but for a torch and the
// player; a line of blast powder lit 5 s in goes off and leaves a crater by the torch; a stone
// slab falls, lands and rests; the boarded vessel lands, burns its fuel on Space and moves left on
// A with the camera following its pilot; and quitting while aboard shuts down cleanly. The game
// reports the counts and the view's centre once a second.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

namespace {

constexpr int kCellPixels = 3;  // the default zoom, at the window's first height

struct Placement {
    int chamberX = 0, chamberY = 0;
    int torchX = 0, torchY = 0;
    int powder = 0;
    int consoleX = 0, consoleY = 0;
};

struct Report {
    int seconds = 0;
    int powder = 0;
    float slabX = 0.0f, slabY = 0.0f;
    int slabResting = 0;
    float vesselX = 0.0f, vesselY = 0.0f;
    int fuel = 0;
    int grounded = 0;
    float viewX = 0.0f, viewY = 0.0f;  // the camera's centre, world cells
};

std::optional<Placement> FindPlacement(const GameProcess& game) {
    for (const std::string& message : game.LogMessages()) {
        Placement p;
        if (std::sscanf(message.c_str(),
                        "[Scenario] moving-matter placed: chamber at (%d, %d), torch at (%d, %d), powder %d in the floor, console at "
                        "(%d, %d)",
                        &p.chamberX, &p.chamberY, &p.torchX, &p.torchY, &p.powder, &p.consoleX, &p.consoleY) == 7) {
            return p;
        }
    }
    return std::nullopt;
}

std::optional<Report> Latest(const GameProcess& game) {
    std::optional<Report> latest;
    for (const std::string& message : game.LogMessages()) {
        Report r;
        if (std::sscanf(message.c_str(),
                        "[Scenario] moving-matter after %ds: powder %d, slab (%f, %f) resting %d, vessel (%f, %f) fuel %d "
                        "grounded %d, view (%f, %f)",
                        &r.seconds, &r.powder, &r.slabX, &r.slabY, &r.slabResting, &r.vesselX, &r.vesselY, &r.fuel,
                        &r.grounded, &r.viewX, &r.viewY) == 11) {
            latest = r;
        }
    }
    return latest;
}

// Waits (up to 40 s) for a report that satisfies the condition; the last report seen.
std::optional<Report> WaitForReport(GameProcess& game, const std::function<bool(const Report&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    std::optional<Report> now;
    while (std::chrono::steady_clock::now() < deadline) {
        now = Latest(game);
        if (now && done(*now)) return now;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return now;
}

// The pixel at the middle of a world cell, for a camera centred on view (the game reports it).
int PixelX(const GameScreenshot& shot, const Report& view, int worldX) {
    return shot.width / 2 + static_cast<int>(std::floor((static_cast<float>(worldX) + 0.5f - view.viewX) * kCellPixels));
}
int PixelY(const GameScreenshot& shot, const Report& view, int worldY) {
    return shot.height / 2 + static_cast<int>(std::floor((static_cast<float>(worldY) + 0.5f - view.viewY) * kCellPixels));
}

// The brightest channel over a square of pixels around the screen position of a world cell.
int Brightest(const GameScreenshot& shot, const Report& view, int worldX, int worldY, int halfSide) {
    const int cx = PixelX(shot, view, worldX);
    const int cy = PixelY(shot, view, worldY);
    int brightest = 0;
    for (int y = std::max(0, cy - halfSide); y <= std::min(shot.height - 1, cy + halfSide); ++y) {
        for (int x = std::max(0, cx - halfSide); x <= std::min(shot.width - 1, cx + halfSide); ++x) {
            const Rgb c = shot.At(x, y);
            brightest = std::max({brightest, c[0], c[1], c[2]});
        }
    }
    return brightest;
}

// Pixels of the rectangle of world cells [x0, x1] x [y0, y1] whose colour differs between the
// two pictures by more than a little; each picture is read against the view it was taken from.
int ChangedPixels(const GameScreenshot& a, const Report& viewA, const GameScreenshot& b, const Report& viewB, int x0, int x1,
                  int y0, int y1) {
    int changed = 0;
    for (int wy = y0; wy <= y1; ++wy) {
        for (int wx = x0; wx <= x1; ++wx) {
            const Rgb ca = a.At(PixelX(a, viewA, wx), PixelY(a, viewA, wy));
            const Rgb cb = b.At(PixelX(b, viewB, wx), PixelY(b, viewB, wy));
            if (std::abs(ca[0] - cb[0]) + std::abs(ca[1] - cb[1]) + std::abs(ca[2] - cb[2]) > 20) ++changed;
        }
    }
    return changed;
}

} // namespace

TEST(MovingMatterTest, ABlastACrateringAFallingSlabAndAFlownVesselInTheDark) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TEST_SCENARIO", "moving-matter"}}));
    ASSERT_TRUE(game.WaitForLogLine("[Scenario] moving-matter placed")) << game.Log();
    const std::optional<Placement> placed = FindPlacement(game);
    ASSERT_TRUE(placed.has_value());
    const Placement& p = *placed;
    EXPECT_EQ(p.powder, 20);
    ASSERT_TRUE(game.WaitForLogLine("Boarded vessel!")) << game.Log();

    // The camera follows the pilot: once the vessel has stood on the floor for a second, the view
    // rests on it until the vessel flies again (but for the last fraction of a cell by which the
    // landed hull may still settle).
    const std::optional<Report> settled =
        WaitForReport(game, [](const Report& r) { return r.seconds >= 2 && r.grounded == 1 && r.powder == 20; });
    ASSERT_TRUE(settled.has_value()) << game.Log();
    ASSERT_EQ(settled->grounded, 1) << game.Log();
    EXPECT_GT(settled->viewX, static_cast<float>(p.chamberX + 20)) << "the view is not on the vessel";

    // Before the fuse burns: dark away from the torch and the player, the torch itself lit.
    const GameScreenshot before = game.TakeScreenshot();
    ASSERT_FALSE(before.pixels.empty());
    EXPECT_EQ(game.Log().find("the powder is lit"), std::string::npos) << "the picture came too late to show the dark";
    const Report view = *Latest(game);
    EXPECT_LE(Brightest(before, view, p.chamberX - 60, p.chamberY - 35, 6), 12);
    EXPECT_LE(Brightest(before, view, p.chamberX + 10, p.chamberY + 20, 6), 12);
    EXPECT_GE(Brightest(before, view, p.torchX, p.torchY, 1), 90);

    // The powder goes: a crater in the floor beside the torch, which itself survives.
    std::optional<Report> now = WaitForReport(game, [](const Report& r) { return r.powder == 0; });
    ASSERT_TRUE(now.has_value()) << game.Log();
    EXPECT_EQ(now->powder, 0) << game.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the flash fades
    const GameScreenshot after = game.TakeScreenshot();
    ASSERT_FALSE(after.pixels.empty());
    const Report afterView = *Latest(game);
    EXPECT_NEAR(afterView.viewX, view.viewX, 1.0f) << "the view left the standing vessel";
    EXPECT_NEAR(afterView.viewY, view.viewY, 1.0f) << "the view left the standing vessel";
    const int floorChanged =
        ChangedPixels(before, view, after, afterView, p.torchX + 12, p.torchX + 26, p.torchY + 2, p.torchY + 4);
    EXPECT_GT(floorChanged, 15 * 3 / 2) << "no crater in the floor below the powder";
    EXPECT_LE(ChangedPixels(before, view, after, afterView, p.chamberX + 70, p.chamberX + 85, p.chamberY + 46, p.chamberY + 47), 3)
        << "the far end of the floor is as it was";

    // The slab rests on the floor; the vessel stands on it.
    now = WaitForReport(game, [](const Report& r) { return r.slabResting == 1 && r.grounded == 1; });
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->slabResting, 1) << game.Log();
    EXPECT_GT(now->slabY, static_cast<float>(p.chamberY + 40));
    EXPECT_EQ(now->grounded, 1) << game.Log();
    EXPECT_EQ(now->fuel, 10);
    const int landedAt = now->seconds;

    // Space burns the fuel into exhaust.
    ASSERT_TRUE(game.KeyDown("space"));
    now = WaitForReport(game, [&](const Report& r) { return r.seconds > landedAt + 1 && r.fuel < 10; });
    ASSERT_TRUE(game.KeyUp("space"));
    ASSERT_TRUE(now.has_value());
    EXPECT_LT(now->fuel, 10) << game.Log();

    // A steers it left.
    const std::optional<Report> start = WaitForReport(game, [&](const Report& r) { return r.seconds > now->seconds + 1; });
    ASSERT_TRUE(start.has_value());
    ASSERT_TRUE(game.KeyDown("a"));
    now = WaitForReport(game, [&](const Report& r) { return r.vesselX < start->vesselX - 5.0f; });
    ASSERT_TRUE(game.KeyUp("a"));
    ASSERT_TRUE(now.has_value());
    EXPECT_LT(now->vesselX, start->vesselX - 5.0f) << game.Log();
    EXPECT_LT(now->viewX, start->viewX - 2.0f) << "the camera did not follow the pilot";

    // Quitting aboard, with a body in the world: the vessel is baked and everything is released.
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    const std::string log = game.Log();
    EXPECT_NE(log.find("Application shut down cleanly"), std::string::npos);
    EXPECT_EQ(UnexpectedErrors(log), "") << log;
}
