// CellNetworkSystem: the timed region pass, the flood fill and the switching of a region.
#include "world/CellNetworkSystem.h"

#include "core/FloatToInt.h"
#include "world/World.h"

#include <cmath>

namespace {

constexpr std::uint8_t kAir = 0;
constexpr std::uint8_t kSourceLow = 21;   // water sources that feed a network
constexpr std::uint8_t kSourceHigh = 22;
constexpr std::uint8_t kEmptyConduit = 37;
constexpr std::uint8_t kFullConduit = 38;
constexpr std::uint8_t kReleased = 22;    // what an open end lets out

constexpr std::size_t kVisitedRoom = 512;

bool IsConduit(std::uint8_t material) { return material == kEmptyConduit || material == kFullConduit; }

// Reads materials the way World::GetCell does (a chunk that is not loaded reads as air), keeping
// the chunk of the last read: a conduit runs through one chunk for long stretches.
class MaterialReader {
public:
    explicit MaterialReader(const World& world) : m_Store(world.Chunks()) {}

    std::uint8_t operator()(int x, int y) {
        int cx = 0, cy = 0, lx = 0, ly = 0;
        WorldToChunkCoords(x, y, cx, cy, lx, ly);
        if (!m_Chunk || cx != m_ChunkX || cy != m_ChunkY) {
            m_Chunk = m_Store.FindChunk(cx, cy);
            m_ChunkX = cx;
            m_ChunkY = cy;
            if (!m_Chunk) return kAir;
        }
        return m_Chunk->Cells()[lx + ly * WorldChunk::kSize].material;
    }

private:
    const ChunkStore& m_Store;
    const WorldChunk* m_Chunk = nullptr;  // chunk of the last read; null = none or not loaded
    int m_ChunkX = 0;
    int m_ChunkY = 0;
};

// The four neighbours in the order the flood fill looks at them, and the order an open end
// releases into.
constexpr int kFloodOrder[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};    // above, below, left, right
constexpr int kReleaseOrder[4][2] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}};  // below, left, right, above

} // namespace

void CellNetworkSystem::Update(World& world, float x, float y, float dt) {
    m_Accumulator += std::isfinite(dt) ? dt : 0.0f;
    if (m_Accumulator < kPassSeconds) return;
    m_Accumulator -= kPassSeconds;  // one pass per call at most
    ++m_PassCount;

    constexpr float kChunk = static_cast<float>(WorldChunk::kSize);
    const int cx0 = FloorToInt((x - kReach) / kChunk), cx1 = FloorToInt((x + kReach) / kChunk);
    const int cy0 = FloorToInt((y - kReach) / kChunk), cy1 = FloorToInt((y + kReach) / kChunk);

    VisitedSet visited(kVisitedRoom);
    std::vector<ConduitCell> cells;
    std::vector<ConduitCell> ends;
    const ChunkStore& store = world.Chunks();
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            const WorldChunk* chunk = store.FindChunk(cx, cy);
            if (!chunk) continue;  // awake or not, every loaded chunk is scanned, all of it
            const Cell* chunkCells = chunk->Cells();
            for (int i = 0; i < WorldChunk::kCellCount; ++i) {
                if (!IsConduit(chunkCells[i].material)) continue;
                const int cellX = cx * WorldChunk::kSize + (i & (WorldChunk::kSize - 1));
                const int cellY = cy * WorldChunk::kSize + (i >> 8);
                if (visited.Contains(CellKeySet::Key(cellX, cellY))) continue;
                const bool fed = FloodRegion(world, visited, cellX, cellY, cells, ends);
                SwitchRegion(world, fed, cells, ends);
            }
        }
    }
}

bool CellNetworkSystem::FloodRegion(World& world, VisitedSet& visited, int x, int y, std::vector<ConduitCell>& cells,
                                    std::vector<ConduitCell>& ends) {
    cells.clear();
    ends.clear();
    bool touches = false;
    MaterialReader material(world);
    // First in, first out: the cells list is the queue itself, since every queued cell is taken
    // in the order it was queued; `next` is the front.
    visited.Insert(CellKeySet::Key(x, y));
    cells.push_back({x, y});
    for (std::size_t next = 0; next < cells.size(); ++next) {
        const ConduitCell c = cells[next];
        int conduits = 0;
        bool air = false;
        for (const auto& offset : kFloodOrder) {
            const int nx = c.x + offset[0];
            const int ny = c.y + offset[1];
            const std::uint8_t m = material(nx, ny);
            if (m == kAir) {
                air = true;
            } else if (m == kSourceLow || m == kSourceHigh) {
                touches = true;
            } else if (IsConduit(m)) {
                ++conduits;
                if (visited.Insert(CellKeySet::Key(nx, ny))) cells.push_back({nx, ny});
            }
        }
        // An open end: the tip of a run (one conduit neighbour at most) with room beside it.
        if (conduits <= 1 && air) ends.push_back(c);
    }
    return touches;
}

void CellNetworkSystem::SwitchRegion(World& world, bool fed, const std::vector<ConduitCell>& cells,
                                     const std::vector<ConduitCell>& ends) {
    const std::uint8_t state = fed ? kFullConduit : kEmptyConduit;
    // Only cells that change are written, so a stable network costs no texel updates.
    for (const ConduitCell& c : cells) {
        if (world.GetCell(c.x, c.y).material != state) world.SetCell(c.x, c.y, state);
    }
    if (!fed || m_PassCount % 2 != 0) return;
    for (const ConduitCell& end : ends) {
        for (const auto& offset : kReleaseOrder) {
            const int nx = end.x + offset[0];
            const int ny = end.y + offset[1];
            if (world.GetCell(nx, ny).material != kAir) continue;
            world.SetCell(nx, ny, kReleased);  // dropped when that chunk is not loaded
            break;
        }
    }
}
