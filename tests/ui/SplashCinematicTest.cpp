// The splash cinematic with a fixed frame time and a recording sound manager: the chimes, the
// skip, the rising front and the animals, whatever the frames' length.
#include "tests/ui/BackdropFixture.h"

#include "ui/SplashCinematic.h"

#include <cmath>

namespace {

bool IsSolid(std::uint8_t material) { return MaterialDatabase::Get(material).category == MaterialCategory::Solid; }

// The rise's per-column offset, -8 .. 8.
int ColumnJitter(int x) {
    const std::uint32_t h = static_cast<std::uint32_t>(x) * 2654435761u;
    return static_cast<int>((h ^ (h >> 15)) % 17u) - 8;
}

float RiseFront(float time) {
    const float p = std::clamp((time - 0.6f) / 2.2f, 0.0f, 1.0f);
    return 300.0f - 390.0f * p * p * (3.0f - 2.0f * p);
}

} // namespace

class SplashCinematicTest : public BackdropFixture {
protected:
    // Frames of dt until the splash ends (at most 1000); returns the frame count.
    int RunToEnd(float dt) {
        int frames = 0;
        while (!m_Splash.Finished() && frames < 1000) {
            m_Splash.Update(m_Backdrop, dt, false);
            ++frames;
        }
        return frames;
    }

    // The backdrop as a fresh build leaves it, from a world of its own.
    std::vector<std::uint8_t> BuiltBackdrop() {
        BackdropFixture::SetUpTestSuite();
        World world;
        Camera camera;
        Player player;
        AnimalSystem animals;
        ParticleSystem particles;
        DropSystem drops;
        CellSimulation cells;
        SFXManager sfx;
        MenuBackdropWorld reference(
            MenuBackdropSystems{&world, &camera, &player, &animals, &particles, &drops, &cells, &sfx});
        reference.Build(false);
        std::vector<std::uint8_t> materials(static_cast<std::size_t>(MenuBackdropWorld::kCellCount));
        for (int y = MenuBackdropWorld::kMinY; y <= MenuBackdropWorld::kMaxY; ++y) {
            for (int x = MenuBackdropWorld::kMinX; x <= MenuBackdropWorld::kMaxX; ++x) {
                materials[static_cast<std::size_t>(MenuBackdropWorld::RegionIndex(x, y))] = world.GetCell(x, y).material;
            }
        }
        return materials;
    }

    SplashCinematic m_Splash;
};

TEST_F(SplashCinematicTest, NineChimesAndEightAnimalsHoweverLongTheFrames) {
    for (const float dt : {1.0f / 60.0f, 0.1f, 0.45f, 0.7f, 1.3f}) {
        m_Sounds.clear();
        m_Splash = SplashCinematic();
        RunToEnd(dt);
        ASSERT_TRUE(m_Splash.Finished()) << dt;
        EXPECT_GE(m_Splash.m_SplashTime, 5.4f - 1e-4f) << dt;
        EXPECT_EQ(Count("crystal_chime"), 9) << dt;
        EXPECT_EQ(Count("splash_rise"), 1) << dt;
        EXPECT_EQ(Count("spawn_pop"), 8) << dt;
        EXPECT_EQ(Count("horse_neigh"), 2) << dt;
        EXPECT_EQ(m_Animals.CountAlive(), 8) << dt;
        EXPECT_EQ(m_Splash.m_SplashFade, 1.0f) << dt;
        EXPECT_TRUE(m_Splash.m_SplashSnapshot.empty()) << dt;
        EXPECT_EQ(m_Splash.m_SplashSnapshot.capacity(), 0u) << dt;
    }
}

TEST_F(SplashCinematicTest, TheChimesFallBetweenThreeAndFourSeconds) {
    float first = -1.0f, last = -1.0f;
    while (!m_Splash.Finished()) {
        const std::size_t before = m_Sounds.size();
        m_Splash.Update(m_Backdrop, 1.0f / 100.0f, false);
        for (std::size_t i = before; i < m_Sounds.size(); ++i) {
            if (m_Sounds[i] != "crystal_chime") continue;
            if (first < 0.0f) first = m_Splash.m_SplashTime;
            last = m_Splash.m_SplashTime;
        }
    }
    EXPECT_NEAR(first, 2.98f, 0.02f);
    EXPECT_NEAR(last, 3.68f, 0.02f);
}

