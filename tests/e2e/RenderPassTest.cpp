// End to end: the running game's render pass. Asked with "ORVANE_TRACE_RENDER=1", it logs the
// steps of a game frame in their order (the world back to front under post-processing, then the
// interface); an F12 picture at the spawn at noon shows the blue sky above, the terrain below and
// the player in the middle.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The names of the last "Render steps: " line of the log.
std::vector<std::string> LastRenderSteps(const std::string& log) {
    const std::string marker = "Render steps: ";
    const size_t at = log.rfind(marker);
    if (at == std::string::npos) return {};
    const size_t end = log.find('\n', at);
    std::string list = log.substr(at + marker.size(), end == std::string::npos ? std::string::npos : end - at - marker.size());
    if (!list.empty() && list.back() == '\r') list.pop_back();
    std::vector<std::string> names;
    std::stringstream stream(list);
    std::string name;
    while (std::getline(stream, name, ',')) {
        if (!name.empty() && name.front() == ' ') name.erase(0, 1);
        names.push_back(name);
    }
    return names;
}

bool Shirt(const Rgb& c) { return c[0] > 100 && c[1] < c[0] * 0.35 && c[2] < c[0] * 0.35; }

int PlayerShirtPixels(const GameScreenshot& shot) {
    int count = 0;
    for (int y = shot.height / 2 - 80; y < shot.height / 2 + 80; ++y) {
        for (int x = shot.width / 2 - 60; x < shot.width / 2 + 60; ++x) count += Shirt(shot.At(x, y)) ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(RenderPassTest, TraceLogsTheFrameOrderAndTheSpawnShowsSkyGroundAndPlayer) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TRACE_RENDER", "1"},
                                {"ORVANE_POSTFX", "1"},  // the whole road, post-processing's two ends included
                                {"ORVANE_TIME_OF_DAY", "0.5"},
                                {"ORVANE_FOG_OFF", "1"},
                                {"ORVANE_ZOOM", "6"}}));
    ASSERT_TRUE(game.WaitForLogLine("Scene transition: Loading -> InGame")) << game.Log();
    ASSERT_TRUE(game.WaitForLogLine("Render steps: ")) << game.Log();
    game.WaitFrames(30);

    const std::vector<std::string> steps = LastRenderSteps(game.Log());
    ASSERT_FALSE(steps.empty()) << game.Log();
    EXPECT_EQ(steps.front(), "Renderer::BeginFrame");
    EXPECT_EQ(steps.back(), "Renderer::EndFrame");
    // The main road of a played frame, in this order (other steps lie between them).
    const std::vector<std::string> road = {
        "PostProcessSystem::BeginFrame", "SkyRenderer::Render",      "BackgroundRenderer::Render",
        "PostProcessSystem::UpdateGrade", "WorldRenderer::RenderWorld", "PhysicsBodySystem::Render",
        "DropSystem::Render",            "ParticleSystem::Render",   "WorldRenderer::RenderPlayer",
        "WorldRenderer::RenderEnemies",  "WorldRenderer::RenderAnimals", "WorldRenderer::RenderSporeMother",
        "WeatherSystem::Render",         "HealthBarQueue::DrawAndClear", "FloatingTextSystem::Render",
        "LiquidRenderer::Render",        "LightingSystem::Render",   "GodRayRenderer::Render",
        "PostProcessSystem::EndFrame",   "Application::DrawStationPrompts", "DevConsole::Draw",
        "EditorLayout::DrawGameUI",      "Application::ApplyPlayStateTransition"};
    auto from = steps.begin();
    for (const std::string& step : road) {
        const auto found = std::find(from, steps.end(), step);
        ASSERT_NE(found, steps.end()) << step << " missing or out of order";
        from = found + 1;
    }

    // Entering the world grants a few seconds of grace, during which the player's body blinks: let
    // them run out. On a slow machine the game's clock runs slower than the wall clock (a frame
    // counts 33 ms at most), so later pictures wait in frames rather than in seconds.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    GameScreenshot shot;
    int shirt = 0;
    for (int attempt = 0; attempt < 8 && shirt <= 40; ++attempt) {
        if (attempt > 0) game.WaitFrames(25);
        shot = game.TakeScreenshot();
        ASSERT_FALSE(shot.pixels.empty());
        shirt = PlayerShirtPixels(shot);
    }
    // The player's red shirt in the middle of the picture.
    EXPECT_GT(shirt, 40);
    const int w = shot.width, h = shot.height;
    // Noon sky in the top corners (darkened a little by the vignette).
    for (const int x : {5, w - 6}) {
        const Rgb sky = shot.At(x, 5);
        EXPECT_GT(sky[2], 120) << x;
        EXPECT_GT(sky[2], sky[0] + 60) << x;
    }
    // Terrain fills most of the bottom band: little there is sky blue.
    int ground = 0, total = 0;
    for (int y = h - 60; y < h - 5; y += 9) {
        for (int x = 5; x < w - 5; x += 13) {
            const Rgb c = shot.At(x, y);
            ++total;
            if (!(c[2] > 180 && c[2] > c[0] + 80)) ++ground;
        }
    }
    EXPECT_GT(ground, total * 3 / 4);

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
