// PhysicsBodySystem: rigid bodies made of cells.
//
// A body is a rectangle of cells taken out of the cell grid that moves as one piece: it falls,
// slides and stops against solid cells, floats or sinks by its average density against water's,
// is pushed by blasts and by the player, lifts the player, hurts slimes when it hits them fast,
// goes off when blast powder in it touches fire or alien lava, and falls asleep when it stands
// still on solid ground. At most 32 bodies; a new one beyond that settles the first resting body
// back into the world to make room.
//
// Cells of chunks that are not loaded read as air, so a body beside one would lose its support
// and fall through the missing ground (and a settle there would drop its cells): a body that
// touches a chunk that is not loaded holds still until the chunk arrives, and only a body wholly
// in loaded chunks is settled to make room.
//
// Bodies never mark a chunk modified (they are saved on their own); only settling writes cells.
// The expensive checks run at reduced rates: the resting check every 8 frames, the liquid sample
// and the blast check every 4. Moves go in steps of at most 0.9 cells, so a body never skips a
// cell. Main thread only.
#pragma once

#include "core/PixelBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class CellPictureDrawer;
class CreatureHits;
class ExplosionSystem;
class Window;
class World;
class WorldPlayer;

struct PhysicsBody {
    int width = 0;                          // columns, 1 or more
    int height = 0;                         // rows, 1 or more
    std::vector<std::uint8_t> cells;        // material per cell, x + y * width; 0 = empty
    std::vector<int> edgeCells;             // indices of the cells a collision can touch (border or beside an empty one)
    float x = 0.0f;                         // world position of the top-left corner of cell (0, 0)
    float y = 0.0f;
    float prevX = 0.0f;                     // position at the start of the frame
    float prevY = 0.0f;
    float vx = 0.0f;                        // cells per second, y downward
    float vy = 0.0f;
    float mass = 0.0f;                      // sum of the densities of the non-empty cells
    float averageDensity = 0.0f;            // mass per non-empty cell
    bool resting = false;                   // asleep: not moved until woken
    bool pushedPlayer = false;              // lifted the player during this frame's update
    int restCheckCounter = 0;               // frames since a resting body was last checked
    float hitCooldown = 0.0f;               // seconds until it may hurt slimes again
    bool hasBlastPowder = false;            // some cell is blast powder
    int blastCheckCounter = 0;              // frames since the last blast check
    int liquidCheckCounter = 0;             // frames since the last liquid sample
    float liquidFraction = 0.0f;            // share of the cells overlapping liquid, 0 .. 1
    std::unique_ptr<PixelBuffer> texture;   // one texel per cell; may be null
};

class PhysicsBodySystem {
public:
    static constexpr int kMaxBodies = 32;
    static constexpr float kGravity = 300.0f;         // cells/s²
    static constexpr float kMaxFallSpeed = 900.0f;    // cells/s
    static constexpr float kMaxStep = 0.9f;           // cells per collision step
    static constexpr float kLowestY = 1640.0f;        // a body below this is gone
    static constexpr float kHighestY = -6000.0f;      // ... and above this
    static constexpr int kRestCheckFrames = 8;
    static constexpr int kLiquidCheckFrames = 4;
    static constexpr int kBlastCheckFrames = 4;

    PhysicsBodySystem() = default;
    PhysicsBodySystem(const PhysicsBodySystem&) = delete;
    PhysicsBodySystem& operator=(const PhysicsBodySystem&) = delete;

    // Adds a body of width x height materials with its top-left corner at (x, y); its index, or -1
    // (bad size, nothing in it, or no room and no resting body wholly in loaded chunks to settle).
    int SpawnBody(const std::vector<std::uint8_t>& materials, int width, int height, float x, float y, World& world);

    // One frame of motion for every body; player, enemies and explosions may be null.
    void Update(World& world, float dt, WorldPlayer* player, CreatureHits* enemies, ExplosionSystem* explosions);
    // Remembers every body's position at the start of the frame.
    void SnapshotPositions();

    int BodyAt(int x, int y) const;
    bool IsSolidAt(int x, int y) const;
    float GetBodyDeltaX(int index) const;
    float GetBodyDeltaY(int index) const;
    bool DidPushPlayer(int index) const;
    // How far the body just under the player's feet (x the body's centre, y its top edge) moved
    // this frame, for the game update to carry the player along; dy is 0 when that body already
    // lifted the player in its update, so the player moves once. False when no body is there.
    bool CarryDelta(float playerX, float playerY, float& dx, float& dy) const;
    // The player walking into a body.
    void PushBody(int index, float impulse);
    // Pushes the bodies within two radii away from a blast.
    void ApplyExplosionImpulse(float x, float y, float radius, float power);

    // Draws every body that has a texture on the GPU.
    void Render(CellPictureDrawer& drawer, const Camera& camera, const Window& window);

    // Removes every body, freeing its cells and texture (a new world, or before the GL context goes).
    void Clear() { m_Bodies.clear(); }

    const std::vector<PhysicsBody>& Bodies() const { return m_Bodies; }
    std::vector<PhysicsBody>& Bodies() { return m_Bodies; }
    int Count() const { return static_cast<int>(m_Bodies.size()); }

    // The rules of one body, public for the save system and the tests.
    static bool CollidesAt(const World& world, const PhysicsBody& body, float x, float y);
    static bool HasSupport(const World& world, const PhysicsBody& body);
    static float LiquidFraction(const World& world, const PhysicsBody& body);
    static bool OverlapsPlayer(const PhysicsBody& body, float x, float y, const WorldPlayer& player);
    static float GetWaterDensity();
    // Whether any cell the body could touch this frame lies in a chunk that is not loaded.
    static bool TouchesUnloadedChunk(const World& world, const PhysicsBody& body, float reach);
    void SettleBody(World& world, int index);
    static void RebuildTexture(PhysicsBody& body);

private:
    // The steps of Update for one body. A resting body is checked every 8 frames; true when woken.
    static bool WakeIfDisturbed(const World& world, PhysicsBody& body);
    static void MoveHorizontally(const World& world, PhysicsBody& body, float dt, const WorldPlayer* player);
    static void MoveVertically(const World& world, PhysicsBody& body, float dt, WorldPlayer* player);
    static void HitSlimes(PhysicsBody& body, CreatureHits& enemies);
    static void FeelLiquid(const World& world, PhysicsBody& body, float dt);
    // True when the body went off and nothing of it is left.
    static bool CheckBlastPowder(const World& world, PhysicsBody& body, ExplosionSystem& explosions);
    void RemoveBody(int index);

    std::vector<PhysicsBody> m_Bodies;  // at most kMaxBodies, addressed by index
};
