// Shutdown with the game's real start-up: after a world has been entered (bodies and a piloted
// vessel included), shutting down and destroying the Application makes no call into OpenGL once
// the window and its context are gone. Every entry point of the shared GL table is swapped for a
// counting trap the moment the window logs its destruction.
#include "app/Application.h"
#include "core/GlApi.h"
#include "core/Logger.h"
#include "tests/app/ApplicationTestAccess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Access = ApplicationTestAccess;

std::atomic<int> g_CallsWithoutContext{0};

// Stands in for every entry point: counts, does nothing and returns 0 (a name, a location or a
// status of "nothing"), whatever the entry point's arguments were.
std::uintptr_t APIENTRY Trap() {
    g_CallsWithoutContext.fetch_add(1);
    return 0;
}

constexpr std::size_t kEntryPoints = sizeof(imgl3wProcs.ptr) / sizeof(imgl3wProcs.ptr[0]);

TEST(ShutdownGlTest, NoGlCallAfterTheContextIsGone) {
    TempDir folder{"orvane-shutdown"};
    PlaceShippedData(folder.Path());
    ScopedWorkingDir inFolder(folder.Path());

    GL3WglProc saved[kEntryPoints];
    bool trapped = false;
    auto app = std::make_unique<Application>();
    Access::GameMode(*app) = true;
    ASSERT_TRUE(Access::Initialize(*app));
    Access::StartLoading(*app);
    Access::UpdateLoading(*app);
    ASSERT_TRUE(Access::WorldReady(*app));
    // Something of everything that owns GL objects in a world: a body and a piloted vessel.
    World& world = Access::WorldOf(*app);
    const int x = static_cast<int>(Access::PlayerOf(*app).x);
    const int y = static_cast<int>(Access::PlayerOf(*app).y) - 30;
    Access::BodiesOf(*app).SpawnBody(std::vector<std::uint8_t>(9, 8), 3, 3, static_cast<float>(x), static_cast<float>(y),
                                     world);
    world.SetCell(x + 20, y, CellVehicle::kConsole);
    ASSERT_TRUE(Access::BoardVesselAt(*app, x + 20, y));

    const int sink = Logger::AddSink([&](LogLevel, const std::string&, const std::string& message) {
        if (trapped || message != "Window destroyed") return;
        std::memcpy(saved, imgl3wProcs.ptr, sizeof(saved));
        for (GL3WglProc& entry : imgl3wProcs.ptr) entry = reinterpret_cast<GL3WglProc>(&Trap);
        trapped = true;
    });
    Access::Shutdown(*app);
    app.reset();
    Logger::RemoveSink(sink);
    ASSERT_TRUE(trapped) << "the window was never destroyed";
    std::memcpy(imgl3wProcs.ptr, saved, sizeof(saved));
    EXPECT_EQ(g_CallsWithoutContext.load(), 0);
}

} // namespace
