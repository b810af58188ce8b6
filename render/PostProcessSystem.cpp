// PostProcessSystem: preset lookup and the active test (passes still to come).
#include "render/PostProcessSystem.h"

void PostProcessSystem::BeginFrame(int, int) {}

void PostProcessSystem::EndFrame(int, int) {}

PostFxParams* PostProcessSystem::GetBiomePreset(int biome) {
    // The biome comes from the map under the player; tested unsigned so a negative one is refused too.
    if (static_cast<unsigned>(biome) >= static_cast<unsigned>(kBiomePresetCount)) return nullptr;
    return &m_BiomePresets[static_cast<std::size_t>(biome)];
}

bool PostProcessSystem::IsActive() const { return m_Enabled && m_Initialized && m_Strength > 0.001f; }

void PostProcessSystem::UpdateGrade(float, int, float) {}
