// InputManager: one-frame presses, cancelling events, range checks, wheel and button releases.
#include "core/InputManager.h"

#include <SDL3/SDL_events.h>

#include <gtest/gtest.h>

namespace {

SDL_Event KeyEvent(bool down, int scancode) {
    SDL_Event event{};
    event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    event.key.scancode = static_cast<SDL_Scancode>(scancode);
    return event;
}

SDL_Event ButtonEvent(bool down, int button) {
    SDL_Event event{};
    event.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    event.button.button = static_cast<Uint8>(button);
    return event;
}

SDL_Event WheelEvent(float amount) {
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_WHEEL;
    event.wheel.y = amount;
    return event;
}

constexpr int kF = 9;

} // namespace

// Each frame opens with BeginFrame, which clears the one-frame flags. A key event then sets both
// pressed and down. A second down event in a later frame only keeps the key down, because pressed
// was cleared and not set again.
TEST(InputManagerTest, PressedForOneFrameDownUntilReleased) {
    InputManager input;
    input.Initialize();
    input.BeginFrame();
    input.HandleEvent(KeyEvent(true, kF));
    EXPECT_TRUE(input.IsKeyPressed(kF));
    EXPECT_TRUE(input.IsKeyDown(kF));

    input.BeginFrame();
    input.HandleEvent(KeyEvent(true, kF));  // a repeat keeps it down without a new press
    EXPECT_FALSE(input.IsKeyPressed(kF));
    EXPECT_TRUE(input.IsKeyDown(kF));

    input.BeginFrame();
    input.HandleEvent(KeyEvent(false, kF));
    EXPECT_FALSE(input.IsKeyDown(kF));
    EXPECT_FALSE(input.IsKeyPressed(kF));
}

// Down and up in the same frame leave nothing behind: after the next BeginFrame the key is neither
// down nor pressed.
TEST(InputManagerTest, PressAndReleaseInOneFrameCancelOut) {
    InputManager input;
    input.BeginFrame();
    input.HandleEvent(KeyEvent(true, kF));
    input.HandleEvent(KeyEvent(false, kF));
    input.BeginFrame();
    EXPECT_FALSE(input.IsKeyDown(kF));
    EXPECT_FALSE(input.IsKeyPressed(kF));
}

// Key code 512 is rejected and 511 is accepted, so the first invalid key code is 512. Button 8 and
// any negative code are ignored by the event handler and read back as false by every query.
TEST(InputManagerTest, OutOfRangeCodesAreAlwaysFalseAndIgnored) {
    InputManager input;
    input.BeginFrame();
    input.HandleEvent(KeyEvent(true, 512));
    input.HandleEvent(ButtonEvent(true, 8));
    for (const int code : {-1, 512, 100000}) {
        EXPECT_FALSE(input.IsKeyDown(code));
        EXPECT_FALSE(input.IsKeyPressed(code));
    }
    for (const int button : {-1, 8}) {
        EXPECT_FALSE(input.IsMouseDown(button));
        EXPECT_FALSE(input.IsMousePressed(button));
        EXPECT_FALSE(input.IsMouseReleased(button));
    }
    input.HandleEvent(KeyEvent(true, 511));
    EXPECT_TRUE(input.IsKeyDown(511));
}

// Wheel amounts add up during a frame: 1 + 1 gives 2. BeginFrame sets the total back to 0.
TEST(InputManagerTest, WheelSumsWithinAFrameAndResets) {
    InputManager input;
    input.BeginFrame();
    input.HandleEvent(WheelEvent(1.0f));
    input.HandleEvent(WheelEvent(1.0f));
    EXPECT_FLOAT_EQ(input.m_Wheel, 2.0f);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.m_Wheel, 0.0f);
}

// A release shows only in the frame of its up event. The following BeginFrame clears it.
TEST(InputManagerTest, ButtonReleaseShowsForExactlyOneFrame) {
    constexpr int kRight = 3;
    InputManager input;
    input.BeginFrame();
    input.HandleEvent(ButtonEvent(true, kRight));
    EXPECT_TRUE(input.IsMousePressed(kRight));
    input.BeginFrame();
    input.HandleEvent(ButtonEvent(false, kRight));
    EXPECT_TRUE(input.IsMouseReleased(kRight));
    input.BeginFrame();
    EXPECT_FALSE(input.IsMouseReleased(kRight));
}

// The position comes from the last motion event, 100 + 4 = 104. The deltas add up: 3 + 4 = 7 for
// x, and -1 + -1 = -2 for y.
TEST(InputManagerTest, MotionSumsDeltaAndQuitStaysSet) {
    InputManager input;
    input.BeginFrame();
    for (const float step : {3.0f, 4.0f}) {
        SDL_Event motion{};
        motion.type = SDL_EVENT_MOUSE_MOTION;
        motion.motion.x = 100.0f + step;
        motion.motion.y = 50.0f;
        motion.motion.xrel = step;
        motion.motion.yrel = -1.0f;
        input.HandleEvent(motion);
    }
    EXPECT_FLOAT_EQ(input.m_MouseX, 104.0f);
    EXPECT_FLOAT_EQ(input.m_MouseDeltaX, 7.0f);
    EXPECT_FLOAT_EQ(input.m_MouseDeltaY, -2.0f);

    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    input.HandleEvent(quit);
    // The quit request survives both BeginFrame and a later Initialize.
    input.BeginFrame();
    input.Initialize();
    EXPECT_TRUE(input.m_QuitRequested);
    EXPECT_FLOAT_EQ(input.m_MouseX, 104.0f) << "Initialize leaves the position alone";
}
