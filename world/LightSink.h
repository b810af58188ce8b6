// LightSink: where the world's rules hand the lights of a frame.
//
// The lighting system sits in the renderer, above the world; a blast's flash reaches it through
// this face. LightingSystem (render/) is the one implementation; tests collect the lights.
#pragma once

#include "world/PointLight.h"

class LightSink {
public:
    virtual ~LightSink() = default;

    // Takes one light for this frame (a full frame drops it).
    virtual void AddLight(const PointLight& light) = 0;
};
