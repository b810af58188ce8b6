// World entry with a GL context: a fresh cave world is entered, changed, saved, changed again and
// picked back from its slot; the restored world holds the saved cells cell for cell and the saved
// bodies once, and every run of one seed starts at the same place.
#include "app/Application.h"
#include "core/GlApi.h"
#include "core/platform/Platform.h"
#include "gameplay/ToolDatabase.h"
#include "tests/app/ApplicationTestAccess.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"
#include "world/MaterialDatabase.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Access = ApplicationTestAccess;

constexpr std::uint8_t kStone = 8;
constexpr std::uint64_t kSeed = 4242;

// GlTestContext supplies the GL context, which must exist before any Application is made.
class WorldEntryGlTest : public GlTestContext {
protected:
    // The context is created first. Materials and tools are loaded before any Application is
    // built, and the preference path points into m_Slots, so the save slots are written inside the
    // temporary folder.
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext();
        ASSERT_TRUE(MaterialDatabase::Load(std::string(ORVANE_SOURCE_DIR) + "/data/materials.json"));
        ASSERT_TRUE(ToolDatabase::Load(std::string(ORVANE_SOURCE_DIR) + "/data/tools.json"));
        Platform::SetPrefPathForTesting(m_Slots.Path().string() + "/");
    }
    void TearDown() override {
        m_App.reset();  // its GL objects go while the context exists
        Platform::SetPrefPathForTesting("");
        GlTestContext::TearDown();
    }

    Application& EnterFreshWorld() {
        // Assigning a new Application destroys the previous one, and this happens while the
        // context is still alive.
        m_App = std::make_unique<Application>();
        Access::GenSettings(*m_App).seed = kSeed;
        // The cave generator is built from GenSettings only after the seed has been set.
        Access::WorldOf(*m_App).SetGenerator(MakeCaveWorldGenerator(Access::GenSettings(*m_App)));
        Access::EnterWorld(*m_App);
        // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that returns
        // a reference.
        EXPECT_TRUE(Access::WorldReady(*m_App));
        return *m_App;
    }

    TempDir m_Slots{"orvane-entry-slots"};
    std::unique_ptr<Application> m_App;
    LogCapture m_Log;
};

TEST_F(WorldEntryGlTest, FreshEntryLogsItsStepsInOrderAndStartsWhereTheSeedSays) {
    Application& app = EnterFreshWorld();
    // The steps are matched as an ordered subsequence: each search starts where the previous step
    // was found. For example, if "Preloaded 9 chunks" appears only before "Seeded spawn region",
    // the scan runs to the end, at equals the size, and that step and every later step fail.
    const char* order[] = {"Cave generation complete.", "Seeded spawn region: preferred X=",
                           "Preloaded 9 chunks around spawn", "Cozy starter nook carved at",
                           "animals spawned on surface.", "Starter horse grazing down the meadow at",
                           "World systems initialized \xE2\x80\x94 scene 'Default'"};
    std::vector<std::string> messages;
    for (const LoggedLine& line : m_Log.Lines()) messages.push_back(line.message);
    std::size_t at = 0;
    for (const char* step : order) {
        while (at < messages.size() && messages[at].find(step) == std::string::npos) ++at;
        EXPECT_LT(at, messages.size()) << "missing or out of order: " << step;
    }
    // The position is copied into values here, because the second EnterFreshWorld destroys the
    // Application that app refers to.
    const float x = Access::PlayerOf(app).x;
    const float y = Access::PlayerOf(app).y;

    Application& again = EnterFreshWorld();
    EXPECT_FLOAT_EQ(Access::PlayerOf(again).x, x) << "one seed, one spawn";
    EXPECT_FLOAT_EQ(Access::PlayerOf(again).y, y);
    EXPECT_EQ(Access::InventoryOf(again).Count(128), 1) << "the starter pickaxe";
}

