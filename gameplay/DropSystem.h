// DropSystem: the loose items and materials lying in the world.
//
// Dug material, creature loot, meat and thrown-away stacks are tossed up, fall, bounce, roll to
// rest and settle flat; after a short pickup delay they are pulled towards the player within 12
// cells and collected into the bag within 3. Storage is a fixed ring of 1024 records: a spawn
// takes the next slot, but digging debris never replaces a stack the player owned (the debris is
// skipped instead), and an owned stack replaced by another is logged. All randomness comes from
// one 32-bit linear congruential generator of the file. Drops are drawn as small rotated squares
// by one GLSL 410 program in one draw call; without the program they still exist and are
// collected. Main thread only.
#pragma once

#include "core/ShaderProgram.h"

#include <array>
#include <cstdint>

class Camera;
class FloatingTextSystem;
class Inventory;
class Player;
class SFXManager;
class World;

struct DropRecord {
    float x = 0.0f;            // position, world cells
    float y = 0.0f;
    float vx = 0.0f;           // cells per second; positive vy falls
    float vy = 0.0f;
    float bobPhase = 0.0f;     // phase of the resting bob, radians
    float pickupDelay = 0.0f;  // seconds until it may be attracted or collected
    float age = 0.0f;          // seconds since spawn (drives the pop-in)
    float rotation = 0.0f;     // drawing angle, radians
    float spin = 0.0f;         // radians per second
    float scale = 1.0f;        // drawing scale
    float magnet = 0.0f;       // 0 .. 1, pull towards the player (shrinks the drawing)
    float seed = 0.0f;         // 0 .. 1, per-drop seed of the fragment shading
    std::uint8_t r = 0;        // drawing colour
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t item = 0;     // ItemId it gives
    std::uint16_t count = 1;   // units it gives
    bool active = false;       // the slot holds a live drop
    bool grounded = false;     // it has touched the ground
    bool owned = false;        // a stack the player had (not digging debris): never replaced by debris
};

class DropSystem {
public:
    static constexpr int kPoolSize = 1024;
    static constexpr float kCollectRadius = 3.0f;   // cells from the chest
    static constexpr float kMagnetRadius = 12.0f;
    static constexpr float kMagnetSpeed = 180.0f;   // cells per second at the chest

    DropSystem() = default;
    ~DropSystem();
    DropSystem(const DropSystem&) = delete;
    DropSystem& operator=(const DropSystem&) = delete;

    // Empties the ring and builds the program and buffers; false (drawing off, drops still
    // collected) when the program cannot be built.
    bool Initialize();
    // Releases the GL objects that exist.
    void Shutdown();
    // Every record inactive, the next spawn at slot 0.
    void Clear();

    // A tossed stack; nothing for item 0 or count <= 0.
    void Spawn(float x, float y, std::uint8_t item, std::int32_t count);
    // One tossed unit (meat, arrows, single items).
    void SpawnOne(float x, float y, std::uint8_t item);
    // Dug or looted material, subject to the material drop rule.
    void SpawnMaterial(float x, float y, std::uint8_t material, std::int32_t count);
    // A drop at rest at exactly (x, y), as the save loader restores it. The item is read from a
    // file as an int and only its low 8 bits are an ItemId: nothing when they are 0 or count <= 0.
    void SpawnAt(float x, float y, int item, int count);

    // Moves, attracts and collects; inventory may be null (collected drops then give nothing).
    void Update(float dt, const Player& player, World& world, Inventory* inventory);
    // Draws the live drops (nothing without the program).
    void Render(const Camera& camera, int viewportWidth, int viewportHeight);

    void SetFloatingText(FloatingTextSystem* texts) { m_FloatingText = texts; }
    void SetSfx(SFXManager* sfx) { m_Sfx = sfx; }

    const std::array<DropRecord, kPoolSize>& Drops() const { return m_Drops; }
    std::int32_t NextIndex() const { return m_NextIndex; }
    std::int32_t TotalCollected() const { return m_TotalCollected; }
    bool IsDrawable() const { return m_Program.GetId() != 0; }

    // The generator every drop operation shares (tests replay it).
    static void SetRandomState(std::uint32_t state);

    // The vertex layout of the drop program: 9 floats, 36 bytes.
    struct Vertex {
        float x, y;        // world position
        float u, v;        // 0 .. 1 across the square
        float r, g, b, a;  // colour
        float seed;        // per-drop shading seed
    };
    static constexpr int kVerticesPerDrop = 6;
    // Fills out with the vertices of the live drops as the render pass draws them, for a camera
    // scale of screen pixels per cell; returns the vertex count.
    int FillVertices(Vertex* out, float pixelsPerCell) const;

private:
    // The slot a spawn uses: the next one that does not hold a live owned stack. Debris gets -1
    // when every slot holds one; an owned stack then replaces the next slot with a warning.
    int TakeSlot(bool debris);
    // Colour, scale and seed of a new drop; position, item and count are set.
    void SetUpLook(DropRecord& drop);
    // Collects what the bag takes; true when the drop is gone.
    bool Collect(DropRecord& drop, Inventory* inventory);
    bool BuildProgram();

    FloatingTextSystem* m_FloatingText = nullptr;  // pickup popups; not owned, may be null
    std::array<DropRecord, kPoolSize> m_Drops{};   // the ring
    std::int32_t m_NextIndex = 0;                  // slot of the next spawn
    std::int32_t m_TotalCollected = 0;             // units collected since start
    float m_Time = 0.0f;                           // seconds of updates; the shader's clock
    SFXManager* m_Sfx = nullptr;                   // the pickup sound; not owned, may be null
    std::uint32_t m_VertexArray = 0;               // GL buffers, 0 = none
    std::uint32_t m_VertexBuffer = 0;
    ShaderProgram m_Program;                       // the drop program; no program when it failed
    std::int32_t m_LocViewProj = -1;               // "u_VP", -1 until known
    std::int32_t m_LocTime = -1;                   // "u_Time"
};
