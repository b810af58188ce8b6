// ParticleSystem: presets, emitters, motion and the point pass.
#include "render/ParticleSystem.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/ShaderProgram.h"
#include "core/Window.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Debris by material id (0 .. 48); the names are those of data/materials.json.
constexpr ParticlePreset kPresets[] = {
    {0, 0, 0, 0, 10.0f, 3.14f, 0.2f},          // 0 air
    {46, 139, 87, 0, 22.0f, 2.5f, 0.2f},       // 1
    {139, 90, 43, 0, 20.0f, 2.5f, 0.2f},       // 2
    {244, 164, 96, 0, 38.0f, 1.8f, 0.2f},      // 3
    {176, 196, 222, 0, 25.0f, 2.2f, 0.2f},     // 4
    {59, 47, 47, 0, 18.0f, 2.5f, 0.2f},        // 5
    {128, 128, 128, 0, 55.0f, 2.0f, 0.2f},     // 6
    {80, 80, 80, 0, 75.0f, 1.8f, 0.2f},        // 7
    {160, 82, 45, 0, 28.0f, 2.5f, 0.2f},       // 8
    {139, 69, 19, 0, 25.0f, 2.7f, 0.2f},       // 9
    {30, 30, 30, 4, 32.0f, 2.2f, 0.35f},       // 10
    {255, 140, 40, 6, 85.0f, 1.4f, 0.28f},     // 11
    {200, 200, 210, 6, 85.0f, 1.4f, 0.28f},    // 12
    {100, 240, 255, 6, 65.0f, 2.0f, 0.5f},     // 13
    {120, 80, 200, 5, 95.0f, 1.3f, 0.45f},     // 14
    {127, 255, 0, 3, 25.0f, 2.5f, 0.3f},       // 15
    {155, 89, 182, 3, 30.0f, 2.8f, 0.25f},     // 16
    {232, 244, 248, 0, 20.0f, 2.5f, 0.2f},     // 17
    {143, 170, 181, 0, 22.0f, 2.2f, 0.2f},     // 18
    {168, 216, 234, 3, 40.0f, 2.0f, 0.35f},    // 19
    {74, 140, 92, 0, 25.0f, 2.5f, 0.2f},       // 20
    {61, 107, 79, 0, 12.0f, 3.14f, 0.2f},      // 21
    {34, 85, 204, 0, 12.0f, 3.14f, 0.2f},      // 22
    {255, 183, 0, 8, 95.0f, 1.2f, 0.4f},       // 23
    {255, 170, 68, 2, 35.0f, 2.0f, 0.3f},      // 24
    {176, 184, 200, 4, 50.0f, 1.5f, 0.3f},     // 25
    {138, 154, 170, 3, 45.0f, 1.6f, 0.3f},     // 26
    {204, 68, 34, 5, 60.0f, 1.4f, 0.35f},      // 27
    {34, 34, 34, 2, 25.0f, 2.5f, 0.2f},        // 28
    {68, 170, 136, 4, 40.0f, 2.0f, 0.3f},      // 29
    {85, 102, 119, 3, 55.0f, 1.6f, 0.3f},      // 30
    {232, 192, 96, 3, 30.0f, 2.2f, 0.25f},     // 31
    {204, 136, 51, 3, 30.0f, 2.2f, 0.25f},     // 32
    {136, 170, 255, 3, 35.0f, 2.5f, 0.35f},    // 33
    {92, 58, 30, 0, 18.0f, 2.5f, 0.2f},        // 34
    {255, 215, 0, 2, 20.0f, 2.5f, 0.25f},      // 35
    {244, 160, 32, 0, 15.0f, 2.5f, 0.2f},      // 36
    {106, 124, 138, 2, 40.0f, 1.8f, 0.25f},    // 37
    {78, 159, 207, 2, 40.0f, 1.8f, 0.25f},     // 38
    {160, 120, 74, 0, 15.0f, 2.5f, 0.2f},      // 39
    {92, 160, 74, 0, 15.0f, 2.5f, 0.2f},       // 40
    {62, 140, 44, 0, 15.0f, 2.5f, 0.2f},       // 41
    {139, 115, 85, 6, 80.0f, 1.3f, 0.4f},      // 42
    {68, 221, 255, 8, 70.0f, 1.5f, 0.5f},      // 43
    {34, 0, 51, 5, 90.0f, 1.2f, 0.45f},        // 44
    {255, 224, 102, 6, 60.0f, 1.6f, 0.4f},     // 45
    {51, 0, 68, 5, 95.0f, 1.1f, 0.5f},         // 46
    {112, 128, 144, 2, 30.0f, 2.0f, 0.25f},    // 47
    {255, 120, 20, 4, 45.0f, 1.8f, 0.35f},     // 48
};
// Counts the rows actually written, so PresetFor's bound follows the table.
constexpr int kPresetCount = static_cast<int>(sizeof(kPresets) / sizeof(kPresets[0]));
// PresetFor indexes by material id, so a row added or dropped breaks the build instead of shifting
// every later material.
static_assert(kPresetCount == 49, "one preset for each material id 0 .. 48");
// Six floats per vertex: position, colour and fade, as FillVertices writes them.
static_assert(sizeof(ParticleVertex) == 24, "the vertex layout of the point program");

