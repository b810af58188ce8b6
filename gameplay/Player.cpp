// Player: reset and the damage rule.
#include "gameplay/Player.h"

#include "core/FloatToInt.h"

#include <cstdint>
#include <limits>

namespace {

constexpr float kSpawnInvulnerability = 2.0f;  // seconds after a reset or respawn
constexpr float kHitInvulnerability = 1.2f;    // seconds after a hit the player survives
constexpr float kHurtFlash = 0.3f;             // seconds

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
