// ToolDigging: the disc of cells, the damage rule, debris, flint and the dig sound.
#include "gameplay/ToolDigging.h"

#include "audio/SFXManager.h"
#include "core/FloatToInt.h"
#include "gameplay/DropSystem.h"
#include "gameplay/ToolDatabase.h"
#include "render/ParticleSystem.h"
#include "world/MaterialDatabase.h"
#include "world/StructureDatabase.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint8_t kStone = 6;             // its debris hides the odd piece of flint
constexpr float kFlintChance = 0.07f;
constexpr int kMaxSoilDropsPerCall = 3;        // a wide dig would otherwise flood the ring with ground
constexpr float kFramesPerSecond = 60.0f;      // base power is damage per 1/60 s
constexpr float kFloraShare = 0.25f;           // what a tool other than an axe does to plant matter
// Far beyond any tool (the widest reaches 6): a radius from a damaged table must not turn one frame
// into billions of cells.
constexpr float kMaxRadius = 64.0f;
constexpr float kWorldLimit = 1.0e9f;          // farther than any world reaches; beyond it cell math overflows

// The flint chance's own sequence, a 32-bit linear congruential generator.
unsigned s_FlintState = 0x2545F491u;

float NextFlintDraw() {
    s_FlintState = s_FlintState * 1664525u + 1013904223u;
    return static_cast<float>(s_FlintState >> 8) / 16777216.0f;
}

// The common ground materials (ids 1 .. 9, stone among them) share a cap on drops per call.
bool IsCommonGround(std::uint8_t material) {
    return material >= 1 && material <= 9;
}

// Which third of its health a durability lies in; a value on a boundary counts as below it.
int HealthBand(int durability, int health) {
    const int lower = health / 3;
    const int upper = 2 * health / 3;
    return (durability > lower ? 1 : 0) + (durability > upper ? 1 : 0);
}

const char* DigSound(std::uint8_t materialId) {
    const Material& material = MaterialDatabase::Get(materialId);
    if (material.requiredToolType == RequiredTool::Axe) return "dig_wood";
    if (material.requiredToolType == RequiredTool::Pickaxe) return "dig_stone";
    static constexpr std::array<const char*, 3> kGrass = {"grass", "grass_block", "grass_surface"};
    static constexpr std::array<const char*, 5> kSand = {"sand", "sea_sand", "ash", "fertile_ash", "snow"};
    const char* name = material.name.c_str();
    for (const char* grass : kGrass) {
        if (std::strcmp(name, grass) == 0) return "dig_grass";
    }
    for (const char* sand : kSand) {
        if (std::strcmp(name, sand) == 0) return "dig_sand";
    }
    return "dig_dirt";
}

// The cell simulation moves a cell at most once per stamp: the cells that stood on or beside a
// cell that is gone get a fresh chance to fall or flow into the gap.
void WakeNeighbours(World& world, int x, int y) {
    static constexpr int kNeighbours[5][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}};
    for (const auto& offset : kNeighbours) {
        const int nx = x + offset[0];
        const int ny = y + offset[1];
        if (world.GetCell(nx, ny).material != 0) world.ResetCellStamp(nx, ny);
    }
}

} // namespace

namespace ToolDigging {

float Resistance(const Material& material, ToolType type) {
    switch (type) {
    case ToolType::Shovel:
        return material.shovelResistance;
    case ToolType::Pickaxe:
        return material.pickaxeResistance;
    case ToolType::Axe:
        return material.axeResistance;
    default:
        return 0.0f;
    }
}

int CellDamage(float resistance, float basePower, float dt, bool softenedFlora, float structureModifier) {
    float damage = (1.0f - resistance) * basePower * (dt * kFramesPerSecond);
    if (softenedFlora) damage *= kFloraShare;
    damage /= structureModifier;
    // A structure modifier of 0 makes any real damage unbounded: the cell takes the most a byte
    // holds. Zero over zero (a fully resistant material in such a structure) has no value at all,
    // and counts as the least a cell in reach always takes.
    if (std::isnan(damage)) return 1;
    const int whole = static_cast<int>(std::clamp(damage, 0.0f, 255.0f));
    return std::max(whole, 1);
}

void SetRandomState(unsigned state) {
    s_FlintState = state;
}

SpriteDigTool SpriteTool(const ToolDef& tool) {
    SpriteDigTool sprite;
    sprite.basePower = tool.base_power;
    switch (tool.type) {
    case ToolType::Shovel: sprite.kind = SpriteToolKind::Shovel; break;
    case ToolType::Pickaxe: sprite.kind = SpriteToolKind::Pickaxe; break;
    case ToolType::Axe: sprite.kind = SpriteToolKind::Axe; break;
    default: sprite.kind = SpriteToolKind::Other; break;
    }
    return sprite;
}

} // namespace ToolDigging

void DigWithTool(World& world, float x, float y, const ToolDef& tool, float dt, ParticleSystem* particles,
                 DropSystem* drops, SFXManager* sfx) {
    if (!(tool.radius >= 0.0f) || !(std::fabs(x) < kWorldLimit) || !(std::fabs(y) < kWorldLimit)) return;
    const float radius = std::min(tool.radius, kMaxRadius);
    const int reach = static_cast<int>(std::ceil(radius));
    const int centreX = FloorToInt(x);
    const int centreY = FloorToInt(y);
    const float radiusSquared = radius * radius;
    std::uint8_t soundMaterial = 0;
    bool damagedAny = false;
    int soilDrops = 0;

    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (static_cast<float>(dx * dx + dy * dy) > radiusSquared) continue;
            const int cellX = centreX + dx;
            const int cellY = centreY + dy;
            const Cell before = world.GetCell(cellX, cellY);
            if (before.material == 0) continue;
            const Material& material = MaterialDatabase::Get(before.material);
            if (!tool.CanDig(material)) continue;

            const bool softened = material.flora && tool.type != ToolType::Axe;
            const float modifier = StructureDatabase::Get(before.structure).damageModifier;
            const int damage = ToolDigging::CellDamage(ToolDigging::Resistance(material, tool.type), tool.base_power, dt, softened,
                                                       modifier);
            if (!damagedAny) soundMaterial = before.material;
            damagedAny = true;
            world.DamageCell(cellX, cellY, static_cast<std::uint8_t>(damage));
            if (!particles) continue;

            const float px = static_cast<float>(cellX);
            const float py = static_cast<float>(cellY);
            const Cell after = world.GetCell(cellX, cellY);
            if (after.material != 0) {
                const int health = material.baseHealth;
                if (health != 0 && HealthBand(before.health, health) != HealthBand(after.health, health)) {
                    particles->EmitSmallMaterialBurst(px, py, before.material);
                }
                continue;
            }
            particles->EmitMaterialBurst(px, py, before.material);
            if (drops) {
                const bool soil = IsCommonGround(before.material);
                if (!soil || soilDrops < kMaxSoilDropsPerCall) {
                    drops->SpawnMaterial(px, py, before.material, 2);
                    if (soil) ++soilDrops;
                }
                if (before.material == kStone && NextFlintDraw() < kFlintChance) {
                    const std::uint8_t flint = MaterialDatabase::FindIdByName("flint");
                    if (flint != 0) drops->SpawnMaterial(px, py, flint, 2);
                }
            }
            WakeNeighbours(world, cellX, cellY);
        }
    }
    if (damagedAny && sfx) sfx->Play(DigSound(soundMaterial));
}
