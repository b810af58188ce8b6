// World: cells by world position, furniture anchors and the explored map.
#include "world/World.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/MaterialDatabase.h"
#include "world/WorldGenerator.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr std::uint8_t kAir = 0;
// The explored map holds 32768 × 2290 bits, which is 1,172,480 words. Each row is a whole number
// of words, so the division is exact.
constexpr size_t kExploredWords = static_cast<size_t>(World::kExploredWidth) * World::kExploredHeight / 64;

} // namespace

// Every explored bit starts at zero, so nothing is revealed until RevealCircle runs, apart from
// the generator's always-explored rows.
World::World() : m_Explored(kExploredWords, 0) {
}

World::~World() {
    m_Explored.clear();
    m_Explored.shrink_to_fit();
}

// Linear search over the seven furniture ids. It returns the position of the first match, which is
// also the index into m_Anchors.
int World::FurnitureIndex(std::uint8_t material) {
    for (size_t i = 0; i < kFurnitureMaterials.size(); ++i) {
        if (kFurnitureMaterials[i] == material) return static_cast<int>(i);
    }
    return -1;
}

// lx and ly are filled in even when the chunk is not loaded and null is returned.
WorldChunk* World::Locate(int x, int y, int& lx, int& ly) const {
    int cx = 0, cy = 0;
    WorldToChunkCoords(x, y, cx, cy, lx, ly);
    return m_Chunks.FindChunk(cx, cy);
}

Cell World::GetCell(int x, int y) const {
    int lx = 0, ly = 0;
    const WorldChunk* chunk = Locate(x, y, lx, ly);
    return chunk ? chunk->GetCell(lx, ly) : Cell{};
}

void World::SetCell(int x, int y, std::uint8_t material) {
    int lx = 0, ly = 0;
    WorldChunk* chunk = Locate(x, y, lx, ly);
    if (!chunk) return;

    // The anchor of furniture being overwritten is dropped and the scan flag cleared, so the next
    // ScanFurniture looks for another cell of that material. Rewriting the same material keeps the
    // anchor.
    const std::uint8_t old = chunk->GetCell(lx, ly).material;
    const int oldIndex = FurnitureIndex(old);
    if (oldIndex >= 0 && old != material) {
        m_Anchors[static_cast<size_t>(oldIndex)].found = false;
        m_FurnitureScanComplete = false;
    }
    chunk->SetCell(lx, ly, material);
    chunk->SetModified(true);

    const int newIndex = FurnitureIndex(material);
    // The newest furniture cell written becomes the anchor, replacing any earlier one of that
    // material.
    if (newIndex >= 0) m_Anchors[static_cast<size_t>(newIndex)] = {static_cast<float>(x), static_cast<float>(y), true};
}

void World::DamageCell(int x, int y, std::uint8_t amount) {
    int lx = 0, ly = 0;
    WorldChunk* chunk = Locate(x, y, lx, ly);
    if (!chunk) return;
    const Cell cell = chunk->GetCell(lx, ly);
    // Air, and a hit of zero, change nothing.
    if (cell.material == kAir || amount == 0) return;
    if (!WorldChunk::IsWater(cell.material)) {
        if (cell.health == 0) return;  // indestructible
        // With health 50, a hit of 20 leaves 30. A hit of 50 or more turns the cell into air
        // below.
        if (amount < cell.health) {
            chunk->SetCellHealth(lx, ly, static_cast<std::uint8_t>(cell.health - amount));
            chunk->SetModified(true);
            return;
        }
    }
    // Water byte 1 is a shade, not a durability: any hit clears it.
    chunk->SetCell(lx, ly, kAir);
    chunk->SetModified(true);
}

void World::ResetCellStamp(int x, int y) {
    int lx = 0, ly = 0;
    if (WorldChunk* chunk = Locate(x, y, lx, ly)) chunk->SetCellStamp(lx, ly, 0);
}

