// EditorConsole: the editor's log panel, a sink of the logger that keeps the latest 512 lines.
//
// Initialize registers it with the logger; from then on every line logged by any thread (main
// thread, chunk worker, music thread, build worker) is appended under the console's own mutex, and
// the destructor removes the sink before the lines go, so the logger never calls into a dead
// console. Draw shows the lines in the current Dear ImGui window with a "Clear" button, a text
// filter (case-sensitive, on the message only), four level toggles and a colour per level.
//
// Lock order: the logger calls its sinks while holding its own lock, so the console's mutex is
// always taken second. Nothing may log, add or remove a sink while the console's mutex is held.
#pragma once

#include "core/Logger.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

// One stored log line.
struct ConsoleEntry {
    LogLevel level = LogLevel::INFO;  // Trace 0, Info 1, Warn 2, Error 3
    std::string time;                 // the logger's "HH:MM:SS.mmm"
    std::string message;              // the finished message
};

class EditorConsole {
public:
    static constexpr std::size_t kMaxEntries = 512;
    static constexpr std::size_t kFilterCapacity = 128;

    EditorConsole() = default;
    ~EditorConsole();
    EditorConsole(const EditorConsole&) = delete;
    EditorConsole& operator=(const EditorConsole&) = delete;

    // Registers the console as a log sink. A second call replaces the earlier registration.
    void Initialize();

    // The sink body: appends one line, dropping the oldest beyond 512. Any thread.
    void AddEntry(LogLevel level, const std::string& time, const std::string& message);

    // Draws the controls and the list into the current window. Main thread, inside a frame.
    void Draw();

    // Empties the list (what the "Clear" button does).
    void Clear();

    // Whether a line passes the level toggles and the filter text as they are now.
    bool IsShown(const ConsoleEntry& entry) const;

    // A copy of the stored lines, oldest first. Any thread.
    std::vector<ConsoleEntry> Entries() const;

    // The level toggles (Trace .. Error); levels outside 0 .. 3 have none and are always shown.
    bool IsLevelShown(LogLevel level) const;
    void SetLevelShown(LogLevel level, bool shown);
    // The filter text (cut to 127 bytes).
    void SetFilter(const std::string& text);

    int SinkId() const { return m_SinkId; }

private:
    // The toggle of a level (null for a level outside 0 .. 3), for a const or a mutable console.
    template <typename Console>
    static auto LevelFlagOf(Console& console, LogLevel level) -> decltype(&console.m_ShowTrace);
    bool* LevelFlag(LogLevel level);
    void DrawLevelToggles();
    void DrawEntries();
    // Calls visit for each stored line, oldest first; m_Mutex must be held.
    template <typename Visit>
    void ForEachEntry(Visit visit) const;

    // A ring once full: the slot of the oldest line is overwritten in place by the newest (its
    // strings keep their storage), so a full console costs a line no more than an empty one.
    std::vector<ConsoleEntry> m_Entries;  // at most kMaxEntries, oldest at m_Oldest
    std::size_t m_Oldest = 0;             // index of the oldest line (0 until the ring is full)
    mutable std::mutex m_Mutex;           // guards m_Entries and m_Oldest; held for the whole list drawing
    bool m_ScrollToBottom = true;         // set by every appended line; the next draw scrolls down
    bool m_ShowTrace = true;              // level filters
    bool m_ShowInfo = true;
    bool m_ShowWarn = true;
    bool m_ShowError = true;
    char m_Filter[kFilterCapacity] = {};  // filter text edited in place, NUL-terminated
    int m_SinkId = -1;                    // the logger's id of our sink; -1 while none is registered
};
