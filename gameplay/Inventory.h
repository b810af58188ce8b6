// Inventory: the player's bag of 30 slots (the first 10 are the hotbar) and six worn items.
//
// Ground drops go in, crafting takes ingredients out, tools wear down in their slots and the user
// interface moves stacks around. The operations are bounded scans of the bag that never allocate;
// they report shortfalls only through their results. Main thread only.
#pragma once

#include <array>
#include <cstdint>

struct InventorySlot {
    std::uint8_t item = 0;        // ItemId; 0 = empty
    std::int32_t count = 0;       // 1 .. 999 in a filled slot; 0 or less counts as empty
    float durability = -1.0f;     // remaining durability of a tool; -1 = not tracked

    bool IsEmpty() const { return item == 0 || count <= 0; }
};

class Inventory {
public:
    static constexpr int kSlotCount = 30;
    static constexpr int kHotbarSize = 10;
    static constexpr int kEquipmentCount = 6;  // helmet, body, arms, waist, legs, shoes
    static constexpr std::int32_t kStackLimit = 999;

    // Stores up to count units (topping up stacks of the item first, then filling empty slots)
    // and returns the units that did not fit. Item 0 or count <= 0 stores nothing.
    std::int32_t Add(std::uint8_t item, std::int32_t count);

    // Takes up to count units, slot by slot in order, and returns the units taken. A slot that
    // runs out becomes empty.
    std::int32_t Remove(std::uint8_t item, std::int32_t count);

    // Units of the item in the bag (worn items are not counted).
    std::int32_t Count(std::uint8_t item) const;

    // The bag holds at least count units of the item.
    bool Has(std::uint8_t item, std::int32_t count) const;

    // Wears the tool in a bag slot by amount; true when it broke (the slot is then empty). A slot
    // out of range, empty or without tracked durability is left alone.
    bool WearSlot(std::int32_t slot, float amount);

    // Every bag slot empty; the worn items and the active slot stay.
    void Clear();

    std::array<InventorySlot, kSlotCount> slots{};           // the bag; 0 .. 9 are the hotbar
    std::int32_t activeSlot = 0;                             // selected hotbar slot, 0 .. 9
    std::array<InventorySlot, kEquipmentCount> equipment{};  // worn items
};
