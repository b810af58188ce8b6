// MaterialTextureAtlas: tiles named after materials, placeholder versus custom, manifest troubles,
// sampling with wrap-around, and the shipped tiles.
#include "world/MaterialTextureAtlas.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/world/AtlasTestFiles.h"
#include "world/MaterialDatabase.h"

#include <gtest/gtest.h>

#include <set>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A working folder with a small material table: 1 "brick", 2 "moss", 3 "Unknown", 4 "bare".
class MaterialTextureAtlasTest : public ::testing::Test {
protected:
    // SetUp writes the four-material table before loading it. ASSERT_TRUE stops the test if the
    // load fails, since every tile lookup resolves material names against this table. It also
    // creates the texture folder, so each test only has to drop PNGs into it.
    void SetUp() override {
        WriteTextFile("materials.json", R"([{"id": 1, "name": "brick"}, {"id": 2, "name": "moss"},
            {"id": 3, "name": "Unknown"}, {"id": 4, "name": "bare"}])");
        ASSERT_TRUE(MaterialDatabase::Load("materials.json"));
        fs::create_directories("data/textures");
    }

    // Declared before m_In, so C++ member order builds the temporary folder before the working
    // directory moves into it, and destroys it only after m_In has been destroyed.
    TempDir m_Dir{"orvane-atlas"};
    ScopedWorkingDir m_In{m_Dir.Path()};
};

} // namespace

TEST_F(MaterialTextureAtlasTest, TilesAreNamedAfterMaterialsAndTheManifestMarksPlaceholders) {
    const auto brick = AtlasTestFiles::WriteGradientTile("data/textures/brick.png", 16, 16);
    AtlasTestFiles::WriteGradientTile("data/textures/moss.png", 8, 4);
    AtlasTestFiles::WriteGradientTile("data/textures/Unknown.png", 4, 4);  // never a material's tile
    AtlasTestFiles::WriteGradientTile("data/textures/air.png", 4, 4);      // air never has a tile
    // The manifest is keyed by file name, not path. Its value is the hash of the exact bytes just
    // written, so brick counts as the recorded placeholder.
    WriteTextFile("data/textures/_manifest.json",
                  "{\"brick.png\": \"" + MaterialTextureAtlas::ManifestHash(brick) + "\"}");

    LogCapture log;
    MaterialTextureAtlas::Load();
    EXPECT_EQ(log.Count(LogLevel::INFO, "MaterialTextureAtlas: loaded 2 tiles (1 custom)"), 1);
    // Exactly one line is logged. "bare" (id 4) has no file, and the Unknown.png and air.png files
    // add no warning either.
    EXPECT_EQ(log.Lines().size(), 1u);  // materials without a file are skipped silently
    EXPECT_EQ(MaterialTextureAtlas::CountTiles(), 2);
    EXPECT_EQ(MaterialTextureAtlas::CountCustomTiles(), 1);
    EXPECT_TRUE(MaterialTextureAtlas::HasTile(1));
    EXPECT_FALSE(MaterialTextureAtlas::HasCustomTile(1));  // its file hashes to the recorded value
    EXPECT_TRUE(MaterialTextureAtlas::HasTile(2));
    EXPECT_TRUE(MaterialTextureAtlas::HasCustomTile(2));   // no manifest entry
    EXPECT_FALSE(MaterialTextureAtlas::HasTile(0));
    // Material 3 is named "Unknown" and Unknown.png exists, yet no tile is loaded for it.
    EXPECT_FALSE(MaterialTextureAtlas::HasTile(3));
    EXPECT_FALSE(MaterialTextureAtlas::HasTile(4));
    // 257 mod 256 is 1, so this is brick. 256 wraps to 0 (air), which has no tile.
    EXPECT_TRUE(MaterialTextureAtlas::HasTile(257));       // ids are taken modulo 256
    EXPECT_FALSE(MaterialTextureAtlas::HasTile(256));
}

// Any byte change alters the file's hash, so it no longer equals the manifest entry.
TEST_F(MaterialTextureAtlasTest, ChangingOneByteOfAPlaceholderMakesItCustom) {
    const auto brick = AtlasTestFiles::WriteGradientTile("data/textures/brick.png", 16, 16);
    WriteTextFile("data/textures/_manifest.json",
                  "{\"brick.png\": \"" + MaterialTextureAtlas::ManifestHash(brick) + "\"}");
    MaterialTextureAtlas::Load();
    ASSERT_FALSE(MaterialTextureAtlas::HasCustomTile(1));

    // Still a valid picture: the byte goes after the image's end marker.
    std::ofstream("data/textures/brick.png", std::ios::binary | std::ios::app).put('\0');
    // Reload re-reads both the file and the manifest. Without it, the tile loaded earlier would
    // still count as a placeholder.
    MaterialTextureAtlas::Reload();
    EXPECT_TRUE(MaterialTextureAtlas::HasTile(1));
    EXPECT_TRUE(MaterialTextureAtlas::HasCustomTile(1));
}

