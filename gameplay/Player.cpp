// Player: reset, damage and healing, the body step, its collision steps and the hazard contact.
#include "gameplay/Player.h"

#include "core/FloatToInt.h"
#include "world/MaterialDatabase.h"
#include "world/PhysicsBodySystem.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr float kSpawnInvulnerability = 2.0f;  // seconds after a reset or respawn
constexpr float kHitInvulnerability = 1.2f;    // seconds after a hit the player survives
constexpr float kHurtFlash = 0.3f;             // seconds
constexpr int kBaseMaxHp = 100;

// The body box: x - 2 .. x + 2 wide, y .. y + 8 tall.
constexpr float kHalfWidth = 2.0f;
constexpr float kHeight = 8.0f;
constexpr float kChestOffset = 4.0f;           // the chest (and the aim origin) is at y + 4

constexpr float kRespawnDelay = 3.0f;          // seconds dead before the respawn
constexpr float kSwingDecay = 5.0f;            // swing strength lost per second
constexpr float kCoyoteTime = 0.1f;            // a jump still counts this long after leaving ground
constexpr float kJumpBufferTime = 0.1f;        // a jump press is kept this long
constexpr float kWalkThreshold = 0.1f;         // |moveX| above this walks
constexpr float kIdleAnimRate = 1.0f / 18.0f;  // the walk clock creeps while standing
constexpr float kKnockbackKeep = 0.82f;        // share of a knockback kept per update
constexpr float kClimbSpeedUp = -55.0f;        // on a rope, cells/s
constexpr float kClimbSpeedDown = 75.0f;
constexpr float kRopeHop = -130.0f;            // climbing off the top of a rope
constexpr float kSplashSpeed = 200.0f;         // entering liquid faster than this ...
constexpr float kSplashKeep = 0.45f;           // ... keeps this share of the speed once
constexpr float kSwimDrag = 4.5f;              // horizontal drag in liquid, per second
constexpr float kSwimStroke = 0.75f;           // share of the jump speed per stroke
constexpr float kLandingAirTime = 0.35f;       // a fall at least this long ends in a landing pose
constexpr float kLandingPose = 0.22f;          // seconds of landing pose
constexpr int kMaxStepUp = 6;                  // the ground row plus a wall of 5
constexpr float kPushFactor = 2400.0f;         // impulse per unit of speed and second on a body

// One sub-step moves at most one cell, so the leading edge meets every row and column it passes;
// with longer sub-steps a fast fall could go from above a one-cell floor to below it in one go.
constexpr float kSubStep = 1.0f;
// A speed the settings turned absurd must not hang the frame; 4096 cells is far beyond any fall.
constexpr int kMaxSubSteps = 4096;

constexpr float kMagmaInterval = 0.75f;        // seconds between magma hits (doubled when resistant)
constexpr int kMagmaDamage = 10;
constexpr int kMagmaCellsToHurt = 2;           // one magma cell at the edge of the box is harmless
constexpr float kBuriedInterval = 1.0f;
constexpr int kBuriedDamage = 12;
constexpr int kPlasmaDamage = 25;

std::uint8_t RopeId() {
    static const std::uint8_t id = MaterialDatabase::FindIdByName("rope");
    return id;
}

bool IsLiquid(std::uint8_t material) {
    return material != 0 && MaterialDatabase::Get(material).category == MaterialCategory::Liquid;
}

// The inclusive cell range that a span of world positions covers. Wide ints: a saturated position
// at the edge of the int range must not overflow the loop.
struct CellSpan {
    std::int64_t first;
    std::int64_t last;
};

// The columns the box overlaps. A right edge exactly on a column border does not reach into that
// column, just as a left edge on a border does not reach into the column to its left: otherwise a
// body stopped against a wall on its right would count the wall under its feet and cling to it.
CellSpan Columns(float x) {
    return {FloorToInt(x - kHalfWidth), static_cast<std::int64_t>(TruncToInt(std::ceil(x + kHalfWidth))) - 1};
}

CellSpan Rows(float y) {
    return {FloorToInt(y), FloorToInt(y + kHeight)};
}

// Calls visit(cellX, cellY) for every cell of the body box, row by row; stops when it returns true.
template <typename Visit>
bool AnyBoxCell(float x, float y, Visit&& visit) {
    const CellSpan columns = Columns(x);
    const CellSpan rows = Rows(y);
    for (std::int64_t row = rows.first; row <= rows.last; ++row) {
        for (std::int64_t column = columns.first; column <= columns.last; ++column) {
            if (visit(static_cast<int>(column), static_cast<int>(row))) return true;
        }
    }
    return false;
}