// cos of this angle is about 0 and sin is -1, so an undeviated particle moves toward smaller y,
// straight up the screen.
constexpr float kStraightUp = -1.570795f;  // y grows downward
constexpr float kDustSpeed = 30.0f;
constexpr float kDustLife = 0.2f;
constexpr std::uint8_t kDustGrey = 200;

// The generator shared by every emitter, for the whole process: a linear congruential generator
// whose bits 8 to 31 give a fraction.
std::uint32_t s_RandomState = ParticleSystem::kSeed;

// A copy of the generator for one emission; the state is written back when it ends.
class Draws {
public:
    // Each emission starts from the state the last one wrote back, so the sequence runs on across
    // every emitter and every instance.
    Draws() : m_State(s_RandomState) {}
    ~Draws() { s_RandomState = m_State; }
    // Copying is deleted so each emission writes the state back once.
    Draws(const Draws&) = delete;
    Draws& operator=(const Draws&) = delete;

    float Next() {
        // Unsigned arithmetic wraps modulo 2^32.
        m_State = m_State * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a value in [0, 1): the largest is (2^24 - 1) / 2^24,
        // never 1.
        return static_cast<float>(m_State >> 8) / 16777216.0f;
    }

private:
    std::uint32_t m_State;
};

// Staging for one frame's vertices, sized for a full pool once.
ParticleVertex s_Staging[ParticleSystem::kPoolSize];

constexpr const char* kFragmentShader = R"(#version 410 core
in vec4 v_Color;
out vec4 o_Color;
void main() {
    vec2 p = gl_PointCoord - vec2(0.5);
    if (dot(p, p) > 0.25) discard;
    o_Color = v_Color;
}
)";

// BuildProgram refuses to build unless all of these are loaded.
bool ProgramEntryPointsLoaded() {
    return glCreateShader && glShaderSource && glCompileShader && glGetShaderiv && glDeleteShader && glCreateProgram &&
           glAttachShader && glLinkProgram && glGetProgramiv && glDeleteProgram && glGetUniformLocation;
}

// Checked together with the program entry points, so a missing one fails Initialize before any
// buffer is built.
bool BufferEntryPointsLoaded() {
    return glGenVertexArrays && glBindVertexArray && glGenBuffers && glBindBuffer && glBufferData &&
           glEnableVertexAttribArray && glVertexAttribPointer;
}

} // namespace

// The state is process-wide: setting it changes the next emission of every ParticleSystem.
std::uint32_t ParticleSystem::GetRandomState() { return s_RandomState; }
void ParticleSystem::SetRandomState(std::uint32_t state) { s_RandomState = state; }

const ParticlePreset& ParticleSystem::PresetFor(std::uint8_t materialId) {
    // Ids 49 .. 255 fall back to row 0: id 200 gets kPresets[0].
    return kPresets[materialId < kPresetCount ? materialId : 0];
}

