// CellVehicle: lifting and baking, the grid's own cell simulation, motion and the picture.
#include "world/CellVehicle.h"

#include "core/FloatToInt.h"
#include "world/CellPictureDrawer.h"
#include "world/ChunkStore.h"
#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace {

// Lifetime given to exhaust made from fuel, counted in grid steps: StepExhaust lowers byte 1 by
// one on each visit and clears the cell once it is 1 or less, so fresh exhaust lasts about a
// second at 30 steps per second.
constexpr std::uint8_t kFreshLifetime = 30;   // exhaust just made from fuel
constexpr int kPicksPerStep = 4;              // fuel cells thrust burns per grid step
constexpr int kSideFlow = 3;                  // cells a liquid looks sideways
// At y = 0 and below the full 600 applies. Above it, gravity falls off linearly and bottoms out at
// 1800 rows up: at m_Y = -900 it is 600 * (1 - 0.97 * 0.5) = 309, and from m_Y = -1800 upward it
// is 18.
constexpr float kGravity = 600.0f;            // cells/s² at and below the surface line
constexpr float kSpaceHeight = 1800.0f;       // rows above y = 0 where gravity is weakest ...
constexpr float kSpaceGravityCut = 0.97f;     // ... keeping 3 percent of it
// Divided by the count of Solid cells, so a heavier hull gains less speed. With 4 bottom exits,
// 200 solid cells and dt = 1/60, vy drops by 4 * 90000 / 200 / 60 = 30 cells/s.
constexpr float kExhaustPush = 90000.0f;      // per cell leaving, shared by the solid cells
constexpr float kSteerAccel = 180.0f;
constexpr float kDiveAccel = 100.0f;
// Raised to the power 30 * dt in Move, so the speed lost per second is the same at any frame rate.
constexpr float kDragPerTick = 0.98f;         // per 1/30 s
constexpr float kMaxSpeed = 400.0f;
constexpr float kWallBounce = -0.2f;
constexpr float kGroundBounce = -0.1f;

// One clock for every vessel: only the boarded one is stepped.
float s_GridClock = 0.0f;

// The whole world cell at (x, y) of a loaded chunk, with the chunk and the local position.
WorldChunk* ChunkOf(World& world, int x, int y, int& lx, int& ly) {
    // The shift-based split floors for negative coordinates too, so x = -1 gives chunk -1 and
    // local 255; the lookup is null when that chunk is not loaded.
    int cx = 0, cy = 0;
    WorldToChunkCoords(x, y, cx, cy, lx, ly);
    return world.Chunks().FindChunk(cx, cy);
}

} // namespace

// The clock is file-static, so every CellVehicle instance shares it.
float CellVehicle::GridClock() { return s_GridClock; }
void CellVehicle::ResetGridClock() { s_GridClock = 0.0f; }

// Xorshift32 with shifts 13, 17, 5; a nonzero state never turns to zero. Only the low 16 bits are
// used, divided by 65535, so the result lies in [0, 1] and can be exactly 1.
float CellVehicle::NextRandom() {
    std::uint32_t s = m_RngState;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    m_RngState = s;
    return static_cast<float>(s & 0xFFFFu) / 65535.0f;
}

// With material 0 this counts the empty cells, the margin included.
int CellVehicle::CountMaterial(std::uint8_t material) const {
    return static_cast<int>(std::count_if(m_Cells.begin(), m_Cells.end(), [&](const Cell& c) { return c.material == material; }));
}

// ---------------------------------------------------------------------------------------------
// Lifting and baking
// ---------------------------------------------------------------------------------------------

