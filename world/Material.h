// Material: the record of one material id, and the colour that a cell of it shows.
//
// Records live in MaterialDatabase, filled from "data/materials.json". A cell's colour is the
// material's tile texel when the texture atlas has a tile for it, otherwise its flat colour with a
// per-position jitter; water adds depth fade and foam on top (WaterStyle).
#pragma once

#include <cstdint>
#include <string>

enum class MaterialCategory : int {
    Gas = 0,
    Liquid = 1,
    Powder = 2,
    Solid = 3,
};

// The tool a material demands (numbered from 1 for the tools, unlike ToolType).
enum class RequiredTool : int {
    Any = 0,
    Shovel = 1,
    Pickaxe = 2,
    Axe = 3,
};

struct Material {
    std::uint8_t id = 0;                                 // 0 for an id the data file does not define
    std::string name = "Unknown";                        // the name code looks materials up by
    MaterialCategory category = MaterialCategory::Solid; // how the cell simulation moves it
    std::uint32_t color = 0xFF000000u;                   // RGBA, red in the lowest byte
    float colorNoise = 0.0f;                             // strength of the per-cell colour jitter
    std::uint8_t baseHealth = 1;                         // byte 1 of a freshly written cell; 0 = indestructible
    float density = 1.0f;                                // liquids sink through lighter ones; body mass
    float shovelResistance = 0.0f;
    float pickaxeResistance = 0.0f;
    float axeResistance = 0.0f;
    float explosionResistance = 0.0f;
    float flammability = 0.0f;                           // 0 never burns; burn time shrinks as it grows
    bool fallsWhenUnsupported = false;
    bool flora = false;                                  // plant matter animals may walk through
    int spreadFactor = 0;                                // cells a liquid or powder may slide sideways
    RequiredTool requiredToolType = RequiredTool::Any;
    int requiredTier = 1;
    float marketValue = 0.0f;                            // trading price; 0 = not traded
    float glowRadius = 0.0f;                             // light radius in cells; 0 = no light
    float glowIntensity = 0.0f;
    std::uint32_t glowColor = 0xFFFFFFu;                 // 0xRRGGBB, blue in the lowest byte

    std::uint8_t Red() const { return static_cast<std::uint8_t>(color); }
    std::uint8_t Green() const { return static_cast<std::uint8_t>(color >> 8); }
    std::uint8_t Blue() const { return static_cast<std::uint8_t>(color >> 16); }
    std::uint8_t Alpha() const { return static_cast<std::uint8_t>(color >> 24); }

    // Colour of a cell of this material at world cell (x, y); `id` is this material's id, for the
    // texture atlas. Continuous across chunk borders and the same every time it is computed.
    void CellColor(std::uint8_t id, int x, int y, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const;

    // Colour of a water cell of this material at (x, y) whose byte 1 is `state`.
    void WaterCellColor(int x, int y, std::uint8_t state, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const;
};

// Water's depth fade (sea water only) and foam, from WaterStyle, over the colour of a water cell
// in world row y whose byte 1 is `state`.
void ShadeWaterColor(int y, std::uint8_t state, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
