// PhysicsBodySystem: spawning, the per-frame motion of the bodies, settling and their pictures.
#include "world/PhysicsBodySystem.h"

#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/CellPictureDrawer.h"
#include "world/ChunkStore.h"
#include "world/CreatureHits.h"
#include "world/ExplosionSystem.h"
#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/World.h"
#include "world/WorldPlayer.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves are consumed in steps until the leftover falls below this, so float remainders such as
// 1e-7 never cost one more collision test.
constexpr float kMoveEpsilon = 0.0001f;      // a remaining move below this is done
constexpr float kBounceSpeed = 60.0f;        // landing faster than this bounces ...
constexpr float kBounceFactor = -0.2f;       // ... back at a fifth of the speed
constexpr float kGroundFriction = 0.85f;     // per frame on support
constexpr float kRestSpeed = 4.0f;           // below this on both axes, on support, it sleeps
constexpr float kSlimeHitSpeed = 40.0f;      // slower bodies hurt no slime
constexpr float kSlimeDamagePerMassSpeed = 0.002f;
constexpr float kSlimeReach = 0.75f;         // of the body's width, around its bottom centre
constexpr float kHitCooldownAfterHit = 0.5f;
constexpr float kHitCooldownAfterMiss = 0.1f;
constexpr float kBuoyancy = 300.0f;          // lift of a body in water, cells/s² per unit of lightness
constexpr float kLiquidDrag = 1.8f;          // per second, scaled by the share in liquid
constexpr float kBlastImpulse = 8.0f;
constexpr float kPlayerHalfWidth = 2.0f;     // the player's box: x - 2 .. x + 2, y .. y + 8
constexpr float kPlayerHeight = 8.0f;
constexpr int kHeadroomRows = 4;             // a body lifts the player only with these rows free above it

// Reads world cells, remembering the chunk of the last one: nearly every cell a body touches lies
// in the chunk of the one before.
class CellReader {
public:
    // Holds a reference to the world's chunk store, so a reader must not outlive the world; every
    // rule below builds a fresh one per call, so no cached chunk pointer survives past that call.
    explicit CellReader(const World& world) : m_Store(world.Chunks()) {}

    // The cell, air when its chunk is not loaded.
    Cell At(int x, int y) {
        const int cx = x >> 8;  // floor division by 256, negatives included
        const int cy = y >> 8;
        // m_Looked forces the first lookup, since the cached coordinates start at chunk (0, 0)
        // with nothing fetched. A missing chunk is cached as null too, so repeated reads there
        // stay cheap.
        if (cx != m_ChunkX || cy != m_ChunkY || !m_Looked) {
            m_Chunk = m_Store.FindChunk(cx, cy);
            m_ChunkX = cx;
            m_ChunkY = cy;
            m_Looked = true;
        }
        if (!m_Chunk) return Cell{};
        // Masking gives a local coordinate from 0 to kSize - 1 even for negative x, e.g. x = -1
        // lands in chunk -1 at its last column; this matches the shift above only while kSize is
        // 256.
        return m_Chunk->GetCell(x & (WorldChunk::kSize - 1), y & (WorldChunk::kSize - 1));
    }
    MaterialCategory CategoryAt(int x, int y) { return MaterialDatabase::Get(At(x, y).material).category; }

private:
    const ChunkStore& m_Store;
    const WorldChunk* m_Chunk = nullptr;
    int m_ChunkX = 0;
    int m_ChunkY = 0;
    bool m_Looked = false;
};

// The cells a collision can reach (on the border of the grid, or beside an empty cell inside it).
void FindEdgeCells(PhysicsBody& body) {
    // Rebuilt from scratch, so it must run again whenever the cells change (at spawn and after a
    // blast), or collisions would test stale indices.
    body.edgeCells.clear();
    const int w = body.width;
    const int h = body.height;
    auto empty = [&](int j, int i) { return body.cells[static_cast<std::size_t>(j + i * w)] == 0; };
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            if (empty(j, i)) continue;
            // The border test comes first and short-circuits, so the neighbour lookups run only
            // for interior cells and never index outside the grid.
            const bool border = j == 0 || i == 0 || j == w - 1 || i == h - 1;
            if (border || empty(j + 1, i) || empty(j - 1, i) || empty(j, i + 1) || empty(j, i - 1)) {
                body.edgeCells.push_back(j + i * w);
            }
        }
    }
}

