// CaveWorldGenerator: carving the caves of the whole world into the carve grid, once.
//
// Tunnel worms wander through the ground in three batches (tunnels, chambers, dead ends) and
// stamp discs into a bit grid; then the volcano's conduit, heart chamber and lava tubes and the
// access tunnels of the Slime King's cavern are cut. Each feature draws from its own PCG32 stream
// seeded from the world seed, so the grid is a pure function of the settings. Chunk generation
// then reads one bit per cell.
#include "worldgen/CaveWorldGenerator.h"

#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "worldgen/Pcg32Rng.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint64_t kWormStream = 1;
constexpr std::uint64_t kVolcanoStream = 0xCA1DE12;
constexpr std::uint64_t kSlimeKingTunnelStream = 0x51E3C0A7;

constexpr float kFullTurn = 6.2831855f;
constexpr float kWormDrift = 0.005f;   // constant turn per step toward increasing angle
constexpr int kWormListGrowth = 5;     // a batch holds at most this many worms per seeded one
constexpr int kMinForkRemaining = 24;  // steps a worm must have left to fork
constexpr int kWormLogEvery = 50;      // a progress line every this many worms

// One tunnel worm: where it is, where it heads and how much of it is left.
struct WormRecord {
    float x;
    float y;
    float heading;       // radians
    float radius;        // of the disc carved at each step
    float turnRate;      // largest heading change per step
    float branchChance;  // chance per step of a fork
    int length;          // steps
};

} // namespace

// The settings of one worm batch.
struct CaveWorldGenerator::WormBatch {
    float radiusMin;
    float radiusMax;
    int lengthMin;
    int lengthMax;
    float turnRate;
    float branchChance;
    int count;
};

// --- The grid ----------------------------------------------------------------------------------

bool CaveWorldGenerator::IsCarved(int x, int y) const {
    if (x < kGridMinX || x >= kGridMinX + GRID_W || y < kGridMinY || y >= kGridMinY + GRID_H) return false;
    if (!m_CarveGrid) return false;
    const std::size_t idx = static_cast<std::size_t>(y - kGridMinY) * GRID_W + static_cast<std::size_t>(x - kGridMinX);
    if (idx >= CarveGridBitCount()) {
        Logger::Log(LogLevel::ERROR, LogFormat("IsCarved: OUT OF BOUNDS! idx={}, size={}, wx={}, wy={}", idx,
                                               CarveGridBitCount(), x, y));
        return false;
    }
    return ((m_CarveGrid[idx / 64] >> (idx % 64)) & 1u) != 0;
}

void CaveWorldGenerator::CarveCell(int x, int y) {
    // Worms wander out of the world and into the sky: such cells are simply not part of the grid.
    if (x < kGridMinX || x >= kGridMinX + GRID_W || y < kGridMinY || y >= kGridMinY + GRID_H) return;
    // Without a grid (its allocation failed) the world has no caves; that was reported once.
    if (!m_CarveGrid) return;
    const std::size_t idx = static_cast<std::size_t>(y - kGridMinY) * GRID_W + static_cast<std::size_t>(x - kGridMinX);
    if (idx >= CarveGridBitCount()) {
        Logger::Log(LogLevel::ERROR, LogFormat("CarveCell: OUT OF BOUNDS! idx={}, size={}, wx={}, wy={}", idx,
                                               CarveGridBitCount(), x, y));
        return;
    }
    m_CarveGrid[idx / 64] |= std::uint64_t{1} << (idx % 64);
}

void CaveWorldGenerator::CarveDisc(int x, int y, float radius) {
    const int reach = TruncToInt(std::ceil(radius));
    const float radiusSquared = radius * radius;
    for (int j = -reach; j <= reach; ++j) {
        for (int i = -reach; i <= reach; ++i) {
            if (static_cast<float>(i * i + j * j) <= radiusSquared) CarveCell(x + i, y + j);
        }
    }
}

// --- Once per world ----------------------------------------------------------------------------

