// InputManager: per-frame key and mouse state.
#include "core/InputManager.h"

#include "core/Logger.h"

#include <SDL3/SDL_events.h>

namespace {

// Every lookup is guarded, so negative or oversized indices from SDL or from callers read as not
// held instead of indexing past the arrays.
bool InRange(int index, int count) { return index >= 0 && index < count; }

} // namespace

void InputManager::Initialize() {
    m_Keys.fill(false);
    m_PreviousKeys.fill(false);
    m_Buttons.fill(false);
    m_PreviousButtons.fill(false);
    Logger::Log(LogLevel::INFO, "Input manager initialized");
}

void InputManager::BeginFrame() {
    // Current state is copied into previous before this frame's events arrive, so a press means
    // held now but not at the end of the last frame. The deltas and the wheel are reset because
    // they are sums over one frame.
    m_PreviousKeys = m_Keys;
    m_PreviousButtons = m_Buttons;
    m_MouseDeltaX = 0.0f;
    m_MouseDeltaY = 0.0f;
    m_Wheel = 0.0f;
}

void InputManager::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_EVENT_QUIT:
        m_QuitRequested = true;
        break;
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP:
        // Scancodes of 512 and above are ignored.
        if (InRange(static_cast<int>(event.key.scancode), kKeyCount)) {
            m_Keys[event.key.scancode] = event.type == SDL_EVENT_KEY_DOWN;
        }
        break;
    case SDL_EVENT_MOUSE_MOTION:
        m_MouseX = event.motion.x;
        m_MouseY = event.motion.y;
        // Several motion events can arrive in one frame, so their relative moves are added.
        m_MouseDeltaX += event.motion.xrel;
        m_MouseDeltaY += event.motion.yrel;
        break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
        // Button numbers outside 0 .. 7 are ignored.
        if (InRange(event.button.button, kButtonCount)) {
            m_Buttons[event.button.button] = event.type == SDL_EVENT_MOUSE_BUTTON_DOWN;
        }
        break;
    case SDL_EVENT_MOUSE_WHEEL:
        m_Wheel += event.wheel.y;
        break;
    default:
        break;
    }
}

bool InputManager::IsKeyDown(int scancode) const {
    return InRange(scancode, kKeyCount) && m_Keys[scancode];
}

bool InputManager::IsKeyPressed(int scancode) const {
    // A key pressed and released between two BeginFrame calls ends up false in both arrays, so it
    // is never reported as pressed.
    return InRange(scancode, kKeyCount) && m_Keys[scancode] && !m_PreviousKeys[scancode];
}

bool InputManager::IsMouseDown(int button) const {
    return InRange(button, kButtonCount) && m_Buttons[button];
}

bool InputManager::IsMousePressed(int button) const {
    return InRange(button, kButtonCount) && m_Buttons[button] && !m_PreviousButtons[button];
}

bool InputManager::IsMouseReleased(int button) const {
    // This is true only on the first frame after the button went up.
    return InRange(button, kButtonCount) && !m_Buttons[button] && m_PreviousButtons[button];
}
