// SFXManager: the game's sound effects (stand-in).
//
// The real manager (named sounds, voices, loops, volume groups, positional sound) is not in this
// build yet, and the game holds no instance: its pointer stays null and every sound request is
// skipped. The calls are virtual so that the frame's tests can put a recorder in its place.
#pragma once

#include <string>

class SFXManager {
public:
    virtual ~SFXManager() = default;

    // Plays a named sound once, without a position.
    virtual void Play(const std::string& /*name*/) {}
    // Where sounds are heard from, world cells.
    virtual void SetListener(float /*x*/, float /*y*/) {}
    // Per-frame upkeep of voices and loops.
    virtual void Update(float /*dt*/) {}
};
