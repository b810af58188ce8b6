// PlayerDrawInputs: the player, the bag and the gear copied into the drawer's record.
#include "app/PlayerDrawInputs.h"

#include "gameplay/Inventory.h"
#include "gameplay/ItemRegistry.h"
#include "gameplay/Player.h"
#include "gameplay/ToolDatabase.h"

// Each Player field is copied one to one; the held-item and tool fields are written only when a
// non-empty slot is active, so otherwise they keep PlayerDrawState's initial values.
PlayerDrawState MakePlayerDrawState(const Player& player, const Inventory& inventory, const PlayerGear& gear) {
    PlayerDrawState state;
    state.x = player.x;
    state.y = player.y;
    state.vx = player.vx;
    state.vy = player.vy;
    state.walking = player.walking;
    state.swimming = player.inLiquid;
    state.facing = player.facing;
    state.invulnerable = player.invulnerableTimer;
    state.hurtFlash = player.hurtFlash;
    state.dead = player.dead;
    state.swing = player.swing;
    state.swingTime = player.swingTime;
    state.walkPhase = player.walkAnimTime;
    state.idleTime = player.idleTime;
    state.airTime = player.airTime;
    state.landTimer = player.landTimer;
    // The frame's aim step keeps this on the cursor, within the held tool's reach.
    state.aimX = player.aimX;
    state.aimY = player.aimY;

    // An active slot index outside 0 .. kSlotCount - 1 counts as holding nothing, so the bag is
    // never indexed past its end.
    const int active = inventory.activeSlot;
    const InventorySlot* held =
        (active >= 0 && active < Inventory::kSlotCount) ? &inventory.slots[static_cast<std::size_t>(active)] : nullptr;
    if (held && !held->IsEmpty()) {
        state.heldItem = held->item;
        const ItemInfo& info = ItemRegistry::GetItemInfo(held->item);
        state.heldIsTool = info.isTool;
        // Only tools get a toolId and type; the type is looked up in ToolDatabase and stored as a
        // plain int.
        if (info.isTool) {
            state.toolId = info.toolId;
            state.toolType = static_cast<int>(ToolDatabase::Get(info.toolId).type);
        }
    }
    state.helmet = inventory.equipment[kHelmetSlot].item;
    state.body = inventory.equipment[kBodySlot].item;
    state.legs = inventory.equipment[kLegsSlot].item;
    state.shoes = inventory.equipment[kShoesSlot].item;
    state.gear = gear;
    return state;
}

// Example: a jetpack in use whose first matching slot has durability 40 gives 0.4.
float GearFuelFraction(const Inventory& inventory, std::uint8_t item, bool inUse) {
    if (!inUse) return 1.0f;
    for (const InventorySlot& slot : inventory.slots) {
        // A slot with negative durability is skipped and the search goes on, so a later tracked
        // slot with the same item still counts.
        if (slot.item == item && !slot.IsEmpty() && slot.durability >= 0.0f) return slot.durability / 100.0f;
    }
    return 1.0f;
}