// Whatever is wrong with the manifest, no tile can match a recorded hash. Both tiles therefore
// load as custom, and the summary still reads "2 tiles (2 custom)".
TEST_F(MaterialTextureAtlasTest, AnUnusableManifestMakesEveryTileCustom) {
    struct Case {
        const char* manifest;  // nullptr: no manifest file
        LogLevel level;
        const char* line;      // nullptr: nothing logged besides the summary
    };
    const Case cases[] = {
        {nullptr, LogLevel::WARN, "MaterialTextureAtlas: manifest not found at data/textures/_manifest.json"},
        {"{\"brick.png\": ", LogLevel::ERROR, "MaterialTextureAtlas: manifest parse error: "},
        {"[\"brick.png\"]", LogLevel::INFO, nullptr},
        {"{\"brick.png\": 12}", LogLevel::WARN, "MaterialTextureAtlas: manifest entry for brick.png is not a string"},
    };
    AtlasTestFiles::WriteGradientTile("data/textures/brick.png", 16, 16);
    AtlasTestFiles::WriteGradientTile("data/textures/moss.png", 16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest ? c.manifest : "(none)");
        // The manifest is removed before each case, so the previous case's file never leaks into
        // the next. Removing a missing file just returns false.
        fs::remove("data/textures/_manifest.json");
        if (c.manifest) WriteTextFile("data/textures/_manifest.json", c.manifest);
        LogCapture log;
        MaterialTextureAtlas::Load();
        EXPECT_EQ(log.Count(LogLevel::INFO, "MaterialTextureAtlas: loaded 2 tiles (2 custom)"), 1);
        if (c.line) {
            EXPECT_EQ(log.Count(c.level, c.line), 1);
        }
        // Checking the exact count proves nothing else was logged. An array-shaped manifest makes
        // every tile custom without any message of its own.
        EXPECT_EQ(log.Lines().size(), c.line ? 2u : 1u);
    }
}

// Both the garbage text and the empty file fail to decode. Neither one becomes a tile, and brick
// has no file here, so the count is zero.
TEST_F(MaterialTextureAtlasTest, ATileThatDoesNotDecodeIsSkippedWithAWarning) {
    WriteTextFile("data/textures/moss.png", "not a picture");
    WriteTextFile("data/textures/bare.png", "");
    LogCapture log;
    MaterialTextureAtlas::Load();
    EXPECT_EQ(log.Count(LogLevel::WARN, "MaterialTextureAtlas: failed to decode data/textures/moss.png"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN, "MaterialTextureAtlas: failed to decode data/textures/bare.png"), 1);
    EXPECT_FALSE(MaterialTextureAtlas::HasTile(2));
    EXPECT_EQ(MaterialTextureAtlas::CountTiles(), 0);
}

TEST_F(MaterialTextureAtlasTest, SamplingWrapsTheTileInBothDirections) {
    AtlasTestFiles::WriteGradientTile("data/textures/brick.png", 16, 16);
    AtlasTestFiles::WriteGradientTile("data/textures/moss.png", 5, 3);
    MaterialTextureAtlas::Load();
    using AtlasTestFiles::GradientTexel;
    struct Case {
        int id, x, y;
        std::uint32_t texel;
    };
    // Coordinates wrap modulo the tile size, even for negatives. For brick (16 x 16), -17 becomes
    // 15 and 33 becomes 1. For moss (5 x 3), 1000003 mod 5 is 3, and -1000001 is 1 mod 3, giving
    // (3, 1). An id without a tile samples as opaque black.
    const Case cases[] = {
        {1, 0, 0, GradientTexel(0, 0)},      {1, 15, 15, GradientTexel(15, 15)},
        {1, -1, -1, GradientTexel(15, 15)},  {1, 16, 0, GradientTexel(0, 0)},
        {1, -17, 33, GradientTexel(15, 1)},  {257, 3, 4, GradientTexel(3, 4)},
        {2, 5, 3, GradientTexel(0, 0)},      {2, -6, -4, GradientTexel(4, 2)},
        {2, 1000003, -1000001, GradientTexel(3, 1)},
        {4, 0, 0, 0xFF000000u},              // no tile: opaque black
        {256, 0, 0, 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.x << ", " << c.y);
        EXPECT_EQ(MaterialTextureAtlas::SampleTexel(c.id, c.x, c.y), c.texel);
    }
}

