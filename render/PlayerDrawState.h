// PlayerDrawState: everything the player drawer reads, in one plain record.
//
// The renderer sits below the gameplay rules, so it never sees the Player, the bag or the tool
// table: the render pass copies what the drawing needs into this record every frame (the body's
// animation clocks, the worn and held items, the tool's kind and the personal gear's state).
#pragma once

#include <cstdint>

// The personal gear around the body: glider, rocket sled, jetpack, boarded rocket and the bow.
// Lives are the remaining durability fractions of the first such item in the bag (1.0 when none
// is tracked); thrust levels are 0 .. 1.
struct PlayerGear {
    bool gliding = false;        // glider canopy open
    float gliderLife = 1.0f;
    bool sledding = false;       // riding the rocket sled
    float sledLife = 1.0f;
    float sledSpeed = 0.0f;      // the sled's horizontal speed, cells/s
    bool jetpackOn = false;      // jetpack worn and in use
    float jetpackLife = 1.0f;
    float jetpackThrust = 0.0f;
    bool inRocket = false;       // rocket boarded
    float rocketLife = 1.0f;
    float rocketThrust = 0.0f;
    bool bowDrawn = false;       // the bow is being drawn
    float bowDrawTime = 0.0f;    // seconds it has been drawn
    float bowRelease = 0.0f;     // seconds left of the release pose
};

struct PlayerDrawState {
    float x = 0.0f;              // horizontal centre of the 4 x 8 body box, world cells
    float y = 0.0f;              // top edge of the box; the feet are at y + 8
    float vx = 0.0f;             // cells/s
    float vy = 0.0f;             // cells/s, negative rises
    bool walking = false;        // moving on the ground this frame
    bool swimming = false;       // liquid at the feet or mid-body
    int facing = 1;              // +1 right, -1 left
    float invulnerable = 0.0f;   // seconds of invulnerability left (the body blinks)
    float hurtFlash = 0.0f;      // seconds of hurt flash left
    bool dead = false;           // lying dead, waiting for the respawn: nothing is drawn
    float swing = 0.0f;          // tool-swing strength 0 .. 1
    float swingTime = 0.0f;      // seconds since the current swing began
    float walkPhase = 0.0f;      // walk animation clock
    float idleTime = 0.0f;       // seconds since the player last walked
    float airTime = 0.0f;        // seconds since the player last stood on the ground
    float landTimer = 0.0f;      // landing pose time left
    float aimX = 0.0f;           // the point the held item points at, world cells
    float aimY = 0.0f;

    std::uint8_t toolId = 0;     // tool-table id of the held tool, 0 when the hand holds none
    int toolType = 4;            // that tool's kind (Shovel 0 .. FreezeWand 7; Generic 4 when none)
    std::uint8_t heldItem = 0;   // item id in the active hotbar slot, 0 = empty
    bool heldIsTool = false;     // the held item acts as a tool
    std::uint8_t helmet = 0;     // worn item ids, 0 = empty slot
    std::uint8_t body = 0;
    std::uint8_t legs = 0;
    std::uint8_t shoes = 0;
    PlayerGear gear;             // glider, sled, jetpack, rocket and bow
};
