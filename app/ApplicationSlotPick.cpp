// Application::PickSlotForLoading: a saved world chosen on the load-session screen (or by F9)
// becomes the world the next Loading frame restores.
//
// Everything is read before anything changes: a slot whose "world.json" is missing or broken
// leaves the running game exactly as it was.
#include "app/Application.h"

#include "persistence/SaveSystem.h"

#include <SDL3/SDL_stdinc.h>

bool Application::PickSlotForLoading(int slot) {
    WorldGenSettings settings = m_WorldGenSettings;
    float x = 0.0f;
    float y = 0.0f;
    std::string name;
    float playTime = 0.0f;
    if (!SaveSystem::LoadMeta(settings, x, y, slot, &name, &playTime)) return false;

    m_WorldName = std::move(name);
    m_PlayTime = playTime;
    BeginLoadingWorld(settings);
    m_Player.Reset(x, y);
    m_CurrentSlot = slot;
    m_RestoreSlot = slot;
    SDL_strlcpy(m_WorldNameBuffer, m_WorldName.c_str(), sizeof(m_WorldNameBuffer));
    m_LoadSessionOpen = false;
    return true;
}