// Mass and average density from the cells; the number of non-empty cells.
int Weigh(PhysicsBody& body) {
    // For example, densities 2, 2 and 5 plus one empty cell give mass 9, count 3 and average
    // density 3.
    int count = 0;
    body.mass = 0.0f;
    for (const std::uint8_t material : body.cells) {
        if (material == 0) continue;
        body.mass += MaterialDatabase::Get(material).density;
        ++count;
    }
    // A body with no cells gets an average of 0 instead of a division by zero; SpawnBody and
    // CheckBlastPowder use the returned count to drop such a body.
    body.averageDensity = count > 0 ? body.mass / static_cast<float>(count) : 0.0f;
    return count;
}

bool HoldsMaterial(const PhysicsBody& body, std::uint8_t material) {
    return std::find(body.cells.begin(), body.cells.end(), material) != body.cells.end();
}

float Clamp(float v, float low, float high) { return std::min(high, std::max(low, v)); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Rules of one body
// ---------------------------------------------------------------------------------------------

bool PhysicsBodySystem::CollidesAt(const World& world, const PhysicsBody& body, float x, float y) {
    CellReader reader(world);
    // Positions floor toward minus infinity, so a body at x = -0.5 occupies column -1, not 0. Only
    // edge cells are tested: an interior cell has body cells on all four sides, and each step is
    // under one cell, so an edge cell meets a solid first.
    const int fx = FloorToInt(x);
    const int fy = FloorToInt(y);
    for (const int index : body.edgeCells) {
        const int j = index % body.width;
        const int i = index / body.width;
        if (reader.CategoryAt(fx + j, fy + i) == MaterialCategory::Solid) return true;
    }
    return false;
}

bool PhysicsBodySystem::HasSupport(const World& world, const PhysicsBody& body) {
    CellReader reader(world);
    const int fx = FloorToInt(body.x);
    const int fy = FloorToInt(body.y);
    // Each column is walked from the bottom row upward, and the first non-empty cell found is that
    // column's lowest. The cell just below it (y + 1, since y grows downward) is then tested.
    for (int j = 0; j < body.width; ++j) {
        for (int i = body.height - 1; i >= 0; --i) {
            if (body.cells[static_cast<std::size_t>(j + i * body.width)] == 0) continue;
            if (reader.CategoryAt(fx + j, fy + i + 1) == MaterialCategory::Solid) return true;
            break;  // only the lowest cell of a column stands on anything
        }
    }
    return false;
}

float PhysicsBodySystem::LiquidFraction(const World& world, const PhysicsBody& body) {
    CellReader reader(world);
    const int fx = FloorToInt(body.x);
    const int fy = FloorToInt(body.y);
    int cells = 0;
    int wet = 0;
    for (int i = 0; i < body.height; ++i) {
        for (int j = 0; j < body.width; ++j) {
            if (body.cells[static_cast<std::size_t>(j + i * body.width)] == 0) continue;
            ++cells;
            if (reader.CategoryAt(fx + j, fy + i) == MaterialCategory::Liquid) ++wet;
        }
    }
    // Only non-empty cells count, e.g. 6 of 12 cells in water give 0.5; an all-empty body returns
    // 0.
    return cells > 0 ? static_cast<float>(wet) / static_cast<float>(cells) : 0.0f;
}

bool PhysicsBodySystem::OverlapsPlayer(const PhysicsBody& body, float x, float y, const WorldPlayer& player) {
    const float left = player.GetX() - kPlayerHalfWidth;
    const float right = player.GetX() + kPlayerHalfWidth;
    const float top = player.GetY();
    const float bottom = player.GetY() + kPlayerHeight;
    // A cheap bounding-box reject first. The player's box spans GetX() ± 2 across and GetY() to
    // GetY() + 8 down; all comparisons are strict, so touching edges is no overlap.
    if (!(x < right && x + static_cast<float>(body.width) > left && y < bottom && y + static_cast<float>(body.height) > top)) {
        return false;
    }
    for (int i = 0; i < body.height; ++i) {
        const float cellTop = y + static_cast<float>(i);
        // Rows outside the player's height skip the column loop entirely.
        if (!(cellTop < bottom && cellTop + 1.0f > top)) continue;
        for (int j = 0; j < body.width; ++j) {
            if (body.cells[static_cast<std::size_t>(j + i * body.width)] == 0) continue;
            const float cellLeft = x + static_cast<float>(j);
            if (cellLeft < right && cellLeft + 1.0f > left) return true;
        }
    }
    return false;
}

float PhysicsBodySystem::GetWaterDensity() {
    std::uint8_t water = 0;
    // Looked up by name on every call. When water is missing, material 0's density is returned
    // instead, and the static flag keeps the warning to one per process.
    if (MaterialDatabase::TryFindIdByName("water", water)) return MaterialDatabase::Get(water).density;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Logger::Log(LogLevel::WARN, "PhysicsBodySystem: material 'water' not found; buoyancy using density 1.0");
    }
    return MaterialDatabase::Get(0).density;
}

