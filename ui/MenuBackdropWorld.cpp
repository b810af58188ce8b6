// MenuBackdropWorld: building the backdrop region, its animals, and the main menu's frame.
//
// [SECTION] Building
// [SECTION] Animals
// [SECTION] The main menu's frame
#include "ui/MenuBackdropWorld.h"

#include "audio/SFXManager.h"
#include "core/Camera.h"
#include "core/FloatToInt.h"
#include "core/Logger.h"
#include "gameplay/DropSystem.h"
#include "gameplay/Player.h"
#include "render/ParticleSystem.h"
#include "ui/TitleGlyphs.h"
#include "world/CellSimulation.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>

namespace {

// Ground layers, top to bottom.
constexpr std::uint8_t kTopsoil = 1;
constexpr std::uint8_t kDirt = 2;
constexpr std::uint8_t kStone = 6;
constexpr std::uint8_t kDeepStone = 7;
constexpr std::uint8_t kLegMaterial = 8;
// What the right button pours.
constexpr std::uint8_t kSand = 3;
constexpr std::uint8_t kWater = 22;
// The pools' other liquid.
constexpr std::uint8_t kPoolAlternate = 54;

// All eight chunks are created before any cell is written, so every SetCell in the region lands in
// a chunk that already exists.
constexpr int kChunkColumns[] = {-2, -1, 0, 1};
constexpr int kChunkRows[] = {-1, 0};

// Every BackdropDice starts from this seed, so each Build writes the same blobs and caves.
constexpr std::uint32_t kBlobSeed = 98765u;
constexpr int kBlobCount = 60;
constexpr int kCaveCount = 6;

// The title: letter k's left edge, its top row, the 4 x 4 block per glyph cell, the legs below.
constexpr int kTitleLeft = -109;
constexpr int kTitleAdvance = 26;
constexpr int kTitleTop = -70;
constexpr int kTitleBlock = 4;
constexpr int kLegTop = -42;
constexpr int kRightLegOffset = 16;

constexpr int kDigRadius = 12;
constexpr int kPourRadius = 5;
constexpr std::uint64_t kDigSoundPeriodMs = 150;
constexpr std::uint64_t kDigSoundWindowMs = 20;
constexpr std::uint64_t kPourAlternateMs = 1500;

// 2^24 = 16,777,216. Clamping the pointer cell to this range keeps cx ± 12 and the dig's squared
// offsets well inside int.
constexpr int kPointerLimit = 1 << 24;
constexpr int kGroundScanTop = -100;
constexpr float kAnimalStandOffset = 9.0f;   // spawned this far above the ground row
constexpr float kPuffOffset = 6.0f;

// Pairs with kBlobThresholds entry by entry. A selector of 0.94 or more falls through to
// kBlobLastMaterial.
constexpr std::uint8_t kBlobMaterials[] = {3, 22, 54, 10, 11, 12, 23, 13, 14};
constexpr double kBlobThresholds[] = {0.12, 0.20, 0.28, 0.40, 0.52, 0.64, 0.76, 0.88, 0.94};
constexpr std::uint8_t kBlobLastMaterial = 53;

// The backdrop's own fixed dice: the same blobs and caves on every build.
class BackdropDice {
public:
    double Next() {
        // A linear congruential step that wraps modulo 2^32. Only the low 16 bits are used, which
        // gives values in [0, 1) in steps of 1/65536, so 1.0 never comes out.
        m_State = m_State * 1664525u + 1013904223u;
        return static_cast<double>(m_State % 65536u) / 65536.0;
    }

private:
    std::uint32_t m_State = kBlobSeed;
};

// No blob material is one of these four, so a later blob never overwrites an earlier blob, air or
// the title.
bool IsGround(std::uint8_t material) {
    return material == kTopsoil || material == kDirt || material == kStone || material == kDeepStone;
}

// j is the depth below the surface row s. For example, at x = 10, |x| % 7 = 3, so depth 4 is dirt
// and depths 5 .. 11 are stone; at x = 0, depths 4 .. 7 are dirt. Depths 12 .. 40 are stone.
std::uint8_t GroundMaterial(int x, int s, int j) {
    if (j == 0) return kTopsoil;
    if (j <= 3) return kDirt;
    if (j <= 11) return j + std::abs(x) % 7 < 8 ? kDirt : kStone;
    if (j <= 40) return kStone;
    // Wrapping 32-bit product, as the rule defines it: only its remainder matters.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(s + j));
    // The product's sign doesn't affect the == 0 test. For example, x = 0 or any multiple of 5
    // gives deep stone at every depth past 40.
    return product % 5 == 0 ? kDeepStone : kStone;
}

std::uint8_t BlobMaterial(double selector) {
    // Takes the first threshold above the selector. For example, 0.25 fails 0.12 and 0.20, passes
    // 0.28, and so picks 54.
    for (std::size_t i = 0; i < std::size(kBlobThresholds); ++i) {
        if (selector < kBlobThresholds[i]) return kBlobMaterials[i];
    }
    return kBlobLastMaterial;
}

// Legs stop on any material whose category is Solid, not only on the ground layers.
bool IsSolid(std::uint8_t material) { return MaterialDatabase::Get(material).category == MaterialCategory::Solid; }

} // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Building
// ---------------------------------------------------------------------------------------------

