// LoadSessionScreen: the list of the three save slots and the autosave slot, with the world name
// and play time of each, a delete control with its confirmation, and "<  Back".
//
// The screen reads each slot's summary every frame it is shown (so a deleted slot shows empty
// from the next frame on) and keeps no state of its own but the slot waiting for "Delete" or
// "Keep", which the Application holds. Drawing reports what the player did; loading a picked slot
// and deleting one are the caller's work.
#pragma once

#include "persistence/SaveSystem.h"
#include "ui/MenuFrame.h"

#include <array>
#include <cstdint>
#include <string>

// What one slot holds, as its row shows it. A slot whose summary cannot be read counts as empty.
struct SlotRowSummary {
    bool exists = false;
    std::string worldName;
    float playTime = 0.0f;  // seconds
};

using SlotSummaries = std::array<SlotRowSummary, SaveSystem::kSlotCount>;

// What the player did in one frame of the screen.
struct LoadSessionInput {
    bool click = false;       // a control was clicked: the caller plays "click"
    bool back = false;        // "<  Back"
    int pickSlot = -1;        // an existing slot's row was clicked (never the one awaiting confirmation)
    int deleteSlot = -1;      // "Delete" was confirmed for this slot
};

namespace LoadSessionScreen {

// The summaries of slots 0 .. 3, read from their "world.json" files now.
SlotSummaries ReadSummaries();

// The row's text: "Slot 1: <name>  (01:02)", "Slot 2: Empty", "Autosave: <name>  (00:05)" or
// "Autosave: Empty". The name is copied as it is: no character of it is read as formatting.
std::string RowLabel(int slot, const SlotRowSummary& summary);

// Draws the screen over whatever the background draw list holds (inside a user-interface frame).
// pendingDelete is the slot waiting for confirmation (-1 none); the screen moves and clears it.
LoadSessionInput Draw(const SlotSummaries& slots, int& pendingDelete, float uiScale, std::uint64_t ticksMs);

} // namespace LoadSessionScreen
