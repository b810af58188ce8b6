// The small rules of start-up, case by case: the generator a scene's name selects, where the
// spawn search starts, the zoom within the scene's limits, the amulet files and their frame
// counts, and the front-end backgrounds. (The desktop size rule is tested with the window.)
#include "app/StartupRules.h"

#include <gtest/gtest.h>

TEST(StartupRulesTest, OnlyTheExactNameBasicSelectsTheBasicGenerator) {
    struct Case {
        const char* name;
        bool basic;
    };
    for (const Case c : {Case{"basic", true}, Case{"Basic", false}, Case{"cave", false}, Case{"", false}, Case{"basic ", false}}) {
        EXPECT_EQ(StartupRules::UsesBasicGenerator(c.name), c.basic) << "'" << c.name << "'";
    }
}

TEST(StartupRulesTest, ASpawnXOfExactlyZeroUsesTheSurfaceColumn) {
    struct Case {
        float spawnX;
        float surfaceX;
        float requested;
    };
    for (const Case c : {Case{0.0f, 128.0f, 128.0f}, Case{-0.0f, 64.0f, 64.0f}, Case{-5.0f, 128.0f, -5.0f},
                         Case{0.001f, 128.0f, 0.001f}, Case{300.0f, 128.0f, 300.0f}}) {
        SceneDescriptor scene;
        scene.spawnX = c.spawnX;
        scene.spawnSurfaceX = c.surfaceX;
        EXPECT_EQ(StartupRules::RequestedSpawnX(scene), c.requested) << c.spawnX;
    }
}

TEST(StartupRulesTest, TheZoomIsHeldWithinTheScenesLimits) {
    struct Case {
        float zoom, low, high, held;
    };
    for (const Case c : {Case{3.0f, 0.5f, 8.0f, 3.0f}, Case{0.1f, 0.5f, 8.0f, 0.5f}, Case{20.0f, 0.5f, 8.0f, 8.0f},
                         Case{3.0f, 4.0f, 2.0f, 2.0f}}) {  // crossed limits: the maximum wins
        SceneDescriptor scene;
        scene.cameraZoom = c.zoom;
        scene.cameraMinZoom = c.low;
        scene.cameraMaxZoom = c.high;
        EXPECT_EQ(StartupRules::ClampedZoom(scene), c.held) << c.zoom;
    }
}

TEST(StartupRulesTest, AmuletFramesAreSquaresSideBySide) {
    struct Case {
        unsigned int texture;
        int width, height, frames;
    };
    for (const Case c : {Case{5, 96, 16, 6},     // a strip of six
                         Case{5, 16, 32, 1},     // narrower than high
                         Case{5, 16, 16, 1},     // the plain square picture
                         Case{5, 100, 16, 6},    // a partial frame is not counted
                         Case{0, 96, 16, 1},     // not loaded
                         Case{5, 96, 0, 1}}) {   // no height
        EXPECT_EQ(StartupRules::AmuletFrameCount(c.texture, c.width, c.height), c.frames) << c.width << "x" << c.height;
    }
    EXPECT_EQ(StartupRules::AmuletStripPath(3), "data/textures/amulets/amulet_3_strip.png");
    EXPECT_EQ(StartupRules::AmuletImagePath(6), "data/textures/amulets/amulet_6.png");
}

TEST(StartupRulesTest, ABackgroundComesFromItsSceneElseTheBuiltInPicture) {
    SceneDescriptor scene;
    EXPECT_EQ(StartupRules::BackgroundPath(scene, "data/textures/main_menu_bg.png"), "data/textures/main_menu_bg.png");
    scene.backgroundTexture = "data/textures/custom.png";
    EXPECT_EQ(StartupRules::BackgroundPath(scene, "data/textures/main_menu_bg.png"), "data/textures/custom.png");
}
