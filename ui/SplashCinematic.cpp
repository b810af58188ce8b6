// SplashCinematic: the frame of the opening cinematic, in its fixed order.
#include "ui/SplashCinematic.h"

#include "audio/SFXManager.h"
#include "core/FloatToInt.h"
#include "ui/MenuBackdropWorld.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Region = MenuBackdropWorld;

// Each column's front is offset by -8 .. 8 rows, so the ground rises ragged rather than as a ruler
// line. A hash of the column alone: the same column always rises with the same offset.
struct ColumnJitter {
    // One offset per column of the region, indexed by x - kMinX.
    std::array<int, Region::kWidth> rows{};
    ColumnJitter() {
        for (int x = Region::kMinX; x <= Region::kMaxX; ++x) {
            // The column is hashed by multiplication, its high bits are folded in by the xor and
            // shift, and then % 17 - 8 gives an offset in -8 .. 8.
            const std::uint32_t h = static_cast<std::uint32_t>(x) * 2654435761u;
            rows[static_cast<std::size_t>(x - Region::kMinX)] = static_cast<int>((h ^ (h >> 15)) % 17u) - 8;
        }
    }
};

const ColumnJitter& Jitter() {
    // Built on first use and shared by every later frame.
    static const ColumnJitter jitter;
    return jitter;
}

} // namespace

SplashCinematic::Frame SplashCinematic::Update(MenuBackdropWorld& backdrop, float dt, bool skip) {
    Frame frame;
    // After the end the result stays default, so finished is true only on the frame the splash
    // ended.
    if (m_Finished) return frame;
    if (!m_SplashPrepared) Prepare(backdrop);

    m_SplashTime += dt;
    m_SplashFade = std::min(m_SplashTime / kFadeSeconds, 1.0f);
    // The rise sound plays once, on the first update where the time crosses from 0 or below to
    // above 0. A first frame with dt 0 delays it.
    if (m_SplashTime - dt <= 0.0f && m_SplashTime > 0.0f) backdrop.Systems().sfx->Play("splash_rise");

    Rise(backdrop);
    if (m_SplashTime >= kSweepStart) SweepCrystal(backdrop);
    if (m_SplashTime >= kAnimalsStart) {
        // One animal is due at 3.8 s, plus one per 0.14 s after that, up to kAnimalCount. At 4.1
        // s: 0.3 / 0.14 truncates to 2, so 3 are due. Each spawn gets the count so far as its
        // index.
        const int due = std::min(1 + TruncToInt((m_SplashTime - kAnimalsStart) / kAnimalInterval),
                                 MenuBackdropWorld::kAnimalCount);
        while (m_SplashAnimalsSpawned < due) backdrop.SpawnSplashAnimals(m_SplashAnimalsSpawned++);
    }
    // The simulation steps after this frame's stamping, so it acts on the cells just placed.
    backdrop.Advance(dt, false);

    // A skip ends the splash on the same frame, after this frame's step. Finish stamps in whatever
    // is still missing.
    if (m_SplashTime >= kEndSeconds || skip) {
        Finish(backdrop);
        frame.finished = true;
    }
    return frame;
}

void SplashCinematic::Prepare(MenuBackdropWorld& backdrop) {
    backdrop.Build(false);
    World& world = *backdrop.Systems().world;
    // The snapshot holds every region cell, starting as air. Each non-air cell is copied and then
    // cleared, so the region starts empty.
    m_SplashSnapshot.assign(static_cast<std::size_t>(Region::kCellCount), Region::kAir);
    for (int y = Region::kMinY; y <= Region::kMaxY; ++y) {
        for (int x = Region::kMinX; x <= Region::kMaxX; ++x) {
            const std::uint8_t material = world.GetCell(x, y).material;
            m_SplashSnapshot[static_cast<std::size_t>(Region::RegionIndex(x, y))] = material;
            if (material != Region::kAir) world.SetCell(x, y, Region::kAir);
        }
    }
    // The crystal column starts at kMinX here, not at the member's -512, which bounds the first
    // sweep's column range.
    m_SplashRiseFront = kRiseFrontStart;
    m_SplashCrystalColumn = Region::kMinX;
    m_SplashAnimalsSpawned = 0;
    m_SplashPrepared = true;
}

