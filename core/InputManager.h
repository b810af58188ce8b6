// InputManager: keyboard and mouse state of this frame and the previous one, built from SDL events.
//
// BeginFrame is called once per frame before the events are polled; every polled event goes to
// HandleEvent. Game code asks whether a key or button is held, was pressed this frame or was
// released this frame. The state is not filtered by what the user interface wants: callers decide.
#pragma once

#include <array>

union SDL_Event;

class InputManager {
public:
    static constexpr int kKeyCount = 512;   // SDL scancodes 0 .. 511
    static constexpr int kButtonCount = 8;  // SDL mouse buttons 1 (left) .. 5, index 0 unused

    void Initialize();
    void BeginFrame();
    void HandleEvent(const SDL_Event& event);

    bool IsKeyDown(int scancode) const;
    bool IsKeyPressed(int scancode) const;
    bool IsMouseDown(int button) const;
    bool IsMousePressed(int button) const;
    bool IsMouseReleased(int button) const;

    float m_MouseX = 0.0f;       // last known cursor position, window pixels
    float m_MouseY = 0.0f;
    float m_MouseDeltaX = 0.0f;  // motion summed over this frame's events
    float m_MouseDeltaY = 0.0f;
    float m_Wheel = 0.0f;        // vertical wheel movement summed over this frame's events
    bool m_QuitRequested = false; // an SDL quit event has arrived; stays set

private:
    std::array<bool, kKeyCount> m_Keys{};              // held now
    std::array<bool, kKeyCount> m_PreviousKeys{};      // held at the end of the previous frame
    std::array<bool, kButtonCount> m_Buttons{};        // held now
    std::array<bool, kButtonCount> m_PreviousButtons{}; // held at the end of the previous frame
};
