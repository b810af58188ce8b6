// SceneLoader::Load: the keys a scene file sets, the defaults it keeps, and a corpus of broken
// files (empty, truncated, not an object, wrong types, bit-flipped, noise, oversized, deeply
// nested) and of values of the wrong type that each leave the descriptor exactly as it was, with
// the failure's line.
#include "persistence/SceneLoader.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The corpus folder is found from ORVANE_SOURCE_DIR, so the broken files are read from the source
// tree whatever folder the test runs in.
const std::filesystem::path kCorpus = std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/persistence/corpus";

// A descriptor unlike the defaults everywhere the loader writes, to see what a load changed.
SceneDescriptor Marked() {
    SceneDescriptor scene;
    scene.name = "marked";
    scene.seed = 7;
    scene.spawnSurfaceX = -1.0f;
    scene.cameraZoom = 5.0f;
    scene.playerGravity = 1.0f;
    // One sprite and one slime offset make Same's size and vector checks fail if a failed load
    // clears or rewrites the lists.
    scene.sprites.push_back({"rock", 1.0f, 2.0f});
    scene.slimeOffsets = {300.0f};
    scene.fogOpacity = 0.25f;
    return scene;
}

// Fields are compared with exact ==, which holds because a load that writes nothing leaves every
// float bit for bit as it was; sprites and uiElements are compared only by their counts.
bool Same(const SceneDescriptor& a, const SceneDescriptor& b) {
    return a.name == b.name && a.type == b.type && a.generator == b.generator && a.seed == b.seed &&
           a.backgroundTexture == b.backgroundTexture && a.spawnX == b.spawnX && a.spawnY == b.spawnY &&
           a.spawnSurfaceX == b.spawnSurfaceX && a.spawnHeightOffset == b.spawnHeightOffset &&
           a.sprites.size() == b.sprites.size() && a.uiElements.size() == b.uiElements.size() && a.cameraZoom == b.cameraZoom && a.cameraMinZoom == b.cameraMinZoom &&
           a.cameraMaxZoom == b.cameraMaxZoom && a.slimeOffsets == b.slimeOffsets && a.batOffsets == b.batOffsets &&
           a.playerMoveSpeed == b.playerMoveSpeed && a.playerJumpForce == b.playerJumpForce &&
           a.playerGravity == b.playerGravity && a.playerMaxFall == b.playerMaxFall &&
           a.growthMultiplier == b.growthMultiplier && a.dayStartTime == b.dayStartTime && a.dayDuration == b.dayDuration &&
           a.weatherAuto == b.weatherAuto && a.weatherType == b.weatherType && a.weatherIntensity == b.weatherIntensity &&
           a.fogOpacity == b.fogOpacity && a.fogOnsetDepth == b.fogOnsetDepth && a.fogFadeWidth == b.fogFadeWidth &&
           a.godRaysEnabled == b.godRaysEnabled && a.godRayIntensity == b.godRayIntensity &&
           a.godRayLength == b.godRayLength && a.godRaySteps == b.godRaySteps && a.godRayDepthEnd == b.godRayDepthEnd &&
           a.godRayVolumeStrength == b.godRayVolumeStrength;
}

} // namespace

// These defaults are what a key left out of a file falls back to on a fresh descriptor, and the
// last test checks that the shipped default scene file reproduces them.
TEST(SceneLoaderLoadTest, DefaultsAreThoseOfASceneFileThatNamesNothing) {
    const SceneDescriptor scene;
    EXPECT_EQ(scene.name, "Default");
    EXPECT_EQ(scene.type, "game");
    EXPECT_EQ(scene.generator, "cave");
    EXPECT_EQ(scene.seed, 42u);
    EXPECT_EQ(scene.spawnX, 0.0f);
    EXPECT_EQ(scene.spawnSurfaceX, 128.0f);
    EXPECT_EQ(scene.spawnHeightOffset, -30.0f);
    EXPECT_EQ(scene.cameraZoom, 3.0f);
    EXPECT_EQ(scene.dayDuration, 120.0f);
    EXPECT_EQ(scene.fogOnsetDepth, 100.0f);
    EXPECT_EQ(scene.fogFadeWidth, 15.0f);
    EXPECT_EQ(scene.godRayIntensity, 0.45f);
}

