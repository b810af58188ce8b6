// Player: the one player body of the running game.
//
// A box 4 cells wide and 8 tall (x is its horizontal centre, y its top edge, the feet at y + 8)
// that the game update moves through the cell world. Every field is public: the game update, the
// creatures and the player drawer read and write the record directly. Damage always goes through
// TakeDamage, so every hit obeys the same invulnerability and death rule. Main thread only.
//
// Update moves the box with gravity, walking, jumping (coyote time, a jump buffer and a cut on
// release), swimming, rope climbing and a step-up over walls of up to 5 cells, in sub-steps of at
// most one cell so that no row or column is skipped. Solid and powder cells block, and so do the
// cells of chunks that are not loaded: the body waits at their edge instead of falling into space
// that has not arrived yet (a respawn point whose chunks were unloaded holds the body still).
#pragma once

#include <cstdint>

class PhysicsBodySystem;
class World;

class Player {
public:
    // Places the body at (x, y), makes that point the spawn point and brings the player back to
    // life with full health and a moment of invulnerability. Hunger, the hp bonus, the magma
    // timer and the animation clocks keep their values.
    void Reset(float x, float y);

    // Applies a hit unless the player is invulnerable or dead; true when it was applied.
    bool TakeDamage(int amount);

    // Health back, up to 100 + maxHpBonus; nothing while dead.
    void Heal(int amount);

    // One step of the body: moveX in -1 .. 1, jump while the jump input is held. bodies may be
    // null (no rigid bodies to collide with).
    void Update(float dt, float moveX, bool jump, World& world, PhysicsBodySystem* bodies);

    // Points the aim direction from the chest toward a world point and turns the body toward it.
    void AimAt(float worldX, float worldY);

    // Magma, plasma and burial damage for the cells the body box overlaps; the end of Update.
    void CheckHazards(float dt, World& world);

    // Collision steps of Update.
    bool IsSolidAt(World& world, int cellX, int cellY) const;
    bool ResolveVertical(World& world);    // true when the body hit a floor or a ceiling
    bool ResolveHorizontal(World& world);  // true when the body was stopped
    bool BlockOrStepUp(World& world, int column, float stopX);

    // Movement settings, copied from the scene at start-up.
    float gravity = 600.0f;           // downward acceleration, cells/s²
    float moveSpeed = 120.0f;         // walking speed, cells/s
    float jumpVelocity = -280.0f;     // vertical speed of a jump (negative is up)
    float maxFallSpeed = 500.0f;      // cap of the downward speed

    float x = 0.0f;                   // horizontal centre of the body
    float y = 0.0f;                   // top edge of the body; feet at y + 8
    float vx = 0.0f;                  // cells/s
    float vy = 0.0f;                  // cells/s, positive is falling
    bool onGround = false;            // standing on something after the last vertical move
    bool walking = false;             // horizontal input above 0.1 while on the ground
    bool inLiquid = false;            // liquid at the feet or at the middle of the body
    std::int32_t facing = 1;          // +1 right, -1 left
    float climbInput = 0.0f;          // -1 jump held, +1 down held (written by the game update)
    bool onRope = false;              // a rope cell overlaps the body in the air
    float coyoteTimer = 0.0f;         // a jump is still allowed this long after leaving the ground
    float jumpBufferTimer = 0.0f;     // a jump press is remembered this long
    bool jumpHeld = false;            // jump input of the previous update
    float aimDirX = 1.0f;             // unit vector from the chest toward the cursor
    float aimDirY = 0.0f;
    float aimX = 0.0f;                // the point tools act on, clamped to the tool's range
    float aimY = 0.0f;

    std::int32_t hp = 100;            // health; the maximum is 100 + maxHpBonus
    std::int32_t maxHpBonus = 0;      // from completed expeditions
    bool magmaResistant = false;      // doubles the magma damage interval
    float invulnerableTimer = 0.0f;   // damage is refused while above 0
    float hurtFlash = 0.0f;           // seconds of hurt flash left
    bool dead = false;                // waiting for the respawn
    float deathTimer = 0.0f;          // seconds since death
    float hunger = 100.0f;            // 0 .. 100
    float starveTimer = 0.0f;         // starvation tick timer of the game update
    bool submerged = false;           // at least half of the body box is liquid other than magma
    bool buried = false;              // at least a quarter of the body box is powder
    float buriedTimer = 0.0f;         // time buried since the last burial tick
    float magmaTimer = 0.0f;          // time touching magma since the last magma tick
    float spawnX = 0.0f;              // respawn point
    float spawnY = 0.0f;
    float damageMultiplier = 1.0f;    // factor on every hit, from worn gear
    bool inVehicle = false;           // a cell vehicle is boarded; hazards are not checked
    bool cloaked = false;             // the cloak elixir runs

    // Animation state for the player drawer.
    float swing = 0.0f;               // tool-swing strength 0 .. 1
    float swingTime = 0.0f;           // time since the current swing began
    float walkAnimTime = 0.0f;        // walk animation clock
    float idleTime = 0.0f;            // time since the player last walked
    float airTime = 0.0f;             // time since the player last stood on the ground
    float landTimer = 0.0f;           // landing pose time left

    PhysicsBodySystem* bodies = nullptr;  // rigid bodies collided with; not owned
    float lastDt = 0.0f;              // step of the last update
    bool wasOnRope = false;           // onRope of the previous update
    bool wasInLiquid = false;         // inLiquid of the previous update
};
