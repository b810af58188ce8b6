// PlantSystem: the planted crops and saplings of the world and how fast they grow.
//
// Each plant is a record with its growth state and the world cells its body occupies. The save
// reader fills the list directly; planting, growth and harvesting arrive with farming, so until
// then nothing can be planted. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

// One world cell of a plant's body.
struct PlantCell {
    int x = 0;                 // world cells
    int y = 0;
    std::uint8_t material = 0;
};

struct Plant {
    std::uint8_t species = 0;
    std::uint8_t seedGroup = 0;
    float x = 0.0f;                    // world cells
    float y = 0.0f;
    int stage = 0;
    float progress = 0.0f;             // towards the next stage
    float hydration = 0.0f;
    float age = 0.0f;
    float care = 0.0f;
    std::uint32_t seed = 0;            // shapes the body
    bool matured = false;
    bool giant = false;
    bool lush = false;
    bool producing = false;
    float cooldown = 0.0f;             // regrowth after a harvest, seconds
    int remainingHarvests = 0;
    bool alive = true;
    bool needsBodyUpdate = false;      // while set (and alive) the body cells are rebuilt at the position
    std::vector<PlantCell> body;
};

class PlantSystem {
public:
    // Plants the seed group's species at (x, y); the new plant's index, or -1 when the group or its
    // species does not exist.
    int Plant(std::uint8_t seedGroup, float x, float y);

    std::vector<::Plant> m_Plants;    // in planting order
    float m_GrowthMultiplier = 1.0f;  // factor on every plant's growth; the scene's "growth_multiplier"
};
