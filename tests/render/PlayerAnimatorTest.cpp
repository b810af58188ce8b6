// PlayerAnimator from scripted body states, without a window: the nine rules in their order and at
// their boundaries, the sheet cells that stand in for missing strips, and the one-shots.
#include "render/PlayerAnimator.h"

#include "render/PlayerAnimTiming.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Frame counts indexed by animation id; a count of 0 means no strip, so with kNoStrips Choose
// either falls back to sheet cells or skips a rule.
constexpr StripFrameCounts kAllStrips = {2, 6, 2, 2, 3, 6, 2, 4, 2, 2};
constexpr StripFrameCounts kNoStrips = {};

class PlayerAnimatorTest : public ::testing::Test {
protected:
    // The timing table is static and shared with other tests, so each test starts on its defaults.
    void SetUp() override { PlayerAnimTiming::ResetToDefaults(); }
};

// Rules by priority: hurt, land, swim, bow, swing, jump or fall, walk, idle; each case sets the
// conditions of two rules to show the earlier one wins, and only hurt and land are one-shots.
TEST_F(PlayerAnimatorTest, TheFirstRuleThatAppliesChoosesTheAnimation) {
    struct Case {
        const char* what;
        void (*set)(PlayerDrawState&);
        int anim;
        int sheetCell;
    };
    const Case cases[] = {
        {"standing", [](PlayerDrawState&) {}, kAnimIdle, 0},
        {"hurt over everything", [](PlayerDrawState& p) { p.hurtFlash = 0.1f; p.landTimer = 0.1f; p.swimming = true; }, kAnimHurt, 14},
        {"landing over swimming", [](PlayerDrawState& p) { p.landTimer = 0.1f; p.swimming = true; }, kAnimLand, 0},
        {"swimming over the bow", [](PlayerDrawState& p) { p.swimming = true; p.gear.bowDrawn = true; }, kAnimSwim, 15},
        {"bow release", [](PlayerDrawState& p) { p.gear.bowRelease = 0.1f; p.swing = 1.0f; }, kAnimBow, 13},
        {"bow drawn over a swing", [](PlayerDrawState& p) { p.gear.bowDrawn = true; p.swing = 1.0f; }, kAnimBow, 13},
        {"swing over the air", [](PlayerDrawState& p) { p.swing = 1.0f; p.airTime = 1.0f; }, kAnimSwing, 10},
        {"rising", [](PlayerDrawState& p) { p.airTime = 0.13f; p.vy = -10.0f; p.vx = 50.0f; }, kAnimJump, 8},
        {"falling", [](PlayerDrawState& p) { p.airTime = 0.13f; p.vy = 10.0f; }, kAnimFall, 9},
        {"a short hop stays on the ground", [](PlayerDrawState& p) { p.airTime = 0.12f; p.vy = -10.0f; }, kAnimIdle, 0},
        {"walking", [](PlayerDrawState& p) { p.vx = -5.01f; }, kAnimWalk, 2},
        {"drifting at 5 is standing", [](PlayerDrawState& p) { p.vx = 5.0f; }, kAnimIdle, 0},
        {"idle, second half of its cycle", [](PlayerDrawState& p) { p.idleTime = 2.5f; }, kAnimIdle, 1},
    };
    // An air time of 0.12 s is not yet airborne but 0.13 s is; then negative vy rises (jump) and
    // positive vy falls, while walking needs |vx| above 5, so -5.01 walks and exactly 5 stands.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerDrawState p;
        c.set(p);
        const PlayerAnimChoice choice = PlayerAnimator::Choose(p, kAllStrips);
        EXPECT_EQ(choice.anim, c.anim);
        EXPECT_EQ(choice.sheetCell, c.sheetCell);
        EXPECT_EQ(choice.oneShot, c.anim == kAnimHurt || c.anim == kAnimLand);
    }
}

