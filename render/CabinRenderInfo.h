// CabinRenderInfo: the expedition cabin's trophy shelf, as the world renderer draws it.
//
// Filled by the render pass from the expedition state: one trophy per expedition, shown once that
// expedition is complete.
#pragma once

struct CabinRenderInfo {
    static constexpr int kTrophyCount = 7;  // one per expedition

    float cabinX = 0.0f;                    // the cabin's position, world units
    float cabinY = 0.0f;
    bool placed = false;                    // nothing is drawn while unset
    bool trophy[kTrophyCount] = {};         // set when that expedition is complete
};
