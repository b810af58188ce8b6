// PlantSystem: the planted crops and saplings of the world and how fast they grow.
//
// Only the growth factor that a scene sets at start-up exists yet; the editor's growth settings
// and the plants themselves arrive with farming.
#pragma once

class PlantSystem {
public:
    float m_GrowthMultiplier = 1.0f;  // factor on every plant's growth; the scene's "growth_multiplier"
};
