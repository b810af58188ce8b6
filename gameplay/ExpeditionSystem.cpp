// ExpeditionSystem: the expedition table, resetting and restoring entries.
#include "gameplay/ExpeditionSystem.h"

namespace {

// Rows are in expedition index order, and each row's last field is the goal that the matching
// m_Progress entry is measured against, for example 500 paces or 60 slimes.
constexpr ExpeditionDef kExpeditions[ExpeditionSystem::kCount] = {
    {"The First Saddle", "Ride your horse 500 paces.", "Iron Horseshoe", "Ride speed +10%", 500.0f},
    {"Wings of the Wild", "Trap the eagle that owns the sky.", "Golden Feather", "Whistle cooldown halved", 1.0f},
    {"The Deep Nests", "Slay 60 slimes in their caverns.", "Obsidian Core", "+10 max HP", 60.0f},
    {"The Night Colony", "Fell a bat matriarch.", "Matriarch Fang", "Night halo +30%", 1.0f},
    {"The Frozen Crossing", "Freeze 500 pixels of open water.", "Everfrost Shard", "Freeze wand: half snow cost",
     500.0f},
    {"The Volcano's Heart", "Pump 200 pixels of living magma.", "Ember Heart", "Flamethrower: 3s per coal", 200.0f},
    {"The Guardian's Heart", "Slay the colossus that guards the magma chamber.", "Guardian Core",
     "Magma burns you half as fast", 1.0f},
};

// Indices come from save files: tested unsigned, so a negative one is out of range too.
bool IsExpeditionIndex(int index) { return static_cast<unsigned>(index) < static_cast<unsigned>(ExpeditionSystem::kCount); }

} // namespace

// An out-of-range index falls back to row 0, so a caller always gets a valid row: Def(-1) and
// Def(7) both return "The First Saddle".
const ExpeditionDef& ExpeditionSystem::Def(int index) { return kExpeditions[IsExpeditionIndex(index) ? index : 0]; }

void ExpeditionSystem::Reset() {
    m_Progress.fill(0.0f);
    m_Completed.fill(false);
    // Only the placed flag is cleared; m_CabinX and m_CabinY keep their old values.
    m_CabinPlaced = false;
    // Emptied so that completions left over from earlier play are never announced.
    m_CompletedQueue.clear();
}

void ExpeditionSystem::SetEntry(int index, float progress, bool completed) {
    if (!IsExpeditionIndex(index)) return;
    // The progress is stored as given, with no clamping to the goal, and a true completed flag
    // adds nothing to m_CompletedQueue.
    m_Progress[static_cast<std::size_t>(index)] = progress;
    m_Completed[static_cast<std::size_t>(index)] = completed;
}