bool PhysicsBodySystem::TouchesUnloadedChunk(const World& world, const PhysicsBody& body, float reach) {
    // Clamping the reach to a million keeps the rounded margin inside int range for a huge or
    // infinite reach.
    const int margin = TruncToInt(std::ceil(std::min(reach, 1.0e6f)));
    const int fx = FloorToInt(body.x);
    const int fy = FloorToInt(body.y);
    // Example: fx = 250, width 10 and margin 3 give cx0 = 247 >> 8 = 0 and cx1 = 263 >> 8 = 1, so
    // chunks 0 and 1 of each chunk row are checked.
    const int cx0 = (fx - margin) >> 8;
    const int cx1 = (fx + body.width + margin) >> 8;
    const int cy0 = (fy - margin) >> 8;
    const int cy1 = (fy + body.height + margin) >> 8;
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            if (!world.Chunks().FindChunk(cx, cy)) return true;
        }
    }
    return false;
}

void PhysicsBodySystem::RebuildTexture(PhysicsBody& body) {
    if (!body.texture) return;
    PixelBuffer& picture = *body.texture;
    for (int i = 0; i < body.height; ++i) {
        for (int j = 0; j < body.width; ++j) {
            const std::uint8_t id = body.cells[static_cast<std::size_t>(j + i * body.width)];
            // Empty cells become fully transparent, so the drawn picture keeps the body's outline.
            if (id == 0) {
                picture.SetPixel(j, i, 0, 0, 0, 0);
                continue;
            }
            const Material& m = MaterialDatabase::Get(id);
            std::uint32_t texel = 0;
            // The atlas texel holds red in the low byte, then green, then blue; alpha always comes
            // from the material, not from the texel.
            if (MaterialTextureAtlas::TrySampleTexel(id, j, i, texel)) {
                picture.SetPixel(j, i, static_cast<std::uint8_t>(texel), static_cast<std::uint8_t>(texel >> 8),
                                 static_cast<std::uint8_t>(texel >> 16), m.Alpha());
                continue;
            }
            float rgb[3] = {static_cast<float>(m.Red()), static_cast<float>(m.Green()), static_cast<float>(m.Blue())};
            if (m.colorNoise > 0.0f && m.Alpha() != 0) {
                // A fixed jitter of the body-local position, so a body keeps its grain as it moves.
                const std::uint32_t s = static_cast<std::uint32_t>(i) * 668265263u + static_cast<std::uint32_t>(j) * 374761393u;
                const std::uint32_t h = (s ^ (s >> 13)) * 1274126177u;
                const float noise =
                    static_cast<float>(static_cast<std::int64_t>((h ^ (h >> 16)) & 0x7fffffffu) - 0x40000000) / 1073741824.0f;
                for (float& channel : rgb) channel = Clamp(channel * (1.0f + noise * m.colorNoise), 0.0f, 255.0f);
            }
            picture.SetPixel(j, i, static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                             static_cast<std::uint8_t>(rgb[2]), m.Alpha());
        }
    }
    picture.MarkAllDirty();
    picture.Upload();
    picture.ClearDirty();
}

