// RawCellColors: the per-material records and the row painter of raw-written cells.
//
// Built with floating-point contraction off (world/CMakeLists.txt): a fused multiply-add would
// round differently from the immediate writers and change a colour by one step.
#include "world/RawCellColors.h"

#include "world/CellColorMath.h"
#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/ShadeJitter.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr int kWordBits = 64;
// Below this many marked texels in a word, the jitter of each is hashed alone; from it on, the
// whole word's jitter is hashed in one vector loop.
constexpr int kDenseWord = 8;

RawCellTraits s_Traits[256];
std::uint32_t s_MaterialRevision = 0;  // the table revision the records were built from
std::uint32_t s_AtlasRevision = 0;     // the atlas revision likewise
bool s_Built = false;

void Rebuild() {
    RawCellColors::BuildTraits(s_Traits);
    s_MaterialRevision = MaterialDatabase::Revision();
    s_AtlasRevision = MaterialTextureAtlas::Revision();
    s_Built = true;
}

// A burning cell's colour from its lifetime in fire ticks: pale yellow when fresh, through orange,
// to dark red as it dies.
void FireGlow(std::uint8_t lifetime, std::uint8_t* rgba) {
    const float t = std::clamp(static_cast<float>(lifetime) / 60.0f, 0.0f, 1.0f);
    rgba[3] = 255;
    if (t > 0.5f) {
        const float u = (t - 0.5f) * 2.0f;
        rgba[0] = 255;
        rgba[1] = static_cast<std::uint8_t>(120.0f + 135.0f * u);
        rgba[2] = static_cast<std::uint8_t>(180.0f * u);
        return;
    }
    const float twice = 2.0f * t;
    rgba[0] = static_cast<std::uint8_t>(twice * 135.0f + 120.0f);
    rgba[1] = static_cast<std::uint8_t>(twice * 120.0f);
    rgba[2] = 0;
}

// Fire, water and tiled materials: through the material's own colour functions.
void PaintSpecial(const Cell& cell, const RawCellTraits& t, int x, int y, std::uint8_t* rgba) {
    if (t.flags & kRawFire) {
        FireGlow(cell.health, rgba);
        return;
    }
    std::uint32_t texel = 0;
    if (!(t.flags & kRawWater) && MaterialTextureAtlas::TrySampleTexel(cell.material, x, y, texel)) {
        // What CellColor would give, without the trip through the material record.
        rgba[0] = static_cast<std::uint8_t>(texel);
        rgba[1] = static_cast<std::uint8_t>(texel >> 8);
        rgba[2] = static_cast<std::uint8_t>(texel >> 16);
        rgba[3] = t.rgba[3];
        return;
    }
    const Material& m = MaterialDatabase::Get(cell.material);
    if (t.flags & kRawWater) {
        m.WaterCellColor(x, y, cell.health, rgba[0], rgba[1], rgba[2]);
    } else {
        m.CellColor(cell.material, x, y, rgba[0], rgba[1], rgba[2]);
    }
    rgba[3] = t.rgba[3];
}

// The jitter of 64 consecutive cells of a row: no table, no branch, so it runs as vector code.
void WordJitter(int worldX0, int worldY, float* jitter) {
    for (int i = 0; i < kWordBits; ++i) jitter[i] = ShadeJitter(worldX0 + i, worldY);
}

} // namespace

namespace RawCellColors {

void BuildTraits(RawCellTraits* traits) {
    const ChunkMaterials& named = Named();
    for (int id = 0; id < 256; ++id) {
        const auto material = static_cast<std::uint8_t>(id);
        const Material& m = MaterialDatabase::Get(material);
        RawCellTraits& t = traits[id];
        t.rgba[0] = m.Red();
        t.rgba[1] = m.Green();
        t.rgba[2] = m.Blue();
        t.rgba[3] = m.Alpha();
        const bool jitters = m.colorNoise > 0.0f && m.Alpha() != 0;
        t.noise = jitters ? m.colorNoise : 0.0f;
        t.baseHealth = m.baseHealth;
        t.flags = 0;
        // An infinite strength has no exact vector form (0 x inf): such a material takes the
        // record-free path, as do tiles, water and fire.
        if (MaterialTextureAtlas::HasTile(id) || (jitters && !std::isfinite(m.colorNoise))) t.flags |= kRawTiled;
        if (material != 0 && material == named.water) t.flags |= kRawWater;
        if (material != 0 && material == named.fire) t.flags |= kRawFire;
        const bool liquid = m.category == MaterialCategory::Liquid;
        if (liquid) t.flags |= kRawLiquid;
        const bool burns = material != 0 && (material == named.torch || material == named.fire);
        if (liquid || m.category == MaterialCategory::Powder || burns) t.flags |= kRawWakes;
    }
}

const RawCellTraits* Traits() {
    if (!s_Built || s_MaterialRevision != MaterialDatabase::Revision() ||
        s_AtlasRevision != MaterialTextureAtlas::Revision()) {
        Rebuild();
    }
    return s_Traits;
}

void PaintRow(const RawCellTraits* traits, const Cell* cells, std::uint8_t* texels, const std::uint64_t* bits, int worldX0,
              int worldY) {
    const WaterRowShade water(GetWaterStyle(), worldY);
    alignas(32) float jitter[kWordBits];
    for (int word = 0; word < 256 / kWordBits; ++word) {
        std::uint64_t marked = bits[word];
        if (marked == 0) continue;
        const int first = word * kWordBits;
        const bool dense = std::popcount(marked) >= kDenseWord;
        if (dense) WordJitter(worldX0 + first, worldY, jitter);
        while (marked != 0) {
            const int i = std::countr_zero(marked);
            marked &= marked - 1;
            const int lx = first + i;
            const Cell& cell = cells[lx];
            const RawCellTraits& t = traits[cell.material];
            std::uint8_t* rgba = texels + lx * 4;
            if (t.flags & (kRawTiled | kRawFire)) {
                PaintSpecial(cell, t, worldX0 + lx, worldY, rgba);
                continue;
            }
            // A flat colour scaled by 1 + jitter x strength (a strength of 0 leaves it exact).
            const float factor = 1.0f + (dense ? jitter[i] : ShadeJitter(worldX0 + lx, worldY)) * t.noise;
            Texel4 colour = JitteredTexel(t.rgba, factor);
            if (t.flags & kRawWater) colour = water.Apply(cell.health, colour);
            StoreTexel(colour, rgba);
        }
    }
}

} // namespace RawCellColors
