// Destructible sprites without a GL context: how pixels wear under tools, how placements stay
// independent, and what broken descriptors and pictures do (one ERROR line, nothing kept).
#include "render/SpriteManager.h"

#include "tests/render/SpriteTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <random>
#include <sstream>

namespace {

using namespace SpriteTestFiles;

// With this dt, a tool of power 1 takes exactly one point, as the first cases below show.
constexpr float kFrame = 1.0f / 60.0f;
// The shipped crate descriptor. The load log line checked below reports it as 'Wooden Crate', 20 x
// 18 at scale 1.
const std::filesystem::path kShippedCrate = std::filesystem::path(ORVANE_SOURCE_DIR) / "data/sprites/props/crate.json";

// A pixel callback that makes every pixel the same opaque colour.
TestRgba Opaque(int, int) { return {200, 100, 50, 255}; }

// Reads a whole file as raw bytes. A file that can't be read gives an empty string, which the
// picture test guards against with its size check.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes in binary mode and truncates, so bit-flipped or empty contents reach the disk exactly as
// given.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class SpriteManagerTest : public ::testing::Test {
protected:
    // Materials such as oak, wood, vine and steel must be loaded before a descriptor that names
    // them can be placed.
    void SetUp() override { LoadMaterials(); }
    void TearDown() override { m_Sprites.Clear(); }

    // A one-pixel sprite of the material at (0, 0); its index.
    int PlacePixel(const std::string& material, const std::string& extra = "") {
        // m_Count gives each call its own stem, so no two placements share a file.
        const std::string stem = "pixel" + std::to_string(m_Count++);
        // The sprite is 1 x 1 at (0, 0), so a point at (0.5, 0.5) hits its only cell.
        return m_Sprites.Place(WriteSprite(m_Dir.Path(), stem, Descriptor(stem, material, extra), 1, 1, Opaque), 0.0f,
                               0.0f);
    }
    static SpriteDigTool Tool(SpriteToolKind kind, float power) { return {kind, power}; }

    // Holds every descriptor and picture written by these tests.
    TempDir m_Dir{"orvane-sprites"};
    SpriteManager m_Sprites;
    int m_Count = 0;
};