// ---------------------------------------------------------------------------------------------
// Bodies coming and going
// ---------------------------------------------------------------------------------------------

int PhysicsBodySystem::SpawnBody(const std::vector<std::uint8_t>& materials, int width, int height, float x, float y,
                                 World& world) {
    if (width < 1 || height < 1) return -1;
    // Width and height are checked first, so the casts to size_t are never of negatives; the
    // size_t product keeps the area check free of int overflow.
    if (materials.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return -1;

    PhysicsBody body;
    body.width = width;
    body.height = height;
    body.cells = materials;
    body.x = x;
    body.y = y;
    const int count = Weigh(body);
    // Nothing to add means nothing to make room for: no resting body is settled for it.
    if (count == 0) return -1;

    // At the cap, the first resting body in index order that lies wholly in loaded chunks (reach
    // 0) is settled back into the grid. Moving bodies are never chosen.
    if (Count() >= kMaxBodies) {
        int victim = -1;
        for (int i = 0; i < Count(); ++i) {
            const PhysicsBody& candidate = m_Bodies[static_cast<std::size_t>(i)];
            if (candidate.resting && !TouchesUnloadedChunk(world, candidate, 0.0f)) {
                victim = i;
                break;
            }
        }
        if (victim < 0) return -1;
        // SettleBody removes the victim, so every body after it shifts down one index; any index
        // held from before a spawn at the cap may be stale afterwards.
        SettleBody(world, victim);
    }

    std::uint8_t powder = 0;
    // Found once here and kept in the body; CheckBlastPowder clears the flag after the powder goes
    // off.
    body.hasBlastPowder = MaterialDatabase::LookupId("blast_powder", powder) && HoldsMaterial(body, powder);
    FindEdgeCells(body);
    body.texture = std::make_unique<PixelBuffer>();
    body.texture->Create(width, height);
    body.texture->CreateTexture();  // no GL context (tests, tools): the picture stays on the CPU
    RebuildTexture(body);
    // The body, with its texture's unique_ptr, is moved into the vector; the new body is always
    // last, at Count() - 1.
    m_Bodies.push_back(std::move(body));
    return Count() - 1;
}

void PhysicsBodySystem::SettleBody(World& world, int index) {
    if (index < 0 || index >= Count()) return;
    const PhysicsBody& body = m_Bodies[static_cast<std::size_t>(index)];
    const int fx = FloorToInt(body.x);
    const int fy = FloorToInt(body.y);
    for (int i = 0; i < body.height; ++i) {
        for (int j = 0; j < body.width; ++j) {
            const std::uint8_t material = body.cells[static_cast<std::size_t>(j + i * body.width)];
            if (material == 0) continue;
            const std::uint8_t there = world.GetCell(fx + j, fy + i).material;
            // Cells land at the floored position. A body cell over a solid world cell is dropped,
            // while any other category there is overwritten.
            if (MaterialDatabase::Get(there).category == MaterialCategory::Solid) continue;  // that cell is lost
            world.SetCell(fx + j, fy + i, material);
        }
    }
    // Removal comes after the writes because the body reference points into m_Bodies, and erase
    // would invalidate it.
    RemoveBody(index);
}

void PhysicsBodySystem::RemoveBody(int index) {
    // erase shifts every later body down one index; callers check the index first.
    m_Bodies.erase(m_Bodies.begin() + index);
}

// ---------------------------------------------------------------------------------------------
// Per frame
// ---------------------------------------------------------------------------------------------

void PhysicsBodySystem::SnapshotPositions() {
    // Must run before Update each frame: GetBodyDeltaX/Y and CarryDelta measure motion from these
    // values, and pushedPlayer is reset only here.
    for (PhysicsBody& body : m_Bodies) {
        body.prevX = body.x;
        body.prevY = body.y;
        body.pushedPlayer = false;
    }
}

void PhysicsBodySystem::Update(World& world, float dt, WorldPlayer* player, CreatureHits* enemies,
                               ExplosionSystem* explosions) {
    int index = 0;
    while (index < Count()) {
        PhysicsBody& body = m_Bodies[static_cast<std::size_t>(index)];
        // Bodies outside the vertical range are dropped without settling, and their cells are
        // lost.
        if (body.y > kLowestY || body.y < kHighestY) {
            RemoveBody(index);
            continue;  // the next body has moved into this index
        }
        // Everything this frame's move could touch must be there, or the body would read the
        // missing chunk as air.
        const float reach = 2.0f + (std::max(std::fabs(body.vx), std::fabs(body.vy) + kGravity * dt)) * dt;
        // Such a body keeps its velocity but skips everything else, the hit cooldown and liquid
        // sampling included, until the chunks load.
        if (TouchesUnloadedChunk(world, body, reach)) {
            ++index;
            continue;
        }
        if (body.hitCooldown > 0.0f) body.hitCooldown -= dt;
        // A resting body moves only on a frame when WakeIfDisturbed wakes it, and once woken it
        // moves that same frame.
        if (body.resting && !WakeIfDisturbed(world, body)) {
            ++index;
            continue;
        }

        // Gravity is added before moving and capped at kMaxFallSpeed; upward speed (negative vy)
        // is not capped here.
        body.vy = std::min(body.vy + kGravity * dt, kMaxFallSpeed);
        // Horizontal goes first: the sideways move is tested at the old height, then the fall at
        // the new x.
        MoveHorizontally(world, body, dt, player);
        MoveVertically(world, body, dt, player);
        if (enemies) HitSlimes(body, *enemies);

        const bool supported = HasSupport(world, body);
        // Support is measured after both moves. Friction keeps 85% of vx per supported frame, so a
        // slide at 30 cells/s drops below kRestSpeed after 13 frames.
        if (supported) body.vx *= kGroundFriction;
        if (std::fabs(body.vx) < kRestSpeed && std::fabs(body.vy) < kRestSpeed && supported) {
            body.vx = 0.0f;
            body.vy = 0.0f;
            body.resting = true;
            body.restCheckCounter = 0;
        }
        // FeelLiquid runs after the rest check, so a body lighter than water that just fell asleep
        // in liquid wakes again in the same frame.
        FeelLiquid(world, body, dt);
        // A body whose cells were all powder is gone after its blast; the loop continues without
        // ++index because the next body moved into this slot.
        if (explosions && CheckBlastPowder(world, body, *explosions)) {
            RemoveBody(index);
            continue;
        }
        ++index;
    }
}

bool PhysicsBodySystem::WakeIfDisturbed(const World& world, PhysicsBody& body) {
    // Counts visits, not seconds: the check runs on every kRestCheckFrames-th frame Update reaches
    // a resting body in loaded chunks.
    body.restCheckCounter += 1;
    if (body.restCheckCounter < kRestCheckFrames) return false;
    body.restCheckCounter = 0;
    if (!HasSupport(world, body)) {
        body.resting = false;
        return true;
    }
    // Refreshed here because FeelLiquid does not run for a sleeping body. Only a body lighter than
    // water wakes in liquid, and the 0.01 floor keeps the ratio from dividing by zero.
    body.liquidFraction = LiquidFraction(world, body);
    if (body.liquidFraction > 0.0f && body.averageDensity / std::max(GetWaterDensity(), 0.01f) < 1.0f) {
        body.resting = false;
        return true;
    }
    return false;
}

void PhysicsBodySystem::MoveHorizontally(const World& world, PhysicsBody& body, float dt, const WorldPlayer* player) {
    // Example: vx = 120 at dt = 1/60 moves 2 cells in steps of 0.9, 0.9 and 0.2, each tested
    // before it is taken.
    float remaining = body.vx * dt;
    while (std::fabs(remaining) > kMoveEpsilon) {
        const float step = Clamp(remaining, -kMaxStep, kMaxStep);
        // Bodies never shove the player sideways.
        if (CollidesAt(world, body, body.x + step, body.y) || (player && OverlapsPlayer(body, body.x + step, body.y, *player))) {
            // A blocked step zeroes vx; steps already taken stand, and the rest of the move is
            // dropped.
            body.vx = 0.0f;
            return;
        }
        body.x += step;
        remaining -= step;
    }
}

void PhysicsBodySystem::MoveVertically(const World& world, PhysicsBody& body, float dt, WorldPlayer* player) {
    float remaining = body.vy * dt;
    while (std::fabs(remaining) > kMoveEpsilon) {
        const float step = Clamp(remaining, -kMaxStep, kMaxStep);
        if (CollidesAt(world, body, body.x, body.y + step)) {
            // Only a downward hit faster than kBounceSpeed bounces: vy = 100 becomes -20. A slower
            // landing or any ceiling hit stops the body dead.
            body.vy = (step > 0.0f && body.vy > kBounceSpeed) ? kBounceFactor * body.vy : 0.0f;
            return;
        }
        if (player && OverlapsPlayer(body, body.x, body.y + step, *player)) {
            if (step >= 0.0f) {
                body.vy = 0.0f;  // it comes to rest on the player
                return;
            }
            // Rising into the player: it lifts the player when there is headroom above the head.
            CellReader reader(world);
            // The kHeadroomRows rows above the player's top edge, across its width, must hold no
            // solid; otherwise the body stops and cannot lift.
            const int top = FloorToInt(player->GetY() - static_cast<float>(kHeadroomRows));
            const int bottom = FloorToInt(player->GetY()) - 1;
            const int left = FloorToInt(player->GetX() - kPlayerHalfWidth);
            const int right = FloorToInt(player->GetX() + kPlayerHalfWidth);
            for (int y = top; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) {
                    if (reader.CategoryAt(x, y) == MaterialCategory::Solid) {
                        body.vy = 0.0f;
                        return;
                    }
                }
            }
            // The player moves by the same step. pushedPlayer makes CarryDelta drop this frame's
            // vertical carry, so the lift is applied once.
            player->MoveY(step);
            body.pushedPlayer = true;
        }
        body.y += step;
        remaining -= step;
    }
}

