// Start-up without a window: Application::LoadTexture on good, missing and broken pictures (the
// texture entry points are a fake that records uploads), the amulets with their strips, plain
// pictures and frame counts, the front-end backgrounds, the editor's reflection over the
// Application's own systems, and the splash state handing over to the world build.
#include "tests/app/ApplicationTestAccess.h"

#include "editor/EditableSystemAdapter.h"
#include "editor/WorldSettingComponent.h"
#include "tests/support/FakeGl.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedSdlVariable.h"
#include "tests/support/TempDir.h"
#include "tools/ArtCanvas.h"
#include "ui/UiTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using Access = ApplicationTestAccess;

// Prepared broken pictures live in the source tree; ORVANE_SOURCE_DIR is supplied by the build, so
// the corpus is found from any working directory.
const fs::path kCorpus = fs::path(ORVANE_SOURCE_DIR) / "tests/app/corpus";

// Writes a PNG of the given size whose red and green channels change with x and y, so each test
// can make a picture of exactly the size it checks without shipping files.
void WritePicture(const fs::path& path, int width, int height) {
    ArtCanvas canvas(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) canvas.Set(x, y, {x * 4, y * 4, 90, 255});
    }
    // A fatal assertion inside a void helper returns only from the helper, so the calling test
    // keeps running after a failed write.
    ASSERT_TRUE(canvas.WritePng(path));
}

// Every test runs against the recording fake installed here and removed afterwards; the checks on
// call counts, uploads and generated or deleted ids depend on it.
class FrontEndTexturesTest : public ::testing::Test {
protected:
    void SetUp() override { FakeGl::Install(); }
    void TearDown() override { FakeGl::Uninstall(); }
};

} // namespace

// A 40 x 20 picture must come back as a nonzero id and its size, be uploaded with linear filtering
// both ways, and log exactly one INFO line naming the path, size and id.
TEST_F(FrontEndTexturesTest, APictureBecomesALinearTextureWithItsSize) {
    TempDir dir("orvane-texture");
    const std::string path = dir.File("picture.png");
    WritePicture(path, 40, 20);
    unsigned int texture = 0;
    int width = 0, height = 0;
    LogCapture log;
    // LoadTexture is static and reports through its three output references.
    Application::LoadTexture(path, texture, width, height);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 20);
    const FakeGl::Upload* upload = FakeGl::FindUpload(texture);
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->minFilter, UiTextures::kLinear);
    EXPECT_EQ(upload->magFilter, UiTextures::kLinear);
    EXPECT_EQ(log.Count(LogLevel::INFO, "Texture loaded: " + path + " (40x20, texID=" + std::to_string(texture) + ")"), 1);
}

// An empty path is rejected before any file or GL access: the sentinels 9, 3 and 4 survive,
// nothing is logged and the fake counts zero calls.
TEST_F(FrontEndTexturesTest, AnEmptyPathDoesNothingAtAll) {
    unsigned int texture = 9;
    int width = 3, height = 4;
    LogCapture log;
    Application::LoadTexture("", texture, width, height);
    EXPECT_EQ(texture, 9u);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 4);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(FakeGl::Get().calls, 0);
}

// Missing, empty, truncated, not a picture, bit-flipped and a header claiming 60000 x 60000 pixels:
// one warning naming the file, no texture made, and the caller's values untouched.
TEST_F(FrontEndTexturesTest, BrokenPicturesWarnAndLeaveEverythingAsItWas) {
    // One loop covers the failure kinds, from a file that does not exist to one whose header
    // claims a size too big to decode.
    for (const char* file : {"missing.png", "empty.png", "truncated.png", "not_an_image.png", "bit_flipped.png",
                             "huge_header.png"}) {
        SCOPED_TRACE(file);
        const std::string path = (kCorpus / file).string();
        unsigned int texture = 0;
        // The -1 sentinels show any write to the outputs, even one with a plausible value.
        int width = -1, height = -1;
        LogCapture log;
        Application::LoadTexture(path, texture, width, height);
        EXPECT_EQ(texture, 0u);
        EXPECT_EQ(width, -1);
        EXPECT_EQ(height, -1);
        // Exactly one warning per file, naming the full path.
        EXPECT_EQ(log.Count(LogLevel::WARN, "Failed to load texture: " + path), 1);
        // No upload at all, so a failed decode never leaves a half-made texture behind.
        EXPECT_TRUE(FakeGl::Get().uploads.empty());
    }
}