TEST_F(MaterialTextureAtlasTest, ReloadDropsADeletedTile) {
    AtlasTestFiles::WriteGradientTile("data/textures/brick.png", 16, 16);
    MaterialTextureAtlas::Load();
    ASSERT_TRUE(MaterialTextureAtlas::HasTile(1));
    fs::remove("data/textures/brick.png");
    // Reload drops a tile whose file has vanished rather than keeping the old pixels. Sampling
    // then falls back to opaque black.
    MaterialTextureAtlas::Reload();
    EXPECT_FALSE(MaterialTextureAtlas::HasTile(1));
    EXPECT_EQ(MaterialTextureAtlas::SampleTexel(1, 0, 0), 0xFF000000u);
}

TEST_F(MaterialTextureAtlasTest, PreviewsNeedTheGlEntryPoints) {
    AtlasTestFiles::WriteGradientTile("data/textures/brick.png", 16, 16);
    MaterialTextureAtlas::Load();
    LogCapture log;  // no GL context in this process: the shared entry points were never loaded
    EXPECT_EQ(MaterialTextureAtlas::GetPreviewTexture(1), 0u);
    EXPECT_EQ(MaterialTextureAtlas::GetPreviewTexture(1), 0u);
    EXPECT_EQ(MaterialTextureAtlas::GetPreviewTexture(4), 0u);  // no tile
    // The GL load failure is logged once across the three calls: the second call does not retry or
    // log it again. The id with no tile returns 0 without adding a log line.
    EXPECT_EQ(log.Count(LogLevel::ERROR, "MaterialTextureAtlas: failed to load GL procs"), 1);
    EXPECT_EQ(MaterialTextureAtlas::SampleTexel(1, 2, 3), AtlasTestFiles::GradientTexel(2, 3));  // sampling works on
}

TEST(MaterialTextureAtlasFreshTest, EveryQueryIsEmptyBeforeTheFirstLoad) {
    // The "threadsafe" style re-executes the test binary to run only this test. The child
    // therefore starts with untouched atlas state instead of a forked copy of whatever earlier
    // tests loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A child process, so that no earlier test has loaded a table.
    EXPECT_EXIT(
        {
            const bool empty = !MaterialTextureAtlas::HasTile(1) && !MaterialTextureAtlas::HasCustomTile(1) &&
                               MaterialTextureAtlas::SampleTexel(1, 0, 0) == 0xFF000000u &&
                               MaterialTextureAtlas::GetPreviewTexture(1) == 0 &&
                               MaterialTextureAtlas::CountTiles() == 0 && MaterialTextureAtlas::CountCustomTiles() == 0;
            std::exit(empty ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MaterialTextureAtlasHashTest, IsSixtyFourBitFnv1aInLowerCaseHex) {
    const auto bytes = [](const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
    // Empty input returns the FNV-1a 64-bit offset basis unchanged, written as 16 lower-case hex
    // digits.
    EXPECT_EQ(MaterialTextureAtlas::ManifestHash({}), "cbf29ce484222325");
    EXPECT_EQ(MaterialTextureAtlas::ManifestHash(bytes("a")), "af63dc4c8601ec8c");
    EXPECT_EQ(MaterialTextureAtlas::ManifestHash(bytes("foobar")), "85944171f73967e8");
}

TEST(ShippedTilesTest, AreAllThePlaceholdersTheirManifestRecords) {
    TempDir dir;  // the game's view: a working folder with the shipped data folder in it
    PlaceShippedData(dir.Path());
    ScopedWorkingDir in(dir.Path());
    ASSERT_TRUE(MaterialDatabase::Load("data/materials.json"));
    // The front end's three pictures share the folder with the tiles; every other picture is a tile.
    const std::set<std::string> frontEndPictures{"zerivan_splash.png", "main_menu_bg.png", "load_session_bg.png"};
    int files = 0;
    for (const auto& entry : fs::directory_iterator("data/textures")) {
        // The bool adds 1 for each PNG that is not a front-end picture, giving the number of files
        // expected to load as tiles.
        files += entry.path().extension() == ".png" && frontEndPictures.count(entry.path().filename().string()) == 0;
    }
    LogCapture log;
    MaterialTextureAtlas::Load();
    EXPECT_GT(files, 0);
    // Equality means every shipped tile file names a material, decodes, and is not skipped.
    EXPECT_EQ(MaterialTextureAtlas::CountTiles(), files);  // every shipped tile belongs to a material
    // Zero custom tiles means each shipped file hashes to its manifest entry. Editing a shipped
    // tile without updating the manifest fails this line.
    EXPECT_EQ(MaterialTextureAtlas::CountCustomTiles(), 0);
    EXPECT_EQ(log.Count(LogLevel::WARN, ""), 0);
}