bool CellVehicle::Lift(World& world, int x0, int y0) {
    // Breadth-first within the square of 40 cells around the start; visited marks go on when a
    // cell is queued.
    constexpr int kSide = 2 * kSearchReach + 1;
    // The visited grid covers x0 - 40 .. x0 + 40 on each axis (81 x 81), offset by kSearchReach so
    // the start cell sits at its centre.
    std::vector<bool> visited(static_cast<std::size_t>(kSide * kSide), false);
    auto mark = [&](int x, int y) { visited[static_cast<std::size_t>((x - x0 + kSearchReach) + (y - y0 + kSearchReach) * kSide)] = true; };
    auto seen = [&](int x, int y) { return visited[static_cast<std::size_t>((x - x0 + kSearchReach) + (y - y0 + kSearchReach) * kSide)]; };

    struct Position {
        int x, y;
    };
    std::vector<Position> lifted;
    std::deque<Position> queue;
    queue.push_back({x0, y0});
    mark(x0, y0);
    // The BFS order decides which cells are kept when the kMaxCells cap cuts the search short.
    constexpr std::array<Position, 4> kNeighbours = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};  // below, above, right, left
    while (!queue.empty()) {
        const Position at = queue.front();
        queue.pop_front();
        // The start cell is lifted even if it is air. Once 2000 cells are taken the search stops;
        // cells still queued stay in the world.
        lifted.push_back(at);
        if (static_cast<int>(lifted.size()) >= kMaxCells) break;
        for (const Position d : kNeighbours) {
            const int nx = at.x + d.x;
            const int ny = at.y + d.y;
            // This bound check keeps mark and seen inside the visited array.
            if (std::abs(nx - x0) > kSearchReach || std::abs(ny - y0) > kSearchReach) continue;
            // Any non-air material joins the vessel, so touching ground is lifted along with it.
            if (seen(nx, ny) || world.GetCell(nx, ny).material == 0) continue;
            mark(nx, ny);
            queue.push_back({nx, ny});
        }
    }

    int minX = x0, maxX = x0, minY = y0, maxY = y0;
    for (const Position p : lifted) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The bounding box plus 10 empty cells on each side: a lifted span of 5 columns gives a grid
    // 25 wide.
    m_Width = maxX - minX + 1 + 2 * kMargin;
    m_Height = maxY - minY + 1 + 2 * kMargin;
    m_Cells.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), Cell{});
    for (const Position p : lifted) {
        const int j = p.x - minX + kMargin;
        const int i = p.y - minY + kMargin;
        const Cell cell = world.GetCell(p.x, p.y);
        CellAt(j, i) = cell;
        // When several consoles are lifted, the last one in BFS order becomes the seat. With none,
        // the seat keeps its earlier value.
        if (cell.material == kConsole) {
            m_SeatX = j;
            m_SeatY = i;
        }
        // Cleared only after the full four-byte cell has been copied into the grid.
        world.SetCell(p.x, p.y, 0);
    }
    // Places the grid so that cell (kMargin, kMargin) lies over world cell (minX, minY).
    m_X = static_cast<float>(minX - kMargin);
    m_Y = static_cast<float>(minY - kMargin);
    m_Vx = 0.0f;
    m_Vy = 0.0f;
    // A new lift drops any record of an earlier bake, so Unbake will refuse to run until the next
    // Bake.
    m_Overwritten.clear();
    m_Baked = false;
    FindSolidCells();
    MakeTexture();
    return true;
}

