// DropSystem: spawning, the toss and the pull, collection and the drop pass.
//
// [SECTION] The generator and the drop rule
// [SECTION] Spawning
// [SECTION] Motion and collection
// [SECTION] Drawing
#include "gameplay/DropSystem.h"

#include "audio/SFXManager.h"
#include "core/Camera.h"
#include "core/FloatToInt.h"
#include "core/GlApi.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "gameplay/Inventory.h"
#include "gameplay/ItemRegistry.h"
#include "gameplay/Player.h"
#include "render/FloatingTextSystem.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#ifndef GL_DYNAMIC_DRAW
#define GL_DYNAMIC_DRAW 0x88E8
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] The generator and the drop rule
// ---------------------------------------------------------------------------------------------

std::uint32_t s_RandomState = 12345u;

// One draw: a fraction in [0, 1) from bits 8 .. 31 of the next state.
float Random() {
    s_RandomState = s_RandomState * 1664525u + 1013904223u;
    return static_cast<float>(s_RandomState >> 8) / 16777216.0f;
}

// Liquids, gases, fire, furniture, lights and the rarer crafted blocks leave nothing behind.
bool MaterialDrops(std::uint8_t material) {
    const int id = material;
    if (id == 21 || id == 22 || id == 48 || id == 54 || id == 100) return false;
    if ((id >= 24 && id <= 30) || (id >= 36 && id <= 41) || (id >= 67 && id <= 96)) return false;
    return id <= 106;
}

// Loose powders and soils (ids 1 .. 9) and gravel (47) trickle out instead of flying.
bool ScattersGently(std::uint8_t material) {
    return (material >= 1 && material <= 9) || material == 47;
}

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTossGravity = 200.0f;       // cells per second squared
constexpr float kMaxFallSpeed = 300.0f;
constexpr float kChestOffset = 4.0f;         // the player's chest is 4 cells below its top
constexpr float kFootProbe = 1.5f;           // the cell this far below a drop is its ground
// A drop the bag cannot take (all of it or the rest) drops where it is and is offered again
// after this, instead of being pulled against the full bag every frame.
constexpr float kRefusedPickupDelay = 0.5f;
constexpr std::int32_t kMaxCount = 65535;

constexpr const char* kVertexShader = R"(#version 410 core
layout(location = 0) in vec2 a_Pos;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in float a_Seed;
uniform mat4 u_VP;
out vec2 v_UV;
out vec4 v_Color;
out float v_Seed;
void main() {
    gl_Position = u_VP * vec4(a_Pos, 0.0, 1.0);
    v_UV = a_UV;
    v_Color = a_Color;
    v_Seed = a_Seed;
}
)";

// Clumped pixels (3 x 3 cells of jittered shade), a bevel (lit top row, dark bottom row), a dark
// rim and a glint that sweeps the diagonal now and then.
constexpr const char* kFragmentShader = R"(#version 410 core
in vec2 v_UV;
in vec4 v_Color;
in float v_Seed;
uniform float u_Time;
out vec4 o_Color;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
    vec2 cell = floor(v_UV * 3.0);
    vec3 colour = v_Color.rgb * (1.08 + (hash(cell + vec2(v_Seed)) - 0.5) * 0.24);
    if (cell.y >= 2.0) colour *= 0.86;
    if (cell.y < 1.0) colour *= 1.14;
    float edge = min(min(v_UV.x, 1.0 - v_UV.x), min(v_UV.y, 1.0 - v_UV.y));
    if (edge < 0.125) colour *= 0.55;
    float phase = fract(u_Time * 0.30 + v_Seed);
    if (phase < 0.10) {
        float t = phase / 0.10;
        float diag = (v_UV.x + v_UV.y) * 0.5;
        float glint = 1.0 - smoothstep(0.0, 0.22, abs(diag - t));
        colour = mix(colour, vec3(1.0), glint * 0.75);
    }
    o_Color = vec4(clamp(colour, 0.0, 1.0), v_Color.a);
}
)";