void SplashCinematic::Rise(MenuBackdropWorld& backdrop) {
    const float p = std::clamp((m_SplashTime - kRiseStart) / kRiseSeconds, 0.0f, 1.0f);
    // Smoothstep easing: p = 0.5 gives 0.25 * 2 = 0.5, so the front is at 300 - 195 = 105. The
    // front only moves up, toward smaller rows.
    const float front = kRiseFrontStart - kRiseTravel * p * p * (3.0f - 2.0f * p);
    if (m_SplashRiseFront <= front) return;

    // Only the band between the last front and this one (widened by the jitter), however far
    // apart a long frame put them.
    World& world = *backdrop.Systems().world;
    const ColumnJitter& jitter = Jitter();
    // Rows from floor(front) - 10 to ceil(previous front) + 10, clamped to the region. The margin
    // covers the jitter of -8 .. 8.
    const int firstRow = std::max(FloorToInt(front) - kRiseMargin, Region::kMinY);
    const int lastRow = std::min(TruncToInt(std::ceil(m_SplashRiseFront)) + kRiseMargin, Region::kMaxY);
    for (int y = firstRow; y <= lastRow; ++y) {
        const float row = static_cast<float>(y);
        for (int x = Region::kMinX; x <= Region::kMaxX; ++x) {
            const std::uint8_t material = m_SplashSnapshot[static_cast<std::size_t>(Region::RegionIndex(x, y))];
            // Crystal is left to the sweep, and air has nothing to stamp.
            if (material == Region::kAir || material == Region::kCrystal) continue;
            const float j = static_cast<float>(jitter.rows[static_cast<std::size_t>(x - Region::kMinX)]);
            // A cell is filled when its row lies in [front + j, previous front + j). Consecutive
            // bands meet exactly, so each row of a column is passed once.
            if (row < front + j || row >= m_SplashRiseFront + j) continue;
            // Cells are written only into air, so material the simulation moved there is kept.
            if (world.GetCell(x, y).material == Region::kAir) world.SetCell(x, y, material);
        }
    }
    m_SplashRiseFront = front;
}

void SplashCinematic::SweepCrystal(MenuBackdropWorld& backdrop) {
    // q runs 0 .. 1 over the second after kSweepStart, so the column goes from -140 to 160.
    const float q = std::clamp(m_SplashTime - kSweepStart, 0.0f, 1.0f);
    const int column = kSweepFirstColumn + TruncToInt(static_cast<float>(kSweepWidth) * q);
    if (column <= m_SplashCrystalColumn) return;

    World& world = *backdrop.Systems().world;
    // The previous column is included again, which is harmless since only air is written. The
    // first sweep starts at the region's left edge.
    const int firstColumn = std::max(m_SplashCrystalColumn, Region::kMinX);
    const int lastColumn = std::min(column, Region::kMaxX);
    for (int x = firstColumn; x <= lastColumn; ++x) {
        // Crystal is looked for only in rows above 0.
        for (int y = Region::kMinY; y < 0; ++y) {
            if (m_SplashSnapshot[static_cast<std::size_t>(Region::RegionIndex(x, y))] != Region::kCrystal) continue;
            if (world.GetCell(x, y).material == Region::kAir) world.SetCell(x, y, Region::kCrystal);
        }
    }
    // One chime per threshold passed, however many one frame passes.
    for (int threshold : kChimeColumns) {
        // Example: a previous column of -90 and a new column of -30 pass -85 and -59, so two
        // chimes play in this frame.
        if (m_SplashCrystalColumn < threshold && threshold <= column) backdrop.Systems().sfx->Play("crystal_chime");
    }
    m_SplashCrystalColumn = column;
}

void SplashCinematic::Finish(MenuBackdropWorld& backdrop) {
    World& world = *backdrop.Systems().world;
    for (int y = Region::kMinY; y <= Region::kMaxY; ++y) {
        for (int x = Region::kMinX; x <= Region::kMaxX; ++x) {
            const std::uint8_t material = m_SplashSnapshot[static_cast<std::size_t>(Region::RegionIndex(x, y))];
            // Every missing non-air cell, crystal included, is stamped, but only into air.
            if (material != Region::kAir && world.GetCell(x, y).material == Region::kAir) world.SetCell(x, y, material);
        }
    }
    while (m_SplashAnimalsSpawned < MenuBackdropWorld::kAnimalCount) backdrop.SpawnSplashAnimals(m_SplashAnimalsSpawned++);
    // Swapping with an empty vector releases the capacity, which clear alone would keep.
    std::vector<std::uint8_t>().swap(m_SplashSnapshot);  // the half megabyte goes with the splash
    m_SplashFade = 1.0f;
    m_Finished = true;
}