TEST_F(FrontEndTexturesTest, APictureLargerThanTheDriverTakesIsRefused) {
    TempDir dir("orvane-texture");
    const std::string path = dir.File("wide.png");
    WritePicture(path, 64, 8);
    // A limit of 32 is below the 64-pixel width, so the driver's maximum size refuses a picture
    // that decoded well; set after SetUp, it holds for this test only.
    FakeGl::Get().maxTextureSize = 32;
    unsigned int texture = 0;
    int width = 0, height = 0;
    LogCapture log;
    Application::LoadTexture(path, texture, width, height);
    EXPECT_EQ(texture, 0u);
    // Width stays at its initial 0 because a refused picture reports nothing.
    EXPECT_EQ(width, 0);
    EXPECT_EQ(log.Count(LogLevel::WARN, "Failed to load texture: " + path), 1);
}

// Amulet 0 has its strip, 1 only the plain square picture, 2 a strip narrower than high, 3 both
// (the strip wins), the rest nothing at all.
TEST_F(FrontEndTexturesTest, AmuletsComeFromTheirStripElseThePlainPicture) {
    TempDir dir("orvane-frontend");
    const fs::path amulets = dir.Path() / "data/textures/amulets";
    WritePicture(amulets / "amulet_0_strip.png", 96, 16);
    WritePicture(amulets / "amulet_1.png", 16, 16);
    WritePicture(amulets / "amulet_2_strip.png", 16, 32);
    WritePicture(amulets / "amulet_3_strip.png", 48, 16);
    WritePicture(amulets / "amulet_3.png", 16, 16);
    // The front end opens its pictures by relative paths under data/textures, which this makes
    // resolve inside the temporary directory.
    ScopedWorkingDir in(dir.Path());
    Application app;
    LogCapture log;
    Access::LoadFrontEndTextures(app);

    // Frames are strip width over height: 96 / 16 = 6 and 48 / 16 = 3; a plain picture, a 16 x 32
    // strip (which would give 0) and an amulet with no picture all count 1.
    const int expectedFrames[7] = {6, 1, 1, 3, 1, 1, 1};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Access::AmuletFrames(app, i), expectedFrames[i]);
        const unsigned int texture = Access::AmuletTexture(app, i);
        // Only amulets 0 to 3 have a picture, so only they get a texture; the rest keep 0 and are
        // skipped.
        EXPECT_EQ(texture != 0, i <= 3);
        if (texture == 0) continue;
        const FakeGl::Upload* upload = FakeGl::FindUpload(texture);
        ASSERT_NE(upload, nullptr);
        EXPECT_EQ(upload->minFilter, UiTextures::kNearest);  // pixel art stays sharp
        EXPECT_EQ(upload->magFilter, UiTextures::kNearest);
    }
    // Amulet 3's upload is 48 wide, the strip, not its 16-wide plain picture.
    EXPECT_EQ(FakeGl::FindUpload(Access::AmuletTexture(app, 3))->width, 48);
    // The strip is always tried first, so amulet 1 warns once about its missing strip before
    // falling back to the plain picture.
    EXPECT_EQ(log.Count(LogLevel::WARN, "Failed to load texture: data/textures/amulets/amulet_1_strip.png"), 1);
    // Once a strip loads, the plain picture is never tried, so amulet 3 logs nothing about it.
    EXPECT_EQ(log.Count(LogLevel::WARN, "Failed to load texture: data/textures/amulets/amulet_3.png"), 0);
    // Without the screen pictures the screens draw without them.
    EXPECT_EQ(Access::SplashTexture(app), 0u);
    EXPECT_EQ(Access::MainMenuBackground(app), 0u);
    // Each missing screen picture warns once, and its handle stays 0.
    EXPECT_EQ(log.Count(LogLevel::WARN, "Failed to load texture: data/textures/zerivan_splash.png"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN, "Failed to load texture: data/textures/main_menu_bg.png"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN, "Failed to load texture: data/textures/load_session_bg.png"), 1);
}