TEST(SceneLoaderLoadTest, ReadsTheKeysItNamesAndKeepsTheRest) {
    TempDir dir("orvane-scene");
    const std::string path = dir.File("world.scene.json");
    // The seed is 18446744073709551615, the largest unsigned 64-bit value, so any narrowing would
    // show. The second sprite has an empty asset and is dropped, the second enemy has no offset_x,
    // and "unknown" is a key the loader must pass over without failing.
    WriteTextFile(path, R"({"name": "Test", "generator": "basic", "seed": 18446744073709551615,
        "spawn": {"x": -5, "surface_x": 64}, "camera_zoom": 2.5, "player_jump_force": 300,
        "growth_multiplier": 2, "background_texture": "data/textures/x.png",
        "sprites": [{"asset": "tree", "offset_x": 4}, {"asset": ""}], "enemies": [{"offset_x": 250}, {}],
        "fog": {"onset_depth": 80}, "unknown": {"kept": true}})");
    // The load starts from Marked rather than the defaults, so a key the file leaves out can be
    // told apart from one that was reset to its default.
    SceneDescriptor scene = Marked();
    LogCapture log;
    // ASSERT stops the test here, because every later check would otherwise read a scene that was
    // never loaded.
    ASSERT_TRUE(SceneLoader::Load(path, scene));
    EXPECT_EQ(scene.name, "Test");
    EXPECT_EQ(scene.generator, "basic");
    EXPECT_EQ(scene.seed, 18446744073709551615ull);
    EXPECT_EQ(scene.spawnX, -5.0f);
    EXPECT_EQ(scene.spawnSurfaceX, 64.0f);
    EXPECT_EQ(scene.cameraZoom, 2.5f);
    EXPECT_EQ(scene.playerJumpForce, 300.0f);
    EXPECT_EQ(scene.growthMultiplier, 2.0f);
    EXPECT_EQ(scene.backgroundTexture, "data/textures/x.png");
    ASSERT_EQ(scene.sprites.size(), 1u);  // a sprite without an asset is dropped
    EXPECT_EQ(scene.sprites[0].offsetX, 4.0f);
    // "enemies" fills slimeOffsets. The empty object {} still adds an entry, as 0.0, so an enemy
    // without an offset is kept while a sprite without an asset is not.
    EXPECT_EQ(scene.slimeOffsets, (std::vector<float>{250.0f, 0.0f}));
    EXPECT_EQ(scene.fogOnsetDepth, 80.0f);
    // Keys the file does not name keep what the descriptor held.
    EXPECT_EQ(scene.playerGravity, 1.0f);
    EXPECT_EQ(scene.fogOpacity, 0.25f);
    // The summary counts the kept entries: 1 sprite after the drop and 2 enemies. type=game comes
    // from the descriptor because the file names no type, and zoom is printed with two decimals,
    // so 2.5 appears as 2.50.
    EXPECT_EQ(log.Count(LogLevel::INFO, "SceneLoader: loaded 'Test' (type=game, generator=basic, seed=18446744073709551615, "
                                        "1 sprite(s), 2 enemy(s), 0 bat(s), 0 ui_element(s), zoom=2.50)"),
              1);
}

// A missing file is only a warning, not an error, and Load still returns false.
TEST(SceneLoaderLoadTest, AMissingFileWarnsAndChangesNothing) {
    TempDir dir("orvane-scene");
    const std::string path = dir.File("missing.scene.json");
    SceneDescriptor scene = Marked();
    LogCapture log;
    EXPECT_FALSE(SceneLoader::Load(path, scene));
    EXPECT_TRUE(Same(scene, Marked()));
    EXPECT_EQ(log.Count(LogLevel::WARN, "SceneLoader: '" + path + "' not found \xE2\x80\x94 using built-in defaults."), 1);
}

// Each file must log exactly one ERROR line with this prefix; the reason that follows the prefix
// is not pinned down.
TEST(SceneLoaderLoadTest, BrokenFilesFailWithTheirLineAndLeaveTheSceneWhole) {
    for (const char* file : {"empty.scene.json", "truncated.scene.json", "not_an_object.scene.json", "binary_noise.scene.json",
                             "bit_flipped.scene.json", "wrong_types.scene.json"}) {
        SCOPED_TRACE(file);
        const std::string path = (kCorpus / file).string();
        // Every file starts from a fresh Marked scene, so one file's effect cannot carry into the
        // next.
        SceneDescriptor scene = Marked();
        LogCapture log;
        EXPECT_FALSE(SceneLoader::Load(path, scene));
        EXPECT_TRUE(Same(scene, Marked()));
        EXPECT_EQ(log.Count(LogLevel::ERROR, "SceneLoader: JSON parse error in '" + path + "': "), 1);
        // No summary line is logged, so the failure comes before anything is reported as loaded.
        EXPECT_EQ(log.Count(LogLevel::INFO, "SceneLoader: loaded"), 0);
    }
}

