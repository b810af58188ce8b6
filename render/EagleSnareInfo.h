// EagleSnareInfo: where the eagle snare stands, as the world renderer draws it.
//
// Filled by the render pass from the eagle's state, so the renderer needs nothing of the creatures.
#pragma once

struct EagleSnareInfo {
    float x = 0.0f;       // the snare's base centre, world units
    float y = 0.0f;
    bool placed = false;  // nothing is drawn while unset
};
