// FireSystem: the fire tick, spreading, torches and ignition.
#include "world/FireSystem.h"

#include "core/FloatToInt.h"
#include "world/ChunkNeighbourhood.h"
#include "world/MaterialDatabase.h"
#include "world/ParticleEmitter.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSpreadChance = 0.35f;    // per tick, times the target's flammability
constexpr float kDiagonalChance = 0.3f;   // a diagonal neighbour is tried only this often
constexpr float kEmberChance = 0.6f;      // on every third tick of a fire cell
constexpr int kEmberEvery = 3;

// (dx, dy) of the four neighbours in the order fire looks at them: left, right, above, below.
constexpr int kSides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kDiagonals[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// An id looked up by name, kept once found; while the table lacks the name it is looked up on
// every use, so a table that gains the name later is picked up.
std::uint8_t Resolve(std::uint8_t& cached, const char* name) {
    if (cached == 0) cached = MaterialDatabase::FindIdByName(name);
    return cached;
}

std::uint8_t TorchId() {
    static std::uint8_t s_Torch = 0;
    return Resolve(s_Torch, "torch");
}

struct Slot {
    WorldChunk* chunk;  // null when not loaded
    int index;

    const Cell& Get() const { return chunk->Cells()[index]; }
    // Writes the cell and keeps the chunk awake, so the next tick walks it.
    void Put(const Cell& cell) const {
        chunk->SetCellRaw(index & (WorldChunk::kSize - 1), index >> 8, cell);
        chunk->SetActive(true);
    }
};

inline Slot At(const ChunkNeighbourhood& near, int x, int y) {
    return {near.Find(x, y), ChunkNeighbourhood::IndexOf(x, y)};
}

// The tick's centre cell; held far from the int limits so that the window arithmetic cannot wrap.
int WindowCentre(float v) {
    constexpr int kLimit = 1 << 30;
    return std::clamp(FloorToInt(v), -kLimit, kLimit);
}

} // namespace

std::uint8_t GetFireMaterialId() {
    static std::uint8_t s_Fire = 0;
    return Resolve(s_Fire, "fire");
}

int FireSystem::IgnitionLifetime(float flammability) {
    const float ticks = (1.0f - 0.7f * flammability) * 120.0f;
    return static_cast<int>(std::clamp(ticks, 20.0f, 120.0f));
}

float FireSystem::NextRandom() {
    std::uint32_t s = m_RngState;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    m_RngState = s;
    return static_cast<float>(s & 0xFFFFu) / 65535.0f;
}

const Material* FireSystem::Ignitable(const ChunkNeighbourhood& near, int x, int y, std::uint8_t fire) {
    const Slot slot = At(near, x, y);
    if (!slot.chunk || fire == 0) return nullptr;  // a cell of a missing chunk is air
    const std::uint8_t material = slot.Get().material;
    if (material == 0 || material == fire) return nullptr;  // a fire is never lit again
    const Material& m = MaterialDatabase::Get(material);
    if (m.category == MaterialCategory::Liquid || !(m.flammability > 0.0f)) return nullptr;
    return &m;
}

void FireSystem::SetAlight(const ChunkNeighbourhood& near, int x, int y, std::uint8_t fire, const Material& m) {
    At(near, x, y).Put({fire, static_cast<std::uint8_t>(IgnitionLifetime(m.flammability)), 0, 0});
}

void FireSystem::Ignite(World& world, int x, int y) {
    ChunkNeighbourhood near(world.Chunks());
    near.Bind(x >> 8, y >> 8);
    const std::uint8_t fire = GetFireMaterialId();
    if (const Material* m = Ignitable(near, x, y, fire)) SetAlight(near, x, y, fire, *m);
}

bool FireSystem::TrySpread(World& world, int /*fromX*/, int /*fromY*/, int toX, int toY) {
    ChunkNeighbourhood near(world.Chunks());
    near.Bind(toX >> 8, toY >> 8);
    return TrySpread(near, toX, toY, GetFireMaterialId());
}

bool FireSystem::TrySpread(ChunkNeighbourhood& near, int x, int y, std::uint8_t fire) {
    const Material* m = Ignitable(near, x, y, fire);
    if (!m) return false;  // nothing to burn: no chance is drawn
    if (NextRandom() > m->flammability * kSpreadChance) return false;
    SetAlight(near, x, y, fire, *m);
    return true;
}

void FireSystem::TorchIgnite(World& world, int x, int y) {
    ChunkNeighbourhood near(world.Chunks());
    near.Bind(x >> 8, y >> 8);
    TorchIgnite(near, x, y, GetFireMaterialId());
}

