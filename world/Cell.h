// Cell: the four bytes that one world cell holds.
//
// Byte 1 is the durability written from the material's base health (0 = indestructible); water
// keeps its foam shade there (bits 0-6) with bit 7 marking sea water, and burning or timed cells
// keep a lifetime. Byte 3 lets the cell simulation move a cell at most once per step.
#pragma once

#include <cstdint>

struct Cell {
    std::uint8_t material = 0;   // MaterialDatabase id; 0 = air
    std::uint8_t health = 0;     // durability, water shade or lifetime
    std::uint8_t structure = 0;  // StructureDatabase id; 0 = none
    std::uint8_t stamp = 0;      // frame stamp of the cell simulation; 0 in a new chunk
};

static_assert(sizeof(Cell) == 4, "a cell is four bytes, in saves and in chunk memory");

// Bit 7 of a water cell's byte 1: the water belongs to the sea.
constexpr std::uint8_t kOceanWaterBit = 0x80;
// Bits 0-6 of a water cell's byte 1: its foam shade, 0 .. 127.
constexpr std::uint8_t kWaterShadeMask = 0x7F;
