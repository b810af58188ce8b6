// FtueSystem: the first-run tutorial, as far as the rules of play report to it.
//
// The frame tells the tutorial what the player just did (dug, picked a hotbar slot, opened the
// bag or a station). The tutorial's steps, toasts and saved progress are not in this build yet:
// until they are, an event is noted nowhere and no tutorial ever runs.
#pragma once

class Camera;
class Window;
class World;
struct ImDrawList;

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

    // An event by its number, as the render pass reports the assembly steps (14 filled cells,
    // 15 a canvas holding material 83, 16 an assembly placed).
    void NotifyEvent(int eventId, float amount) {
        (void)eventId;
        (void)amount;
    }

    // One skinned goal line with its progress bar, drawn into the list.
    static void DrawGoalRow(ImDrawList* drawList, float windowHeight, const char* text, float progress) {
        (void)drawList;
        (void)windowHeight;
        (void)text;
        (void)progress;
    }

    // The tutorial overlay.
    void Render(const Camera& camera, const Window& window, float playerX, float playerY, const World& world) {
        (void)camera;
        (void)window;
        (void)playerX;
        (void)playerY;
        (void)world;
    }

    // Forgets every completed step and starts the main tutorial again.
    void Restart() {}

    // A tutorial is on screen and wants the Tab key for itself (held Tab skips it).
    bool IsRunning() const { return false; }
};