TEST_F(PlayerAnimatorTest, MissingStripsChangeTheRulesAndTheCells) {
    PlayerDrawState landing;
    landing.landTimer = 0.1f;
    // Without a land strip the land rule is skipped altogether, unlike hurt and fall, which have
    // sheet cells.
    EXPECT_EQ(PlayerAnimator::Choose(landing, kNoStrips).anim, kAnimIdle);  // no land strip: rule 2 skipped

    PlayerDrawState falling;
    falling.airTime = 1.0f;
    falling.vy = 50.0f;
    StripFrameCounts jumpOnly{};
    jumpOnly[kAnimJump] = 2;
    // A fall with no fall strip borrows the jump strip when there is one; with neither it keeps
    // kAnimFall on sheet cell 9.
    EXPECT_EQ(PlayerAnimator::Choose(falling, jumpOnly).anim, kAnimJump);
    const PlayerAnimChoice bare = PlayerAnimator::Choose(falling, kNoStrips);
    EXPECT_EQ(bare.anim, kAnimFall);
    EXPECT_EQ(bare.sheetCell, 9);

    struct Swing {
        float amount;
        int cell;
    };
    // Without a swing strip the swing amount picks the cell: 1.0 gives 10, 0.6 gives 11, and 0.3
    // down to 0.01 give 12.
    for (const Swing s : {Swing{1.0f, 10}, Swing{0.6f, 11}, Swing{0.3f, 12}, Swing{0.01f, 12}}) {
        PlayerDrawState p;
        p.swing = s.amount;
        EXPECT_EQ(PlayerAnimator::Choose(p, kNoStrips).sheetCell, s.cell) << s.amount;
    }
    for (int step = 0; step < 6; ++step) {
        PlayerDrawState p;
        p.vx = 30.0f;
        // The middle of each 1/90 slice of walkPhase maps to one of the six walk cells, 2 to 7.
        p.walkPhase = (static_cast<float>(step) + 0.5f) / 90.0f;
        EXPECT_EQ(PlayerAnimator::Choose(p, kNoStrips).sheetCell, 2 + step);
    }
    PlayerDrawState bow;
    bow.gear.bowRelease = 0.1f;  // the release pose needs a strip of two frames
    EXPECT_EQ(PlayerAnimator::Choose(bow, kNoStrips).anim, kAnimIdle);
}

TEST_F(PlayerAnimatorTest, TheBowDrawsThroughItsStripAndShakesAtFullDraw) {
    PlayerDrawState p;
    p.gear.bowDrawn = true;
    struct Case {
        float drawn;
        int frame;
    };
    // The draw climbs from frame 0 to 4 (0.2 s is frame 2, 0.39 s already 4), then past 0.4 s
    // alternates every 1/6 s: 0.5 s shows 4, 0.5767 s 3, 0.7433 s 4.
    for (const Case c : {Case{0.0f, 0}, Case{0.2f, 2}, Case{0.39f, 4}, Case{0.5f, 4}, Case{0.4f + 1.0f / 6.0f + 0.01f, 3},
                         Case{0.4f + 2.0f / 6.0f + 0.01f, 4}}) {
        p.gear.bowDrawTime = c.drawn;
        EXPECT_EQ(PlayerAnimator::Choose(p, kAllStrips).frame, c.frame) << c.drawn;
    }
    p.gear.bowRelease = 0.1f;
    // A release overrides the draw clock with frame 5.
    EXPECT_EQ(PlayerAnimator::Choose(p, kAllStrips).frame, 5);
    // A one-frame strip loops on the idle clock instead.
    StripFrameCounts oneBow = kAllStrips;
    oneBow[kAnimBow] = 1;
    p.gear.bowRelease = 0.0f;
    EXPECT_EQ(PlayerAnimator::Choose(p, oneBow).frame, 0);
}

