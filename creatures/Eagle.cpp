// Eagle: resetting, calling and riding.
#include "creatures/Eagle.h"

void Eagle::Reset() {
    m_State = EagleState::Away;
    m_Landed = false;
    m_Snare = {};
}

bool Eagle::Call(bool, std::string&) { return false; }

bool Eagle::TryMount(float, float) {
    if (m_State != EagleState::Perched) return false;
    m_State = EagleState::Ridden;
    return true;
}

void Eagle::Dismount() {
    if (m_State == EagleState::Ridden) m_State = EagleState::Perched;
}
