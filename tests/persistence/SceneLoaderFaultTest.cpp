// SceneLoader: the edge cases of loading and saving, a round trip of unusual values, the shipped
// default scene as the saver writes it, thousands of damaged copies of a valid scene (none may
// crash or be half applied) and, on Linux, saves killed mid-way that never leave a broken file.
#include "persistence/SceneLoader.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#ifndef _WIN32
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A descriptor unlike the defaults in every member a file holds.
SceneDescriptor Unusual() {
    SceneDescriptor scene;
    // The name ends in a two-byte UTF-8 sequence, so text outside ASCII must pass through a save
    // and a load.
    scene.name = "Caverns \xC3\xA9";
    scene.generator = "basic";
    scene.seed = 18446744073709551557ull;  // above 2^63
    scene.spawnX = -12.25f;
    scene.spawnY = 7.5f;
    scene.spawnSurfaceX = 64.0f;
    scene.spawnHeightOffset = -12.0f;
    scene.sprites = {{"tree", 1.5f, -2.0f}, {"rock", 0.1f, 0.2f}};
    scene.cameraZoom = 2.7f;
    scene.cameraMinZoom = 0.25f;
    scene.cameraMaxZoom = 16.0f;
    scene.slimeOffsets = {-300.0f, 250.5f};
    // A single zero offset makes a non-empty list even though its one value is zero.
    scene.batOffsets = {0.0f};
    scene.playerMoveSpeed = 95.5f;
    scene.playerJumpForce = 310.0f;
    scene.playerGravity = 655.0f;
    scene.playerMaxFall = 420.0f;
    scene.growthMultiplier = 0.3f;
    scene.dayStartTime = 0.6f;
    scene.dayDuration = 600.0f;
    scene.weatherAuto = false;
    scene.weatherType = 4;
    scene.weatherIntensity = 0.7f;
    scene.fogOpacity = 0.1f;
    scene.fogOnsetDepth = 50.0f;
    scene.fogFadeWidth = 3.0f;
    scene.godRaysEnabled = false;
    scene.godRayIntensity = 0.9f;
    scene.godRayLength = 77.0f;
    scene.godRaySteps = 33.0f;
    scene.godRayDepthEnd = 11.0f;
    scene.godRayVolumeStrength = 0.05f;
    return scene;
}

// Every member a file holds, compared exactly (floats survive the widening to double and back).
void ExpectSameFileContent(const SceneDescriptor& a, const SceneDescriptor& b) {
    // wormOffsets is left out of the comparison; the first test checks separately that a load
    // leaves it alone.
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.generator, b.generator);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.backgroundTexture, b.backgroundTexture);
    EXPECT_EQ(a.spawnX, b.spawnX);
    EXPECT_EQ(a.spawnY, b.spawnY);
    EXPECT_EQ(a.spawnSurfaceX, b.spawnSurfaceX);
    EXPECT_EQ(a.spawnHeightOffset, b.spawnHeightOffset);
    ASSERT_EQ(a.sprites.size(), b.sprites.size());
    for (std::size_t i = 0; i < a.sprites.size(); ++i) {
        EXPECT_EQ(a.sprites[i].asset, b.sprites[i].asset);
        EXPECT_EQ(a.sprites[i].offsetX, b.sprites[i].offsetX);
        EXPECT_EQ(a.sprites[i].offsetY, b.sprites[i].offsetY);
    }
    EXPECT_EQ(a.cameraZoom, b.cameraZoom);
    EXPECT_EQ(a.cameraMinZoom, b.cameraMinZoom);
    EXPECT_EQ(a.cameraMaxZoom, b.cameraMaxZoom);
    EXPECT_EQ(a.slimeOffsets, b.slimeOffsets);
    EXPECT_EQ(a.batOffsets, b.batOffsets);
    EXPECT_EQ(a.playerMoveSpeed, b.playerMoveSpeed);
    EXPECT_EQ(a.playerJumpForce, b.playerJumpForce);
    EXPECT_EQ(a.playerGravity, b.playerGravity);
    EXPECT_EQ(a.playerMaxFall, b.playerMaxFall);
    EXPECT_EQ(a.growthMultiplier, b.growthMultiplier);
    EXPECT_EQ(a.dayStartTime, b.dayStartTime);
    EXPECT_EQ(a.dayDuration, b.dayDuration);
    EXPECT_EQ(a.weatherAuto, b.weatherAuto);
    EXPECT_EQ(a.weatherType, b.weatherType);
    EXPECT_EQ(a.weatherIntensity, b.weatherIntensity);
    EXPECT_EQ(a.fogOpacity, b.fogOpacity);
    EXPECT_EQ(a.fogOnsetDepth, b.fogOnsetDepth);
    EXPECT_EQ(a.fogFadeWidth, b.fogFadeWidth);
    EXPECT_EQ(a.godRaysEnabled, b.godRaysEnabled);
    EXPECT_EQ(a.godRayIntensity, b.godRayIntensity);
    EXPECT_EQ(a.godRayLength, b.godRayLength);
    EXPECT_EQ(a.godRaySteps, b.godRaySteps);
    EXPECT_EQ(a.godRayDepthEnd, b.godRayDepthEnd);
    EXPECT_EQ(a.godRayVolumeStrength, b.godRayVolumeStrength);
    ASSERT_EQ(a.uiElements.size(), b.uiElements.size());
    for (std::size_t i = 0; i < a.uiElements.size(); ++i) {
        const SceneUiElement& x = a.uiElements[i];
        const SceneUiElement& y = b.uiElements[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.type, y.type);
        EXPECT_EQ(x.label, y.label);
        EXPECT_EQ(x.texture, y.texture);
        EXPECT_EQ(x.text, y.text);
        EXPECT_EQ(x.x, y.x);
        EXPECT_EQ(x.y, y.y);
        EXPECT_EQ(x.w, y.w);
        EXPECT_EQ(x.h, y.h);
        EXPECT_EQ(x.visible, y.visible);
        EXPECT_EQ(x.zOrder, y.zOrder);
    }
}