void PhysicsBodySystem::HitSlimes(PhysicsBody& body, CreatureHits& enemies) {
    const float speed = std::hypot(body.vx, body.vy);
    if (speed <= kSlimeHitSpeed || body.hitCooldown > 0.0f) return;
    // Example: mass 100 at speed 50 deals 100 × 0.002 × 50 = 10 damage; a light or slow body can
    // round down to 0 and hurt nothing.
    const int damage = TruncToInt(body.mass * kSlimeDamagePerMassSpeed * speed);
    if (damage <= 0) return;
    int hits = 0;
    const float width = static_cast<float>(body.width);
    // The radius is centred on the body's bottom edge (y + height) at its middle column.
    enemies.HitInRadius(body.x + width * 0.5f, body.y + static_cast<float>(body.height), width * kSlimeReach, damage, &hits);
    // A miss still waits 0.1 s, so a fast body does not query the enemies every frame.
    body.hitCooldown = hits > 0 ? kHitCooldownAfterHit : kHitCooldownAfterMiss;
}

void PhysicsBodySystem::FeelLiquid(const World& world, PhysicsBody& body, float dt) {
    body.liquidCheckCounter += 1;
    // The sample refreshes every kLiquidCheckFrames frames; in between, the stored fraction keeps
    // acting.
    if (body.liquidCheckCounter >= kLiquidCheckFrames) {
        body.liquidCheckCounter = 0;
        body.liquidFraction = LiquidFraction(world, body);
    }
    if (body.liquidFraction <= 0.0f) return;
    const float lightness = body.averageDensity / std::max(GetWaterDensity(), 0.01f);
    if (lightness < 1.0f) {
        // Example: average density 0.5 against water 1, fully submerged, gives a lift of 300 / 0.5
        // = 600 cells/s², twice gravity, so the body rises. The 0.05 floor caps the lift at 20
        // times kBuoyancy.
        body.vy -= body.liquidFraction * kBuoyancy / std::max(lightness, 0.05f) * dt;
        body.resting = false;
    }
    // Drag is proportional to speed and to the wet share: with fraction 0.5 and dt = 1/60, each
    // axis loses 1.5% per frame.
    body.vx -= body.vx * kLiquidDrag * body.liquidFraction * dt;
    body.vy -= body.vy * kLiquidDrag * body.liquidFraction * dt;
}

