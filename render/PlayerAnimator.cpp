// PlayerAnimator: the rule table and the one-shot record.
#include "render/PlayerAnimator.h"

#include "core/FloatToInt.h"
#include "render/PlayerAnimTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kHurtPose = 0.3f;    // the hurt flash a hit starts with
constexpr float kLandPose = 0.22f;   // the land timer a landing starts with
constexpr float kBowStep = 0.4f;     // seconds of drawing per bow frame, and until full draw
constexpr float kAirborne = 0.12f;   // shorter hops keep the ground pose
constexpr float kWalkSpeed = 5.0f;   // slower drifts keep the idle pose

PlayerAnimChoice Timed(int anim, float t, int n, bool loop, int sheetCell, bool oneShot = false) {
    return {anim, PlayerAnimTiming::FrameIndex(anim, t, n, loop), sheetCell, oneShot};
}

int SheetCellOf(int anim) {
    return anim == kAnimHurt ? 14 : 0;  // a one-shot replacing the choice is hurt or land
}

} // namespace

PlayerAnimChoice PlayerAnimator::Choose(const PlayerDrawState& p, const StripFrameCounts& strips) {
    auto frames = [&](int anim) { return strips[static_cast<std::size_t>(anim)]; };
    if (p.hurtFlash > 0.0f) return Timed(kAnimHurt, kHurtPose - p.hurtFlash, frames(kAnimHurt), false, 14, true);
    if (p.landTimer > 0.0f && frames(kAnimLand) > 0) {
        return Timed(kAnimLand, kLandPose - p.landTimer, frames(kAnimLand), false, 0, true);
    }
    if (p.swimming) return Timed(kAnimSwim, p.idleTime, frames(kAnimSwim), true, 15);
    const int bowFrames = frames(kAnimBow);
    if (p.gear.bowRelease > 0.0f && bowFrames >= 2) return {kAnimBow, bowFrames - 1, 13, false};
    if (p.gear.bowDrawn) {
        if (bowFrames < 2) return Timed(kAnimBow, p.idleTime, bowFrames, true, 13);
        const int m = bowFrames - 1;
        const float drawn = p.gear.bowDrawTime;
        int frame = 0;
        if (drawn >= kBowStep && m >= 3) {
            // Full draw: the two frames before the release pose alternate every 1/6 s.
            frame = m - 1 - (TruncToInt((drawn - kBowStep) * 6.0f) % 2);
        } else {
            frame = std::min(m - 1, TruncToInt(drawn / kBowStep * static_cast<float>(m)));
        }
        return {kAnimBow, frame, 13, false};
    }
    if (p.swing > 0.0f) {
        const int stage = std::clamp(TruncToInt((1.0f - p.swing) * 3.0f), 0, 2);
        return Timed(kAnimSwing, p.swingTime, frames(kAnimSwing), true, 10 + stage);
    }
    if (p.airTime > kAirborne) {
        if (p.vy < 0.0f) return Timed(kAnimJump, p.idleTime, frames(kAnimJump), true, 8);
        const int anim = (frames(kAnimFall) == 0 && frames(kAnimJump) > 0) ? kAnimJump : kAnimFall;
        return Timed(anim, p.idleTime, frames(anim), true, 9);
    }
    if (std::fabs(p.vx) > kWalkSpeed) {
        const int cell = 2 + (TruncToInt(p.walkPhase * 90.0f) % 6 + 6) % 6;
        return Timed(kAnimWalk, p.walkPhase, frames(kAnimWalk), true, cell);
    }
    const int idleCell = std::fmod(p.idleTime, 1.6f) < 0.8f ? 0 : 1;
    return Timed(kAnimIdle, p.idleTime, frames(kAnimIdle), true, idleCell);
}

PlayerAnimChoice PlayerAnimator::Step(const PlayerDrawState& player, const StripFrameCounts& strips, float dt) {
    PlayerAnimChoice choice = Choose(player, strips);
    const bool justStarted = choice.oneShot && !(m_LastWasOneShot && m_LastAnim == choice.anim);
    m_LastWasOneShot = choice.oneShot;
    m_LastAnim = choice.anim;
    if (m_OneShotTime >= 0.0f) {
        m_OneShotTime += dt;
        const int n = strips[static_cast<std::size_t>(m_OneShotAnim)];
        const bool finished = n <= 0 || m_OneShotTime >= PlayerAnimTiming::CycleDuration(m_OneShotAnim, n);
        if (choice.anim == kAnimHurt && m_OneShotAnim != kAnimHurt) {
            m_OneShotAnim = kAnimHurt;  // a hit interrupts a landing from its first frame
            m_OneShotTime = 0.0f;
            choice.frame = 0;
        } else if (finished) {
            m_OneShotTime = -1.0f;
        } else {
            choice = {m_OneShotAnim, PlayerAnimTiming::FrameIndex(m_OneShotAnim, m_OneShotTime, n, false),
                      SheetCellOf(m_OneShotAnim), true};
        }
    }
    if (justStarted && m_OneShotTime < 0.0f) {
        m_OneShotAnim = choice.anim;
        m_OneShotTime = 0.0f;
    }
    return choice;
}