TEST_F(SplashCinematicTest, ASkipInTheFirstFrameBringsEverythingAtOnceWithoutAChime) {
    const std::vector<std::uint8_t> built = BuiltBackdrop();
    const SplashCinematic::Frame frame = m_Splash.Update(m_Backdrop, 1.0f / 60.0f, true);
    EXPECT_TRUE(frame.finished);
    EXPECT_EQ(Count("splash_rise"), 1);
    EXPECT_EQ(Count("crystal_chime"), 0);
    EXPECT_EQ(Count("spawn_pop"), 8);
    EXPECT_EQ(Count("horse_neigh"), 2);
    EXPECT_EQ(m_Animals.CountAlive(), 8);
    EXPECT_EQ(m_Splash.m_SplashFade, 1.0f);
    int differing = 0;
    const std::vector<std::uint8_t> now = RegionMaterials();
    for (std::size_t i = 0; i < now.size(); ++i) differing += now[i] != built[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
    // Later frames change nothing: the splash runs once.
    EXPECT_FALSE(m_Splash.Update(m_Backdrop, 1.0f, true).finished);
    EXPECT_EQ(Count("splash_rise"), 1);
}

TEST_F(SplashCinematicTest, ALongFrameInTheRiseMissesNoRow) {
    m_Splash.Update(m_Backdrop, 1.0f, false);
    const std::vector<std::uint8_t> snapshot = m_Splash.m_SplashSnapshot;
    ASSERT_EQ(snapshot.size(), static_cast<std::size_t>(MenuBackdropWorld::kCellCount));
    m_Splash.Update(m_Backdrop, 1.5f, false);  // t = 2.5: the front jumps most of the way up
    const float front = RiseFront(2.5f);
    ASSERT_FLOAT_EQ(m_Splash.m_SplashRiseFront, front);

    // Solid cells do not move, so each one is in place exactly where the front has passed it.
    int missing = 0, early = 0, risen = 0;
    for (int y = MenuBackdropWorld::kMinY; y <= MenuBackdropWorld::kMaxY; ++y) {
        for (int x = MenuBackdropWorld::kMinX; x <= MenuBackdropWorld::kMaxX; ++x) {
            const std::uint8_t material = snapshot[static_cast<std::size_t>(MenuBackdropWorld::RegionIndex(x, y))];
            if (material == 0 || material == MenuBackdropWorld::kCrystal || !IsSolid(material)) continue;
            const bool passed = static_cast<float>(y) >= front + static_cast<float>(ColumnJitter(x));
            const bool there = At(x, y) == material;
            missing += passed && !there ? 1 : 0;
            early += !passed && there ? 1 : 0;
            risen += passed && there ? 1 : 0;
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(early, 0);
    EXPECT_GT(risen, 100000);
}

TEST_F(SplashCinematicTest, APlaceTheWorldFilledBeforeTheRiseKeepsWhatFilledIt) {
    m_Splash.Update(m_Backdrop, 0.1f, false);
    // Deep stone waits at row 200; something else got there first.
    const std::uint8_t stranger = 8;
    ASSERT_NE(m_Splash.m_SplashSnapshot[static_cast<std::size_t>(MenuBackdropWorld::RegionIndex(0, 200))], 0);
    ASSERT_NE(m_Splash.m_SplashSnapshot[static_cast<std::size_t>(MenuBackdropWorld::RegionIndex(0, 200))], stranger);
    m_World.SetCell(0, 200, stranger);
    RunToEnd(0.25f);
    EXPECT_EQ(At(0, 200), stranger);
}

TEST_F(SplashCinematicTest, TheFadeRisesOverTheFirstSixTenthsOfASecond) {
    m_Splash.Update(m_Backdrop, 0.15f, false);
    EXPECT_FLOAT_EQ(m_Splash.m_SplashFade, 0.25f);
    m_Splash.Update(m_Backdrop, 0.6f, false);
    EXPECT_FLOAT_EQ(m_Splash.m_SplashFade, 1.0f);
    // Nothing rose yet at 0.75 s beyond the first rows, and no animal is there before 3.8 s.
    EXPECT_EQ(m_Animals.CountAlive(), 0);
}