TEST_F(SpriteManagerTest, ToolsWearPixelsWithTheResistancesOfCells) {
    struct Case {
        const char* what;
        const char* material;
        SpriteToolKind kind;
        float power;
        std::vector<float> frames;  // dt of each DamageAt
        bool hit;                   // what the last DamageAt returned
        int health;                 // left afterwards
    };
    // Read with oak at 100 health: power 4 for one frame is 4 points, of which a pickaxe lands 3
    // (97) and a shovel 2 (98). The cases put vine at 40, where a shovel lands a quarter. Steel
    // starts at 50, loses nothing, and DamageAt returns false.
    const Case cases[] = {
        {"resistance 1 stops every tool", "steel", SpriteToolKind::Pickaxe, 5.0f, {kFrame}, false, 50},
        {"power 1 for 1/60 s takes one point", "oak", SpriteToolKind::Axe, 1.0f, {kFrame}, true, 99},
        {"half a point changes nothing yet", "oak", SpriteToolKind::Axe, 1.0f, {kFrame / 2}, true, 100},
        {"the carried half completes a point", "oak", SpriteToolKind::Axe, 1.0f, {kFrame / 2, kFrame / 2}, true, 99},
        {"flora under a shovel takes a quarter", "vine", SpriteToolKind::Shovel, 4.0f, {kFrame}, true, 39},
        {"flora under an axe takes it all", "vine", SpriteToolKind::Axe, 4.0f, {kFrame}, true, 36},
        {"a pickaxe meets the pickaxe resistance", "oak", SpriteToolKind::Pickaxe, 4.0f, {kFrame}, true, 97},
        {"a shovel meets the shovel resistance", "oak", SpriteToolKind::Shovel, 4.0f, {kFrame}, true, 98},
        {"other tools meet no resistance", "oak", SpriteToolKind::Other, 2.0f, {kFrame}, true, 98},
        {"a crushing blow empties the pixel", "oak", SpriteToolKind::Axe, 1000.0f, {kFrame}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing before each case puts every fresh pixel back at index 0.
        m_Sprites.Clear();
        const int index = PlacePixel(c.material);
        ASSERT_EQ(index, 0);
        bool hit = false;
        // Fractional damage carries from one call to the next, and only the last call's return
        // value is kept.
        for (float dt : c.frames) hit = m_Sprites.DamageAt(0.5f, 0.5f, 0.0f, Tool(c.kind, c.power), dt);
        EXPECT_EQ(hit, c.hit);
        EXPECT_EQ(m_Sprites.Instance(index).Health()[0], c.health);
    }
}

TEST_F(SpriteManagerTest, AWornPixelDarkensButNeverBelowAFifth) {
    struct Case {
        float power;  // one frame of an axe on oak (100 health)
        std::array<int, 4> pixel;
    };
    // Brightness follows health: 50 of 100 halves 200, 100, 50. At 10 of 100 the factor is raised
    // to a fifth, giving 40, 20, 10. At 0 all four bytes, alpha included, are zeroed.
    const Case cases[] = {
        {50.0f, {100, 50, 25, 255}},  // half health, half brightness
        {90.0f, {40, 20, 10, 255}},   // 10 % health drawn at 20 %
        {100.0f, {0, 0, 0, 0}},       // gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        m_Sprites.Clear();
        ASSERT_EQ(PlacePixel("oak"), 0);
        EXPECT_TRUE(m_Sprites.DamageAt(0.5f, 0.5f, 0.0f, Tool(SpriteToolKind::Axe, c.power), kFrame));
        const std::vector<std::uint8_t>& pixels = m_Sprites.Instance(0).Pixels();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(pixels[static_cast<std::size_t>(i)], c.pixel[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(m_Sprites.Instance(0).IsTextureDirty());
        // A pixel dug to zero leaves the instance alive.
        EXPECT_TRUE(m_Sprites.Instance(0).IsAlive()) << "an instance outlives its pixels";
    }
}

TEST_F(SpriteManagerTest, FaintPixelsAreDecorationThatNoToolDamages) {
    // Alpha 8, 12, 15 and 16 side by side.
    const int alphas[] = {8, 12, 15, 16};
    const std::string path = WriteSprite(m_Dir.Path(), "faint", Descriptor("faint", "wood"), 4, 1,
                                         [&](int x, int) { return TestRgba{90, 90, 90, static_cast<std::uint8_t>(alphas[x])}; });
    ASSERT_EQ(m_Sprites.Place(path, 0.0f, 0.0f), 0);
    const SpriteInstance& sprite = m_Sprites.Instance(0);
    // Only the first three columns, the ones below 16, are checked as undamageable.
    for (int x = 0; x < 3; ++x) {
        SCOPED_TRACE(alphas[x]);
        EXPECT_EQ(sprite.Asset()->cells[static_cast<std::size_t>(x)].material, 0);
        EXPECT_FALSE(m_Sprites.DamageAt(static_cast<float>(x) + 0.5f, 0.5f, 0.0f, Tool(SpriteToolKind::Other, 5.0f), kFrame));
        EXPECT_EQ(sprite.Pixels()[static_cast<std::size_t>(x) * 4 + 3], alphas[x]) << "still drawn as it was";
    }
    EXPECT_EQ(sprite.Asset()->cells[3].material, kWood);
    EXPECT_TRUE(m_Sprites.DamageAt(3.5f, 0.5f, 0.0f, Tool(SpriteToolKind::Other, 5.0f), kFrame));
    // Wood starts at 60 here, and power 5 with Other for one frame takes 5 points.
    EXPECT_EQ(sprite.Health()[3], 55);
}

TEST_F(SpriteManagerTest, AScaledPixelIsHitOncePerSampleOfTheCircle) {
    ASSERT_EQ(PlacePixel("wood", "\"world_scale\": 2"), 0);
    // Radius 1 around (1, 1): five samples, of which (1, 1), (0, 1) and (1, 0) land on the 2 x 2 pixel.
    EXPECT_TRUE(m_Sprites.DamageAt(1.0f, 1.0f, 1.0f, Tool(SpriteToolKind::Other, 1.0f), kFrame));
    // Each of the three samples landing on the pixel takes one point: 60 - 3 = 57.
    EXPECT_EQ(m_Sprites.Instance(0).Health()[0], 57);
}

TEST_F(SpriteManagerTest, UnusableRadiiAndPointsAreBounded) {
    ASSERT_EQ(PlacePixel("oak"), 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A NaN, negative or negative-infinite radius is refused outright and nothing is hit.
    for (const float radius : {nan, -1.0f, -inf}) {
        EXPECT_FALSE(m_Sprites.DamageAt(0.5f, 0.5f, radius, Tool(SpriteToolKind::Axe, 1.0f), kFrame)) << radius;
    }
    // Held at 64: the call ends, and the one pixel is hit by the one sample that lands on it.
    EXPECT_TRUE(m_Sprites.DamageAt(0.5f, 0.5f, inf, Tool(SpriteToolKind::Axe, 1.0f), kFrame));
    // Oak at 100 loses the one point of that single sample.
    EXPECT_EQ(m_Sprites.Instance(0).Health()[0], 99);
    // A point that is non-finite or as far out as 3e9 hits nothing and returns false.
    for (const float offWorld : {nan, inf, -inf, 3.0e9f}) {
        EXPECT_FALSE(m_Sprites.DamageAt(offWorld, 0.5f, 2.0f, Tool(SpriteToolKind::Axe, 1.0f), kFrame)) << offWorld;
        EXPECT_FALSE(m_Sprites.DamageAt(0.5f, offWorld, 2.0f, Tool(SpriteToolKind::Axe, 1.0f), kFrame)) << offWorld;
    }
    // None of the refused calls cost the pixel anything.
    EXPECT_EQ(m_Sprites.Instance(0).Health()[0], 99);
}

TEST_F(SpriteManagerTest, PixelHealthIsHeldToAByte) {
    struct Case {
        const char* scale;
        int health;
    };
    // Wood's 60 scaled: 1.5 gives 90, while 10 and 1e300 are held at 255. Negative and zero scales
    // give 0, which makes the pixel unhittable.
    const Case cases[] = {{"1.5", 90}, {"10", 255}, {"1e300", 255}, {"-2", 0}, {"0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        m_Sprites.Clear();
        ASSERT_EQ(PlacePixel("wood", std::string("\"health_scale\": ") + c.scale), 0);
        EXPECT_EQ(m_Sprites.Instance(0).Health()[0], c.health);
        // A pixel without health cannot be hit at all.
        EXPECT_EQ(m_Sprites.DamageAt(0.5f, 0.5f, 0.0f, Tool(SpriteToolKind::Other, 1.0f), kFrame), c.health > 0);
    }
}

TEST_F(SpriteManagerTest, EveryPlacementKeepsItsOwnAssetAndInstance) {
    // Many placements of one descriptor, with failures between them: each load is its own asset,
    // and the first instance's asset must stay where it was through all the later ones.
    LogCapture log;
    const std::string crate = kShippedCrate.string();
    // The first placement of the shipped crate takes index 0.
    ASSERT_EQ(m_Sprites.Place(crate, 0.0f, 0.0f), 0);
    for (int i = 1; i < 24; ++i) {
        // A missing descriptor fails between every two good placements without taking an index, so
        // the i-th good placement still gets index i.
        EXPECT_EQ(m_Sprites.Place(m_Dir.File("missing.json"), 0.0f, 0.0f), -1);
        EXPECT_EQ(m_Sprites.Place(crate, 100.0f * static_cast<float>(i), 0.0f), i);
    }
    // Twenty-four load lines show that each placement loads the asset afresh instead of reusing an
    // earlier one.
    EXPECT_EQ(log.Count(LogLevel::INFO, "DestructibleSpriteAsset: loaded 'Wooden Crate' (20x18, scale=1x)"), 24);
    EXPECT_EQ(log.Count(LogLevel::INFO, "SpriteInstance 'Wooden Crate' placed at (0, 0)"), 1);
    EXPECT_EQ(log.Count(LogLevel::INFO, "SpriteInstance 'Wooden Crate' placed at (100, 0)"), 1);
    EXPECT_NE(m_Sprites.Instance(0).Asset(), m_Sprites.Instance(1).Asset()) << "assets are not shared";

    // The first crate only: the second, 100 units away, keeps every point.
    EXPECT_TRUE(m_Sprites.DamageAt(10.5f, 8.5f, 2.0f, Tool(SpriteToolKind::Other, 5.0f), kFrame));
    auto damaged = [](const SpriteInstance& sprite) {
        int count = 0;
        // A cell counts as damaged when its current health differs from the asset's starting
        // health for that cell.
        for (std::size_t i = 0; i < sprite.Health().size(); ++i) count += sprite.Health()[i] != sprite.Asset()->cells[i].health;
        return count;
    };
    EXPECT_EQ(damaged(m_Sprites.Instance(0)), 13);  // the disc of radius 2
    EXPECT_EQ(damaged(m_Sprites.Instance(1)), 0);
    EXPECT_EQ(m_Sprites.Instance(0).Asset()->name, "Wooden Crate");

    // Placement i stands at x = 100 * i, so entry 3 is at 300.
    const std::vector<SpriteInstanceInfo> list = m_Sprites.GetInstanceList();
    ASSERT_EQ(list.size(), 24u);
    EXPECT_EQ(list[3].name, "Wooden Crate");
    EXPECT_FLOAT_EQ(list[3].x, 300.0f);
    EXPECT_TRUE(list[3].alive);
    m_Sprites.Clear();
    EXPECT_TRUE(m_Sprites.GetInstanceList().empty());
    // After Clear nothing is left to hit, so DamageAt returns false.
    EXPECT_FALSE(m_Sprites.DamageAt(10.5f, 8.5f, 2.0f, Tool(SpriteToolKind::Other, 5.0f), kFrame));
}

TEST_F(SpriteManagerTest, BrokenDescriptorsFailWithOneErrorLineAndLeaveNothing) {
    struct Case {
        const char* what;
        std::string text;
        const char* line;  // the start of the ERROR line
    };
    // The prefix every descriptor-parsing failure is expected to start with.
    const std::string jsonError = "DestructibleSpriteAsset: JSON error: ";
    const Case cases[] = {
        {"empty", "", jsonError.c_str()},
        {"truncated", "{\"name\": \"crate\", \"sprite\": \"cr", jsonError.c_str()},
        {"not JSON", "crate.png", jsonError.c_str()},
        {"array root", "[\"crate.png\"]", jsonError.c_str()},
        {"string root", "\"crate.png\"", jsonError.c_str()},
        {"null root", "null", jsonError.c_str()},
        {"number name", "{\"name\": 5, \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"scale zero", "{\"world_scale\": 0, \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"scale negative", "{\"world_scale\": -3, \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"scale fraction", "{\"world_scale\": 2.5, \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"scale text", "{\"world_scale\": \"2\", \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"scale beyond int", "{\"world_scale\": 99999999999, \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"scale beyond 64 bits", "{\"world_scale\": 18446744073709551615, \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"flag as text", "{\"destructible\": \"yes\", \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"collision as number", "{\"collision\": 1, \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"health scale text", "{\"health_scale\": \"x\", \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"material number", "{\"default_material\": 7, \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"sprite null", "{\"sprite\": null}", jsonError.c_str()},
        {"sprite object", "{\"sprite\": {\"file\": \"good.png\"}}", jsonError.c_str()},
        {"invalid UTF-8", "{\"name\": \"\xC3\x28\", \"sprite\": \"good.png\"}", jsonError.c_str()},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), jsonError.c_str()},
        {"no picture", "{\"sprite\": \"absent.png\"}", "DestructibleSpriteAsset: stbi_load failed for '"},
        {"no sprite key", "{\"name\": \"bare\"}", "DestructibleSpriteAsset: stbi_load failed for '"},
    };
    // A valid good.png exists, so these descriptor cases fail on their JSON rather than on the
    // picture.
    WriteTestPng(m_Dir.Path() / "good.png", 2, 2, Opaque);
    // A placement made beforehand shows that failed ones neither add instances nor disturb it.
    ASSERT_EQ(PlacePixel("wood"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTextFile(m_Dir.Path() / "broken.json", c.text);
        LogCapture log;
        EXPECT_EQ(m_Sprites.Place(m_Dir.File("broken.json"), 0.0f, 0.0f), -1);
        const std::vector<std::string> errors = log.Messages(LogLevel::ERROR);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 returns 0 only when the message starts with the expected prefix.
        EXPECT_EQ(errors[0].rfind(c.line, 0), 0u) << errors[0];
        // Not even an asset load line may be logged for a descriptor that fails.
        EXPECT_EQ(log.Count(LogLevel::INFO), 0) << "nothing loaded, nothing placed";
        EXPECT_EQ(m_Sprites.InstanceCount(), 1);
    }
    LogCapture log;
    // A descriptor file that doesn't exist fails earlier, with "cannot open" instead of a JSON or
    // picture error.
    EXPECT_EQ(m_Sprites.Place(m_Dir.File("nowhere.json"), 0.0f, 0.0f), -1);
    EXPECT_EQ(log.Count(LogLevel::ERROR, "DestructibleSpriteAsset: cannot open '"), 1);
    // The placement made before all this still works.
    EXPECT_TRUE(m_Sprites.DamageAt(0.5f, 0.5f, 0.0f, Tool(SpriteToolKind::Other, 1.0f), kFrame));
}

TEST_F(SpriteManagerTest, BrokenPicturesFailWithOneErrorLineAndLeaveNothing) {
    const std::string png = ReadBytes(kShippedCrate.parent_path() / "crate.png");
    ASSERT_GT(png.size(), 100u);
    // A PNG header claiming a picture of a million by a million pixels (the CRC is not checked).
    std::string huge = png;
    // 1,000,000 as a big-endian 32-bit value.
    const char million[4] = {0x00, 0x0F, 0x42, 0x40};
    // In a PNG the IHDR width starts at byte 16 and the height at byte 20, right after the 8-byte
    // signature and the chunk's length and type.
    huge.replace(16, 4, million, 4);
    huge.replace(20, 4, million, 4);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated", png.substr(0, png.size() / 2)},
        {"header only", png.substr(0, 33)},
        {"text", "this is not a picture"},
        {"huge", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(m_Dir.Path() / "bad.png", c.bytes);
        // The descriptor is rewritten each round, so only the picture differs between cases.
        WriteTextFile(m_Dir.Path() / "bad.json", "{\"sprite\": \"bad.png\"}");
        LogCapture log;
        EXPECT_EQ(m_Sprites.Place(m_Dir.File("bad.json"), 0.0f, 0.0f), -1);
        EXPECT_EQ(log.Count(LogLevel::ERROR, "DestructibleSpriteAsset: stbi_load failed for '"), 1);
        EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
        // No placement precedes these cases, so the count must stay at 0.
        EXPECT_EQ(m_Sprites.InstanceCount(), 0);
    }
}

TEST_F(SpriteManagerTest, BitFlippedFilesEitherLoadWholeOrFailWithOneErrorLine) {
    const std::string descriptor = ReadBytes(kShippedCrate);
    const std::string png = ReadBytes(kShippedCrate.parent_path() / "crate.png");
    // A fixed seed makes the same 300 rounds run every time.
    std::mt19937 random(1234u);
    int placed = 0;
    for (int round = 0; round < 300; ++round) {
        std::string json = descriptor, picture = png;
        // Even rounds corrupt the descriptor and odd rounds the picture.
        std::string& victim = round % 2 == 0 ? json : picture;
        const int flips = 1 + static_cast<int>(random() % 3u);
        for (int f = 0; f < flips; ++f) {
            const std::size_t at = random() % victim.size();
            // Each flip toggles one random bit of one random byte.
            victim[at] = static_cast<char>(victim[at] ^ (1 << (random() % 8u)));
        }
        // Both files are rewritten from the pristine copies each round, so only this round's flips
        // are in effect.
        WriteBytes(m_Dir.Path() / "crate.json", json);
        WriteBytes(m_Dir.Path() / "crate.png", picture);
        LogCapture log;
        const int index = m_Sprites.Place(m_Dir.File("crate.json"), 0.0f, 0.0f);
        if (index < 0) {
            EXPECT_EQ(log.Count(LogLevel::ERROR), 1) << "round " << round;
            // A failed round adds no instance, so the count equals the successes so far.
            EXPECT_EQ(m_Sprites.InstanceCount(), placed);
        } else {
            ++placed;
            // Successful placements take consecutive indices from 0.
            EXPECT_EQ(index, placed - 1);
            const SpriteInstance& sprite = m_Sprites.Instance(index);
            ASSERT_NE(sprite.Asset(), nullptr);
            // A loaded asset must have one cell per pixel, four pixel bytes per cell and a world
            // scale of at least 1.
            EXPECT_EQ(sprite.Asset()->cells.size(), static_cast<std::size_t>(sprite.Asset()->width) * sprite.Asset()->height);
            EXPECT_EQ(sprite.Pixels().size(), sprite.Asset()->cells.size() * 4);
            EXPECT_GE(sprite.Asset()->worldScale, 1);
            // Damage is applied to every loaded asset to exercise it; its return value doesn't
            // matter.
            m_Sprites.DamageAt(10.0f, 8.0f, 4.0f, Tool(SpriteToolKind::Other, 3.0f), kFrame);
        }
    }
    // Both bounds hold: some flips are harmless and some are caught.
    EXPECT_GT(placed, 0) << "some flips land where they do not matter";
    EXPECT_LT(placed, 300);
}

} // namespace