bool EntryPointsLoaded() {
    return glCreateShader && glShaderSource && glCompileShader && glGetShaderiv && glDeleteShader && glCreateProgram &&
           glAttachShader && glLinkProgram && glGetProgramiv && glDeleteProgram && glGetUniformLocation &&
           glGenVertexArrays && glBindVertexArray && glGenBuffers && glBindBuffer && glBufferData &&
           glEnableVertexAttribArray && glVertexAttribPointer;
}

// Staging for one frame's vertices, sized for a full ring once.
DropSystem::Vertex s_Staging[DropSystem::kPoolSize * DropSystem::kVerticesPerDrop];

} // namespace

static_assert(sizeof(DropSystem::Vertex) == 36, "the vertex layout of the drop program");

void DropSystem::SetRandomState(std::uint32_t state) {
    s_RandomState = state;
}

DropSystem::~DropSystem() {
    // GL objects are released by Shutdown while the context lives; nothing is left to a
    // destructor that may run after it.
}

bool DropSystem::Initialize() {
    Shutdown();  // a second world entry replaces the GL objects instead of leaking them
    Clear();
    if (!BuildProgram()) {
        m_Program.Destroy();
        Logger::Log(LogLevel::ERROR, "DropSystem: shader compile failed");
        return false;
    }
    Logger::Log(LogLevel::INFO, LogFormat("DropSystem initialized ({} drop pool).", kPoolSize));
    return true;
}

bool DropSystem::BuildProgram() {
    if (!EntryPointsLoaded()) return false;
    if (!m_Program.Create(kVertexShader, kFragmentShader)) return false;
    m_LocViewProj = glGetUniformLocation(m_Program.GetId(), "u_VP");
    m_LocTime = glGetUniformLocation(m_Program.GetId(), "u_Time");

    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(s_Staging)), nullptr, GL_DYNAMIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, seed)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_VertexArray = vertexArray;
    m_VertexBuffer = vertexBuffer;
    return true;
}

void DropSystem::Shutdown() {
    ReleaseGlVertexArray(m_VertexArray);
    ReleaseGlBuffer(m_VertexBuffer);
    m_Program.Destroy();
    m_LocViewProj = -1;
    m_LocTime = -1;
}