// Moves one coordinate by distance in sub-steps, calling resolve after each; stops at the first
// sub-step that resolve reports as a hit.
template <typename Resolve>
void MoveInSubSteps(float& coordinate, float distance, Resolve&& resolve) {
    if (!std::isfinite(distance)) return;
    for (int step = 0; step < kMaxSubSteps && std::fabs(distance) > 0.001f; ++step) {
        const float s = std::clamp(distance, -kSubStep, kSubStep);
        coordinate += s;
        distance -= s;
        if (resolve()) return;
    }
}

} // namespace

void Player::Reset(float newX, float newY) {
    x = newX;
    y = newY;
    spawnX = newX;
    spawnY = newY;
    vx = 0.0f;
    vy = 0.0f;
    onGround = false;
    dead = false;
    submerged = false;
    buried = false;
    jumpHeld = false;
    inVehicle = false;
    deathTimer = 0.0f;
    buriedTimer = 0.0f;
    coyoteTimer = 0.0f;
    jumpBufferTimer = 0.0f;
    landTimer = 0.0f;
    hp = 100;
    invulnerableTimer = kSpawnInvulnerability;
}

bool Player::TakeDamage(int amount) {
    if (invulnerableTimer > 0.0f || dead) return false;
    // Saturating: a runaway multiplier must not turn a hit into undefined behaviour.
    int loss = TruncToInt(static_cast<float>(amount) * damageMultiplier);
    if (loss < 1 && amount > 0) loss = 1;  // armour softens a hit but never cancels it
    const std::int64_t remaining = static_cast<std::int64_t>(hp) - loss;
    if (remaining > 0) {
        hp = remaining > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                  : static_cast<std::int32_t>(remaining);
        invulnerableTimer = kHitInvulnerability;
        hurtFlash = kHurtFlash;
    } else {
        hp = 0;
        dead = true;
        deathTimer = 0.0f;
    }
    return true;
}

void Player::Heal(int amount) {
    if (dead) return;
    const std::int64_t healed = static_cast<std::int64_t>(hp) + amount;
    hp = static_cast<std::int32_t>(std::min<std::int64_t>(healed, static_cast<std::int64_t>(kBaseMaxHp) + maxHpBonus));
}

void Player::AimAt(float worldX, float worldY) {
    const float dx = worldX - x;
    const float dy = worldY - (y + kChestOffset);
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance > 0.5f) {
        aimDirX = dx / distance;
        aimDirY = dy / distance;
    }
    if (dx > 0.5f) facing = 1;
    else if (dx < -0.5f) facing = -1;
}