bool PhysicsBodySystem::CheckBlastPowder(const World& world, PhysicsBody& body, ExplosionSystem& explosions) {
    if (!body.hasBlastPowder) return false;
    std::uint8_t fire = 0;
    std::uint8_t lava = 0;
    const bool haveFire = MaterialDatabase::LookupId("fire", fire);
    const bool haveLava = MaterialDatabase::LookupId("alien_lava", lava);
    if (!haveFire && !haveLava) return false;
    // The counter advances only while fire or alien lava exists in the material table; the names
    // are looked up every frame a powder body moves.
    body.blastCheckCounter += 1;
    if (body.blastCheckCounter < kBlastCheckFrames) return false;
    body.blastCheckCounter = 0;

    std::uint8_t powder = 0;
    if (!MaterialDatabase::LookupId("blast_powder", powder)) return false;
    CellReader reader(world);
    const int fx = FloorToInt(body.x);
    const int fy = FloorToInt(body.y);
    bool lit = false;
    for (int i = 0; i < body.height && !lit; ++i) {
        for (int j = 0; j < body.width && !lit; ++j) {
            if (body.cells[static_cast<std::size_t>(j + i * body.width)] != powder) continue;
            // The search stops at the first powder cell that overlaps fire or lava in the world,
            // read at the floored position.
            const std::uint8_t there = reader.At(fx + j, fy + i).material;
            lit = (haveFire && there == fire) || (haveLava && there == lava);
        }
    }
    if (!lit) return false;

    // Every powder cell of the body goes off together, from their middle.
    int charge = 0;
    double sumX = 0.0;
    double sumY = 0.0;
    for (int i = 0; i < body.height; ++i) {
        for (int j = 0; j < body.width; ++j) {
            std::uint8_t& cell = body.cells[static_cast<std::size_t>(j + i * body.width)];
            if (cell != powder) continue;
            ++charge;
            sumX += static_cast<double>(fx + j) + 0.5;
            sumY += static_cast<double>(fy + i) + 0.5;
            // Each powder cell is removed as it is counted. charge is at least 1 because a lit
            // powder cell was found, so the divisions below never divide by zero.
            cell = 0;
        }
    }
    // Mass, edge cells and picture all depend on the cells, so each is rebuilt after the powder is
    // gone.
    const int left = Weigh(body);
    body.hasBlastPowder = false;
    FindEdgeCells(body);
    RebuildTexture(body);
    const float power = static_cast<float>(charge);
    // Centred at the mean of the powder cells' centres. Example: 20 powder cells give radius 20 ×
    // 0.35 + 5 = 12 and power 20.
    explosions.RequestExplosion(static_cast<float>(sumX / charge), static_cast<float>(sumY / charge), power * 0.35f + 5.0f,
                                power);
    return left == 0;
}

