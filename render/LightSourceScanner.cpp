// LightSourceScanner: finding glowing furniture in and around the view.
#include "render/LightSourceScanner.h"

#include "core/FloatToInt.h"
#include "world/LightSink.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float kFarthest = 1073741824.0f;  // 2^30 cells: no chunk lies that far out
constexpr std::array<const char*, 4> kGlowingFurniture = {"torch", "crystal_lamp", "fireplace", "alchemy_table"};

} // namespace

void LightSourceScanner::Scan(const World& world, float centreX, float centreY, float viewWidth, float viewHeight) {
    m_Lights.clear();
    m_Kinds.clear();
    // Every id that may give light; a name the table lacks is simply not among them.
    std::array<bool, 256> glows{};
    bool any = false;
    for (const char* name : kGlowingFurniture) {
        std::uint8_t id = 0;
        if (MaterialDatabase::LookupId(name, id) && id != 0) {
            glows[id] = true;
            any = true;
        }
    }
    if (!any) return;

    // Held far inside the int range, so the margins and the chunk stepping cannot overflow.
    const auto bound = [](float v) { return std::clamp(v, -kFarthest, kFarthest); };
    const int x0 = FloorToInt(bound(centreX - viewWidth / 2.0f)) - kMargin;
    const int x1 = TruncToInt(std::ceil(bound(centreX + viewWidth / 2.0f))) + kMargin;
    const int y0 = FloorToInt(bound(centreY - viewHeight / 2.0f)) - kMargin;
    const int y1 = TruncToInt(std::ceil(bound(centreY + viewHeight / 2.0f))) + kMargin;
    // Row by row from the top; within a row chunk by chunk, reading each chunk's cells directly (a
    // zoomed-out view spans millions of cells). The chunks of a band of 256 rows are looked up once
    // for the band; a chunk that is not loaded holds only air.
    const ChunkStore& chunks = world.Chunks();
    const int firstChunkX = x0 >> 8;
    std::vector<const WorldChunk*>& band = m_BandScratch;
    int bandRow = 0;
    bool haveBand = false;
    for (int y = y0; y <= y1 && !Full(); ++y) {
        if (!haveBand || (y >> 8) != bandRow) {
            bandRow = y >> 8;
            haveBand = true;
            band.clear();
            for (int cx = firstChunkX; cx <= (x1 >> 8); ++cx) band.push_back(chunks.FindChunk(cx, bandRow));
        }
        const int rowOffset = (y & (WorldChunk::kSize - 1)) * WorldChunk::kSize;
        for (int x = x0; x <= x1 && !Full();) {
            const int segmentEnd = std::min(x1, (x | (WorldChunk::kSize - 1)));  // last column in this chunk
            const WorldChunk* chunk = band[static_cast<std::size_t>((x >> 8) - firstChunkX)];
            if (chunk) {
                const Cell* row = chunk->Cells() + rowOffset;
                const int end = segmentEnd & (WorldChunk::kSize - 1);
                for (int lx = x & (WorldChunk::kSize - 1); lx <= end; ++lx) {
                    if (!glows[row[lx].material]) continue;
                    Append((x & ~(WorldChunk::kSize - 1)) + lx, y, row[lx].material);
                    if (Full()) return;
                }
            }
            x = segmentEnd + 1;
        }
    }
}

void LightSourceScanner::Append(int x, int y, std::uint8_t id) {
    const Material& m = MaterialDatabase::Get(id);
    PointLight light;
    light.x = static_cast<float>(x) + 0.5f;
    light.y = static_cast<float>(y) + 0.5f;
    light.radius = m.glowRadius;
    light.r = static_cast<float>((m.glowColor >> 16) & 0xFFu) / 255.0f;
    light.g = static_cast<float>((m.glowColor >> 8) & 0xFFu) / 255.0f;
    light.b = static_cast<float>(m.glowColor & 0xFFu) / 255.0f;
    light.intensity = m.glowIntensity;
    m_Lights.push_back(light);
    m_Kinds.push_back(id);
}

void LightSourceScanner::GetLightsOfKind(std::uint8_t kind, std::vector<PointLight>& out) const {
    out.clear();
    for (std::size_t i = 0; i < m_Lights.size(); ++i) {
        if (m_Kinds[i] == kind) out.push_back(m_Lights[i]);
    }
}

void LightSourceScanner::SubmitLights(LightSink& lights) const {
    for (const PointLight& light : m_Lights) lights.AddLight(light);
}
