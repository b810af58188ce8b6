// WorldChunk: cell writers, cell colouring (damage shading, structure tint, water) and water shading.
#include "world/WorldChunk.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/StructureDatabase.h"
#include "world/WaterStyle.h"

#include <algorithm>
#include <bit>

namespace {

bool IsWaterMaterial(std::uint8_t material) {
    return WorldChunk::IsWater(material);
}

// Darkens a worn cell toward a warm grey: unchanged above two thirds of its base health B,
// then two steps darker.
void ShadeDamage(std::uint8_t rgb[3], int baseHealth, int health) {
    if (baseHealth == 0 || health > 2 * baseHealth / 3) return;
    const bool badly = health <= baseHealth / 3;
    const float keep = badly ? 0.35f : 0.65f;
    const float grey = badly ? 0.18f : 0.08f;
    constexpr float kWarmGrey[3] = {120.0f, 110.0f, 100.0f};
    for (int i = 0; i < 3; ++i) {
        const float shaded = static_cast<float>(rgb[i]) * keep * (1.0f - grey) + grey * kWarmGrey[i];
        rgb[i] = static_cast<std::uint8_t>(std::min(255.0f, shaded));
    }
}

// Blends a structure's tint over the cell, darkened by the cell's health (never below a fifth).
// A cell above its base health would scale a channel past 255, so the result is held to a byte.
void TintStructure(std::uint8_t rgb[3], const StructureDef& def, int baseHealth, int health) {
    const float a = static_cast<float>(def.tint[3]) / 255.0f;
    const float s = baseHealth == 0 ? 1.0f : std::max(static_cast<float>(health) / static_cast<float>(baseHealth), 0.2f);
    for (int i = 0; i < 3; ++i) {
        const float tinted = static_cast<float>(rgb[i]) * s * (1.0f - a) + static_cast<float>(def.tint[i]) * a;
        rgb[i] = static_cast<std::uint8_t>(std::clamp(tinted, 0.0f, 255.0f));
    }
}

bool IsPowderOrSolid(MaterialCategory category) {
    return category == MaterialCategory::Powder || category == MaterialCategory::Solid;
}

// Liquids, powders, fire and torches keep a chunk awake for the simulation and the fire pass.
bool WakesChunk(std::uint8_t material, const Material& m, const ChunkMaterials& named) {
    const bool burns = material != 0 && (material == named.torch || material == named.fire);
    return m.category == MaterialCategory::Liquid || m.category == MaterialCategory::Powder || burns;
}

} // namespace

WorldChunk::WorldChunk(int cx, int cy)
    : m_ChunkX(cx), m_ChunkY(cy), m_Cells(std::make_unique<Cell[]>(kCellCount)),
      m_Marks(std::make_unique<std::uint64_t[]>(kCellCount / 64)), m_Resting(std::make_unique<RestingRows>()) {
    if (!m_Pixels.Create(kSize, kSize)) {
        Logger::Log(LogLevel::ERROR, LogFormat("WorldChunk ({}, {}): Failed to create PixelBuffer", cx, cy));
        return;
    }
    const Material& air = MaterialDatabase::Get(0);
    for (int i = 0; i < kCellCount; ++i) m_Cells[static_cast<std::size_t>(i)].health = air.baseHealth;

    const bool perCell = (air.colorNoise > 0.0f && air.Alpha() != 0) || MaterialTextureAtlas::HasTile(0);
    if (!perCell) {
        m_Pixels.Fill(air.Red(), air.Green(), air.Blue(), air.Alpha());
        return;
    }
    for (int ly = 0; ly < kSize; ++ly) {
        for (int lx = 0; lx < kSize; ++lx) PaintCell(lx, ly);
    }
    m_Pixels.MarkAllDirty();
}

void WorldChunk::SetCell(int lx, int ly, std::uint8_t material) {
    if (!InChunk(lx, ly)) return;
    const Material& m = MaterialDatabase::Get(material);
    Cell& cell = CellAt(lx, ly);
    cell.material = material;
    cell.health = m.baseHealth;
    Unsettle(ly);
    if (WakesChunk(material, m, RawCellColors::Named())) m_Active = true;
    // The kept structure byte (and a water cell's state) show at once, not only after a rebake.
    PaintCell(lx, ly);
}

void WorldChunk::SetCellHealth(int lx, int ly, std::uint8_t health) {
    if (!InChunk(lx, ly)) return;
    CellAt(lx, ly).health = health;
    Unsettle(ly);
    PaintCell(lx, ly);
}

void WorldChunk::SetCellStructure(int lx, int ly, std::uint8_t structure) {
    if (!InChunk(lx, ly)) return;
    Cell& cell = CellAt(lx, ly);
    if (cell.material == 0) return;
    cell.structure = structure;
    Unsettle(ly);
    if (IsWaterMaterial(cell.material)) {
        PaintCell(lx, ly);  // water shows its depth and foam, never a tint
        return;
    }

    PaintTinted(lx, ly);
}