void CaveWorldGenerator::EnsureCavesCarved() {
    // The acquire pairs with the release below: a thread that sees the flag sees every carved bit,
    // the Guardian's row and the magma pools.
    if (m_CavesCarved.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(m_CarveMutex);
    if (m_CavesCarved.load(std::memory_order_relaxed)) return;  // the other thread carved while we waited
    CarveCaves();
    CarveVolcano();
    CarveSlimeKingTunnels();
    m_CavesCarved.store(true, std::memory_order_release);
}

void CaveWorldGenerator::PrecomputeCaves() { EnsureCavesCarved(); }

void CaveWorldGenerator::CarveCaves() {
    const WorldGenSettings& s = m_Settings;
    Pcg32Rng rng;
    rng.Seed(s.seed, kWormStream);  // one stream for all three batches, in order
    Logger::Log(LogLevel::INFO,
                LogFormat("CaveWorldGenerator: carving caves (seed={}). m_CarveGrid size={}, GRID_W={}, GRID_H={}",
                          s.seed, CarveGridBitCount(), GRID_W, GRID_H));
    Logger::Log(LogLevel::INFO, "CaveWorldGenerator: running Tunnels...");
    RunWormBatch(rng, {s.tunnelRadiusMin, s.tunnelRadiusMax, s.tunnelLengthMin, s.tunnelLengthMax, s.tunnelTurnRate,
                       s.tunnelBranchChance, s.tunnelCount});
    Logger::Log(LogLevel::INFO, "CaveWorldGenerator: running Chambers...");
    RunWormBatch(rng, {s.chamberRadiusMin, s.chamberRadiusMax, s.chamberLengthMin, s.chamberLengthMax,
                       s.chamberTurnRate, 0.0f, s.chamberCount});
    Logger::Log(LogLevel::INFO, "CaveWorldGenerator: running Dead ends...");
    RunWormBatch(rng, {s.deadEndRadius, s.deadEndRadius, s.deadEndLength, s.deadEndLength, 0.5f, 0.0f, s.deadEndCount});
    Logger::Log(LogLevel::INFO, "CaveWorldGenerator: done.");
}

void CaveWorldGenerator::RunWormBatch(Pcg32Rng& rng, const WormBatch& batch) {
    Logger::Log(LogLevel::INFO, LogFormat("RunWormBatch: starting with count={}, radiusMax={}", batch.count,
                                          batch.radiusMax));
    const int count = std::max(batch.count, 0);
    const std::size_t capacity = static_cast<std::size_t>(count) * kWormListGrowth;
    std::vector<WormRecord> worms;
    worms.reserve(capacity);

    // Worms start 17 to 352 rows below the surface (default layers): under the grass, above the
    // deepest stone.
    const WorldGenSettings& s = m_Settings;
    const int lo = s.grassDepth + 15;
    const int layersBottom = s.grassDepth + s.dirtDepth + s.stoneDepth - 30;
    const int hi = layersBottom > lo ? layersBottom : s.grassDepth + 25;
    for (int n = 0; n < count; ++n) {
        const int x = static_cast<int>(rng.Next() % 32649u) - 16324;
        const int y = SurfaceHeight(x) + rng.NextRange(lo, hi);
        const float heading = rng.NextFloat() * kFullTurn;
        const float radius = rng.NextFloat() * (batch.radiusMax - batch.radiusMin) + batch.radiusMin;
        const int length = rng.NextRange(batch.lengthMin, batch.lengthMax);
        worms.push_back({static_cast<float>(x), static_cast<float>(y), heading, radius, batch.turnRate,
                         batch.branchChance, length});
    }
    Logger::Log(LogLevel::INFO, LogFormat("RunWormBatch: seeded {} initial worms", worms.size()));

    // Forks join the end of the list and are simulated after every worm before them.
    for (std::size_t i = 0; i < worms.size(); ++i) {
        if (i % kWormLogEvery == 0) {
            Logger::Log(LogLevel::INFO, LogFormat("RunWormBatch: simulated {} / {} worms", i, worms.size()));
        }
        WormRecord worm = worms[i];  // a copy: appending a fork may move the list
        for (int remaining = worm.length; remaining >= 1; --remaining) {
            CarveDisc(FloorToInt(worm.x), FloorToInt(worm.y), worm.radius);
            worm.heading += rng.NextFloat() * 2.0f * worm.turnRate - worm.turnRate;
            worm.heading += kWormDrift;
            // Two columns per row: tunnels are flattened ellipses, as rock layers run.
            worm.x += std::cos(worm.heading) * 2.0f;
            worm.y += std::sin(worm.heading);
            if (!(worm.branchChance > 0.0f) || worms.size() >= capacity) continue;
            const float u = rng.NextFloat();
            if (u < worm.branchChance && remaining >= kMinForkRemaining) {
                const float heading = worm.heading + (rng.NextFloat() * 2.0f - 1.0f);
                const float radius = std::max((rng.NextFloat() * 0.3f + 0.5f) * worm.radius, 3.0f);
                const int length = rng.NextRange(12, remaining / 2);
                worms.push_back({worm.x, worm.y, heading, radius, worm.turnRate, worm.branchChance * 0.35f, length});
            }
        }
    }
    Logger::Log(LogLevel::INFO, LogFormat("RunWormBatch: finished with {} total worms in queue", worms.size()));
}

// --- Hand-shaped features ----------------------------------------------------------------------

void CaveWorldGenerator::CarveTubeStep(Pcg32Rng& rng, float& x, float& y, float dx, float& slope, float lo, float hi,
                                       int r) {
    slope = std::max(std::min(slope + (rng.NextFloat() - 0.5f) * 0.2f, hi), lo);
    x += dx;
    y += slope;
    CarveDisc(TruncToInt(x), TruncToInt(y), static_cast<float>(r));
}

void CaveWorldGenerator::CarveVolcano() {
    Pcg32Rng rng;
    rng.Seed(m_Settings.seed, kVolcanoStream);
    const int crater = SurfaceHeight(m_VolcanoX);
    const int chamberY = crater + 140 + TruncToInt(rng.NextFloat() * 70.0f);

    // The Guardian's heart chamber: an ellipse 121 columns wide and 61 rows high.
    for (int i = -30; i <= 30; ++i) {
        for (int j = -60; j <= 60; ++j) {
            const float across = static_cast<float>(j * j) / 3600.0f + static_cast<float>(i * i) / 900.0f;
            if (across <= 1.0f) CarveCell(m_VolcanoX + j, chamberY + i);
        }
    }
    m_GuardianY = chamberY;

    // The conduit from the crater floor down to just above the chamber, wobbling sideways.
    float conduitX = static_cast<float>(m_VolcanoX);
    for (int y = crater + 2; y < chamberY - 24; ++y) {
        conduitX += (rng.NextFloat() - 0.5f) * 2.0f;
        const int halfWidth = 4 + TruncToInt(rng.NextFloat() * 2.0f);
        for (int k = -halfWidth; k <= halfWidth; ++k) CarveCell(TruncToInt(conduitX) + k, y);
    }

    // Lava tubes leave the chamber sideways, each with up to three magma pools along it.
    const int tubes = 3 + TruncToInt(rng.NextFloat() * 3.0f);
    for (int t = 0; t < tubes; ++t) {
        const bool left = rng.NextFloat() < 0.5f;
        const int offset = 20 + TruncToInt(rng.NextFloat() * 30.0f);
        const float speed = rng.NextFloat() * 0.8f + 0.6f;
        float slope = rng.NextFloat() * 0.9f - 0.3f;
        const int length = 150 + TruncToInt(rng.NextFloat() * 250.0f);
        const int r = 3 + TruncToInt(rng.NextFloat() * 2.0f);
        const int pools = std::min(1 + TruncToInt(rng.NextFloat() * 3.0f), 3);
        int poolSteps[3] = {};
        for (int p = 0; p < pools; ++p) poolSteps[p] = TruncToInt(rng.NextFloat() * static_cast<float>(length - 1));

        const int startX = left ? m_VolcanoX - offset : m_VolcanoX + offset;
        float x = static_cast<float>(startX);
        float y = static_cast<float>(chamberY);
        const float dx = m_VolcanoX > startX ? -speed : speed;  // away from the volcano's axis
        for (int k = 0; k < length; ++k) {
            CarveTubeStep(rng, x, y, dx, slope, -0.8f, 0.8f, r);
            for (int p = 0; p < pools; ++p) {
                if (poolSteps[p] != k) continue;
                const int half = 10 + TruncToInt(rng.NextFloat() * 15.0f);
                const int bottom = TruncToInt(y) + r;
                const int poolX = TruncToInt(x);
                m_MagmaPools.push_back({poolX - half, bottom - std::max(r, 1), poolX + half, bottom});
            }
        }
    }
}

void CaveWorldGenerator::CarveSlimeKingTunnels() {
    Pcg32Rng rng;
    rng.Seed(m_Settings.seed, kSlimeKingTunnelStream);
    // One tunnel leaves each side of the cavern and climbs toward the surface.
    for (const int side : {-1, 1}) {
        const float dirX = (rng.NextFloat() * 0.5f + 0.5f) * static_cast<float>(side);
        float slope = -0.5f - rng.NextFloat() * 0.3f;
        const int length = 260 + TruncToInt(rng.NextFloat() * 160.0f);
        const int r = 5 + TruncToInt(rng.NextFloat() * 2.0f);
        float x = static_cast<float>(m_SlimeKingX + side * 280);
        float y = static_cast<float>(m_SlimeKingY - 55);
        for (int k = 0; k < length; ++k) CarveTubeStep(rng, x, y, dirX, slope, -0.9f, 0.2f, r);
    }
}
