// Eagle: the companion the player calls, catches in a snare and rides.
//
// Its flight and the snare's rules come with the eagle itself; this holds the state and the
// operations the global keys and the render pass call. Until then the eagle never comes.
#pragma once

#include "render/EagleSnareInfo.h"
#include "render/CreatureRenderInfo.h"

#include <cstdint>
#include <string>

enum class EagleState : std::uint8_t { Away = 0, Circling = 1, Landing = 2, Following = 3, Perched = 4, Ridden = 5 };

class Eagle {
public:
    static constexpr float kSightingSeconds = 45.0f;  // from a reset to the first sighting

    // Away, not owned, no snare, no pending events, cooldown 0, sighting timer 45 s, stamina 100.
    void Reset();
    // Calls the eagle; true when it comes, else a reason may be written to message.
    bool Call(bool night, std::string& message);
    bool TryMount(float x, float y);
    void Dismount();
    EagleSnareInfo GetSnareInfo() const { return m_Snare; }
    // Not visible while the eagle is away.
    EagleRenderInfo BuildRenderInfo() const;
    // The snare as a save restores it.
    void SetSnare(float x, float y, bool placed) { m_Snare = {x, y, placed}; }

    EagleState m_State = EagleState::Away;
    bool m_Landed = false;
    bool m_Owned = false;                            // caught once: it answers calls
    float m_CallCooldown = 0.0f;                     // seconds until it may be called again
    float m_X = 0.0f;                                // world cells
    float m_Y = 0.0f;
    float m_Stamina = 100.0f;                        // 0 .. 100, spent while ridden
    float m_SightingTimer = kSightingSeconds;        // seconds until a wild eagle shows itself
    bool m_SightingPending = false;                  // events the game update has not taken yet
    bool m_CaughtPending = false;

private:
    EagleSnareInfo m_Snare;  // where the snare stands
};
