// ColoredRect: one flat-coloured rectangle of a procedural drawing, and the pen that puts the
// procedural player body's pixels in place.
#pragma once

#include <vector>

// A flat-coloured rectangle of a procedural body, in world units (y grows downward).
struct ColoredRect {
    float x0, y1, x1, y0;    // left, bottom (top + height), right, top
    float r, g, b, a;        // colour, 0 .. 1
};

// The pixel pen of the procedural player body: mirrors columns 0 .. 3 when facing left, places
// them at the body's origin, and fades them with the blink alpha.
struct PlayerPixelPen {
    int facing = 1;                          // < 0 mirrors
    float originX = 0.0f;                    // the body's top-left corner
    float originY = 0.0f;
    std::vector<ColoredRect>* rects = nullptr;  // where the pixels go
    float alpha = 1.0f;                      // the blink alpha
};