void CellVehicle::Bake(World& world) {
    if (m_Cells.empty()) return;
    // Floors the position the same way CollidesAt does, so the vessel is baked where it was last
    // tested for collision.
    const int fx = FloorToInt(m_X);
    const int fy = FloorToInt(m_Y);
    // Every chunk under the grid is there before the first write: a write into a missing chunk
    // would drop that cell of the vessel for good.
    for (int cy = fy >> 8; cy <= (fy + m_Height - 1) >> 8; ++cy) {
        for (int cx = fx >> 8; cx <= (fx + m_Width - 1) >> 8; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
    // Only the latest bake is recorded.
    m_Overwritten.clear();
    for (int i = 0; i < m_Height; ++i) {
        for (int j = 0; j < m_Width; ++j) {
            const Cell& cell = CellAt(j, i);
            // Empty grid cells leave the world untouched, so the margin clears nothing.
            if (cell.material == 0) continue;
            const int x = fx + j;
            const int y = fy + i;
            // Recorded before the write so that Unbake can put back all four bytes.
            m_Overwritten.push_back({x, y, world.GetCell(x, y)});
            world.SetCell(x, y, cell.material);
            int lx = 0, ly = 0;
            // SetCell takes only the material, so health is copied separately, straight into the
            // chunk.
            if (WorldChunk* chunk = ChunkOf(world, x, y, lx, ly)) chunk->SetCellHealth(lx, ly, cell.health);
        }
    }
    m_Baked = true;
    // With the texture destroyed, the size check in RebuildTexture makes it draw nothing while the
    // vessel is baked.
    m_Texture.Destroy();
}

bool CellVehicle::Unbake(World& world) {
    if (!m_Baked) return false;
    // Newest first, so a cell written twice ends as it was before the first write.
    for (auto it = m_Overwritten.rbegin(); it != m_Overwritten.rend(); ++it) {
        // Through SetCell first, so the furniture the world keeps track of follows; then all four
        // bytes as they were.
        world.SetCell(it->x, it->y, it->was.material);
        int lx = 0, ly = 0;
        if (WorldChunk* chunk = ChunkOf(world, it->x, it->y, lx, ly)) chunk->SetCellRaw(lx, ly, it->was);
    }
    m_Overwritten.clear();
    m_Baked = false;
    // The grid itself was never changed by Bake, so only the picture needs rebuilding.
    MakeTexture();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Per frame
// ---------------------------------------------------------------------------------------------

void CellVehicle::Update(World& world, float dt, bool thrust, bool left, bool right, bool down) {
    // Capping the backlog at 0.1 s allows at most three grid steps per call. For example, dt =
    // 0.05 runs one step and leaves about 0.0167 s for the next call.
    s_GridClock += dt;
    if (s_GridClock > kMaxStepBacklog) s_GridClock = kMaxStepBacklog;
    while (s_GridClock >= kGridStepSeconds) {
        GridStep(thrust);
        s_GridClock -= kGridStepSeconds;
    }
    // Motion runs once per frame, even when no grid step ran, using the exit counts of the latest
    // grid step.
    Move(world, dt, left, right, down);
    RebuildTexture();
}

void CellVehicle::GridStep(bool thrust) {
    // Stamps cycle 1 .. 255 and skip 0; 255 wraps to 1.
    m_Stamp = static_cast<std::uint8_t>(m_Stamp % 255 + 1);
    // Alternating the column order keeps liquids and other movers from drifting toward one side.
    m_ScanLeftToRight = !m_ScanLeftToRight;
    m_ExitsBottom = m_ExitsTop = m_ExitsLeft = m_ExitsRight = 0;

    if (thrust) {
        // Fuel indices are gathered anew because the fuel count changes every step.
        m_FuelScratch.clear();
        for (int index = 0; index < static_cast<int>(m_Cells.size()); ++index) {
            if (m_Cells[static_cast<std::size_t>(index)].material == kFuel) m_FuelScratch.push_back(index);
        }
        const int count = static_cast<int>(m_FuelScratch.size());
        for (int pick = 0; pick < std::min(count, kPicksPerStep); ++pick) {
            // Picks may repeat, so fewer than four cells can burn. With 10 fuel cells and a draw
            // of 0.73 the pick is index 7; a draw of exactly 1 is clamped to the last index.
            const int at = std::min(TruncToInt(static_cast<float>(count) * NextRandom()), count - 1);
            Cell& cell = m_Cells[static_cast<std::size_t>(m_FuelScratch[static_cast<std::size_t>(at)])];
            cell.material = kExhaust;
            cell.health = kFreshLifetime;
        }
    }

    // Bottom-up, so a column of liquid can fall one row together in a single step.
    for (int i = m_Height - 1; i >= 0; --i) {
        for (int n = 0; n < m_Width; ++n) {
            const int j = m_ScanLeftToRight ? n : m_Width - 1 - n;
            const Cell& cell = CellAt(j, i);
            // A stamped cell has already moved or ignited this step and is skipped.
            if (cell.material == 0 || cell.stamp == m_Stamp) continue;
            if (cell.material == kFuel) {
                StepFuel(j, i);
            } else if (cell.material == kExhaust || cell.material == kFlame) {
                StepExhaust(j, i);
            } else if (MaterialDatabase::Get(cell.material).category == MaterialCategory::Liquid) {
                StepLiquid(j, i);
            }
        }
    }
}

void CellVehicle::MoveCell(int j, int i, int tj, int ti) {
    // The source is stamped before the swap so that the moved cell carries the stamp to its new
    // place.
    CellAt(j, i).stamp = m_Stamp;
    std::swap(CellAt(j, i), CellAt(tj, ti));
}

void CellVehicle::LeaveGrid(int j, int i, int& exits) {
    exits += 1;
    // The cleared cell is gone from the vessel for good; only the exit count remains to produce
    // thrust.
    CellAt(j, i) = Cell{};
}

// Fuel ignites when any of its four neighbours holds exhaust or flame. The new exhaust is stamped,
// so it is not also drifted in the same step.
void CellVehicle::StepFuel(int j, int i) {
    constexpr std::array<std::array<int, 2>, 4> kNeighbours = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};
    for (const auto& d : kNeighbours) {
        const int nj = j + d[0];
        const int ni = i + d[1];
        if (!Inside(nj, ni)) continue;
        const std::uint8_t near = CellAt(nj, ni).material;
        if (near == kExhaust || near == kFlame) {
            Cell& cell = CellAt(j, i);
            cell.material = kExhaust;
            cell.health = kFreshLifetime;
            cell.stamp = m_Stamp;
            return;
        }
    }
}

void CellVehicle::StepLiquid(int j, int i) {
    // A liquid in the bottom row drains through the bottom, which pushes the vessel upward.
    if (i == m_Height - 1) {
        LeaveGrid(j, i, m_ExitsBottom);
        return;
    }
    if (IsEmpty(j, i + 1)) {
        MoveCell(j, i, j, i + 1);
        return;
    }
    // One random side is tried first, both for the diagonal fall and for the sideways flow.
    const int first = NextRandom() < 0.5f ? -1 : 1;
    for (const int side : {first, -first}) {
        if (Inside(j + side, i + 1) && IsEmpty(j + side, i + 1)) {
            MoveCell(j, i, j + side, i + 1);
            return;
        }
    }
    if (FlowSideways(j, i, first)) return;
    FlowSideways(j, i, -first);
}

// Looks up to 3 cells to one side and passes over any non-empty cell that is not Solid. If it
// reaches the grid edge first, the cell leaves: a liquid at j = 1 next to a filled j = 0, flowing
// left, reaches j = -1 and exits left.
bool CellVehicle::FlowSideways(int j, int i, int side) {
    for (int k = 1; k <= kSideFlow; ++k) {
        const int tj = j + side * k;
        if (!Inside(tj, i)) {
            LeaveGrid(j, i, side < 0 ? m_ExitsLeft : m_ExitsRight);
            return true;
        }
        const Cell& target = CellAt(tj, i);
        if (target.material == 0) {
            MoveCell(j, i, tj, i);
            return true;
        }
        if (MaterialDatabase::Get(target.material).category == MaterialCategory::Solid) return false;
    }
    return false;
}

void CellVehicle::StepExhaust(int j, int i) {
    Cell& cell = CellAt(j, i);
    // Flame uses the same rule, with its lifetime in byte 1; a cell at 1 or less vanishes without
    // moving.
    if (cell.health <= 1) {
        cell = Cell{};
        return;
    }
    cell.health = static_cast<std::uint8_t>(cell.health - 1);
    // A draw of exactly 1 gives 4, which falls to the default case and moves right.
    const int direction = TruncToInt(NextRandom() * 4.0f);
    int tj = j, ti = i;
    int* exits = &m_ExitsRight;
    switch (direction) {
    case 0:
        ti = i - 1;
        exits = &m_ExitsTop;
        break;
    case 1:
        ti = i + 1;
        exits = &m_ExitsBottom;
        break;
    case 2:
        tj = j - 1;
        exits = &m_ExitsLeft;
        break;
    default:
        tj = j + 1;
        break;
    }
    if (!Inside(tj, ti)) {
        LeaveGrid(j, i, *exits);
        return;
    }
    // When the target is occupied the cell stays, having still lost one step of lifetime.
    if (IsEmpty(tj, ti)) MoveCell(j, i, tj, ti);
}

void CellVehicle::Move(const World& world, float dt, bool left, bool right, bool down) {
    // At least 1, so a vessel without Solid cells still gives a nonzero divisor.
    const float mass = static_cast<float>(std::max(static_cast<int>(m_SolidCells.size()), 1));
    const float lift = m_Y < 0.0f ? std::min(-m_Y / kSpaceHeight, 1.0f) : 0.0f;
    float vy = m_Vy + (1.0f - kSpaceGravityCut * lift) * kGravity * dt -
               static_cast<float>(m_ExitsBottom) * kExhaustPush / mass * dt;
    // Cells leaving on the left push the vessel right, and cells leaving on the right push it
    // left.
    float vx = m_Vx + static_cast<float>(m_ExitsLeft - m_ExitsRight) * kExhaustPush / mass * dt;
    if (left) vx -= kSteerAccel * dt;
    if (right) vx += kSteerAccel * dt;
    if (down) vy += kDiveAccel * dt;
    const float drag = std::pow(kDragPerTick, 30.0f * dt);
    m_Vx = std::clamp(vx * drag, -kMaxSpeed, kMaxSpeed);
    m_Vy = std::clamp(vy * drag, -kMaxSpeed, kMaxSpeed);

    // Axes are resolved one at a time, so a vessel blocked sideways can still fall or rise.
    const float oldX = m_X;
    m_X += m_Vx * dt;
    if (CollidesAt(world, m_X, m_Y)) {
        m_X = oldX;
        m_Vx *= kWallBounce;
    }
    const float oldY = m_Y;
    m_Y += m_Vy * dt;
    m_Grounded = false;
    if (CollidesAt(world, m_X, m_Y)) {
        m_Y = oldY;
        // Grounded only when a downward move was stopped. The bounce keeps a tenth of the speed,
        // reversed.
        m_Grounded = m_Vy > 0.0f;
        m_Vy *= kGroundBounce;
    }
}

bool CellVehicle::CollidesAt(const World& world, float x, float y) const {
    const int fx = FloorToInt(x);
    const int fy = FloorToInt(y);
    for (const int index : m_SolidCells) {
        // Grid index split back into column (index % width) and row (index / width), offset by the
        // floored position.
        const std::uint8_t there = world.GetCell(fx + index % m_Width, fy + index / m_Width).material;
        if (there == 0) continue;
        const MaterialCategory category = MaterialDatabase::Get(there).category;
        // Liquids and other categories never block the hull.
        if (category == MaterialCategory::Powder || category == MaterialCategory::Solid) return true;
    }
    return false;
}

void CellVehicle::FindSolidCells() {
    m_SolidCells.clear();
    for (int index = 0; index < static_cast<int>(m_Cells.size()); ++index) {
        const std::uint8_t material = m_Cells[static_cast<std::size_t>(index)].material;
        // Built once per lift; Solid cells never move inside the grid, so the list stays valid.
        if (material != 0 && MaterialDatabase::Get(material).category == MaterialCategory::Solid) m_SolidCells.push_back(index);
    }
}

// ---------------------------------------------------------------------------------------------
// Picture
// ---------------------------------------------------------------------------------------------

void CellVehicle::MakeTexture() {
    m_Texture.Create(m_Width, m_Height);
    m_Texture.CreateTexture();  // without a GL context the picture stays on the CPU
    RebuildTexture();
}

void CellVehicle::RebuildTexture() {
    // A texture whose size differs from the grid, such as a destroyed one after Bake, means
    // nothing is drawn.
    if (m_Texture.GetWidth() != m_Width || m_Texture.GetHeight() != m_Height) return;  // baked: no picture
    for (int i = 0; i < m_Height; ++i) {
        for (int j = 0; j < m_Width; ++j) {
            const Cell& cell = CellAt(j, i);
            if (cell.material == 0) {
                // Empty cells are fully transparent.
                m_Texture.SetPixel(j, i, 0, 0, 0, 0);
                continue;
            }
            const Material& m = MaterialDatabase::Get(cell.material);
            int r = m.Red(), g = m.Green(), b = m.Blue();
            std::uint32_t texel = 0;
            // An atlas texel replaces the flat colour; red is its lowest byte, then green, then
            // blue.
            if (MaterialTextureAtlas::TrySampleTexel(cell.material, j, i, texel)) {
                r = static_cast<int>(texel & 0xFF);
                g = static_cast<int>((texel >> 8) & 0xFF);
                b = static_cast<int>((texel >> 16) & 0xFF);
            }
            // Burning cells show their age: a flame cools from white-yellow to dark red, exhaust
            // from white through cyan to dark blue.
            if (cell.material == kFlame) {
                // Flame health 45 gives t = 0.75 and u = 0.5, so g = 187 and b = 90. At t = 0.5
                // both branches give (255, 120, 0).
                const float t = std::clamp(static_cast<float>(cell.health) / 60.0f, 0.0f, 1.0f);
                if (t > 0.5f) {
                    const float u = (t - 0.5f) * 2.0f;
                    r = 255;
                    g = TruncToInt(120.0f + 135.0f * u);
                    b = TruncToInt(180.0f * u);
                } else {
                    r = TruncToInt(120.0f + 270.0f * t);
                    g = TruncToInt(240.0f * t);
                    b = 0;
                }
            } else if (cell.material == kExhaust) {
                // Exhaust health 30 gives white (255, 255, 255), health 15 gives (0, 255, 220),
                // and health 3 gives t = 0.1, so g = 51 and b = 124.
                const float t = std::clamp(static_cast<float>(cell.health) / 30.0f, 0.0f, 1.0f);
                if (t > 0.5f) {
                    const float u = (t - 0.5f) * 2.0f;
                    r = TruncToInt(255.0f * u);
                    g = 255;
                    b = 220 + TruncToInt(35.0f * u);
                } else {
                    r = 0;
                    g = TruncToInt(510.0f * t);
                    b = TruncToInt(100.0f + 240.0f * t);
                }
            }
            // Alpha always comes from the material, even where the colour came from the atlas.
            m_Texture.SetPixel(j, i, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                               m.Alpha());
        }
    }
    // The whole picture is marked dirty and uploaded on each rebuild.
    m_Texture.MarkAllDirty();
    m_Texture.Upload();
    m_Texture.ClearDirty();
}

void CellVehicle::Render(CellPictureDrawer& drawer, const Camera& camera, const Window& window) {
    // No GPU texture, whether because the vessel is baked or there is no GL context, means nothing
    // is drawn.
    if (m_Texture.GetTexture() == 0) return;
    drawer.DrawCellPicture(m_Texture, m_X, m_Y, camera, window);
}