TEST_F(WorldEntryGlTest, SavedWorldComesBackCellForCellWithItsBodiesOnce) {
    Application& app = EnterFreshWorld();
    World& world = Access::WorldOf(app);
    // The pillar covers columns x0 to x0 + 5 and rows y0 to y0 + 19. The hole covers columns x0 +
    // 10 to x0 + 15 and rows y0 + 30 to y0 + 39.
    const int x0 = static_cast<int>(std::floor(Access::PlayerOf(app).x)) - 40;
    const int y0 = static_cast<int>(std::floor(Access::PlayerOf(app).y)) - 30;
    // A stone pillar and a hole: the saved change.
    for (int x = x0; x < x0 + 6; ++x) {
        for (int y = y0; y < y0 + 20; ++y) world.SetCell(x, y, kStone);
    }
    for (int x = x0 + 10; x < x0 + 16; ++x) {
        for (int y = y0 + 30; y < y0 + 40; ++y) world.SetCell(x, y, 0);
    }
    PhysicsBodySystem& bodies = Access::BodiesOf(app);
    bodies.SpawnBody(std::vector<std::uint8_t>(9, kStone), 3, 3, static_cast<float>(x0 - 20), static_cast<float>(y0), world);
    const int savedBodies = bodies.Count();
    ASSERT_EQ(savedBodies, 1);
    // The snapshot holds 30 columns by 50 rows, 1500 cells, taken column by column. The comparison
    // loop below must walk the cells in the same x-outer, y-inner order to keep i aligned.
    std::vector<std::uint8_t> saved;
    for (int x = x0 - 5; x < x0 + 25; ++x) {
        for (int y = y0 - 5; y < y0 + 45; ++y) saved.push_back(world.GetCell(x, y).material);
    }
    Access::CurrentSlot(app) = 0;
    ASSERT_TRUE(Access::SaveToSlot(app, 0));

    // Changes after the save, which the load must undo.
    for (int x = x0; x < x0 + 6; ++x) world.SetCell(x, y0 + 5, 0);
    for (int x = x0 + 10; x < x0 + 16; ++x) world.SetCell(x, y0 + 35, kStone);
    // After this second body, Count is 2, so the check after the load shows that the extra body is
    // dropped and the saved body is not doubled.
    bodies.SpawnBody(std::vector<std::uint8_t>(4, kStone), 2, 2, static_cast<float>(x0 - 30), static_cast<float>(y0), world);

    // PickSlot only starts the load; UpdateLoading finishes it.
    ASSERT_TRUE(Access::PickSlot(app, 0));
    Access::UpdateLoading(app);
    ASSERT_TRUE(Access::WorldReady(app));
    EXPECT_EQ(Access::State(app), SceneState::InGame);
    EXPECT_EQ(m_Log.Count("World systems initialized \xE2\x80\x94 resumed save slot 0"), 1);
    EXPECT_EQ(bodies.Count(), savedBodies) << "the saved bodies, once";
    std::size_t i = 0;
    for (int x = x0 - 5; x < x0 + 25; ++x) {
        for (int y = y0 - 5; y < y0 + 45; ++y, ++i) {
            ASSERT_EQ(world.GetCell(x, y).material, saved[i]) << "cell (" << x << ", " << y << ")";
        }
    }
    // Each of these messages was logged once, during the first entry; a second copy would mean the
    // load carved a new nook or placed a new horse.
    EXPECT_EQ(m_Log.Count("Cozy starter nook carved"), 1) << "a restored world gets no new nook";
    EXPECT_EQ(m_Log.Count("Starter horse grazing"), 1);
    EXPECT_EQ(Access::RestoreSlot(app), -1);
}

// A driver that builds no shader: the world renderer cannot be made.
GLuint APIENTRY NoShader(GLenum) { return 0; }

// The Application is built by hand so that the shader trap can be put in place between
// StartLoading and UpdateLoading.
TEST_F(WorldEntryGlTest, AWorldThatCannotBeDrawnGoesBackToTheMenu) {
    m_App = std::make_unique<Application>();
    Access::GenSettings(*m_App).seed = kSeed;
    Access::WorldOf(*m_App).SetGenerator(MakeCaveWorldGenerator(Access::GenSettings(*m_App)));
    Access::StartLoading(*m_App);
    const PFNGLCREATESHADERPROC createShader = glCreateShader;
    // The trap is active only while UpdateLoading runs. The real entry point is restored before
    // the checks, so TearDown destroys the Application with a working glCreateShader.
    glCreateShader = &NoShader;
    Access::UpdateLoading(*m_App);
    glCreateShader = createShader;
    EXPECT_EQ(m_Log.Count(LogLevel::ERROR, "Failed to initialize WorldRenderer"), 1);
    // When the renderer fails, loading falls back to the main menu and never logs the transition
    // into the game.
    EXPECT_EQ(Access::State(*m_App), SceneState::MainMenu);
    EXPECT_FALSE(Access::WorldReady(*m_App));
    EXPECT_EQ(m_Log.Count("Scene transition: Loading -> InGame"), 0);
    EXPECT_EQ(m_Log.Count("World systems initialized"), 0);
}

} // namespace
