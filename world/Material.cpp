// Material: the colour of a cell — tile texel or jittered flat colour, and water's depth and foam.
#include "world/Material.h"

#include "world/Cell.h"
#include "world/CellColorMath.h"
#include "world/MaterialTextureAtlas.h"
#include "world/ShadeJitter.h"
#include "world/WaterStyle.h"


// A tile texel wins over the flat colour, and only the flat colour is jittered, so a tiled cell
// shows its texel unchanged.
void Material::CellColor(std::uint8_t materialId, int x, int y, std::uint8_t& r, std::uint8_t& g,
                         std::uint8_t& b) const {
    std::uint32_t texel = 0;
    if (MaterialTextureAtlas::TrySampleTexel(materialId, x, y, texel)) {
        r = static_cast<std::uint8_t>(texel);
        g = static_cast<std::uint8_t>(texel >> 8);
        b = static_cast<std::uint8_t>(texel >> 16);
        return;
    }
    r = Red();
    g = Green();
    b = Blue();
    // The negated test also skips the jitter for a NaN noise, as well as for zero or negative
    // noise; a fully transparent colour is left flat.
    if (!(colorNoise > 0.0f) || Alpha() == 0) return;
    const std::uint8_t flat[4] = {r, g, b, Alpha()};
    std::uint8_t rgba[4];
    // The factor passed is 1 + ShadeJitter(x, y) × colorNoise, taken per world cell.
    StoreTexel(JitteredTexel(flat, 1.0f + ShadeJitter(x, y) * colorNoise), rgba);
    r = rgba[0];
    g = rgba[1];
    b = rgba[2];
}

void Material::WaterCellColor(int x, int y, std::uint8_t state, std::uint8_t& r, std::uint8_t& g,
                              std::uint8_t& b) const {
    // The base colour comes first, using this record's own id; the water shading then works on
    // that result.
    CellColor(id, x, y, r, g, b);
    ShadeWaterColor(y, state, r, g, b);
}

void ShadeWaterColor(int y, std::uint8_t state, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    std::uint8_t rgba[4];
    // Alpha goes in as 0 and is dropped afterwards; only red, green and blue take the shading.
    StoreTexel(WaterRowShade(GetWaterStyle(), y).Apply(state, LoadTexel(r, g, b, 0)), rgba);
    r = rgba[0];
    g = rgba[1];
    b = rgba[2];
}
