// PointLight: one coloured light of a frame.
//
// The game update, creatures, bosses, world events and the world's own rules (a blast's flash)
// submit lights every frame; the lighting pass brightens the darkness around each. A plain record
// of seven floats so that every layer above the world can hand one over.
#pragma once

struct PointLight {
    float x = 0.0f;          // world position, cells; y grows downward
    float y = 0.0f;
    float radius = 40.0f;    // world units; the light fades to nothing there
    float r = 1.0f;          // colour, 0 .. 1
    float g = 1.0f;
    float b = 1.0f;
    float intensity = 1.0f;  // strength at the centre
};
