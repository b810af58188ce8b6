// DayNightCycle: the clock of day and night (stand-in).
//
// The sky, its keyframes and the ambient light are not in this build yet; the game update already
// advances the clock at its place in the frame, and for now the clock stands still.
#pragma once

class DayNightCycle {
public:
    // Advances the time of day by a frame.
    void Update(float /*dt*/) {}
};
