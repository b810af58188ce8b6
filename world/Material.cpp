// Material: the colour of a cell — tile texel or jittered flat colour, and water's depth and foam.
#include "world/Material.h"

#include "world/Cell.h"
#include "world/MaterialTextureAtlas.h"
#include "world/ShadeJitter.h"
#include "world/WaterStyle.h"

#include <algorithm>

namespace {

std::uint8_t ScaleChannel(std::uint8_t channel, float factor) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<float>(channel) * factor, 0.0f, 255.0f));
}

// c moved a fraction t of the way toward target, truncated. The tuning panel can push t past 1,
// so the result is held to a byte.
std::uint8_t Blend(std::uint8_t c, std::uint8_t target, float t) {
    const float moved = static_cast<float>(c) + (static_cast<float>(target) - static_cast<float>(c)) * t;
    return static_cast<std::uint8_t>(std::clamp(moved, 0.0f, 255.0f));
}

} // namespace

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
    if (!(colorNoise > 0.0f) || Alpha() == 0) return;
    const float factor = 1.0f + ShadeJitter(x, y) * colorNoise;
    r = ScaleChannel(r, factor);
    g = ScaleChannel(g, factor);
    b = ScaleChannel(b, factor);
}

void Material::WaterCellColor(int x, int y, std::uint8_t state, std::uint8_t& r, std::uint8_t& g,
                              std::uint8_t& b) const {
    CellColor(id, x, y, r, g, b);
    ShadeWaterColor(y, state, r, g, b);
}

void ShadeWaterColor(int y, std::uint8_t state, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    const WaterStyle& style = GetWaterStyle();
    const bool ocean = (state & kOceanWaterBit) != 0;
    if (ocean && style.depthFadeRange > 0.0f) {
        const float depth = static_cast<float>(y - style.seaLevel) / style.depthFadeRange;
        const float t = std::clamp(depth, 0.0f, 1.0f) * style.depthStrength;
        r = Blend(r, style.seaDeep[0], t);
        g = Blend(g, style.seaDeep[1], t);
        b = Blend(b, style.seaDeep[2], t);
    }
    const float foam = static_cast<float>(state & kWaterShadeMask) / 127.0f;
    if (foam > 0.0f) {
        const std::uint8_t* foamColor = ocean ? style.seaFoam : style.freshFoam;
        r = Blend(r, foamColor[0], foam);
        g = Blend(g, foamColor[1], foam);
        b = Blend(b, foamColor[2], foam);
    }
}
