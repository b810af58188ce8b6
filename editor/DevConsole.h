// DevConsole: the in-game developer console.
//
// A small window with a scrolling history of green (done, information) and red (refused, failed)
// lines and a one-line input. A submitted line is echoed into the history and run by
// ExecuteCommand against the systems handed in (DevConsoleTargets): cheats, teleports, visits to
// the Keepers and other test aids. It is distinct from the editor's log viewer and never sees log
// lines. The history survives closing and lives as long as the Application.
//
// [SECTION] Window, history and input: DevConsole.cpp
// [SECTION] Commands: DevConsoleCommands.cpp
// Main thread only (drawn inside the render pass).
#pragma once

#include "editor/BossDirectory.h"
#include "editor/DevConsoleTargets.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Camera;
struct ImGuiInputTextCallbackData;

struct DevConsoleLine {
    std::string text;  // as shown, without the two leading spaces added when drawn
    bool ok = true;    // true: drawn green; false: drawn red
};

class DevConsole {
public:
    static constexpr std::size_t kMaxHistory = 200;   // the oldest line goes beyond this
    static constexpr std::size_t kInputSize = 256;    // bytes of the input line, terminator included
    static constexpr float kDefaultBiomeScaleFrequency = 0.0008f;  // /biomescale 1

    // Draws the window while it is open and runs a submitted line against the targets.
    void Draw(const DevConsoleTargets& targets);

    // Shows the console with "/" in the input (or what was typed, when it is already open), the
    // cursor at the end and the keyboard focus there.
    void Open();

    // Appends one history line, dropping the oldest beyond kMaxHistory.
    void AddLog(std::string text, bool ok);

    // What Enter does with the input line: echoes it (blanks around it dropped) after "> " and
    // runs it; "/" or blanks alone add nothing.
    void Submit(std::string line, const DevConsoleTargets& targets);

    // Runs one line ("/heal", "give iron ore 5", ...); answers only through history lines.
    void ExecuteCommand(const std::string& line, const DevConsoleTargets& targets);

    // The whitespace-separated words of a line, in order (no quoting).
    static std::vector<std::string> Tokenize(const std::string& line);

    // Replaces the Keepers of the previous world; the next "/boss next" starts from the first.
    void SetBossDirectory(BossDirectory directory);
    // Puts the player next to a Keeper and the camera on it, and says where.
    void TeleportToBoss(Player& player, const BossDirectoryEntry& entry);
    // Fells one Keeper through m_OnBossDefeat (which must be set) and reports the outcome.
    void SlayBoss(BossDirectoryEntry& entry);
    // After a teleport: the camera jumps onto the player and follows it again.
    void NotifyTeleport(const Player& player);

    // Worlds made from now on get the biome scale "/biomescale" chose, if any; called by whatever
    // starts a new world, after it has reset the settings to their defaults. A running world
    // keeps its own scale (its chunks and its saves were made with it).
    void ApplyNewWorldSettings(WorldGenSettings& settings) const;

    bool IsOpen() const { return m_Open; }
    const char* Input() const { return m_Input; }
    const std::vector<DevConsoleLine>& History() const { return m_History; }
    int ScrollToLine() const { return m_ScrollToLine; }
    const BossDirectory& Bosses() const { return m_BossDirectory; }
    int BossCursor() const { return m_BossCursor; }
    float NewWorldBiomeFrequency() const { return m_NewWorldBiomeFrequency; }

    // Wired by the Application at start-up and at world entry; all may stay unset.
    BossDefeatCallback m_OnBossDefeat;          // fells a Keeper by display name
    bool* m_PostFxPanelFlag = nullptr;          // the PostFX Tuning window's open flag
    bool* m_RevealFlag = nullptr;               // full visibility (fog and darkness off)
    Camera* m_CameraCentre = nullptr;           // the camera whose centre a teleport moves
    bool* m_CameraFollowFlag = nullptr;         // the camera follows the player

private:
    struct Args;
    using CommandHandler = void (DevConsole::*)(const Args&);
    struct CommandEntry {
        const char* word;
        CommandHandler run;
    };
    static const CommandEntry kCommands[];

    void DrawHistory();
    void DrawInput(const DevConsoleTargets& targets);
    void ClearInput();
    static int OnInputCallback(ImGuiInputTextCallbackData* data);

    // The commands, in the order the command words are compared (DevConsoleCommands.cpp).
    void Help(const Args& args);
    void BiomeScale(const Args& args);
    void Clear(const Args& args);
    void Ftue(const Args& args);
    void Heal(const Args& args);
    void Teleport(const Args& args);
    void PostFx(const Args& args);
    void Reveal(const Args& args);
    void Boss(const Args& args);
    void Seed(const Args& args);
    void Time(const Args& args);
    void Mode(const Args& args);
    void Normal(const Args& args);
    void Infinite(const Args& args);
    void Give(const Args& args);
    void Horde(const Args& args);
    void Bats(const Args& args);
    void Unlock(const Args& args);
    void Vehicles(const Args& args);
    void Rocket(const Args& args);
    void Oxygen(const Args& args);
    void Slay(const Args& args);
    void Scan(const Args& args);
    void Space(const Args& args);
    void Fuel(const Args& args);
    void Boom(const Args& args);
    void Meteor(const Args& args);
    void Swarm(const Args& args);
    void Erupt(const Args& args);
    void Body(const Args& args);

    void InfiniteMaterialPages(const Args& args);
    // Red "Inventory full" line for units a full bag could not take (nothing when none).
    void ReportNotAdded(std::int32_t notAdded);

    bool m_Open = false;                        // the window is shown
    bool m_FocusInput = false;                  // put the keyboard focus into the input next frame
    bool m_PlaceCursorAtEnd = false;            // once the input is active: cursor after the text, nothing selected
    char m_Input[kInputSize] = {};              // the input line, edited in place by the input widget
    std::vector<DevConsoleLine> m_History;      // at most kMaxHistory lines, oldest first
    int m_ScrollToLine = -1;                    // history line to bring to the top next frame, -1 none
    BossDirectory m_BossDirectory;              // the Keepers of the current world
    int m_BossCursor = -1;                      // the Keeper "/boss next" visited last, -1 none
    float m_NewWorldBiomeFrequency = 0.0f;      // biome noise frequency for new worlds; 0 = default
};