nlohmann::json ReadJson(const std::string& path) {
    // Parses with exceptions turned off, so text that is not JSON yields a discarded value and
    // fails the comparison instead of throwing.
    return nlohmann::json::parse(ReadTextFile(path), nullptr, false);
}

} // namespace

// Loads "{}" over the unusual descriptor: scalars absent from the file keep their prior values,
// while the sprite, enemy, bat and UI element lists are emptied.
TEST(SceneLoaderFaultTest, AnEmptyObjectKeepsEveryScalarAndEmptiesEveryList) {
    TempDir dir("orvane-scene");
    const std::string path = dir.File("empty.scene.json");
    WriteTextFile(path, "{}");
    SceneDescriptor scene = Unusual();
    // This element must be gone after the load, since the expected descriptor has no UI elements.
    scene.uiElements.push_back({});
    scene.wormOffsets = {5.0f};  // editor-only lists are never touched by a load
    LogCapture log;
    ASSERT_TRUE(SceneLoader::Load(path, scene));
    SceneDescriptor expected = Unusual();
    expected.sprites.clear();
    expected.slimeOffsets.clear();
    expected.batOffsets.clear();
    ExpectSameFileContent(scene, expected);
    EXPECT_EQ(scene.wormOffsets, std::vector<float>{5.0f});
    // The summary line reports the four list sizes and the kept zoom with two decimals.
    EXPECT_EQ(log.Count(LogLevel::INFO, "0 sprite(s), 0 enemy(s), 0 bat(s), 0 ui_element(s), zoom=2.70)"), 1);
}

TEST(SceneLoaderFaultTest, LoadingEdgeCases) {
    TempDir dir("orvane-scene");
    const std::string path = dir.File("edge.scene.json");
    WriteTextFile(path, R"({"sprites": [{"asset": "a"}, {"offset_x": 3}, {"asset": ""}, {"asset": "b", "offset_y": -1}],
        "ui_elements": [{"id": "play"}, {"id": "logo", "type": "image", "label": "Logo", "texture": "t.png", "text": "x",
                         "x": 0.25, "y": 0.1, "w": 0.3, "h": 0.2, "visible": false, "z_order": -3}],
        "enemies": [{}, {"offset_x": -250}], "bats": []})");
    SceneDescriptor scene;
    ASSERT_TRUE(SceneLoader::Load(path, scene));
    // Sprites without an asset are dropped; the others keep their order.
    ASSERT_EQ(scene.sprites.size(), 2u);
    // Both {"offset_x": 3} and {"asset": ""} are dropped, so an empty asset counts as none.
    EXPECT_EQ(scene.sprites[0].asset, "a");
    EXPECT_EQ(scene.sprites[1].asset, "b");
    EXPECT_EQ(scene.sprites[1].offsetY, -1.0f);
    // Each entry in "enemies" becomes one slime offset, with 0 when offset_x is absent.
    EXPECT_EQ(scene.slimeOffsets, (std::vector<float>{0.0f, -250.0f}));
    // An element without a label takes its id; without a type it is text; the rest keeps its defaults.
    ASSERT_EQ(scene.uiElements.size(), 2u);
    const SceneUiElement& play = scene.uiElements[0];
    EXPECT_EQ(play.label, "play");
    EXPECT_EQ(play.type, "text");
    EXPECT_EQ(play.x, 0.5f);
    EXPECT_EQ(play.w, 1.0f);
    EXPECT_TRUE(play.visible);
    const SceneUiElement& logo = scene.uiElements[1];
    EXPECT_EQ(logo.label, "Logo");
    EXPECT_EQ(logo.type, "image");
    EXPECT_EQ(logo.texture, "t.png");
    EXPECT_EQ(logo.h, 0.2f);
    EXPECT_FALSE(logo.visible);
    EXPECT_EQ(logo.zOrder, -3);
}