void Player::Update(float dt, float moveX, bool jump, World& world, PhysicsBodySystem* bodySystem) {
    bodies = bodySystem;
    lastDt = dt;

    swing = std::max(swing - kSwingDecay * dt, 0.0f);
    swingTime = swing > 0.0f ? swingTime + dt : 0.0f;
    if (invulnerableTimer > 0.0f) invulnerableTimer -= dt;
    hurtFlash = std::max(hurtFlash - dt, 0.0f);

    if (dead) {
        deathTimer += dt;
        if (deathTimer >= kRespawnDelay) {
            x = spawnX;
            y = spawnY;
            vx = 0.0f;
            vy = 0.0f;
            onGround = false;
            hp = kBaseMaxHp;
            dead = false;
            invulnerableTimer = kSpawnInvulnerability;
            deathTimer = 0.0f;
            submerged = false;
            buried = false;
            buriedTimer = 0.0f;
            coyoteTimer = 0.0f;
            jumpBufferTimer = 0.0f;
            jumpHeld = false;
            inVehicle = false;
            landTimer = 0.0f;
        }
        return;
    }

    // Animation clocks and timers.
    airTime = onGround ? 0.0f : airTime + dt;
    if (std::fabs(moveX) > kWalkThreshold && onGround) {
        walking = true;
        idleTime = 0.0f;
        walkAnimTime += dt;
    } else {
        walking = false;
        idleTime += dt;
        walkAnimTime += dt * kIdleAnimRate;
    }
    if (moveX > 0.0f) facing = 1;
    else if (moveX < 0.0f) facing = -1;
    coyoteTimer = onGround ? kCoyoteTime : std::max(coyoteTimer - dt, 0.0f);
    jumpBufferTimer = jump ? kJumpBufferTime : std::max(jumpBufferTimer - dt, 0.0f);

    // Horizontal speed; a knockback fades out instead of stopping dead.
    const float previousVx = vx;
    if (invulnerableTimer > 0.0f && std::fabs(previousVx) > moveSpeed + 1.0f) {
        vx = kKnockbackKeep * previousVx + (1.0f - kKnockbackKeep) * moveSpeed * moveX;
    } else {
        vx = moveSpeed * moveX;
    }

    // Jump, and the cut when the jump input is let go while rising.
    if ((jump || jumpBufferTimer > 0.0f) && (onGround || coyoteTimer > 0.0f)) {
        vy = jumpVelocity;
        onGround = false;
        coyoteTimer = 0.0f;
        jumpBufferTimer = 0.0f;
    }
    if (!jump && jumpHeld && vy < 0.0f) vy *= 0.5f;
    jumpHeld = jump;

    // Liquid at the feet (or just above them) and at the middle of the body.
    const int centreColumn = FloorToInt(x);
    const int feetRow = FloorToInt(y + kHeight);
    const bool feetInLiquid = IsLiquid(world.GetCell(centreColumn, feetRow).material) ||
                              IsLiquid(world.GetCell(centreColumn, feetRow - 1).material);
    const bool bodyInLiquid = IsLiquid(world.GetCell(centreColumn, FloorToInt(y + kChestOffset)).material);
    inLiquid = feetInLiquid || bodyInLiquid;

    // Ropes: any rope cell in the box while airborne holds the body; leaving the top while still
    // climbing gives a hop onto the ledge.
    const std::uint8_t rope = RopeId();
    const bool touchesRope =
        rope != 0 && AnyBoxCell(x, y, [&](int cx, int cy) { return world.GetCell(cx, cy).material == rope; });
    onRope = touchesRope && !onGround;
    if (wasOnRope && !onRope && climbInput < -0.5f && vy > kRopeHop) vy = kRopeHop;
    wasOnRope = onRope;

    // Vertical speed.
    if (onRope) {
        vy = climbInput < -0.5f ? kClimbSpeedUp : (climbInput > 0.5f ? kClimbSpeedDown : 0.0f);
    } else if (inLiquid) {
        const float buoyancy = bodyInLiquid ? 0.2f : 0.24f;  // share of gravity left
        const float drag = bodyInLiquid ? 2.2f : 2.0f;       // per second
        if (!wasInLiquid && vy > kSplashSpeed) vy *= kSplashKeep;
        const float v = vy + buoyancy * gravity * dt;
        vy = std::min(0.5f * maxFallSpeed, v - v * drag * dt);
        vx *= 1.0f - kSwimDrag * dt;
        if (jump) {
            vy = kSwimStroke * jumpVelocity;
            onGround = false;
        }
    } else {
        vy = std::min(vy + gravity * dt, maxFallSpeed);
    }
    wasInLiquid = inLiquid;

    // Move: vertically first, then horizontally.
    const bool wasGrounded = onGround;
    const float airBefore = airTime;
    onGround = false;
    MoveInSubSteps(y, vy * dt, [&] { return ResolveVertical(world); });
    if (onGround && !wasGrounded && airBefore >= kLandingAirTime) landTimer = kLandingPose;
    if (landTimer > 0.0f) landTimer = std::max(landTimer - dt, 0.0f);
    MoveInSubSteps(x, vx * dt, [&] { return ResolveHorizontal(world); });

    CheckHazards(dt, world);
}

bool Player::IsSolidAt(World& world, int cellX, int cellY) const {
    if (bodies && bodies->IsSolidAt(cellX, cellY)) return true;
    int cx = 0, cy = 0, lx = 0, ly = 0;
    WorldToChunkCoords(cellX, cellY, cx, cy, lx, ly);
    const WorldChunk* chunk = world.Chunks().FindChunk(cx, cy);
    // A chunk that has not arrived would read as air and let the body fall or walk into it; it
    // holds the body at its edge until the chunk is there.
    if (!chunk) return true;
    const std::uint8_t material = chunk->GetCell(lx, ly).material;
    if (material == 0 || material == RopeId()) return false;
    const MaterialCategory category = MaterialDatabase::Get(material).category;
    return category != MaterialCategory::Liquid && category != MaterialCategory::Gas;
}

bool Player::ResolveVertical(World& world) {
    const CellSpan columns = Columns(x);
    if (vy >= 0.0f) {
        const int feetRow = FloorToInt(y + kHeight);
        for (std::int64_t column = columns.first; column <= columns.last; ++column) {
            if (!IsSolidAt(world, static_cast<int>(column), feetRow)) continue;
            vy = 0.0f;
            onGround = true;
            y = static_cast<float>(feetRow) - kHeight;
            return true;
        }
    } else {
        const int headRow = FloorToInt(y);
        for (std::int64_t column = columns.first; column <= columns.last; ++column) {
            if (!IsSolidAt(world, static_cast<int>(column), headRow)) continue;
            vy = 0.0f;
            y = static_cast<float>(headRow) + 1.0f;
            return true;
        }
    }
    return false;
}