// ---------------------------------------------------------------------------------------------
// Queries and pushes
// ---------------------------------------------------------------------------------------------

int PhysicsBodySystem::BodyAt(int x, int y) const {
    // Where bodies overlap, the first match in index order wins; only non-empty cells count.
    for (int index = 0; index < Count(); ++index) {
        const PhysicsBody& body = m_Bodies[static_cast<std::size_t>(index)];
        const int j = x - FloorToInt(body.x);
        const int i = y - FloorToInt(body.y);
        if (j < 0 || i < 0 || j >= body.width || i >= body.height) continue;
        if (body.cells[static_cast<std::size_t>(j + i * body.width)] != 0) return index;
    }
    return -1;
}

bool PhysicsBodySystem::IsSolidAt(int x, int y) const {
    return BodyAt(x, y) >= 0;
}

float PhysicsBodySystem::GetBodyDeltaX(int index) const {
    if (index < 0 || index >= Count()) return 0.0f;
    const PhysicsBody& body = m_Bodies[static_cast<std::size_t>(index)];
    // Motion since the last SnapshotPositions; an out-of-range index gives 0.
    return body.x - body.prevX;
}

float PhysicsBodySystem::GetBodyDeltaY(int index) const {
    if (index < 0 || index >= Count()) return 0.0f;
    const PhysicsBody& body = m_Bodies[static_cast<std::size_t>(index)];
    return body.y - body.prevY;
}