void WorldChunk::PaintTinted(int lx, int ly) {
    if (m_Deferred) {
        Defer(lx, ly, DeferredRule::Tinted);
        return;
    }
    // The tint goes on whatever the cell's health, darkened by it, so a mark stamped onto a worn
    // cell still shows.
    const Cell& cell = CellAt(lx, ly);
    const Material& m = MaterialDatabase::Get(cell.material);
    std::uint8_t rgb[3];
    m.CellColor(cell.material, m_ChunkX * kSize + lx, m_ChunkY * kSize + ly, rgb[0], rgb[1], rgb[2]);
    TintStructure(rgb, StructureDatabase::Get(cell.structure), m.baseHealth, cell.health);
    SetTexel(lx, ly, rgb, m.Alpha());
}

void WorldChunk::DeferPainting() {
    if (!m_Deferred) m_Deferred = std::make_unique<std::uint64_t[]>(2 * kCellCount / 64);
}

void WorldChunk::PaintDeferred() {
    if (!m_Deferred) return;
    const std::unique_ptr<std::uint64_t[]> deferred = std::move(m_Deferred);
    // Nearly every generated cell shows its tile texel or jittered flat colour (water its depth and
    // foam) with no wear and no tint: the raw writers' rule, which paints a row's cells together
    // from a small record per material. Those cells go to the row painter; the rest (fire, which a
    // raw write would make glow, worn and tinted cells) are painted one by one as before.
    RawCellTraits traits[256];
    RawCellColors::BuildTraits(traits);
    const bool pictured = m_Pixels.GetWidth() == kSize && m_Pixels.GetHeight() == kSize;
    std::uint8_t* texels = m_Pixels.MutableData();
    constexpr int kWordsPerRow = kSize / 64;
    constexpr std::size_t kTinted = kCellCount / 64;
    int x0 = kSize, x1 = -1, y0 = kSize, y1 = -1;  // the rectangle the row painter painted, inclusive
    for (int ly = 0; ly < kSize; ++ly) {
        const Cell* row = &m_Cells[static_cast<std::size_t>(ly * kSize)];
        std::uint64_t plain[kWordsPerRow] = {};
        for (int w = 0; w < kWordsPerRow; ++w) {
            const auto word = static_cast<std::size_t>(ly * kWordsPerRow + w);
            for (std::uint64_t bits = deferred[word]; bits != 0; bits &= bits - 1) {
                const int bit = std::countr_zero(bits);
                const Cell& cell = row[w * 64 + bit];
                if (pictured && PaintsAsRawWrite(cell, traits[cell.material])) {
                    plain[w] |= std::uint64_t{1} << bit;
                } else {
                    PaintCell(w * 64 + bit, ly);
                }
            }
            for (std::uint64_t bits = deferred[kTinted + word]; bits != 0; bits &= bits - 1) {
                PaintTinted(w * 64 + std::countr_zero(bits), ly);
            }
        }
        int first = -1, last = -1;
        for (int w = 0; w < kWordsPerRow; ++w) {
            if (plain[w] == 0) continue;
            if (first < 0) first = w * 64 + std::countr_zero(plain[w]);
            last = w * 64 + 63 - std::countl_zero(plain[w]);
            // Painted now, as an immediate paint would: any raw mark is settled.
            if (m_HasMarks) m_Marks[static_cast<std::size_t>(ly * kWordsPerRow + w)] &= ~plain[w];
        }
        if (first < 0) continue;
        RawCellColors::PaintRow(traits, row, texels + ly * kSize * 4, plain, m_ChunkX * kSize, m_ChunkY * kSize + ly);
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, ly);
        y1 = ly;  // rows come in ascending order
    }
    if (y1 >= 0) m_Pixels.MarkDirty(x0, y0, x1 + 1, y1 + 1);
}

bool WorldChunk::PaintsAsRawWrite(const Cell& cell, const RawCellTraits& t) {
    if (t.flags & kRawFire) return false;
    if (cell.material == 0 || (t.flags & kRawWater)) return true;
    const bool worn = t.baseHealth > 0 && cell.health < t.baseHealth;
    return !worn && cell.structure == 0;
}

void WorldChunk::SetWaterShade(int lx, int ly, std::uint8_t shade) {
    if (!InChunk(lx, ly) || !IsWaterMaterial(CellAt(lx, ly).material)) return;
    CellAt(lx, ly).health = shade;
    Unsettle(ly);
    PaintCell(lx, ly);
}