// All three screen pictures exist here, so each handle must be nonzero; the 64-pixel width tells
// the scene's own background apart from the 32-wide built-in one.
TEST_F(FrontEndTexturesTest, AMenuBackgroundNamedByItsSceneReplacesTheBuiltInOne) {
    TempDir dir("orvane-frontend");
    WritePicture(dir.Path() / "data/textures/zerivan_splash.png", 32, 18);
    WritePicture(dir.Path() / "data/textures/main_menu_bg.png", 32, 18);
    WritePicture(dir.Path() / "data/textures/load_session_bg.png", 32, 18);
    WritePicture(dir.Path() / "art/menu.png", 64, 36);
    ScopedWorkingDir in(dir.Path());
    Application app;
    // The scene's path is set before loading, which is when the built-in name is replaced.
    Access::MainMenuScene(app).backgroundTexture = "art/menu.png";
    LogCapture log;
    Access::LoadFrontEndTextures(app);
    ASSERT_NE(Access::SplashTexture(app), 0u);
    ASSERT_NE(Access::MainMenuBackground(app), 0u);
    ASSERT_NE(Access::LoadSessionBackground(app), 0u);
    EXPECT_EQ(FakeGl::FindUpload(Access::MainMenuBackground(app))->width, 64);
    // No log line mentions the built-in menu picture, so it is not even opened when the scene
    // names another.
    EXPECT_EQ(log.Count("data/textures/main_menu_bg.png"), 0);
    // The load-session screen has no replacement and keeps the built-in 32-wide picture.
    EXPECT_EQ(FakeGl::FindUpload(Access::LoadSessionBackground(app))->width, 32);

    // Shutdown deletes every picture it made (and none twice), while the context still exists.
    const std::vector<unsigned int> made = FakeGl::Get().generated;
    Access::ReleaseFrontEndTextures(app);
    std::vector<unsigned int> deleted = FakeGl::Get().deleted;
    // Sorting ignores the order of deletion; equal lists then mean each made id was deleted once
    // and nothing else was.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, made);
    // The handles are zeroed, so a second release has nothing left to delete.
    EXPECT_EQ(Access::SplashTexture(app), 0u);
    EXPECT_EQ(Access::MainMenuBackground(app), 0u);
}