// Saving merges into the file already on disk: keys the descriptor does not write, such as "mine",
// survive.
TEST(SceneLoaderFaultTest, SavingEdgeCases) {
    SceneDescriptor menu;
    menu.name = "Menu";
    menu.type = "ui";
    menu.uiElements.push_back({"play", "button", "Play", "", "", 0.5f, 0.4f, 0.2f, 0.1f, true, 2});
    // A front-end scene writes its name, type, background (when set) and elements; its world keys stay.
    const std::string otherKeys = R"("seed": 7, "spawn": {"x": 9.0}, "mine": [1], "sprites": [{"asset": "kept"}])";
    TempDir dir("orvane-scene");
    const std::string path = dir.File("menu.scene.json");
    WriteTextFile(path, "{" + otherKeys + ", \"background_texture\": \"bg.png\"}");
    ASSERT_TRUE(SceneLoader::Save(path, menu));
    // Floats are widened to double, so 0.4f is written as 0.4000000059604645 while 0.5 stays
    // exact; the menu has no background of its own, so the file's "bg.png" stays.
    EXPECT_EQ(ReadJson(path), nlohmann::json::parse("{" + otherKeys + R"(, "background_texture": "bg.png", "name": "Menu",
        "type": "ui", "ui_elements": [{"id": "play", "type": "button", "label": "Play", "x": 0.5, "y": 0.4000000059604645,
        "w": 0.20000000298023224, "h": 0.10000000149011612, "visible": true, "z_order": 2}]})"));

    // Without elements or a background the file's stay.
    SceneDescriptor bare = menu;
    bare.uiElements.clear();
    WriteTextFile(path, R"({"ui_elements": [{"id": "old"}], "background_texture": "old.png"})");
    ASSERT_TRUE(SceneLoader::Save(path, bare));
    EXPECT_EQ(ReadJson(path), nlohmann::json::parse(R"({"ui_elements": [{"id": "old"}], "background_texture": "old.png",
                                                        "name": "Menu", "type": "ui"})"));

    // An element's texture and text are written only when set; an empty type counts as a world.
    SceneDescriptor blank;
    blank.type = "";
    // The file is empty, so there is nothing to merge; the save still succeeds and writes from the
    // descriptor alone.
    WriteTextFile(path, "");
    ASSERT_TRUE(SceneLoader::Save(path, blank));
    const nlohmann::json written = ReadJson(path);
    // 42 is the default seed, and the god_rays object shows the world keys were written for the
    // empty type.
    EXPECT_EQ(written["seed"], 42u);
    EXPECT_TRUE(written["god_rays"].is_object());
}

// Saves and reloads the unusual descriptor with a background and one UI element, and every member
// must come back the same.
TEST(SceneLoaderFaultTest, UnusualValuesSurviveASaveAndALoad) {
    TempDir dir("orvane-scene");
    const std::string path = dir.File("round.scene.json");
    SceneDescriptor scene = Unusual();
    scene.backgroundTexture = "data/textures/cave.png";
    scene.uiElements.push_back({"t", "text", "Title", "tex.png", "Hello", 0.1f, 0.9f, 0.33f, 0.05f, false, -7});
    ASSERT_TRUE(SceneLoader::Save(path, scene));
    const nlohmann::json written = ReadJson(path);
    // The seed above 2^63 must be stored as an unsigned JSON number so it reads back without loss.
    EXPECT_TRUE(written["seed"].is_number_unsigned());
    EXPECT_EQ(written["seed"].get<std::uint64_t>(), 18446744073709551557ull);
    EXPECT_EQ(written["growth_multiplier"].get<double>(), static_cast<double>(0.3f));  // widened, not rounded to 0.3
    SceneDescriptor loaded;
    ASSERT_TRUE(SceneLoader::Load(path, loaded));
    ExpectSameFileContent(loaded, scene);
    // A second save of what was loaded writes the same bytes.
    const std::string first = ReadTextFile(path);
    ASSERT_TRUE(SceneLoader::Save(path, loaded));
    // Saving the loaded descriptor over the file must give identical bytes.
    EXPECT_EQ(ReadTextFile(path), first);
}