bool Player::ResolveHorizontal(World& world) {
    if (vx > 0.0f) {
        const int column = static_cast<int>(Columns(x).last);
        return BlockOrStepUp(world, column, static_cast<float>(column) - kHalfWidth);
    }
    if (vx < 0.0f) {
        const int column = FloorToInt(x - kHalfWidth);
        return BlockOrStepUp(world, column, static_cast<float>(column) + kHalfWidth + 1.0f);
    }
    return false;
}

bool Player::BlockOrStepUp(World& world, int column, float stopX) {
    const int feetRow = FloorToInt(y + kHeight);
    const int headRow = FloorToInt(y);

    // The step is the height of the solid run that starts at the feet row; two free cells in a
    // row end it. Solid cells above that still make the column an obstacle.
    bool anySolid = false;
    bool solidAboveFeet = false;
    int step = 0;
    int freeRun = 0;
    bool measuring = true;
    for (std::int64_t row = feetRow; row >= headRow; --row) {
        const bool solid = IsSolidAt(world, column, static_cast<int>(row));
        anySolid = anySolid || solid;
        solidAboveFeet = solidAboveFeet || (solid && row < feetRow);
        if (!measuring) continue;
        if (solid) {
            step = static_cast<int>(feetRow - row + 1);
            freeRun = 0;
        } else if (++freeRun == 2) {
            measuring = false;
        }
    }
    if (!anySolid) return false;
    // The floor the body stands on, going on under the leading column, is no step. Lifting the
    // body one cell there would leave it a row up for the next column, where a wall of 6 would
    // then measure as a step of 6 and be climbed.
    if (!solidAboveFeet && IsSolidAt(world, FloorToInt(x), feetRow)) return false;

    if (step >= 1 && step <= kMaxStepUp && (onGround || vy >= 0.0f)) {
        const float newY = y - static_cast<float>(step);
        const int centreColumn = FloorToInt(x);
        bool roomAbove = true;
        for (std::int64_t row = FloorToInt(newY); roomAbove && row <= FloorToInt(newY + kHeight); ++row) {
            roomAbove = !IsSolidAt(world, column, static_cast<int>(row)) &&
                        !IsSolidAt(world, centreColumn, static_cast<int>(row));
        }
        if (roomAbove) {
            y = newY;
            vy = 0.0f;
            onGround = true;
            return false;
        }
    }

    if (bodies) {
        const int body = bodies->BodyAt(column, feetRow);
        if (body >= 0) bodies->PushBody(body, vx * kPushFactor * lastDt);
    }
    x = stopX;
    vx = 0.0f;
    return true;
}

void Player::CheckHazards(float dt, World& world) {
    if (dead || inVehicle) {
        submerged = false;
        buried = false;
        return;
    }
    // By name on every check: a missing material is 0 and never matches, since air is skipped.
    const std::uint8_t plasmaId = MaterialDatabase::FindIdByName("plasma");
    const std::uint8_t magmaId = MaterialDatabase::FindIdByName("magma");
    int total = 0, liquid = 0, powder = 0, magma = 0, plasma = 0;
    AnyBoxCell(x, y, [&](int cx, int cy) {
        ++total;
        const std::uint8_t material = world.GetCell(cx, cy).material;
        if (material == 0) return false;
        const MaterialCategory category = MaterialDatabase::Get(material).category;
        if (category == MaterialCategory::Liquid) ++liquid;
        if (category == MaterialCategory::Powder) ++powder;
        if (material == magmaId) ++magma;
        if (material == plasmaId) ++plasma;
        return false;
    });
    if (total == 0) return;

    if (magma >= kMagmaCellsToHurt) {
        magmaTimer += dt;
        if (magmaTimer >= (magmaResistant ? 2.0f * kMagmaInterval : kMagmaInterval)) {
            magmaTimer = 0.0f;
            TakeDamage(kMagmaDamage);
        }
    } else {
        magmaTimer = 0.0f;
    }

    const float totalCells = static_cast<float>(total);
    submerged = static_cast<float>(liquid - magma) / totalCells >= 0.5f;
    if (!submerged && static_cast<float>(powder) / totalCells >= 0.25f) {
        buried = true;
        buriedTimer += dt;
        if (buriedTimer >= kBuriedInterval) {
            buriedTimer = 0.0f;
            TakeDamage(kBuriedDamage);
        }
    } else {
        buried = false;
        buriedTimer = 0.0f;
    }

    if (plasma >= 1) TakeDamage(kPlasmaDamage);
}