TEST_F(PlayerAnimatorTest, AHurtPlaysItsWholeCycleFromItsFirstFrame) {
    PlayerAnimator animator;
    PlayerDrawState p;
    // The first step takes its elapsed time from the flash: 0.3 - 0.14 = 0.16 s, past the 0.15 s
    // half-way mark of the two-frame hurt, so frame 1.
    p.hurtFlash = 0.3f - 0.16f;  // the first frame reads its time off the flash: 0.16 s into 0.3 s
    PlayerAnimChoice choice = animator.Step(p, kAllStrips, 0.016f);
    EXPECT_EQ(choice.anim, kAnimHurt);
    EXPECT_EQ(choice.frame, 1);
    // The trigger ends at once, but the one-shot clock carries the hurt to 0.3 s.
    p.hurtFlash = 0.0f;
    float t = 0.0f;
    // From then on the one-shot clock counts from 0 in 0.016 s steps without the flash: frame 0
    // until 0.15 s, frame 1 until 0.272 s.
    for (int i = 0; i < 17; ++i) {
        t += 0.016f;
        choice = animator.Step(p, kAllStrips, 0.016f);
        EXPECT_EQ(choice.anim, kAnimHurt) << t;
        EXPECT_EQ(choice.frame, t < 0.15f ? 0 : 1) << t;
    }
    // Three more steps take the clock past 0.3 s, to 0.32 s, so the choice returns to idle and
    // OneShotTime drops below 0.
    for (int i = 0; i < 3; ++i) choice = animator.Step(p, kAllStrips, 0.016f);
    EXPECT_EQ(choice.anim, kAnimIdle);
    EXPECT_LT(animator.OneShotTime(), 0.0f);
}

TEST_F(PlayerAnimatorTest, AHitInterruptsALandingAndTheChoiceResumesAfterIt) {
    PlayerAnimator animator;
    PlayerDrawState p;
    p.landTimer = 0.22f;
    EXPECT_EQ(animator.Step(p, kAllStrips, 0.02f).anim, kAnimLand);
    p.landTimer = 0.2f;
    EXPECT_EQ(animator.Step(p, kAllStrips, 0.02f).anim, kAnimLand);
    p.hurtFlash = 0.3f;
    // The hit replaces the running landing at once and starts hurt from frame 0.
    PlayerAnimChoice choice = animator.Step(p, kAllStrips, 0.02f);
    EXPECT_EQ(choice.anim, kAnimHurt);
    EXPECT_EQ(choice.frame, 0);
    EXPECT_EQ(animator.OneShotAnim(), kAnimHurt);
    p.hurtFlash = 0.0f;
    p.landTimer = 0.0f;
    float t = 0.0f;
    // Hurt holds for its 0.3 s of steps though both triggers are cleared; afterwards nothing else
    // applies, so the choice is idle, not the interrupted landing.
    while (t < 0.28f) {
        t += 0.02f;
        EXPECT_EQ(animator.Step(p, kAllStrips, 0.02f).anim, kAnimHurt) << t;
    }
    animator.Step(p, kAllStrips, 0.02f);
    EXPECT_EQ(animator.Step(p, kAllStrips, 0.02f).anim, kAnimIdle);
}

TEST_F(PlayerAnimatorTest, AHurtWithoutAStripUsesItsSheetCellWhileItsFlashLasts) {
    PlayerAnimator animator;
    PlayerDrawState p;
    p.hurtFlash = 0.3f;
    // Without a hurt strip the hurt follows the flash alone: sheet cell 14 lasts while hurtFlash
    // is above 0, and idle follows on the step it reaches 0.
    for (int i = 0; i < 5; ++i) {
        const PlayerAnimChoice choice = animator.Step(p, kNoStrips, 0.05f);
        EXPECT_EQ(choice.anim, kAnimHurt);
        EXPECT_EQ(choice.sheetCell, 14);
        p.hurtFlash -= 0.05f;
    }
    p.hurtFlash = 0.0f;
    EXPECT_EQ(animator.Step(p, kNoStrips, 0.05f).anim, kAnimIdle);
}

} // namespace
