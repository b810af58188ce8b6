// The front end's two ways into a world without a window: Quick Play's new seed and slot, and the
// pick of a saved slot, whose world file is read before anything changes.
#include "tests/app/ApplicationTestAccess.h"
#include "tests/persistence/SlotFileFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/TipsAndFacts.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <string>

using Access = ApplicationTestAccess;

namespace {

// The seed of the generator the chunk store holds now (0 when it is no cave world).
std::uint64_t GeneratorSeed(Application& app) {
    const auto* cave = dynamic_cast<const CaveWorldGenerator*>(Access::WorldOf(app).Chunks().CurrentGenerator());
    return cave ? cave->Settings().seed : 0;
}

bool IsLoadingTip(const std::string& tip) {
    for (int i = 0; i < TipsAndFacts::kTipCount; ++i) {
        if (tip == TipsAndFacts::Entry(i)) return true;
    }
    return false;
}

class FrontEndFlowTest : public SlotFileFixture {
protected:
    Application m_App;
};

} // namespace

TEST_F(FrontEndFlowTest, QuickPlayLogsOneSeedForTheSceneAndTheWorldAndTakesTheFirstFreeSlot) {
    PutSlotFile("world.json", R"({"worldName": "Older", "seed": 1})", 0);
    PutSlotFile("world.json", R"({"worldName": "Old", "seed": 2})", 1);
    LogCapture log;
    Access::StartQuickPlay(m_App);

    const Access::FrontEndState state = Access::FrontEnd(m_App);
    EXPECT_EQ(state.scene, SceneState::Loading);
    EXPECT_FALSE(state.worldReady);
    EXPECT_EQ(state.currentSlot, 2);
    EXPECT_EQ(state.restoreSlot, -1);
    EXPECT_EQ(state.worldName, "Quick Play (auto)");
    EXPECT_EQ(state.worldNameBuffer, "Quick Play (auto)");
    EXPECT_FLOAT_EQ(state.playTime, 0.0f);
    EXPECT_TRUE(IsLoadingTip(state.loadingTip)) << state.loadingTip;
    // The logged seed is the scene's (the loading screen's) and the installed generator's.
    const std::vector<std::string> info = log.Messages(LogLevel::INFO);
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.front(), "Quick Play: new world seed " + std::to_string(state.sceneSeed));
    EXPECT_EQ(info.back(), "Scene transition: MainMenu -> Loading (save slot 2)");
    EXPECT_EQ(log.Count("Quick Play: new world seed"), 1);
    EXPECT_EQ(state.settingsSeed, state.sceneSeed);
    EXPECT_EQ(GeneratorSeed(m_App), state.sceneSeed);
    // The slots' worlds stay as they were: only a save replaces one.
    EXPECT_EQ(GetSlotFile("world.json", 0), R"({"worldName": "Older", "seed": 1})");
    EXPECT_EQ(GetSlotFile("world.json", 1), R"({"worldName": "Old", "seed": 2})");

    // Two Quick Plays, two worlds.
    Access::StartQuickPlay(m_App);
    EXPECT_NE(Access::FrontEnd(m_App).sceneSeed, state.sceneSeed);
}

TEST_F(FrontEndFlowTest, APickedSlotBringsItsSeedNamePositionAndSlot) {
    PutSlotFile("world.json",
                R"({"worldName": "Fixture Vale", "playTime": 90.5, "seed": 777, "player": {"x": 300.0, "y": -40.0}})", 1);
    ASSERT_TRUE(Access::PickSlot(m_App, 1));
    const Access::FrontEndState state = Access::FrontEnd(m_App);
    EXPECT_EQ(state.scene, SceneState::Loading);
    EXPECT_EQ(state.currentSlot, 1);
    EXPECT_EQ(state.restoreSlot, 1);
    EXPECT_EQ(state.worldName, "Fixture Vale");
    EXPECT_EQ(state.worldNameBuffer, "Fixture Vale");
    EXPECT_FLOAT_EQ(state.playTime, 90.5f);
    EXPECT_EQ(state.sceneSeed, 777u);
    EXPECT_EQ(GeneratorSeed(m_App), 777u);
    EXPECT_FLOAT_EQ(state.playerX, 300.0f);
    EXPECT_FLOAT_EQ(state.playerY, -40.0f);
}

TEST_F(FrontEndFlowTest, ASlotOfTheWrongShapeOrNoneChangesNothing) {
    const char* files[] = {
        "",                                                           // no world file at all
        R"({"worldName": "Odd", "seed": 5, "player": [1, 2]})",       // a player that is no object
        R"({"worldName": "Odd", "seed": "5"})",                       // a seed that is no number
        R"({"worldName": 7})",                                        // a name that is no text
        R"({"worldName": "Odd", "playTime": 1e999})",                 // a time no float holds
        "{\"worldName\": \"cut",                                      // cut off
    };
    const Access::FrontEndState before = Access::FrontEnd(m_App);
    const std::uint64_t generatorBefore = GeneratorSeed(m_App);
    for (const char* text : files) {
        if (*text) PutSlotFile("world.json", text, 2);
        EXPECT_FALSE(Access::PickSlot(m_App, 2)) << text;
        const Access::FrontEndState after = Access::FrontEnd(m_App);
        EXPECT_EQ(after.scene, before.scene) << text;
        EXPECT_EQ(after.currentSlot, before.currentSlot) << text;
        EXPECT_EQ(after.restoreSlot, before.restoreSlot) << text;
        EXPECT_EQ(after.worldName, before.worldName) << text;
        EXPECT_EQ(after.sceneSeed, before.sceneSeed) << text;
        EXPECT_EQ(after.settingsSeed, before.settingsSeed) << text;
        EXPECT_FLOAT_EQ(after.playerX, before.playerX) << text;
        EXPECT_EQ(GeneratorSeed(m_App), generatorBefore) << text;
    }
}