// The editor must get ten system adapters and six world components in this order, each aimed at
// the Application's own member; the plant system is the target of both the last adapter and the
// growth component.
TEST(StartupWiringTest, TheEditorReflectsTheApplicationsOwnSystemsInOrder) {
    Application app;
    Access::RegisterEditorReflection(app);
    const Access::Reflected members = Access::Members(app);
    const auto& systems = Access::Layout(app).EditableSystems();
    // The size is asserted first so that the indexing below stays in range.
    ASSERT_EQ(systems.size(), 10u);
    // A cast to a reference throws std::bad_cast when the adapter at this index is another kind,
    // which gtest reports as a failure of this test.
    EXPECT_EQ(dynamic_cast<const EnemySystemAdapter&>(*systems[0]).Target(), members.slimes);
    EXPECT_EQ(dynamic_cast<const BatSystemAdapter&>(*systems[1]).Target(), members.bats);
    EXPECT_EQ(dynamic_cast<const WormSystemAdapter&>(*systems[2]).Target(), members.worms);
    EXPECT_EQ(dynamic_cast<const ScorpionSystemAdapter&>(*systems[3]).Target(), members.scorpions);
    EXPECT_EQ(dynamic_cast<const PhantomSystemAdapter&>(*systems[4]).Target(), members.phantoms);
    EXPECT_EQ(dynamic_cast<const AlienDroneSystemAdapter&>(*systems[5]).Target(), members.alienDrones);
    EXPECT_EQ(dynamic_cast<const VoidCrawlerSystemAdapter&>(*systems[6]).Target(), members.voidCrawlers);
    EXPECT_EQ(dynamic_cast<const MeteoriteGolemSystemAdapter&>(*systems[7]).Target(), members.golems);
    EXPECT_EQ(dynamic_cast<const AnimalSystemAdapter&>(*systems[8]).Target(), members.animals);
    EXPECT_EQ(dynamic_cast<const PlantSystemAdapter&>(*systems[9]).Target(), members.plants);
    const auto& components = Access::Layout(app).WorldComponents();
    ASSERT_EQ(components.size(), 6u);
    EXPECT_EQ(dynamic_cast<const DayNightComponent&>(*components[0]).Target(), members.dayNight);
    EXPECT_EQ(dynamic_cast<const FogComponent&>(*components[1]).Target(), members.lighting);
    EXPECT_EQ(dynamic_cast<const GodRayComponent&>(*components[2]).Target(), members.godRays);
    EXPECT_EQ(dynamic_cast<const WeatherComponent&>(*components[3]).Target(), members.weather);
    EXPECT_EQ(dynamic_cast<const PhysicsComponent&>(*components[4]).Target(), members.player);
    EXPECT_EQ(dynamic_cast<const GrowthComponent&>(*components[5]).Target(), members.plants);
}

TEST(StartupWiringTest, TheSplashBuildsTheBackdropUnlessTheTestsSkipTheFrontEnd) {
    {
        // std::nullopt leaves the variable unset for this scope, the normal start-up path.
        ScopedSdlVariable skip("ORVANE_SKIP_FRONT_END", std::nullopt);
        Application app;
        ASSERT_EQ(Access::State(app), SceneState::Splash);
        LogCapture log;
        Access::Update(app, 1.0f / 60.0f);
        EXPECT_EQ(Access::State(app), SceneState::Splash);
        // One update stays on the splash and builds the menu's backdrop world exactly once.
        EXPECT_EQ(log.Count("Main Menu background world generated."), 1);
    }
    {
        ScopedSdlVariable skip("ORVANE_SKIP_FRONT_END", "1");
        Application app;
        LogCapture log;
        Access::Update(app, 1.0f / 60.0f);
        EXPECT_EQ(Access::State(app), SceneState::Loading);
        // With the override, the first update goes straight to Loading and this line is the only
        // INFO message, so no backdrop is built.
        EXPECT_EQ(log.Messages(LogLevel::INFO), std::vector<std::string>{"Developer override: front end skipped"});
    }
    {
        // A value it cannot use is named in a warning, and the splash runs.
        ScopedSdlVariable skip("ORVANE_SKIP_FRONT_END", "yes");
        Application app;
        LogCapture log;
        Access::Update(app, 1.0f / 60.0f);
        EXPECT_EQ(Access::State(app), SceneState::Splash);
        // Any value other than the one accepted here is named in one warning and then treated as
        // if unset.
        EXPECT_EQ(log.Count(LogLevel::WARN, "ORVANE_SKIP_FRONT_END='yes' ignored"), 1);
    }
}

TEST(StartupWiringTest, ReloadingTheCurrentSlotFailsWithoutTouchingAFile) {
    TempDir dir("orvane-reload");
    ScopedWorkingDir in(dir.Path());
    Application app;
    // With no slot chosen the reload must fail.
    EXPECT_FALSE(app.ReloadCurrentSlot());
    // The only file allowed in the directory is the crash log; an empty directory passes as well.
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename(), "crash_log.txt") << "written: " << entry.path();
    }
}