void World::ScanFurniture() {
    // Skipped when every anchor is known, or when a full scan already ran since the last reset or
    // lost anchor. Furniture absent from the loaded chunks therefore costs one scan, not one per
    // call.
    const bool allFound = std::all_of(m_Anchors.begin(), m_Anchors.end(), [](const FurnitureAnchor& a) { return a.found; });
    if (allFound || m_FurnitureScanComplete) return;

    const auto start = std::chrono::steady_clock::now();
    for (const auto& [key, chunk] : m_Chunks.LoadedChunks()) {
        const Cell* cells = chunk->Cells();
        const int baseX = chunk->GetChunkX() * WorldChunk::kSize;
        const int baseY = chunk->GetChunkY() * WorldChunk::kSize;
        for (int i = 0; i < WorldChunk::kCellCount; ++i) {
            const int index = FurnitureIndex(cells[i].material);
            if (index < 0) continue;
            FurnitureAnchor& anchor = m_Anchors[static_cast<size_t>(index)];
            // The first cell found in chunk iteration order wins; later cells of the same material
            // are ignored.
            if (anchor.found) continue;
            // The cell index is row-major: index i = 3 × kSize + 5 gives the anchor (baseX + 5,
            // baseY + 3).
            anchor = {static_cast<float>(baseX + i % WorldChunk::kSize), static_cast<float>(baseY + i / WorldChunk::kSize), true};
        }
    }
    const auto end = std::chrono::steady_clock::now();
    m_FurnitureScanMs += std::chrono::duration<double, std::milli>(end - start).count();
    m_FurnitureScanCount += 1;
    // This is set even if some anchors stay unfound.
    m_FurnitureScanComplete = true;
}

void World::ResetFurniture() {
    for (FurnitureAnchor& anchor : m_Anchors) anchor.found = false;
    m_FurnitureScanComplete = false;
}

std::int64_t World::AlwaysExploredAbove(int x) const {
    // The sky and the top rows of the ground always count as explored.
    const WorldGenerator* generator = m_Chunks.CurrentGenerator();
    // Without a generator, kNoneExplored is returned, so only the explored bits count.
    return generator ? generator->AlwaysExploredAbove(x) : WorldGenerator::kNoneExplored;
}

bool World::HasExploredBit(int x, int y) const {
    if (x < kExploredMinX || x > kExploredMaxX || y < kExploredMinY || y > kExploredMaxY) return true;
    // Row-major from the map's top-left corner. The cell (kExploredMinX, kExploredMinY + 1) is bit
    // 32768, which is word 512, bit 0.
    const size_t bit = static_cast<size_t>(y - kExploredMinY) * kExploredWidth + static_cast<size_t>(x - kExploredMinX);
    return (m_Explored[bit / 64] >> (bit % 64)) & 1u;
}

void World::SetExploredBit(int x, int y) {
    // No range check is done here, so callers must pass a cell inside the map. RevealCircle clamps
    // its loop bounds to guarantee this.
    const size_t bit = static_cast<size_t>(y - kExploredMinY) * kExploredWidth + static_cast<size_t>(x - kExploredMinX);
    m_Explored[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

void World::RevealCircle(float x, float y, float radius) {
    // A non-finite centre or radius, or a negative radius, reveals nothing.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius) || radius < 0.0f) return;
    // Clamp in floating point first, so a far-away centre can never overflow the int conversions.
    const double r = std::ceil(static_cast<double>(radius));
    const double cx = std::floor(static_cast<double>(x));
    const double cy = std::floor(static_cast<double>(y));
    // An empty range (start past end) when the disc lies wholly off the map.
    const auto clampTo = [](double value, int low, int high) {
        return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
    };
    // Starts clamp to one past the maximum and ends to one below the minimum. For cy = 2000 and r
    // = 5 this gives rows 1440 to 1439, which is an empty loop.
    const int rowStart = clampTo(cy - r, kExploredMinY, kExploredMaxY + 1);
    const int rowEnd = clampTo(cy + r, kExploredMinY - 1, kExploredMaxY);
    const int columnStart = clampTo(cx - r, kExploredMinX, kExploredMaxX + 1);
    const int columnEnd = clampTo(cx + r, kExploredMinX - 1, kExploredMaxX);
    const float radiusSquared = radius * radius;
    for (int j = rowStart; j <= rowEnd; ++j) {
        const float dy = static_cast<float>(j) - y;
        for (int i = columnStart; i <= columnEnd; ++i) {
            const float dx = static_cast<float>(i) - x;
            // The integer cell coordinates are measured against the unrounded centre. A radius of
            // 0 therefore reveals a cell only when the centre lies exactly on its coordinates.
            if (dx * dx + dy * dy <= radiusSquared) SetExploredBit(i, j);
        }
    }
}

void World::ResetExploration() {
    // Only the player's bits are cleared; the generator's always-explored rows still count.
    std::fill(m_Explored.begin(), m_Explored.end(), 0);
}

void World::RebakeAllColors() {
    // Called after records were edited (the editor's material panel): the colour records of raw
    // writes follow them too.
    MaterialDatabase::NoteEdited();
    int count = 0;
    for (const auto& [key, chunk] : m_Chunks.LoadedChunks()) {
        chunk->RebakeColors();
        ++count;
    }
    Logger::Log(LogLevel::INFO, LogFormat("World::RebakeAllColors: rebaked {} loaded chunks", count));
}

void World::SetGenerator(std::unique_ptr<WorldGenerator> generator) {
    m_Chunks.SetGenerator(generator);
}