bool ParticleSystem::Initialize() {
    Shutdown();  // a second initialization replaces the GL objects instead of leaking them
    // After the Shutdown above the GL objects are released, and Render draws nothing while the
    // program id is 0.
    if (!BuildProgram()) {
        // The pool is left alone: the game runs on with its particles, only unseen.
        Logger::Log(LogLevel::ERROR, "ParticleSystem: shader compile failed");
        return false;
    }
    // The pool is emptied and the ring restarted only after a successful build.
    for (Particle& p : m_Pool) p.alive = false;
    m_Next = 0;
    // Sized for the whole staging array, so a full pool of vertices always fits.
    BuildBuffers();
    Logger::Log(LogLevel::INFO, LogFormat("ParticleSystem initialized ({} particle pool).", kPoolSize));
    return true;
}

bool ParticleSystem::BuildProgram() {
    if (!ProgramEntryPointsLoaded() || !BufferEntryPointsLoaded()) return false;
    if (!m_Program.Create(kPointSpriteVertexShader, kFragmentShader)) return false;
    m_ViewProjLocation = glGetUniformLocation(m_Program.GetId(), "u_VP");
    m_PointSizeLocation = glGetUniformLocation(m_Program.GetId(), "u_PointSize");
    return true;
}

void ParticleSystem::BuildBuffers() {
    BuildPointSpriteBuffers(m_VertexArray, m_VertexBuffer, sizeof(s_Staging));
}

void ParticleSystem::Shutdown() {
    ReleaseGlVertexArray(m_VertexArray);
    ReleaseGlBuffer(m_VertexBuffer);
    m_Program.Destroy();
}

Particle& ParticleSystem::TakeSlot() {
    // The ring overwrites whatever the slot holds: a burst larger than the free room replaces the
    // oldest particles first.
    Particle& slot = m_Pool[static_cast<std::size_t>(m_Next)];
    // The last slot wraps to 0.
    m_Next = (m_Next + 1) % kPoolSize;
    return slot;
}

void ParticleSystem::EmitMaterialParticles(float x, float y, std::uint8_t materialId, int count) {
    // Returns before a Draws exists, so an empty emission leaves the shared generator untouched.
    if (count < 1) return;
    const ParticlePreset& preset = PresetFor(materialId);
    // Each particle takes five draws in a fixed order (angle, speed, x, y, life); reordering them
    // changes every particle a given state produces.
    Draws draws;
    for (int i = 0; i < count; ++i) {
        // Spreads up to the preset's spread radians either side of straight up: spread 2.5 with a
        // draw of 0.75 turns 1.25 from it, to about -0.32.
        const float angle = (draws.Next() - 0.5f) * 2.0f * preset.spread + kStraightUp;
        // Between half and just under the whole preset speed.
        const float speed = (0.5f + 0.5f * draws.Next()) * preset.speed;
        Particle& p = TakeSlot();
        // Jitters the start by up to 0.75 either way.
        p.x = x + (draws.Next() - 0.5f) * 1.5f;
        p.y = y + (draws.Next() - 0.5f) * 1.5f;
        // 70 % to just under 100 % of the preset lifetime; maxLife equals life, so the fade starts
        // at 1.
        p.life = p.maxLife = (0.7f + 0.3f * draws.Next()) * preset.lifetime;
        p.vx = std::cos(angle) * speed;
        p.vy = std::sin(angle) * speed;
        p.r = preset.r;
        p.g = preset.g;
        p.b = preset.b;
        p.alive = true;
    }
}

void ParticleSystem::EmitMaterialBurst(float x, float y, std::uint8_t materialId) {
    // A preset count of 0 emits nothing, through the check in EmitMaterialParticles.
    EmitMaterialParticles(x, y, materialId, PresetFor(materialId).count);
}

void ParticleSystem::EmitSmallMaterialBurst(float x, float y, std::uint8_t materialId) {
    const int count = PresetFor(materialId).count;
    // Keeps a zero-count preset from being raised to the minimum of one below.
    if (count < 1) return;
    // Two fifths rounded down, at least one: count 6 gives 2, count 4 gives 1 and count 2 gives 0,
    // raised to 1.
    EmitMaterialParticles(x, y, materialId, std::max(1, (2 * count) / 5));
}