void WorldChunk::ShadeWater() {
    const std::uint8_t water = RawCellColors::Named().water;
    if (water == 0) return;
    const WaterStyle& style = GetWaterStyle();
    // A neighbour beyond the chunk's edge counts as more water, so an edge row is never a surface.
    const auto categoryAt = [this](int lx, int ly) {
        if (!InChunk(lx, ly)) return MaterialCategory::Liquid;
        return MaterialDatabase::Get(CellAt(lx, ly).material).category;
    };
    for (int ly = 0; ly < kSize; ++ly) {
        for (int lx = 0; lx < kSize; ++lx) {
            const Cell& cell = CellAt(lx, ly);
            if (cell.material != water) continue;
            const bool ocean = (cell.health & kOceanWaterBit) != 0;
            std::uint8_t shade = 1;
            if (categoryAt(lx, ly - 1) == MaterialCategory::Gas) {
                shade = ocean ? style.seaSurfaceFoam : style.freshSurfaceFoam;
            } else if (IsPowderOrSolid(categoryAt(lx, ly + 1)) || IsPowderOrSolid(categoryAt(lx - 1, ly)) ||
                       IsPowderOrSolid(categoryAt(lx + 1, ly))) {
                shade = style.contactFoam;
            }
            // The panel may set any byte; only seven bits are shade, the eighth is the sea flag.
            const auto state = static_cast<std::uint8_t>((shade & kWaterShadeMask) | (cell.health & kOceanWaterBit));
            // Sea water is repainted even when its shade holds, so every sea cell gets its depth fade.
            if (state != cell.health || ocean) SetWaterShade(lx, ly, state);
        }
    }
}

void WorldChunk::RebakeColors() {
    for (int ly = 0; ly < kSize; ++ly) {
        for (int lx = 0; lx < kSize; ++lx) PaintCell(lx, ly);
    }
    m_Pixels.MarkAllDirty();
}

void WorldChunk::FlushTexture() {
    PaintMarkedTexels();
    if (m_Pixels.IsDirty()) m_Pixels.Upload();
}

bool WorldChunk::CreateTexture() {
    PaintMarkedTexels();
    return m_Pixels.CreateTexture();
}

void WorldChunk::PaintMarkedTexels() const {
    if (!m_HasMarks) return;
    m_HasMarks = false;
    const bool pictured = m_Pixels.GetWidth() == kSize && m_Pixels.GetHeight() == kSize;
    std::uint8_t* texels = m_Pixels.MutableData();
    constexpr int kWordsPerRow = kSize / 64;
    int x0 = kSize, x1 = -1, y0 = kSize, y1 = -1;  // the painted rectangle, inclusive
    // Every row's words are looked at (8 KB): cheaper than keeping a summary on every write.
    for (int ly = 0; ly < kSize; ++ly) {
        std::uint64_t* bits = &m_Marks[static_cast<std::size_t>(ly * kWordsPerRow)];
        if ((bits[0] | bits[1] | bits[2] | bits[3]) == 0) continue;
        int first = -1, last = -1;
        for (int word = 0; word < kWordsPerRow; ++word) {
            if (bits[word] == 0) continue;
            if (first < 0) first = word * 64 + std::countr_zero(bits[word]);
            last = word * 64 + 63 - std::countl_zero(bits[word]);
        }
        if (pictured) {
            RawCellColors::PaintRow(RawCellColors::Traits(), &m_Cells[static_cast<std::size_t>(ly * kSize)], texels + ly * kSize * 4, bits,
                                    m_ChunkX * kSize, m_ChunkY * kSize + ly);
        }
        for (int word = 0; word < kWordsPerRow; ++word) bits[word] = 0;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, ly);
        y1 = ly;  // rows come in ascending order
    }
    if (pictured && y1 >= 0) m_Pixels.MarkDirty(x0, y0, x1 + 1, y1 + 1);
}

void WorldChunk::PaintCellNow(int lx, int ly) {
    const Cell& cell = CellAt(lx, ly);
    const Material& m = MaterialDatabase::Get(cell.material);
    const int x = m_ChunkX * kSize + lx;
    const int y = m_ChunkY * kSize + ly;
    std::uint8_t rgb[3];
    if (IsWaterMaterial(cell.material)) {
        m.WaterCellColor(x, y, cell.health, rgb[0], rgb[1], rgb[2]);
    } else {
        m.CellColor(cell.material, x, y, rgb[0], rgb[1], rgb[2]);
        if (cell.material != 0) {
            // A worn cell shows its wear and no tint; an intact one shows its structure's tint.
            if (m.baseHealth > 0 && cell.health < m.baseHealth) {
                ShadeDamage(rgb, m.baseHealth, cell.health);
            } else if (cell.structure != 0) {
                TintStructure(rgb, StructureDatabase::Get(cell.structure), m.baseHealth, cell.health);
            }
        }
    }
    SetTexel(lx, ly, rgb, m.Alpha());
}
