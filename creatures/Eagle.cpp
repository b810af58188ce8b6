// Eagle: resetting, calling and riding.
#include "creatures/Eagle.h"

// Position (m_X, m_Y) is left as it was; everything else returns to the start state, and the snare
// is cleared to its default.
void Eagle::Reset() {
    m_State = EagleState::Away;
    m_Landed = false;
    m_Snare = {};
    m_Owned = false;
    m_CallCooldown = 0.0f;
    m_Stamina = 100.0f;
    m_SightingTimer = kSightingSeconds;
    m_SightingPending = false;
    m_CaughtPending = false;
}

EagleRenderInfo Eagle::BuildRenderInfo() const {
    EagleRenderInfo info;
    info.x = m_X;
    info.y = m_Y;
    // Perched counts as on the ground, so a perched eagle is drawn visible but not airborne.
    info.airborne = m_State == EagleState::Circling || m_State == EagleState::Landing ||
                    m_State == EagleState::Following || m_State == EagleState::Ridden;
    info.visible = m_State != EagleState::Away;
    return info;
}

bool Eagle::Call(bool, std::string&) { return false; }

// The position is ignored: only a Perched eagle can be mounted, and any other state is left
// unchanged and gives false.
bool Eagle::TryMount(float, float) {
    if (m_State != EagleState::Perched) return false;
    m_State = EagleState::Ridden;
    return true;
}

void Eagle::Dismount() {
    // A no-op in every state but Ridden.
    if (m_State == EagleState::Ridden) m_State = EagleState::Perched;
}
