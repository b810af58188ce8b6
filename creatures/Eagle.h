// Eagle: the companion the player calls, catches in a snare and rides.
//
// Its flight and the snare's rules come with the eagle itself; this holds the state and the
// operations the global keys and the render pass call. Until then the eagle never comes.
#pragma once

#include "render/EagleSnareInfo.h"

#include <cstdint>
#include <string>

enum class EagleState : std::uint8_t { Away = 0, Circling = 1, Landing = 2, Following = 3, Perched = 4, Ridden = 5 };

class Eagle {
public:
    void Reset();
    // Calls the eagle; true when it comes, else a reason may be written to message.
    bool Call(bool night, std::string& message);
    bool TryMount(float x, float y);
    void Dismount();
    EagleSnareInfo GetSnareInfo() const { return m_Snare; }

    EagleState m_State = EagleState::Away;
    bool m_Landed = false;

private:
    EagleSnareInfo m_Snare;  // where the snare stands
};
