// SceneDescriptor: the in-memory form of one scene description file.
//
// What the game reads of a scene: its name and generator, the seed, the spawn, the camera's zoom
// and its limits, and the player's movement settings; the defaults are those of a scene file
// that does not name them. The scene loader writes the zoom back when the editor's camera changes
// it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One prop of a world scene, placed relative to the player's start when the world is entered.
struct SceneSprite {
    std::string asset;     // "asset": the sprite descriptor's path
    float offsetX = 0.0f;  // "offset_x", "offset_y": world units from the player's start
    float offsetY = 0.0f;
};

struct SceneDescriptor {
    std::string name = "Default";        // shown in the editor and the log
    std::string generator = "cave";      // "basic" for the layered test world, else the cave world
    std::uint64_t seed = 42;             // world seed; creature population and space-body lights read it
    float spawnX = 0.0f;                 // 0: the generator's surface spawn
    float spawnY = 0.0f;
    float cameraZoom = 3.0f;             // "camera_zoom": screen pixels per cell at pixel scale 1
    float cameraMinZoom = 0.5f;          // the zoom is held within these
    float cameraMaxZoom = 8.0f;
    float playerMoveSpeed = 120.0f;      // "player_move_speed", cells per second
    float playerJumpForce = 280.0f;      // "player_jump_force", negated into the jump velocity
    float playerGravity = 600.0f;        // "player_gravity"
    float playerMaxFall = 500.0f;        // "player_max_fall"
    float growthMultiplier = 1.0f;       // "growth_multiplier" of the plants
    std::vector<SceneSprite> sprites;    // "sprites": the scene's destructible props
};
