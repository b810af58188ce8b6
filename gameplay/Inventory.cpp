// Inventory: adding, removing and counting items in the bag.
#include "gameplay/Inventory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

std::int32_t Inventory::Add(std::uint8_t item, std::int32_t count) {
    if (item == 0 || count <= 0) return count;
    std::int32_t remaining = count;
    // Existing stacks first, so one item never spreads over more slots than it needs.
    for (InventorySlot& slot : slots) {
        if (slot.item != item || slot.count >= kStackLimit) continue;
        // Wide: a count restored from a damaged save may be far below zero.
        const std::int64_t room = static_cast<std::int64_t>(kStackLimit) - slot.count;
        const std::int32_t moved = static_cast<std::int32_t>(std::min<std::int64_t>(remaining, room));
        slot.count += moved;
        remaining -= moved;
        if (remaining == 0) return 0;
    }
    for (InventorySlot& slot : slots) {
        if (!slot.IsEmpty()) continue;
        slot.item = item;
        slot.count = std::min(remaining, kStackLimit);
        // A fresh stack: whatever wear the slot's last tool had does not carry over to it.
        slot.durability = -1.0f;
        remaining -= slot.count;
        if (remaining == 0) return 0;
    }
    return remaining;
}

std::int32_t Inventory::Remove(std::uint8_t item, std::int32_t count) {
    if (item == 0 || count <= 0) return 0;
    std::int32_t taken = 0;
    for (InventorySlot& slot : slots) {
        if (slot.item != item || slot.count <= 0) continue;
        const std::int32_t take = std::min(count - taken, slot.count);
        slot.count -= take;
        taken += take;
        if (slot.count == 0) {
            slot.item = 0;
            slot.durability = -1.0f;  // an emptied slot keeps no wear for the next stack
        }
        if (taken == count) break;
    }
    return taken;
}

std::int32_t Inventory::Count(std::uint8_t item) const {
    // Summed wide: slot counts restored from a damaged save are not trusted to stay in range.
    std::int64_t total = 0;
    for (const InventorySlot& slot : slots) {
        if (slot.item == item) total += slot.count;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool Inventory::Has(std::uint8_t item, std::int32_t count) const {
    return Count(item) >= count;
}

bool Inventory::WearSlot(std::int32_t slot, float amount) {
    if (slot < 0 || slot >= kSlotCount) return false;
    InventorySlot& worn = slots[static_cast<std::size_t>(slot)];
    if (worn.IsEmpty() || worn.durability < 0.0f) return false;
    worn.durability -= amount;
    if (worn.durability > 0.0f) return false;
    worn = InventorySlot{};
    return true;
}

void Inventory::Clear() {
    for (InventorySlot& slot : slots) slot = InventorySlot{};
}
