// TitleGlyphs: the game's title as 5 x 7 pixel letters.
//
// The menu backdrop stamps these into its world as crystal; any screen that wants the title in
// the same blocky letters can read them here. Each glyph is seven rows, top first; bit 4 of a row
// is the leftmost column.
#pragma once

#include <cstdint>

namespace TitleGlyphs {

constexpr int kColumns = 5;
constexpr int kRows = 7;
constexpr const char* kTitle = "ZERIVAN";
constexpr int kLetterCount = 7;

struct Glyph {
    char letter;
    std::uint8_t rows[kRows];
};

// Only the title's letters are drawn; anything else has no glyph.
constexpr Glyph kGlyphs[] = {
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'I', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x1F}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
};

// The glyph of a letter, or null for a letter the title does not use.
constexpr const Glyph* Find(char letter) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == letter) return &glyph;
    }
    return nullptr;
}

// Whether column c, row r (both from 0, rows from the top) of the glyph is set.
constexpr bool IsSet(const Glyph& glyph, int column, int row) {
    return column >= 0 && column < kColumns && row >= 0 && row < kRows &&
           ((glyph.rows[row] >> (kColumns - 1 - column)) & 1) != 0;
}

} // namespace TitleGlyphs
