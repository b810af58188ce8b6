// ParticleSystem: the game's one pool of short-lived coloured specks.
//
// Debris from dug or destroyed cells (coloured and shaped by a built-in preset per material),
// dust puffs from footsteps and landings, and directed sprays (cones) for blasts, fire, bosses and
// world events. A fixed ring of 2048 particles that overwrites its oldest slot, with its own
// random generator, ballistic motion under gravity, and one draw call of round points per frame.
// The pool works without OpenGL; only Initialize, Render and Shutdown touch it (main thread).
#pragma once

#include "core/ShaderProgram.h"
#include "render/PointSpritePass.h"
#include "world/ParticleEmitter.h"

#include <array>
#include <cstdint>

class Camera;
class Window;

struct Particle {
    float x = 0.0f;        // world position
    float y = 0.0f;
    float vx = 0.0f;       // world units per second; y grows downward
    float vy = 0.0f;
    float life = 0.0f;     // seconds left
    float maxLife = 0.0f;  // the life at emission
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool alive = false;
};

// How the debris of one material looks and flies.
struct ParticlePreset {
    std::uint8_t r, g, b;  // debris colour
    int count;             // particles per full burst; 0 = no debris
    float speed;           // world units per second
    float spread;          // half-width of the emission fan, radians
    float lifetime;        // seconds
};

// One particle as the GPU sees it: position, colour and alpha (24 bytes).
using ParticleVertex = PointSpriteVertex;

class ParticleSystem : public ParticleEmitter {
public:
    static constexpr int kPoolSize = 2048;
    static constexpr std::uint32_t kSeed = 987654321u;  // first state of the shared generator
    static constexpr float kGravity = 120.0f;            // world units per second squared

    // Builds the program and buffers, then kills every particle and rewinds the ring; false when
    // the shaders do not build, and then the pool is left as it was (it still works, nothing is
    // drawn).
    bool Initialize();
    // Deletes the GL objects that exist.
    void Shutdown();

    // Moves and ages the live particles; a particle whose life reaches 0 dies.
    void Update(float dt);
    // Draws the live particles as round points.
    void Render(const Camera& camera, const Window& window);

    // `count` particles coloured and shaped by the material's preset (ids above 48 use air's).
    void EmitMaterialParticles(float x, float y, std::uint8_t materialId, int count);
    // A full burst of the preset's count: a destroyed cell.
    void EmitMaterialBurst(float x, float y, std::uint8_t materialId) override;
    // Two fifths of a burst, at least one particle: a single cell hit or burning.
    void EmitSmallMaterialBurst(float x, float y, std::uint8_t materialId) override;
    // Four grey specks in every direction: a footstep or a landing.
    void EmitDustPuff(float x, float y);
    // `count` particles sprayed within +-spread radians of (dirX, dirY), which need not be unit.
    void EmitCone(float x, float y, float dirX, float dirY, float speed, float spread, int count, float lifetime,
                  std::uint8_t r, std::uint8_t g, std::uint8_t b);

    static const ParticlePreset& PresetFor(std::uint8_t materialId);

    // The live particles as vertices, in pool order; returns how many were written (at most 2048).
    int FillVertices(ParticleVertex* out) const;

    const Particle& GetParticle(int slot) const { return m_Pool[static_cast<std::size_t>(slot)]; }
    int GetNext() const { return m_Next; }
    int CountAlive() const;
    bool IsDrawable() const { return m_Program.GetId() != 0; }

    // The generator that every emitter of every pool draws from; the game never reseeds it.
    static std::uint32_t GetRandomState();
    static void SetRandomState(std::uint32_t state);

private:
    Particle& TakeSlot();
    bool BuildProgram();
    void BuildBuffers();

    std::array<Particle, kPoolSize> m_Pool{};  // the ring; slots never move
    int m_Next = 0;                            // the slot the next emission writes
    ShaderProgram m_Program;                   // the round-point program
    unsigned m_VertexArray = 0;                // GL names, 0 when none
    unsigned m_VertexBuffer = 0;
    int m_ViewProjLocation = -1;               // u_VP
    int m_PointSizeLocation = -1;              // u_PointSize
};