void ParticleSystem::EmitDustPuff(float x, float y) {
    Draws draws;
    for (int i = 0; i < 4; ++i) {
        // Any direction, within plus or minus pi of the x axis.
        const float angle = (draws.Next() - 0.5f) * 2.0f * 3.14159f;
        Particle& p = TakeSlot();
        p.x = x + (draws.Next() - 0.5f);
        p.y = y + (draws.Next() - 0.5f);
        // The two components take separate scale draws, so both the speed and the direction stray
        // from the drawn angle.
        p.vx = std::cos(angle) * kDustSpeed * (0.4f + 0.6f * draws.Next());
        p.vy = std::sin(angle) * kDustSpeed * (0.4f + 0.6f * draws.Next());
        p.life = p.maxLife = kDustLife;
        p.r = p.g = p.b = kDustGrey;
        p.alive = true;
    }
}

void ParticleSystem::EmitCone(float x, float y, float dirX, float dirY, float speed, float spread, int count,
                              float lifetime, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (count < 1) return;
    // The direction need not be unit length; only its angle is used, and a zero direction gives
    // atan2(0, 0) = 0, along +x.
    const float base = std::atan2(dirY, dirX);
    Draws draws;
    for (int i = 0; i < count; ++i) {
        const float angle = base + (draws.Next() - 0.5f) * 2.0f * spread;
        // 70 % to just under 120 % of the given speed; the life below runs 70 % to just under 130
        // %.
        const float particleSpeed = (0.7f + 0.5f * draws.Next()) * speed;
        Particle& p = TakeSlot();
        p.x = x + (draws.Next() - 0.5f) * 2.0f;
        p.y = y + (draws.Next() - 0.5f) * 2.0f;
        p.life = p.maxLife = (0.7f + 0.6f * draws.Next()) * lifetime;
        p.vx = std::cos(angle) * particleSpeed;
        p.vy = std::sin(angle) * particleSpeed;
        p.r = r;
        p.g = g;
        p.b = b;
        p.alive = true;
    }
}

// x moves with the old velocity, while gravity changes vy before y moves; a dead particle keeps
// its slot until TakeSlot hands it out again.
void ParticleSystem::Update(float dt) {
    for (Particle& p : m_Pool) {
        if (!p.alive) continue;
        p.x += p.vx * dt;
        p.vy += kGravity * dt;
        p.y += p.vy * dt;
        p.life -= dt;
        if (p.life <= 0.0f) p.alive = false;
    }
}

// Scans the whole pool, dead slots included.
int ParticleSystem::CountAlive() const {
    return static_cast<int>(std::count_if(m_Pool.begin(), m_Pool.end(), [](const Particle& p) { return p.alive; }));
}

// out must hold kPoolSize vertices; they are written in pool order, skipping dead slots.
int ParticleSystem::FillVertices(ParticleVertex* out) const {
    int n = 0;
    for (const Particle& p : m_Pool) {
        if (!p.alive) continue;
        // A particle emitted with no life at all has no fraction of it left.
        const float fade = p.maxLife > 0.0f ? std::max(p.life / p.maxLife, 0.0f) : 0.0f;
        out[n++] = {p.x, p.y, p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, fade};
    }
    return n;
}

void ParticleSystem::Render(const Camera& camera, const Window& window) {
    if (m_Program.GetId() == 0) return;
    // The staging array is shared by every instance and refilled from scratch each call.
    const int n = FillVertices(s_Staging);
    // Never below 2 pixels: zoom 1 at pixel scale 1 gives 1.5, raised to 2, while zoom 2 gives 3.
    const float pointSize = std::max(camera.m_Zoom * camera.m_PixelScale * 1.5f, 2.0f);
    DrawPointSprites(m_Program.GetId(), m_VertexArray, m_VertexBuffer, m_ViewProjLocation, m_PointSizeLocation,
                     s_Staging, n, pointSize, camera, window);
}
