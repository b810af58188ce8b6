// FtueSystem: the first-run tutorial, as far as the rules of play report to it.
//
// The frame tells the tutorial what the player just did (dug, picked a hotbar slot, opened the
// bag or a station). The tutorial's steps, toasts and saved progress are not in this build yet:
// until they are, an event is noted nowhere and no tutorial ever runs.
#pragma once

enum class FtueEvent {
    Dig,
    HotbarPick,
    BagOpened,
    StationOpened,
    AssemblyOpened,
};

class FtueSystem {
public:
    // The player did something the tutorial may be waiting for; amount is 1 unless the event
    // measures time (digging passes the frame's dt).
    void NotifyEvent(FtueEvent event, float amount = 1.0f) {
        (void)event;
        (void)amount;
    }

    // A tutorial is on screen and wants the Tab key for itself (held Tab skips it).
    bool IsRunning() const { return false; }
};
