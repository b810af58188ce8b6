// GameProcess: runs the real Orvane binary as a player would, for end-to-end tests.
//
// The game starts in its own working folder (with the repository's data/ linked in), on its own
// private Xvfb display (so end-to-end tests can run side by side without stealing each other's
// keyboard focus), with SDL's dummy audio and with the post-processing off (ORVANE_POSTFX=0 unless
// the test sets it), so screenshots show the renderers' own colours. The test reads its log,
// drives it with xdotool, looks at its files and screenshots, and ends it with SIGTERM like a
// desktop session would.
#pragma once

#include "tests/support/TempDir.h"

#include <array>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

using Rgb = std::array<int, 3>;

// Air as a picture of the game at its default start, midnight, with the fog switched off shows it:
// the night sky, deep blue from (3, 3, 15) at the top to (3, 3, 10) at the bottom. Stars and the moon
// are small enough for a sample grid to miss nearly always.
inline bool IsNightSky(const Rgb& c) { return c[0] <= 6 && c[1] <= 6 && c[2] >= 8 && c[2] <= 20; }

// A screenshot the game saved, as 8-bit RGB, top row first.
struct GameScreenshot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // empty when no picture could be read

    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class GameProcess {
public:
    GameProcess();
    ~GameProcess();  // kills the game if it still runs
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts the game with extra arguments and environment variables; false if it cannot start.
    bool Start(const std::vector<std::string>& args = {}, const std::map<std::string, std::string>& env = {});

    // Waits until the log file holds a line containing text; false on time-out or early exit.
    bool WaitForLogLine(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // The game's "crash_log.txt" as it is now.
    std::string Log() const;

    // Lines of the log with their "[time] [LEVEL] " prefix removed.
    std::vector<std::string> LogMessages() const;

    // The game's window id on the X display (0 when not found in time).
    unsigned long WaitForWindow(std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // Sends a key (an xdotool key name such as "F12") to the game's window.
    bool PressKey(const std::string& key);

    // Holds a key down or lets it go again (xdotool key names such as "d" or "space").
    bool KeyDown(const std::string& key);
    bool KeyUp(const std::string& key);

    // Holds a key down for a while before letting go, so that a slow frame still sees it down.
    bool HoldKey(const std::string& key, std::chrono::milliseconds duration);

    // Waits about `frames` frames of the running game, judged by its last "[PERF]" line (a slow
    // machine, or a sanitizer build, draws far fewer frames a second); at least 200 ms.
    void WaitFrames(int frames);

    // The game's recent frame time in milliseconds from its last "[PERF]" line: the average, or
    // the longest frame (worst = true); 100 before the first report.
    double FrameMilliseconds(bool worst = false) const;

    // Holds a key long enough that the game sees it down for at least one whole frame (the game
    // reads keys once a frame, so a press that starts and ends within one frame is lost), but
    // not so long that the key starts repeating.
    bool PressKeyForFrames(const std::string& key, int frames = 2);

    // Types text into the game's window, character by character, as real key presses.
    bool TypeText(const std::string& text);

    // A left click at (x, y) in the game's window, pixels from its top-left corner, optionally
    // with a modifier key held ("ctrl").
    bool Click(int x, int y, const std::string& modifier = "");

    // The private X display the game runs on (":N"), e.g. for reading its clipboard.
    const std::string& Display() const { return m_Display; }

    // Moves the pointer to (x, y) pixels from the window's top left corner.
    bool MoveMouse(int x, int y);
    // Holds a mouse button down (1 left, 2 middle, 3 right) or lets it go again.
    bool MouseDown(int button);
    bool MouseUp(int button);

    // Presses a key until the log shows text (a window that has only just appeared may not have
    // the keyboard focus yet when the first press arrives); false when it never shows.
    bool PressKeyUntilLogLine(const std::string& key, const std::string& text, int attempts = 8);

    // Presses F12 until the game logs a saved screenshot, then reads the newest one (failing the
    // test when there is none).
    GameScreenshot TakeScreenshot();

    void Signal(int signal);

    // Waits for the process to end; its exit code, or -1 on time-out or a signal death.
    int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(30));

    const std::filesystem::path& WorkDir() const { return m_WorkDir.Path(); }
    // The folder of a save slot (0 .. 3) of this game, in its own per-user folder.
    std::filesystem::path SlotFolder(int slot) const {
        return m_WorkDir.Path() / "userdata" / "Orvane" / "Orvane" / ("demo_slot" + std::to_string(slot));
    }

private:
    TempDir m_WorkDir{"orvane-e2e"};
    int m_XvfbPid = -1;
    std::string m_Display;  // ":N" of the private X server
    int m_Pid = -1;
    int m_ExitCode = -1;
    bool m_Exited = false;
    unsigned long m_WindowId = 0;

    bool PollExit();
    bool SendKey(const std::string& action, const std::string& key);
    // Runs one xdotool command with the game's window focused; false when it fails.
    bool Xdotool(const std::string& arguments);
    bool StartDisplay();
    std::string OnDisplay(const std::string& command) const;
};

// The error lines of a game's log, one a line, less the one every game logs whose data folder has
// no music (the shipped one has none): "" for a run that went as it should.
std::string UnexpectedErrors(const std::string& log);

// Runs a command through /bin/sh and returns its standard output; used for xdotool.
std::string RunCommand(const std::string& command, int* exitCode = nullptr);

// Replaces the data link in a game's working folder with a folder of links to everything shipped
// but the given paths (relative to data/), so the game runs without those files.
void LinkDataWithout(const std::filesystem::path& workDir, const std::set<std::string>& leftOut,
                     const std::filesystem::path& relative = {});