void MenuBackdropWorld::Build(bool spawnAnimals) {
    Logger::Log(LogLevel::INFO, "Generating Main Menu background world...");
    World& world = *m_Systems.world;
    // Drops every chunk of the previous world before the eight backdrop chunks are created again.
    world.Chunks().Clear();
    // Centres the camera on the origin at a fixed zoom, so the region is framed the same way
    // wherever the camera was before.
    m_Systems.camera->m_X = 0.0f;
    m_Systems.camera->m_Y = 0.0f;
    m_Systems.camera->SetZoom(kCameraZoom);

    // Generated here, on this thread: the worker has no part in it, and the chunks exist before
    // the first cell is written.
    for (int cy : kChunkRows) {
        for (int cx : kChunkColumns) world.Chunks().GetOrCreateChunk(cx, cy);
    }
    // Whatever the generator made is wiped: the backdrop is the same whatever world came before.
    for (int y = kMinY; y <= kMaxY; ++y) {
        for (int x = kMinX; x <= kMaxX; ++x) world.SetCell(x, y, kAir);
    }
    // The order matters. Blobs replace only ground that already exists, caves then cut through
    // ground and blobs alike, and the title comes last so its legs stop on the finished ground.
    WriteGround();
    WriteBlobsAndCaves();
    WriteTitle();

    // Parks the player at x 10000, far outside the region (whose x runs to 511).
    m_Systems.player->x = kParkedPlayerX;
    m_Systems.player->y = 0.0f;
    m_Systems.animals->Clear();
    // Animals spawn after the world is written, so FindGround sees the final terrain.
    m_Systems.animals->Initialize();
    if (spawnAnimals) {
        for (int row = 0; row < kAnimalCount; ++row) SpawnAnimal(row, false);
    }
    m_Systems.particles->Initialize();
    m_Systems.drops->Initialize();
    Logger::Log(LogLevel::INFO, "Main Menu background world generated.");
}

void MenuBackdropWorld::WriteGround() {
    World& world = *m_Systems.world;
    for (int x = kMinX; x <= kMaxX; ++x) {
        const double fx = static_cast<double>(x);
        const double a = (fx + 160.0) / 100.0;
        const double b = (fx + 20.0) / 80.0;
        const double c = (fx - 140.0) / 120.0;
        // Three Gaussian dips are subtracted from a base row of 60; y grows downward, so a smaller
        // h is higher ground. At x = -20: 60 - 95·e^-1.96 - 70 - 110·e^-1.78 ≈ 60 - 13.4 - 70 -
        // 18.6 = -42.0, so s = -42.
        const double h = 60.0 - 95.0 * std::exp(-a * a) - 70.0 * std::exp(-b * b) - 110.0 * std::exp(-c * c);
        const int s = static_cast<int>(std::lround(h));
        // Fills from the surface row s down to kMaxY. The rows above s stay air from the wipe.
        for (int j = 0; s + j <= kMaxY; ++j) world.SetCell(x, s + j, GroundMaterial(x, s, j));
    }
}

