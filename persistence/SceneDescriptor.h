// SceneDescriptor: the in-memory form of one scene description file.
//
// A world scene names its generator and seed, the spawn, the camera's zoom and its limits, the
// player's movement, the plants' growth and the settings of day and night, weather, fog and god
// rays; a front-end scene names its background picture. Every member starts at the value a scene
// file that does not name it gets, so a missing file leaves a playable world. The scene loader
// reads the file into it and writes the zoom back when the editor's camera changes it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One prop of a world scene, placed relative to the player's start when the world is entered.
struct SceneSprite {
    std::string asset;     // "asset": the sprite descriptor's path
    float offsetX = 0.0f;  // "offset_x", "offset_y": world units from the player's start
    float offsetY = 0.0f;
};

// One on-screen element of a front-end scene; positions and sizes are fractions of the screen.
struct SceneUiElement {
    std::string id;              // "id"
    std::string type = "text";   // "image", "button" or "text" (anything else draws as text)
    std::string label;           // "label": the id when the file names none
    std::string texture;         // "texture": the element's picture, "" for none
    std::string text;            // "text"
    float x = 0.5f;              // "x", "y": the main menu reads x as the centre and y as the top edge
    float y = 0.5f;
    float w = 1.0f;              // "w", "h"
    float h = 1.0f;
    bool visible = true;         // "visible"
    std::int32_t zOrder = 0;     // "z_order"
};

struct SceneDescriptor {
    std::string name = "Default";        // shown in the editor and the log
    std::string type = "game";           // "game" for a world scene; anything else is a front-end scene
    std::vector<SceneUiElement> uiElements;  // "ui_elements" of a front-end scene
    std::string backgroundTexture;       // "background_texture": a front-end scene's picture; "" = the built-in one
    std::string generator = "cave";      // "basic" for the layered test world, else the cave world
    std::uint64_t seed = 42;             // world seed; creature population and space-body lights read it
    float spawnX = 0.0f;                 // requested spawn column; 0 means spawnSurfaceX
    float spawnY = 0.0f;                 // spawn height, used by the basic world only
    float spawnSurfaceX = 128.0f;        // the spawn column when spawnX is 0
    float spawnHeightOffset = -30.0f;    // added to the surface row (y grows downward: 30 cells above)
    std::vector<SceneSprite> sprites;    // "sprites" around the player's start
    float cameraZoom = 3.0f;             // "camera_zoom": screen pixels per cell at pixel scale 1
    float cameraMinZoom = 0.5f;          // the zoom is held within these
    float cameraMaxZoom = 8.0f;
    std::vector<float> slimeOffsets;     // "enemies": horizontal offsets of the slimes placed at set-up
    std::vector<float> batOffsets;       // "bats": likewise for bats
    std::vector<float> wormOffsets;      // set by the editor only, never in a file
    std::vector<float> scorpionOffsets;  // set by the editor only
    std::vector<std::pair<float, float>> phantomOffsets;  // set by the editor only: (x, y)
    float playerMoveSpeed = 120.0f;      // "player_move_speed", cells per second
    float playerJumpForce = 280.0f;      // "player_jump_force", negated into the jump velocity
    float playerGravity = 600.0f;        // "player_gravity"
    float playerMaxFall = 500.0f;        // "player_max_fall"
    float growthMultiplier = 1.0f;       // "growth_multiplier" of the plants
    float dayStartTime = 0.0f;           // "daynight": a fraction of the day; 0 is midnight
    float dayDuration = 120.0f;          //   seconds of a whole day
    bool weatherAuto = true;             // "weather": changes by itself
    std::int32_t weatherType = 0;        //   0 clear, 1 rain, 2 heavy rain, 3 snow, 4 thunderstorm
    float weatherIntensity = 1.0f;
    float fogOpacity = 1.0f;             // "fog": the fog of war at full strength ...
    float fogOnsetDepth = 100.0f;        //   unexplored ground goes black from this depth ...
    float fogFadeWidth = 15.0f;          //   fading in over these rows above it
    bool godRaysEnabled = true;          // "god_rays"
    float godRayIntensity = 0.45f;
    float godRayLength = 140.0f;
    float godRaySteps = 20.0f;           //   ray-march steps, kept as the file's float
    float godRayDepthEnd = 120.0f;       //   depth below the surface where the rays end
    float godRayVolumeStrength = 0.5f;
};
