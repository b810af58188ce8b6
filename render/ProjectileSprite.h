// ProjectileSprite: one flying arrow as the world renderer draws it.
//
// The render pass copies the live arrows into a list of these every frame, so the renderer never
// reaches into the gameplay's projectile records.
#pragma once

struct ProjectileSprite {
    float x = 0.0f;   // the arrow tip, world units
    float y = 0.0f;
    float vx = 0.0f;  // velocity; the arrow points along it (right when it stands still)
    float vy = 0.0f;
};
