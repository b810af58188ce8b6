// TextEmitter: the words that the world's own rules pop up over the world.
//
// A blast shouts "BOOM!". The floating texts are drawn by the renderer, above the world, so the
// world reaches them through this face; FloatingTextSystem (render/) is the one implementation.
#pragma once

#include <cstdint>
#include <string>

class TextEmitter {
public:
    virtual ~TextEmitter() = default;

    // A text at world position (x, y); colour packed with alpha in the top byte, then blue,
    // green, red. A big text pops in.
    virtual void AddText(float x, float y, const std::string& text, std::uint32_t colour, bool big) = 0;
};
