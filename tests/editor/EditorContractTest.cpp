// The editor's services the start-up and world entry call: the layout takes ownership of the
// reflection adapters and world components in registration order, each over its own object; the
// panels can be drawn; the developer console keeps its wiring and takes a Keeper directory.
#include "editor/DevConsole.h"
#include "editor/EditableSystemAdapter.h"
#include "editor/EditorLayout.h"
#include "editor/WorldSettingComponent.h"

#include "creatures/AnimalSystem.h"
#include "creatures/EnemySystem.h"
#include "creatures/HostileKinds.h"
#include "core/Camera.h"
#include "gameplay/PlantSystem.h"
#include "gameplay/Player.h"
#include "render/DayNightCycle.h"
#include "render/LightingSystem.h"
#include "render/WorldRenderer.h"
#include "render/WorldViewOverlays.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/LogCapture.h"
#include "world/World.h"

#include <gtest/gtest.h>

// Five adapters are registered, one of them a null pointer, and only four are kept, in call order.
// Each Target() should return the object its adapter was built over. A reference dynamic_cast
// throws std::bad_cast on a mismatched type, so an entry in the wrong slot stops the test with an
// exception rather than failing a comparison.
TEST(EditorContractTest, TheLayoutOwnsAdaptersAndComponentsInRegistrationOrder) {
    EnemySystem slimes;
    BatSystem bats;
    AnimalSystem animals;
    PlantSystem plants;
    DayNightCycle dayNight;
    LightingSystem lighting;
    Player player;
    EditorLayout layout;
    layout.RegisterEditableSystem(std::make_unique<EnemySystemAdapter>(&slimes));
    layout.RegisterEditableSystem(std::make_unique<BatSystemAdapter>(&bats));
    layout.RegisterEditableSystem(nullptr);  // nothing to own: ignored
    layout.RegisterEditableSystem(std::make_unique<AnimalSystemAdapter>(&animals));
    layout.RegisterEditableSystem(std::make_unique<PlantSystemAdapter>(&plants));
    layout.RegisterWorldComponent(std::make_unique<DayNightComponent>(&dayNight));
    layout.RegisterWorldComponent(std::make_unique<FogComponent>(&lighting));
    layout.RegisterWorldComponent(std::make_unique<GodRayComponent>(nullptr));  // its renderer may be absent
    layout.RegisterWorldComponent(std::make_unique<PhysicsComponent>(&player));
    layout.RegisterWorldComponent(std::make_unique<GrowthComponent>(&plants));

    const auto& systems = layout.EditableSystems();
    // Five registrations less the dropped null gives four.
    ASSERT_EQ(systems.size(), 4u);
    EXPECT_EQ(dynamic_cast<EnemySystemAdapter&>(*systems[0]).Target(), &slimes);
    EXPECT_EQ(dynamic_cast<BatSystemAdapter&>(*systems[1]).Target(), &bats);
    EXPECT_EQ(dynamic_cast<AnimalSystemAdapter&>(*systems[2]).Target(), &animals);
    EXPECT_EQ(dynamic_cast<PlantSystemAdapter&>(*systems[3]).Target(), &plants);
    const auto& components = layout.WorldComponents();
    // Unlike the null adapter, the component built over a null target is kept, so all five
    // registrations count.
    ASSERT_EQ(components.size(), 5u);
    EXPECT_EQ(dynamic_cast<DayNightComponent&>(*components[0]).Target(), &dayNight);
    EXPECT_EQ(dynamic_cast<FogComponent&>(*components[1]).Target(), &lighting);
    // The null target passes through unchanged: the component exists but points at no renderer.
    EXPECT_EQ(dynamic_cast<GodRayComponent&>(*components[2]).Target(), nullptr);
    EXPECT_EQ(dynamic_cast<PhysicsComponent&>(*components[3]).Target(), &player);
    EXPECT_EQ(dynamic_cast<GrowthComponent&>(*components[4]).Target(), &plants);
}

TEST(EditorContractTest, EveryServiceOfTheEditorCanBeCalled) {
    HeadlessImGui ui;
    LogCapture log;
    {
        EditorLayout layout;
        // Initialize must come first: it logs once, and only from then on does the console hear
        // the log.
        layout.Initialize();
        EXPECT_EQ(log.Count(LogLevel::INFO, "EditorLayout initialized."), 1);
        World world;
        WorldRenderer worldRenderer;
        WorldViewOverlays overlays;
        // Every draw call sits between the headless NewFrame and EndFrame, as a real frame would
        // bracket them.
        ui.NewFrame();
        // The overlays are passed by pointer, while the world and renderer are passed by
        // reference.
        layout.Draw(world, worldRenderer, &overlays);
        layout.DrawAssetBrowser();
        layout.DrawTextureManager();
        layout.DrawWeatherHUD();
        ui.EndFrame();
        // The console hears the log from Initialize on.
        Logger::Log(LogLevel::INFO, "heard by the console");
        // A non-negative id shows Initialize registered the console's sink; before Initialize the
        // id is -1.
        EXPECT_GE(layout.Console().SinkId(), 0);
        // The entries hold at least the line logged just above, so the list cannot be empty.
        EXPECT_FALSE(layout.Console().Entries().empty());
    }
    // The layout's console unregistered its sink with it: logging on is safe.
    Logger::Log(LogLevel::INFO, "after the layout");

    // This is a separate console, not the layout's one. Its wiring fields are public pointers and
    // a callable, set here by hand to show they are kept as given.
    DevConsole console;
    bool postFx = false, fogOff = false, follow = true;
    Camera camera;
    console.m_PostFxPanelFlag = &postFx;
    console.m_RevealFlag = &fogOff;
    console.m_CameraCentre = &camera;
    console.m_CameraFollowFlag = &follow;
    console.m_OnBossDefeat = [](const std::string& name) { return name + " falls"; };
    // The directory has two entries, and only the first is named; the second keeps its default
    // fields.
    std::vector<BossDirectoryEntry> directory(2);
    directory[0].name = "Guardian";
    console.SetBossDirectory(std::move(directory));
    ASSERT_EQ(console.Bosses().size(), 2u);
    EXPECT_EQ(console.Bosses()[0].name, "Guardian");
    // After a directory is set, the cursor is -1, meaning no boss is selected.
    EXPECT_EQ(console.BossCursor(), -1);
    // The stored callable is called unchanged: "Guardian" comes back as "Guardian falls".
    EXPECT_EQ(console.m_OnBossDefeat("Guardian"), "Guardian falls");
}
