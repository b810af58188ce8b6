// Application: saving the game into a slot and picking a slot to load. The save system's readers
// and writers do the files; this side decides what is handed to them and in which order.
#include "app/Application.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "persistence/SaveSystem.h"

#include <algorithm>

bool Application::SaveToSlot(int slot) {
    // A piloted vessel is world cells lifted out; it goes into the save as cells of the world.
    // Baking remembers what it covered and Unbake puts exactly that back, so the same vessel flies
    // on afterwards and none of the ground it touches is taken along.
    CellVehicle* vessel = m_BoardedVehicle;
    if (vessel) vessel->Bake(m_World);
    // Every writer runs whatever the earlier ones returned (a braced list is evaluated in order):
    // a slot with one broken part still gets all the others.
    const bool written[] = {
        SaveSystem::SaveWorld(m_World, m_Player, m_WorldGenSettings, slot, m_WorldName, m_PlayTime),
        SaveSystem::SavePlants(m_Plants, slot),
        SaveSystem::SaveBodies(m_Bodies, slot),
        SaveSystem::SaveInventory(m_Inventory, slot),
        SaveSystem::SaveAnimals(m_Animals, slot),
        SaveSystem::SaveEagle(m_Eagle, slot),
        SaveSystem::SaveExpeditions(m_Expeditions, slot),
        SaveSystem::SaveSatchel(m_SatchelItems, m_SatchelX, m_SatchelY, m_SatchelActive, slot),
        SaveSystem::SaveDrops(m_Drops, slot),
        SaveSystem::SaveAmulets(m_AmuletClaimed, slot),
    };
    if (vessel) vessel->Unbake(m_World);
    // A slot is only a save when every part of it was written.
    return std::all_of(std::begin(written), std::end(written), [](bool ok) { return ok; });
}

bool Application::ReloadCurrentSlot() {
    return SaveSystem::SlotExists(m_CurrentSlot) && PickSlotForLoading(m_CurrentSlot);
}