void DropSystem::Clear() {
    for (DropRecord& drop : m_Drops) drop.active = false;
    m_NextIndex = 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Spawning
// ---------------------------------------------------------------------------------------------

int DropSystem::TakeSlot(bool debris) {
    // A full ring replaces what the next slot holds; but a stack the player owned (thrown away,
    // loot, a restored save) outranks debris, so the search passes over owned stacks and debris
    // gives way entirely when nothing else is left.
    for (int step = 0; step < kPoolSize; ++step) {
        const int index = (m_NextIndex + step) % kPoolSize;
        const DropRecord& drop = m_Drops[static_cast<std::size_t>(index)];
        if (drop.active && drop.owned) continue;
        m_NextIndex = (index + 1) % kPoolSize;
        return index;
    }
    if (debris) return -1;
    const int index = m_NextIndex;
    const DropRecord& replaced = m_Drops[static_cast<std::size_t>(index)];
    Logger::Log(LogLevel::WARN, LogFormat("DropSystem: all {} drops are stacks; replacing {}x {} on the ground",
                                          kPoolSize, replaced.count, ItemRegistry::GetItemInfo(replaced.item).name));
    m_NextIndex = (index + 1) % kPoolSize;
    return index;
}

void DropSystem::SetUpLook(DropRecord& drop) {
    if (drop.item >= ItemRegistry::kFirstItemId) {
        const std::uint32_t colour = ItemRegistry::GetItemInfo(drop.item).color;
        drop.r = static_cast<std::uint8_t>(colour);
        drop.g = static_cast<std::uint8_t>(colour >> 8);
        drop.b = static_cast<std::uint8_t>(colour >> 16);
    } else {
        MaterialDatabase::Get(drop.item).CellColor(drop.item, FloorToInt(drop.x), FloorToInt(drop.y), drop.r, drop.g,
                                                   drop.b);
    }
    drop.age = 0.0f;
    drop.rotation = 0.0f;
    drop.spin = 0.0f;
    drop.magnet = 0.0f;
    drop.seed = Random();
    drop.scale = 0.85f + Random() * 0.3f;
    // Bigger stacks look bigger, up to 35 % at 20 units.
    if (drop.count > 1) drop.scale *= 1.0f + static_cast<float>(std::min<int>(drop.count, 20)) / 20.0f * 0.35f;
}

void DropSystem::Spawn(float x, float y, std::uint8_t item, std::int32_t count) {
    if (item == 0 || count <= 0) return;
    DropRecord& drop = m_Drops[static_cast<std::size_t>(TakeSlot(false))];
    drop.x = x + (Random() - 0.5f) * 4.0f;
    drop.y = y;
    drop.item = item;
    drop.count = static_cast<std::uint16_t>(std::min(count, kMaxCount));
    drop.active = true;
    drop.grounded = false;
    drop.owned = true;
    drop.bobPhase = Random() * 6.28f;
    SetUpLook(drop);
    drop.pickupDelay = 0.9f;
    drop.vx = (Random() - 0.5f) * 160.0f;
    drop.vy = -110.0f - Random() * 110.0f;
    drop.spin = (Random() - 0.5f) * 16.0f;
}

void DropSystem::SpawnOne(float x, float y, std::uint8_t item) {
    if (item == 0) return;  // an empty unit is nothing to own
    DropRecord& drop = m_Drops[static_cast<std::size_t>(TakeSlot(false))];
    drop.y = y;
    drop.item = item;
    drop.count = 1;
    drop.active = true;
    drop.grounded = false;
    drop.owned = true;
    drop.x = x + (Random() - 0.5f) * 2.0f;
    drop.bobPhase = Random() * 6.28f;
    SetUpLook(drop);
    drop.pickupDelay = 0.6f;
    drop.vx = (Random() - 0.5f) * 50.0f;
    drop.vy = -80.0f - Random() * 50.0f;
    drop.spin = (Random() - 0.5f) * 12.0f;
}

void DropSystem::SpawnMaterial(float x, float y, std::uint8_t material, std::int32_t count) {
    if (material == 0) return;
    const float chance = MaterialDrops(material) ? 1.0f : 0.0f;
    if (Random() > chance) return;
    // Palm trunks give ordinary wood, so the two stack together.
    static const std::uint8_t palmWood = MaterialDatabase::FindIdByName("palm_wood");
    static const std::uint8_t wood = MaterialDatabase::FindIdByName("wood");
    if (palmWood != 0 && wood != 0 && material == palmWood) material = wood;

    const int slot = TakeSlot(true);
    if (slot < 0) return;  // the ring holds only stacks the player owned: the debris is not worth one
    DropRecord& drop = m_Drops[static_cast<std::size_t>(slot)];
    drop.x = x + Random() - 0.5f;
    drop.y = y;
    drop.bobPhase = Random() * 6.28f;
    drop.item = material;
    drop.count = static_cast<std::uint16_t>(std::clamp(count, 1, kMaxCount));
    drop.active = true;
    drop.grounded = false;
    drop.owned = false;
    SetUpLook(drop);
    if (ScattersGently(material)) {
        drop.vx = (Random() - 0.5f) * 8.0f;
        drop.vy = -8.0f - Random() * 8.0f;
        drop.pickupDelay = 0.15f;
        drop.spin = (Random() - 0.5f) * 6.0f;
    } else {
        drop.vx = (Random() - 0.5f) * 55.0f;
        drop.vy = -90.0f - Random() * 60.0f;
        drop.pickupDelay = 0.65f;
        drop.spin = (Random() - 0.5f) * 14.0f;
    }
}

void DropSystem::SpawnAt(float x, float y, int savedItem, int count) {
    const auto item = static_cast<std::uint8_t>(savedItem & 0xff);
    if (item == 0 || count <= 0) return;
    DropRecord& drop = m_Drops[static_cast<std::size_t>(TakeSlot(false))];
    drop.x = x;
    drop.y = y;
    drop.item = item;
    drop.active = true;
    drop.grounded = false;
    drop.owned = true;
    drop.count = static_cast<std::uint16_t>(std::min(count, kMaxCount));
    drop.bobPhase = Random() * 6.28f;
    SetUpLook(drop);
    drop.age = 1.0f;  // already lying there: no pop-in
    drop.vx = 0.0f;
    drop.vy = 0.0f;
    drop.pickupDelay = 0.2f;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Motion and collection
// ---------------------------------------------------------------------------------------------

namespace {

// The cell under a drop, with coordinates truncated towards zero like the rest of its motion.
bool Landed(const World& world, const DropRecord& drop) {
    return world.GetCell(TruncToInt(drop.x), TruncToInt(drop.y + kFootProbe)).material != 0;
}

void Bounce(DropRecord& drop, float restitution) {
    drop.grounded = true;
    drop.vy *= -restitution;
    if (std::fabs(drop.vy) < 5.0f) drop.vy = 0.0f;
    drop.vx *= 0.5f;
}

} // namespace

bool DropSystem::Collect(DropRecord& drop, Inventory* inventory) {
    const std::int32_t offered = drop.count;
    const std::int32_t left = inventory ? inventory->Add(drop.item, offered) : 0;
    const std::int32_t taken = offered - left;
    if (taken > 0) {
        if (m_Sfx) m_Sfx->PlayAt("pickup_pop", drop.x, drop.y);
        m_TotalCollected += taken;
        const ItemInfo& info = ItemRegistry::GetItemInfo(drop.item);
        Logger::Log(LogLevel::INFO, LogFormat("Collected: {}x {}", taken, info.name));
        if (m_FloatingText) m_FloatingText->AddPickup(drop.x, drop.y, drop.item, info.name);
    }
    if (left == 0) {
        drop.active = false;
        return true;
    }
    // What the bag could not take stays on the ground, dropped where it is.
    drop.count = static_cast<std::uint16_t>(left);
    drop.pickupDelay = kRefusedPickupDelay;
    drop.vx = 0.0f;
    drop.vy = 0.0f;
    drop.magnet = 0.0f;
    return false;
}

void DropSystem::Update(float dt, const Player& player, World& world, Inventory* inventory) {
    m_Time += dt;
    const float chestX = player.x;
    const float chestY = player.y + kChestOffset;
    const float floorSpin = std::pow(0.05f, dt);
    const float settle = std::min(dt * 10.0f, 1.0f);
    const float rollFriction = std::pow(0.85f, dt * 60.0f);
    for (DropRecord& drop : m_Drops) {
        if (!drop.active) continue;
        drop.age += dt;
        if (!drop.grounded) {
            drop.rotation += drop.spin * dt;
        } else {
            drop.spin *= floorSpin;
            drop.rotation += (std::round(drop.rotation / kHalfPi) * kHalfPi - drop.rotation) * settle;
        }

        // The toss: it flies, falls and may bounce once it lands, untouchable until the delay ends.
        if (drop.pickupDelay > 0.0f) {
            drop.pickupDelay -= dt;
            drop.vy = std::min(drop.vy + kTossGravity * dt, kMaxFallSpeed);
            drop.x += drop.vx * dt;
            drop.y += drop.vy * dt;
            if (drop.vy > 0.0f && Landed(world, drop)) Bounce(drop, 0.25f);
            continue;
        }

        const float dx = chestX - drop.x;
        const float dy = chestY - drop.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < kCollectRadius && Collect(drop, inventory)) continue;
        if (distance >= kCollectRadius && distance > 0.01f && distance < kMagnetRadius) {
            const float pull = 1.0f - distance / kMagnetRadius;
            drop.vx = dx / distance * pull * kMagnetSpeed;
            drop.vy = dy / distance * pull * kMagnetSpeed;
            drop.grounded = false;
            drop.magnet = pull;
        } else {
            drop.magnet = 0.0f;
            // A drop at rest stays at rest on its ground: the speed of its last bounce must not
            // carry it up into the air or down through the floor. Ground dug away under it lets
            // it fall again.
            if (drop.grounded && !Landed(world, drop)) drop.grounded = false;
            if (!drop.grounded) {
                drop.vy = std::min(drop.vy + kTossGravity * dt, kMaxFallSpeed);
            } else {
                drop.vy = 0.0f;
                drop.vx *= rollFriction;
                drop.bobPhase += 2.5f * dt;
            }
        }
        drop.x += drop.vx * dt;
        drop.y += drop.vy * dt;
        if (!drop.grounded && drop.vy > 0.0f && Landed(world, drop)) Bounce(drop, 0.3f);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Drawing
// ---------------------------------------------------------------------------------------------

int DropSystem::FillVertices(Vertex* out, float pixelsPerCell) const {
    // Never smaller than about 4 screen pixels, however far the camera is zoomed out.
    const float sizeBase = std::max(2.5f, 4.0f / std::max(pixelsPerCell, 0.001f));
    static constexpr float kCorners[kVerticesPerDrop][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    static constexpr float kUvs[kVerticesPerDrop][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    int n = 0;
    for (const DropRecord& drop : m_Drops) {
        if (!drop.active) continue;
        const float t = std::min(drop.age / 0.12f, 1.0f);  // pop-in overshoots and settles
        const float half = (2.0f - t) * t * drop.scale * (1.0f - drop.magnet * 0.4f) * sizeBase * 0.5f;
        if (half <= 0.0f) continue;
        const float centreX = drop.x;
        const float centreY = drop.grounded ? drop.y + std::sin(drop.bobPhase) * 0.4f : drop.y;
        const float c = std::cos(drop.rotation);
        const float s = std::sin(drop.rotation);
        const float r = static_cast<float>(drop.r) / 255.0f;
        const float g = static_cast<float>(drop.g) / 255.0f;
        const float b = static_cast<float>(drop.b) / 255.0f;
        for (int i = 0; i < kVerticesPerDrop; ++i) {
            const float px = kCorners[i][0] * half;
            const float py = kCorners[i][1] * half;
            out[n++] = {centreX + px * c - py * s, centreY + px * s + py * c, kUvs[i][0], kUvs[i][1], r, g, b, 1.0f,
                        drop.seed};
        }
    }
    return n;
}

void DropSystem::Render(const Camera& camera, int viewportWidth, int viewportHeight) {
    if (m_Program.GetId() == 0) return;
    ORVANE_GL_PROC(PfnGlBlendFunc, glBlendFunc);
    ORVANE_GL_PROC(PfnGlDrawArrays, glDrawArrays);
    ORVANE_GL_PROC(PfnGlUniform1f, glUniform1f);

    const int n = FillVertices(s_Staging, camera.EffectiveScale());
    if (n == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(static_cast<std::size_t>(n) * sizeof(Vertex)), s_Staging);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    float viewProjection[16];
    camera.BuildViewProjection(viewProjection, viewportWidth, viewportHeight);
    glEnable(GL_BLEND);
    if (glBlendFunc) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_Program.GetId());
    glUniformMatrix4fv(m_LocViewProj, 1, GL_FALSE, viewProjection);
    if (m_LocTime >= 0 && glUniform1f) glUniform1f(m_LocTime, m_Time);
    glBindVertexArray(m_VertexArray);
    if (glDrawArrays) glDrawArrays(GL_TRIANGLES, 0, n);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}