void MenuBackdropWorld::WriteBlobsAndCaves() {
    World& world = *m_Systems.world;
    BackdropDice dice;
    for (int blob = 0; blob < kBlobCount; ++blob) {
        // Each blob draws four dice values in the order x, y, radius, material. Any change in that
        // order or count shifts every later blob and every cave. Centres fall in x -350 .. 349 and
        // y 10 .. 159, with radius 6 .. 16.
        const int centreX = static_cast<int>(std::floor(dice.Next() * 700.0 - 350.0));
        const int centreY = static_cast<int>(std::floor(dice.Next() * 150.0 + 10.0));
        const double radius = dice.Next() * 10.0 + 6.0;
        const std::uint8_t material = BlobMaterial(dice.Next());
        const int reach = static_cast<int>(std::ceil(radius));
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                // reach = ceil(radius) bounds the square, and the integer squared distance is
                // compared against the real radius squared.
                if (dx * dx + dy * dy > radius * radius) continue;
                if (IsGround(world.GetCell(centreX + dx, centreY + dy).material)) {
                    world.SetCell(centreX + dx, centreY + dy, material);
                }
            }
        }
    }
    // The caves continue the same dice.
    for (int cave = 0; cave < kCaveCount; ++cave) {
        // Caves draw five values each: x -250 .. 249, y 20 .. 109, radius 12 .. 20, then the pool
        // liquid.
        const int centreX = static_cast<int>(std::floor(dice.Next() * 500.0 - 250.0));
        const int centreY = static_cast<int>(std::floor(dice.Next() * 90.0 + 20.0));
        const double radius = dice.Next() * 8.0 + 12.0;
        const std::uint8_t pool = dice.Next() < 0.5 ? kWater : kPoolAlternate;
        const int reach = static_cast<int>(std::ceil(radius));
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (dx * dx + dy * dy <= radius * radius) world.SetCell(centreX + dx, centreY + dy, kAir);
            }
        }
        // The disc was emptied first; then the rows from dy = 2 down are filled with liquid. For
        // radius 12, rows cy-12 .. cy+1 stay air and rows cy+2 .. cy+12 hold the pool.
        for (int dy = 2; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (dx * dx + dy * dy <= radius * radius) world.SetCell(centreX + dx, centreY + dy, pool);
            }
        }
    }
}