TEST(SceneLoaderLoadTest, OneValueOfTheWrongTypeMakesTheWholeFileUnusable) {
    // Each file is sound but for one value; the line names it, and not even the sound keys are applied.
    const struct {
        // A single "key": value fragment, placed in the file after one sound key.
        const char* value;
        // The path the error line quotes: nested keys are joined by a dot, and a field of an array
        // element is named by the array key with no index, as in 'sprites.asset'.
        const char* named;
    } cases[] = {
        {R"("name": 7)", "'name'"},
        {R"("seed": -5)", "'seed'"},
        {R"("seed": 42.0)", "'seed'"},
        {R"("seed": 18446744073709551616)", "'seed'"},  // past 64 bits the parser makes it a float
        {R"("generator": ["basic"])", "'generator'"},
        {R"("camera_zoom": "big")", "'camera_zoom'"},
        {R"("camera_zoom": null)", "'camera_zoom'"},
        {R"("spawn": {"x": true})", "'spawn.x'"},
        {R"("spawn": {"surface_x": 1e300})", "'spawn.surface_x'"},
        {R"("spawn": 3)", "'spawn'"},
        {R"("weather": {"type": 4294967296})", "'weather.type'"},
        {R"("weather": {"auto": 1})", "'weather.auto'"},
        {R"("fog": 12)", "'fog'"},
        {R"("god_rays": {"enabled": "yes"})", "'god_rays.enabled'"},
        {R"("sprites": [3])", "'sprites'"},
        {R"("sprites": [{"asset": 9}])", "'sprites.asset'"},
        {R"("enemies": "many")", "'enemies'"},
        {R"("bats": [{"offset_x": "far"}])", "'bats.offset_x'"},
        {R"("ui_elements": {"id": "a"})", "'ui_elements'"},
        {R"("ui_elements": [{"z_order": 2147483648}])", "'ui_elements.z_order'"},
        {R"("ui_elements": [{"visible": 0}])", "'ui_elements.visible'"},
    };
    // One temporary file serves every case and is rewritten each time.
    TempDir dir("orvane-scene");
    const std::string path = dir.File("typed.scene.json");
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.value);
        WriteTextFile(path, std::string(R"({"player_gravity": 450.0, )") + entry.value + "}");
        SceneDescriptor scene = Marked();
        LogCapture log;
        EXPECT_FALSE(SceneLoader::Load(path, scene));
        EXPECT_TRUE(Same(scene, Marked()));
        // The full message must match, including which key is named.
        EXPECT_EQ(log.Count(LogLevel::ERROR, "SceneLoader: JSON parse error in '" + path + "': " + entry.named +
                                                 " has a value of the wrong type"),
                  1);
    }
}

TEST(SceneLoaderLoadTest, OversizedAndDeeplyNestedFilesNeitherCrashNorLoad) {
    TempDir dir("orvane-scene");
    const std::string large = dir.File("large.scene.json");
    // The name alone is kMaxFileBytes bytes long, and the 10 bytes of {"name": " plus the 2 of "}
    // put the file 12 bytes over the limit.
    WriteTextFile(large, "{\"name\": \"" + std::string(SceneLoader::kMaxFileBytes, 'a') + "\"}");
    const std::string nested = dir.File("nested.scene.json");
    // 200000 opening brackets followed by as many closing ones give well-formed JSON nested 200000
    // deep, and its top level is not an object.
    WriteTextFile(nested, std::string(200000, '[') + std::string(200000, ']'));
    for (const std::string& path : {large, nested}) {
        SCOPED_TRACE(path);
        SceneDescriptor scene = Marked();
        LogCapture log;
        EXPECT_FALSE(SceneLoader::Load(path, scene));
        EXPECT_TRUE(Same(scene, Marked()));
        EXPECT_EQ(log.Count(LogLevel::ERROR, "SceneLoader: JSON parse error in '" + path + "': "), 1);
    }
}

TEST(SceneLoaderLoadTest, EveryShippedSceneFileLoads) {
    // Each scene file under data/scenes must load into a default descriptor.
    for (const char* file : {"default", "splash", "main_menu", "load_session", "loading"}) {
        SCOPED_TRACE(file);
        SceneDescriptor scene;
        EXPECT_TRUE(SceneLoader::Load(std::string(ORVANE_SOURCE_DIR) + "/data/scenes/" + file + ".scene.json", scene));
    }
    SceneDescriptor shipped;
    ASSERT_TRUE(SceneLoader::Load(std::string(ORVANE_SOURCE_DIR) + "/data/scenes/default.scene.json", shipped));
    // If a SceneDescriptor default and default.scene.json drift apart, this check fails, though
    // sprites and UI elements are compared only by count.
    EXPECT_TRUE(Same(shipped, SceneDescriptor()));  // the shipped world is the built-in one
}