bool PhysicsBodySystem::DidPushPlayer(int index) const {
    if (index < 0 || index >= Count()) return false;
    return m_Bodies[static_cast<std::size_t>(index)].pushedPlayer;
}

bool PhysicsBodySystem::CarryDelta(float playerX, float playerY, float& dx, float& dy) const {
    // Samples one cell at the player's x column, below the bottom edge of the player's box (y +
    // 8).
    const int index = BodyAt(FloorToInt(playerX), FloorToInt(playerY + kPlayerHeight) + 1);
    if (index < 0) return false;
    dx = GetBodyDeltaX(index);
    dy = DidPushPlayer(index) ? 0.0f : GetBodyDeltaY(index);
    return true;
}

void PhysicsBodySystem::PushBody(int index, float impulse) {
    if (index < 0 || index >= Count()) return;
    PhysicsBody& body = m_Bodies[static_cast<std::size_t>(index)];
    // Only vx changes. Dividing by the mass, floored at 1, means an impulse of 50 on a body of
    // mass 25 adds 2 cells/s.
    body.vx += impulse / std::max(body.mass, 1.0f);
    body.resting = false;
}

void PhysicsBodySystem::ApplyExplosionImpulse(float x, float y, float radius, float power) {
    for (PhysicsBody& body : m_Bodies) {
        const float centreX = body.x + static_cast<float>(body.width) / 2.0f;
        const float centreY = body.y + static_cast<float>(body.height) / 2.0f;
        const float distance = std::hypot(centreX - x, centreY - y);
        // Bodies farther than twice the radius are skipped. So is a body centred on the blast,
        // whose direction is undefined and whose distance would divide by zero.
        if (distance > 2.0f * radius || distance < 0.001f) continue;
        body.resting = false;
        // Example: power 10, mass 50 and distance 10 give 10 × 8 / (5 × 10) = 1.6 cells/s away
        // from the blast; a mass under 10 counts as 10.
        const float push = power * kBlastImpulse / (std::max(body.mass * 0.1f, 1.0f) * distance);
        body.vx += (centreX - x) / distance * push;
        body.vy += (centreY - y) / distance * push;
    }
}

void PhysicsBodySystem::Render(CellPictureDrawer& drawer, const Camera& camera, const Window& window) {
    for (PhysicsBody& body : m_Bodies) {
        // A texture id of 0 means no GPU texture was made, so the body is not drawn; Upload runs
        // every frame before drawing.
        if (!body.texture || body.texture->GetTexture() == 0) continue;
        body.texture->Upload();
        drawer.DrawCellPicture(*body.texture, body.x, body.y, camera, window);
    }
}