void MenuBackdropWorld::WriteTitle() {
    World& world = *m_Systems.world;
    for (int k = 0; k < TitleGlyphs::kLetterCount; ++k) {
        // Letter k starts at x = -109 + 26k, so letter 0 starts at -109 and letter 1 at -83. Each
        // set glyph cell becomes a 4 x 4 block of crystal.
        const int left = kTitleLeft + kTitleAdvance * k;
        // A character with no glyph writes no crystal, but its two legs are still drawn below.
        if (const TitleGlyphs::Glyph* glyph = TitleGlyphs::Find(TitleGlyphs::kTitle[k])) {
            for (int r = 0; r < TitleGlyphs::kRows; ++r) {
                for (int c = 0; c < TitleGlyphs::kColumns; ++c) {
                    if (!TitleGlyphs::IsSet(*glyph, c, r)) continue;
                    for (int by = 0; by < kTitleBlock; ++by) {
                        for (int bx = 0; bx < kTitleBlock; ++bx) {
                            world.SetCell(left + kTitleBlock * c + bx, kTitleTop + kTitleBlock * r + by, kCrystal);
                        }
                    }
                }
            }
        }
        // Each leg runs down until it meets solid ground, so the letters stand rather than float.
        for (int legLeft : {left, left + kRightLegOffset}) {
            for (int y = kLegTop; y <= kMaxY; ++y) {
                if (IsSolid(world.GetCell(legLeft, y).material) || IsSolid(world.GetCell(legLeft + 1, y).material)) break;
                world.SetCell(legLeft, y, kLegMaterial);
                world.SetCell(legLeft + 1, y, kLegMaterial);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Animals
// ---------------------------------------------------------------------------------------------

int MenuBackdropWorld::FindGround(int x) const {
    for (int y = kGroundScanTop; y <= kMaxY; ++y) {
        // The scan stops at the first non-air cell, not the first solid one, so liquids, legs and
        // title crystal count as ground too.
        if (m_Systems.world->GetCell(x, y).material != kAir) return y;
    }
    return kMaxY + 1;
}

void MenuBackdropWorld::SpawnSplashAnimals(int row) {
    for (int i = 0; i < kAnimalCount; ++i) {
        // A negative row spawns all eight without effects, a row in 0 .. 7 spawns only that animal
        // with effects, and a row of 8 or more spawns nothing.
        if (row < 0 || row == i) SpawnAnimal(i, row >= 0);
    }
}

void MenuBackdropWorld::SpawnAnimal(int row, bool withEffects) {
    // Requires row to be in 0 .. kAnimalCount - 1. The animal spawns 9 cells above its ground row,
    // and the puff appears 6 above it.
    const AnimalRow& animal = kAnimals[row];
    const float x = static_cast<float>(animal.x);
    const float ground = static_cast<float>(FindGround(animal.x));
    m_Systems.animals->Spawn(x, ground - kAnimalStandOffset, animal.variant);
    if (!withEffects) return;
    m_Systems.particles->EmitSmallMaterialBurst(x, ground - kPuffOffset, kCrystal);
    m_Systems.sfx->Play("spawn_pop");
    if (animal.variant == AnimalVariant::Horse) m_Systems.sfx->Play("horse_neigh");
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The main menu's frame
// ---------------------------------------------------------------------------------------------

void MenuBackdropWorld::Advance(float dt, bool withDrops) {
    World& world = *m_Systems.world;
    // Steps the cells first, then particles, drops and animals, so the later systems see this
    // frame's cells.
    m_Systems.cells->Step(world, m_Systems.camera->m_X, m_Systems.camera->m_Y, dt);
    m_Systems.particles->Update(dt);
    // No bag: the parked player collects nothing anyway.
    if (withDrops) m_Systems.drops->Update(dt, *m_Systems.player, world, nullptr);
    m_Systems.animals->Update(dt, world, *m_Systems.player, false, *m_Systems.drops);
}

void MenuBackdropWorld::Update(float dt, const MenuBackdropPointer& pointer) {
    Advance(dt, true);
    m_MenuBiomeTimer += dt;
    if (m_MenuBiomeTimer >= kBiomeSeconds) {
        // The timer resets to zero instead of subtracting, so any overshoot past 9 s is dropped.
        // The index cycles 11 → 0.
        m_MenuBiomeTimer = 0.0f;
        m_MenuBiomeIndex = (m_MenuBiomeIndex + 1) % kBiomeCount;
    }
    // A button under the pointer takes the click; the drawn panels do not.
    if (pointer.uiWantsMouse) return;
    float worldX = 0.0f;
    float worldY = 0.0f;
    m_Systems.camera->ScreenToWorld(pointer.screenX, pointer.screenY, pointer.viewportWidth, pointer.viewportHeight,
                                    worldX, worldY);
    // Kept to a sane range, so the disc's bounds cannot overflow for a pointer far off the world.
    const int cx = std::clamp(FloorToInt(worldX), -kPointerLimit, kPointerLimit);
    const int cy = std::clamp(FloorToInt(worldY), -kPointerLimit, kPointerLimit);
    // When both buttons are held, the left one wins.
    if (pointer.leftHeld) {
        Dig(cx, cy, pointer.ticksMs);
    } else if (pointer.rightHeld) {
        Pour(cx, cy, pointer.ticksMs);
    }
}

int MenuBackdropWorld::Dig(int cx, int cy, std::uint64_t ticksMs) {
    World& world = *m_Systems.world;
    int dug = 0;
    for (int dy = -kDigRadius; dy <= kDigRadius; ++dy) {
        const int y = cy + dy;
        for (int x = cx - kDigRadius; x <= cx + kDigRadius; ++x) {
            if ((x - cx) * (x - cx) + dy * dy > kDigRadius * kDigRadius) continue;
            const std::uint8_t material = world.GetCell(x, y).material;
            if (material == kAir) continue;
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            m_Systems.particles->EmitSmallMaterialBurst(fx, fy, material);
            // Wide: a point far off the backdrop must not overflow the product.
            const std::int64_t dropKey = static_cast<std::int64_t>(x) * y + dy;
            if (dropKey % 10 == 0) m_Systems.drops->SpawnMaterial(fx, fy, material, 1);
            world.SetCell(x, y, kAir);
            ++dug;
        }
    }
    // The sound plays only when the millisecond clock falls in a 20 ms window of each 150 ms. For
    // example, 1205 % 150 = 5 plays, while 1310 % 150 = 110 stays silent.
    if (dug > 0 && ticksMs % kDigSoundPeriodMs < kDigSoundWindowMs) m_Systems.sfx->Play("dig_dirt");
    return dug;
}

void MenuBackdropWorld::Pour(int cx, int cy, std::uint64_t ticksMs) {
    World& world = *m_Systems.world;
    // Clock times 0 .. 1499 pour sand and 1500 .. 2999 pour water. For example, 4000 / 1500 = 2 is
    // even, so it pours sand.
    const std::uint8_t material = (ticksMs / kPourAlternateMs) % 2 == 1 ? kWater : kSand;
    for (int dy = -kPourRadius; dy <= kPourRadius; ++dy) {
        for (int dx = -kPourRadius; dx <= kPourRadius; ++dx) {
            if (dx * dx + dy * dy > kPourRadius * kPourRadius) continue;
            // Only air is filled, so pouring never replaces an existing cell.
            if (world.GetCell(cx + dx, cy + dy).material == kAir) world.SetCell(cx + dx, cy + dy, material);
        }
    }
}
