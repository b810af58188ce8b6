// The render pass's copy of the player: the body's clocks under the drawer's names, the worn pieces
// from their slots, the held item and the tool it is, and the aim point.
#include "app/PlayerDrawInputs.h"

#include "gameplay/Inventory.h"
#include "gameplay/Player.h"
#include "gameplay/ToolDatabase.h"

#include <gtest/gtest.h>

TEST(PlayerDrawInputsTest, CopiesTheBodyTheWornPiecesAndTheHeldTool) {
    ASSERT_TRUE(ToolDatabase::Load(std::string(ORVANE_SOURCE_DIR) + "/data/tools.json"));
    Player player;
    player.x = 10.0f;
    player.y = -4.0f;
    player.facing = -1;
    player.inLiquid = true;
    player.invulnerableTimer = 0.7f;
    player.walkAnimTime = 2.5f;
    player.landTimer = 0.1f;
    Inventory inventory;
    for (int slot = 0; slot < Inventory::kEquipmentCount; ++slot) {
        inventory.equipment[static_cast<std::size_t>(slot)] = {static_cast<std::uint8_t>(150 + slot), 1, -1.0f};
    }
    inventory.slots[2] = {128, 1, 100.0f};  // the wooden pickaxe
    inventory.activeSlot = 2;
    PlayerGear gear;
    gear.jetpackOn = true;
    player.aimX = -3.5f;
    player.aimY = 6.25f;

    const PlayerDrawState state = MakePlayerDrawState(player, inventory, gear);
    EXPECT_EQ(state.x, 10.0f);
    EXPECT_TRUE(state.swimming);
    EXPECT_EQ(state.invulnerable, 0.7f);
    EXPECT_EQ(state.walkPhase, 2.5f);
    EXPECT_EQ(state.landTimer, 0.1f);
    EXPECT_EQ(state.helmet, 150);
    EXPECT_EQ(state.body, 151);
    EXPECT_EQ(state.legs, 154);  // arms (2) and waist (3) are not drawn
    EXPECT_EQ(state.shoes, 155);
    EXPECT_EQ(state.heldItem, 128);
    EXPECT_TRUE(state.heldIsTool);
    EXPECT_EQ(state.toolId, 3);
    EXPECT_EQ(state.toolType, static_cast<int>(ToolType::Pickaxe));
    EXPECT_TRUE(state.gear.jetpackOn);
    EXPECT_EQ(state.aimX, -3.5f);  // the aim point the frame's aim step set
    EXPECT_EQ(state.aimY, 6.25f);

    inventory.slots[2].count = 0;  // an emptied slot holds nothing
    const PlayerDrawState empty = MakePlayerDrawState(player, inventory, gear);
    EXPECT_EQ(empty.heldItem, 0);
    EXPECT_EQ(empty.toolId, 0);
    EXPECT_FALSE(empty.heldIsTool);
}

TEST(PlayerDrawInputsTest, GearFuelIsTheFirstTrackedSlotOfThatItemWhileInUse) {
    Inventory bag;
    bag.slots[3] = {kJetpackItem, 1, -1.0f};  // untracked: skipped
    bag.slots[7] = {kJetpackItem, 1, 40.0f};  // the first tracked one
    bag.slots[9] = {kJetpackItem, 1, 90.0f};
    bag.slots[12] = {kRocketItem, 1, -1.0f};
    bag.slots[20] = {kGliderItem, 1, 0.0f};   // spent but tracked
    struct Case {
        std::uint8_t item;
        bool inUse;
        float fraction;
    };
    const Case cases[] = {{kJetpackItem, true, 0.4f},   {kJetpackItem, false, 1.0f}, {kRocketItem, true, 1.0f},
                          {kRocketSledItem, true, 1.0f}, {kGliderItem, true, 0.0f}, {kGliderItem, false, 1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GearFuelFraction(bag, c.item, c.inUse), c.fraction) << int(c.item);
}
