// The menu backdrop world: the same region whatever world came before, the title standing on its
// legs, the animals in their places, and the rules of digging and pouring under the pointer.
#include "tests/ui/BackdropFixture.h"

#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/WorldGenSettings.h"

#include <cmath>

namespace {

constexpr std::uint8_t kSand = 3;
constexpr std::uint8_t kWater = 22;
constexpr std::uint8_t kLeg = 8;

std::unique_ptr<WorldGenerator> CaveWorld(std::uint64_t seed) {
    WorldGenSettings settings;
    settings.seed = seed;
    return MakeCaveWorldGenerator(settings);
}

int DifferingCells(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differing += a[i] != b[i] ? 1 : 0;
    return differing + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

bool IsSolid(std::uint8_t material) { return MaterialDatabase::Get(material).category == MaterialCategory::Solid; }

} // namespace

class MenuBackdropWorldTest : public BackdropFixture {
protected:
    // The pointer at the centre of a 1600 x 900 window, over the camera's centre.
    MenuBackdropPointer Pointer(bool left, bool right, bool uiWantsMouse) const {
        MenuBackdropPointer pointer;
        pointer.uiWantsMouse = uiWantsMouse;
        pointer.screenX = 800.0f;
        pointer.screenY = 450.0f;
        pointer.viewportWidth = 1600;
        pointer.viewportHeight = 900;
        pointer.leftHeld = left;
        pointer.rightHeld = right;
        return pointer;
    }
};

TEST_F(MenuBackdropWorldTest, BuildingTwiceAfterDifferentWorldsGivesTheSameRegion) {
    m_World.SetGenerator(CaveWorld(1));
    m_Backdrop.Build(true);
    const std::vector<std::uint8_t> first = RegionMaterials();

    // The player digs and pours into it, then another world is entered and left again.
    m_Backdrop.Dig(0, 100, 0);
    m_Backdrop.Pour(0, -150, 0);
    m_World.SetGenerator(CaveWorld(987654321));
    m_World.Chunks().GetOrCreateChunk(-2, 0);
    m_Backdrop.Build(true);

    EXPECT_EQ(DifferingCells(RegionMaterials(), first), 0);
    EXPECT_EQ(m_World.Chunks().LoadedCount(), 8u);
}

TEST_F(MenuBackdropWorldTest, TheTitleStandsInCrystalOnLegsAndTheAnimalsOnTheGround) {
    m_Backdrop.Build(true);

    // "Z": its top row is a full bar of 4 x 4 blocks; its second row only the rightmost block.
    for (int x = -109; x < -109 + 20; ++x) EXPECT_EQ(At(x, -70), MenuBackdropWorld::kCrystal) << x;
    EXPECT_EQ(At(-109, -66), 0);
    EXPECT_EQ(At(-109 + 16, -66), MenuBackdropWorld::kCrystal);
    // Every letter's two legs run from under the letter down to the first solid cell, and no
    // further (where the hill touches a letter, there is no leg at all).
    int legs = 0;
    for (int k = 0; k < 7; ++k) {
        for (int legLeft : {-109 + 26 * k, -109 + 26 * k + 16}) {
            int y = -42;
            while (At(legLeft, y) == kLeg && At(legLeft + 1, y) == kLeg) ++y;
            legs += y > -42 ? 1 : 0;
            EXPECT_TRUE(IsSolid(At(legLeft, y)) || IsSolid(At(legLeft + 1, y))) << "letter " << k << " ends at " << y;
        }
    }
    EXPECT_GE(legs, 10);

    // Eight animals, each nine cells above the first non-air cell of its column; the player is
    // parked far away and the camera looks at the origin.
    ASSERT_EQ(m_Animals.CountAlive(), 8);
    for (int row = 0; row < 8; ++row) {
        const Animal& animal = m_Animals.Entities()[static_cast<std::size_t>(row)];
        const MenuBackdropWorld::AnimalRow& expected = MenuBackdropWorld::kAnimals[row];
        EXPECT_EQ(animal.variant, expected.variant) << row;
        EXPECT_FLOAT_EQ(animal.x, static_cast<float>(expected.x)) << row;
        EXPECT_FLOAT_EQ(animal.y, static_cast<float>(m_Backdrop.FindGround(expected.x) - 9)) << row;
    }
    EXPECT_FLOAT_EQ(m_Player.x, 10000.0f);
    EXPECT_FLOAT_EQ(m_Camera.m_X, 0.0f);
    EXPECT_FLOAT_EQ(m_Camera.m_Zoom, 2.5f);

    // The surface follows the ground profile: row round(h) of column 300 is topsoil with air above.
    const double a = (300.0 + 160.0) / 100.0, b = (300.0 + 20.0) / 80.0, c = (300.0 - 140.0) / 120.0;
    const int s = static_cast<int>(std::lround(60.0 - 95.0 * std::exp(-a * a) - 70.0 * std::exp(-b * b) -
                                               110.0 * std::exp(-c * c)));
    EXPECT_EQ(At(300, s - 1), 0);
    EXPECT_EQ(At(300, s), 1);
}

TEST_F(MenuBackdropWorldTest, DiggingEmptiesTheDiscAndSoundsOnlyWhenSomethingWasDug) {
    m_Backdrop.Build(false);
    struct Case {
        int x, y;
        std::uint64_t ticks;
        bool digs;    // ground under the disc
        bool sounds;  // the clock is in the first 20 ms of its 150
    };
    const Case cases[] = {
        {0, -200, 0, false, false},   // sky: nothing dug, nothing heard
        {0, 100, 10, true, true},
        {200, 100, 160, true, true},
        {-200, 100, 30, true, false},
    };
    for (const Case& c : cases) {
        m_Sounds.clear();
        const int dug = m_Backdrop.Dig(c.x, c.y, c.ticks);
        EXPECT_EQ(dug > 0, c.digs) << c.x;
        EXPECT_EQ(Count("dig_dirt"), c.sounds ? 1 : 0) << c.x;
        for (int dy = -12; dy <= 12; ++dy) {
            for (int dx = -12; dx <= 12; ++dx) {
                if (dx * dx + dy * dy <= 144) {
                    EXPECT_EQ(At(c.x + dx, c.y + dy), 0) << c.x + dx << "," << c.y + dy;
                }
            }
        }
    }
}

TEST_F(MenuBackdropWorldTest, DugDropsAreNeverCollectedByTheParkedPlayer) {
    m_Backdrop.Build(false);
    m_Backdrop.Dig(0, 100, 0);
    auto live = [this] {
        int count = 0;
        for (const DropRecord& drop : m_Drops.Drops()) count += drop.active ? 1 : 0;
        return count;
    };
    const int dropped = live();
    ASSERT_GT(dropped, 0);
    for (int frame = 0; frame < 30; ++frame) m_Backdrop.Update(0.05f, Pointer(false, false, true));
    EXPECT_EQ(live(), dropped);
    EXPECT_EQ(m_Drops.TotalCollected(), 0);
}

TEST_F(MenuBackdropWorldTest, PouringFillsOnlyAirWithSandOrWaterByTheClock) {
    m_Backdrop.Build(false);
    struct Case {
        int x, y;
        std::uint64_t ticks;
        std::uint8_t material;
    };
    // Column 0's surface is row -41, and the "V"'s left leg stands in columns -5 and -4.
    const Case cases[] = {{0, -41, 0, kSand}, {0, -41, 1499, kSand}, {60, -70, 1500, kWater}, {-60, 0, 4600, kWater}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> before = RegionMaterials();
        m_Backdrop.Pour(c.x, c.y, c.ticks);
        for (int dy = -5; dy <= 5; ++dy) {
            for (int dx = -5; dx <= 5; ++dx) {
                const int x = c.x + dx, y = c.y + dy;
                const std::uint8_t was = before[static_cast<std::size_t>(MenuBackdropWorld::RegionIndex(x, y))];
                const bool inDisc = dx * dx + dy * dy <= 25;
                EXPECT_EQ(At(x, y), inDisc && was == 0 ? c.material : was) << x << "," << y << " at " << c.ticks;
            }
        }
    }
}

TEST_F(MenuBackdropWorldTest, TheButtonsUnderThePointerKeepTheWorldFromItsClicks) {
    m_Backdrop.Build(false);
    // The camera's centre, row 0 of column 0, is ground.
    ASSERT_NE(At(0, 0), 0);
    m_Backdrop.Update(0.0f, Pointer(true, false, true));
    EXPECT_NE(At(0, 0), 0);
    m_Backdrop.Update(0.0f, Pointer(true, false, false));
    EXPECT_EQ(At(0, 0), 0);
    // The left button wins over the right one; the right one alone pours.
    m_Backdrop.Update(0.0f, Pointer(false, true, false));
    EXPECT_NE(At(0, 0), 0);
    // A pointer far beyond any world (a huge window, a broken camera) digs nothing, quietly.
    const std::vector<std::uint8_t> before = RegionMaterials();
    for (const float distant : {3.0e9f, -3.0e9f, 1.0e38f}) {
        MenuBackdropPointer pointer = Pointer(true, false, false);
        pointer.screenX = distant;
        pointer.screenY = -distant;
        m_Backdrop.Update(0.0f, pointer);
    }
    EXPECT_TRUE(RegionMaterials() == before);
}

TEST_F(MenuBackdropWorldTest, TheBiomeMovesOnEveryNineSecondsAndWrapsAfterTwelve) {
    m_Backdrop.Build(false);
    m_Backdrop.Update(8.9f, Pointer(false, false, true));
    EXPECT_EQ(m_Backdrop.m_MenuBiomeIndex, 0);
    m_Backdrop.Update(0.1f, Pointer(false, false, true));
    EXPECT_EQ(m_Backdrop.m_MenuBiomeIndex, 1);
    EXPECT_EQ(m_Backdrop.m_MenuBiomeTimer, 0.0f);
    for (int step = 0; step < 11; ++step) m_Backdrop.Update(9.0f, Pointer(false, false, true));
    EXPECT_EQ(m_Backdrop.m_MenuBiomeIndex, 0);
}