void FireSystem::TorchIgnite(ChunkNeighbourhood& near, int x, int y, std::uint8_t fire) {
    // A torch never burns down and is never put out here.
    for (const auto& side : kSides) TrySpread(near, x + side[0], y + side[1], fire);
}

void FireSystem::SpreadFire(World& world, ParticleEmitter& particles, int x, int y) {
    ChunkNeighbourhood near(world.Chunks());
    near.Bind(x >> 8, y >> 8);
    SpreadFire(near, particles, x, y, GetFireMaterialId());
}

void FireSystem::SpreadFire(ChunkNeighbourhood& near, ParticleEmitter& particles, int x, int y, std::uint8_t fire) {
    const Slot self = At(near, x, y);
    if (fire == 0 || !self.chunk || self.Get().material != fire) return;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);

    for (const auto& side : kSides) {
        const Slot next = At(near, x + side[0], y + side[1]);
        if (!next.chunk) continue;
        const std::uint8_t material = next.Get().material;
        if (material != 0 && MaterialDatabase::Get(material).category == MaterialCategory::Liquid) {
            self.Put({0, 0, 0, 0});  // quenched
            particles.EmitSmallMaterialBurst(fx, fy, 0);
            return;
        }
    }

    const Cell cell = self.Get();
    if (cell.health <= 1) {
        self.Put({0, 0, 0, 0});  // burnt out
        return;
    }
    const auto life = static_cast<std::uint8_t>(cell.health - 1);
    self.Put({fire, life, cell.structure, 0});
    if (life % kEmberEvery == 0 && NextRandom() < kEmberChance) particles.EmitSmallMaterialBurst(fx, fy, fire);

    for (const auto& side : kSides) TrySpread(near, x + side[0], y + side[1], fire);
    for (const auto& diagonal : kDiagonals) {
        if (NextRandom() < kDiagonalChance) TrySpread(near, x + diagonal[0], y + diagonal[1], fire);
    }
}

void FireSystem::Update(World& world, ParticleEmitter& particles, float x, float y, float dt) {
    m_Accumulator += std::isfinite(dt) ? dt : 0.0f;
    if (m_Accumulator < kTickSeconds) return;
    m_Accumulator -= kTickSeconds;  // one tick per call at most
    m_RowLeftToRight = !m_RowLeftToRight;

    const int cx = WindowCentre(x);
    const int cy = WindowCentre(y);
    const int x0 = cx - kHalfWindow, x1 = cx + kHalfWindow;
    const int y0 = cy - kHalfWindow, y1 = cy + kHalfWindow;
    const std::uint8_t fire = GetFireMaterialId();
    if (fire == 0) return;
    const std::uint8_t torch = TorchId();

    const ChunkStore& store = world.Chunks();
    ChunkNeighbourhood near(store);
    // Bottom chunk row first and each chunk's rows from the bottom up: a fire lit above the cell
    // being visited is visited later in the same tick, so flames can climb several cells at once.
    for (int chunkY = y1 >> 8; chunkY >= y0 >> 8; --chunkY) {
        for (int chunkX = x0 >> 8; chunkX <= x1 >> 8; ++chunkX) {
            const WorldChunk* chunk = store.FindChunk(chunkX, chunkY);
            if (!chunk || !chunk->IsActive()) continue;
            near.Bind(chunkX, chunkY);
            const int baseX = chunkX * WorldChunk::kSize;
            const int baseY = chunkY * WorldChunk::kSize;
            const int lx0 = std::max(x0 - baseX, 0), lx1 = std::min(x1 - baseX, WorldChunk::kSize - 1);
            const int ly0 = std::max(y0 - baseY, 0), ly1 = std::min(y1 - baseY, WorldChunk::kSize - 1);
            const Cell* cells = chunk->Cells();
            const auto visit = [&](int lx, int ly) {
                const std::uint8_t material = cells[lx + ly * WorldChunk::kSize].material;
                if (material == fire) {
                    SpreadFire(near, particles, baseX + lx, baseY + ly, fire);
                } else if (material == torch && torch != 0) {
                    TorchIgnite(near, baseX + lx, baseY + ly, fire);
                }
            };
            for (int ly = ly1; ly >= ly0; --ly) {
                if (m_RowLeftToRight) {
                    for (int lx = lx0; lx <= lx1; ++lx) visit(lx, ly);
                } else {
                    for (int lx = lx1; lx >= lx0; --lx) visit(lx, ly);
                }
            }
        }
    }
}