TEST(SceneLoaderFaultTest, TheShippedDefaultSceneIsWhatSaveWritesForTheDefaults) {
    TempDir dir("orvane-scene");
    const std::string path = dir.File("default.scene.json");
    ASSERT_TRUE(SceneLoader::Save(path, SceneDescriptor()));
    // The comparison is byte for byte, so any change to a default or to the writer's formatting
    // must also be made in data/scenes/default.scene.json.
    EXPECT_EQ(ReadTextFile(std::string(ORVANE_SOURCE_DIR) + "/data/scenes/default.scene.json"), ReadTextFile(path));
}

// Saves a valid scene and loads 3000 damaged copies of it. Each copy either loads as a whole or is
// rejected with the descriptor left at its defaults.
TEST(SceneLoaderFaultTest, DamagedCopiesOfAValidSceneNeverCrashNorApplyHalfway) {
    TempDir dir("orvane-scene");
    const std::string path = dir.File("damaged.scene.json");
    SceneDescriptor source = Unusual();
    source.uiElements.push_back({"a", "button", "A", "x.png", "y", 0.1f, 0.2f, 0.3f, 0.4f, true, 1});
    ASSERT_TRUE(SceneLoader::Save(path, source));
    const std::string valid = ReadTextFile(path);

    // A fixed seed makes every round's damage the same on each run.
    std::mt19937 random(20261213u);
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = valid;
        // The three kinds of damage take turns, one per round.
        switch (round % 3) {
        case 0:  // one to four flipped bits
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
                // valid is non-empty, so the index taken modulo its size always lies within the
                // string.
                damaged[random() % damaged.size()] ^= static_cast<char>(1u << (random() % 8));
            }
            break;
        case 1:  // cut short
            // The new length is at most one less than the old, so the copy always loses at least
            // its last byte.
            damaged.resize(random() % damaged.size());
            break;
        default:  // one byte replaced by anything
            damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
            break;
        }
        WriteTextFile(path, damaged);
        SceneDescriptor scene;
        LogCapture log;
        if (SceneLoader::Load(path, scene)) {
            ++loaded;
            continue;  // the damage left valid JSON of the right types: a legitimate scene
        }
        // Rejected: the descriptor is untouched, with exactly one error line.
        ExpectSameFileContent(scene, SceneDescriptor());
        EXPECT_EQ(log.Count(LogLevel::ERROR, "SceneLoader: JSON parse error in '"), 1) << damaged;
        // Stops at the first failing round so one problem is not reported thousands of times.
        if (HasFailure()) break;
    }
    // Some damage still parses as a valid scene, so not every round must fail, but all 3000
    // loading would mean no damage was caught.
    EXPECT_LT(loaded, 3000);  // most damage must be caught
}

#ifndef _WIN32
// Forks a child that saves two different scenes in a loop and kills it at a random moment. The
// file must then load as one whole scene or the other.
TEST(SceneLoaderFaultTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewSceneWhole) {
    TempDir dir("orvane-scene");
    const std::string path = dir.File("killed.scene.json");
    SceneDescriptor before;
    before.seed = 1;
    SceneDescriptor after = Unusual();
    // 200 extra sprites make each write longer, so a kill is more likely to land in the middle of
    // one.
    for (int i = 0; i < 200; ++i) after.sprites.push_back({"padding" + std::to_string(i), 1.0f, 2.0f});  // a longer write
    ASSERT_TRUE(SceneLoader::Save(path, before));

    std::mt19937 random(7u);
    for (int round = 0; round < 20; ++round) {
        // fork gives 0 in the child, which runs the save loop, and the child's pid in the parent.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves without end, alternating, until killed; its log lines would only flood the output.
            if (!std::freopen("/dev/null", "w", stdout)) _exit(2);
            for (std::uint64_t i = 0;; ++i) SceneLoader::Save(path, i % 2 ? before : after);
        }
        // Waits between 0.5 and about 20.5 milliseconds before the kill, different in each round
        // but the same on each run.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        // SIGKILL cannot be caught, so the child stops wherever it is within a save.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must have died from the signal, not exited on its own.
        ASSERT_TRUE(WIFSIGNALED(status));

        SceneDescriptor scene;
        ASSERT_TRUE(SceneLoader::Load(path, scene)) << "round " << round;
        // The seed and the sprite count must each match one of the two scenes that were being
        // saved.
        EXPECT_TRUE(scene.seed == before.seed || scene.seed == after.seed);
        EXPECT_TRUE(scene.sprites.empty() || scene.sprites.size() == after.sprites.size());
    }
}
#endif
