// Logger: console, "crash_log.txt" and sinks, one whole line at a time.
#include "core/Logger.h"

#include "core/platform/Platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

struct SinkEntry {
    int id;            // handed out by AddSink, never reused
    LogSink callback;  // called on the logging thread
};

struct LevelStyle {
    const char* tag;    // always five characters wide
    const char* colour; // ANSI sequence that starts the console line
};

constexpr LevelStyle kLevelStyles[] = {
    {"TRACE", "\033[90m"},
    {"INFO ", "\033[36m"},
    {"WARN ", "\033[33m"},
    {"ERROR", "\033[31;1m"},
};
constexpr const char* kColourReset = "\033[0m";
constexpr const char* kLogFileName = "crash_log.txt";

// File-level state. The mutex is the one lock of the logger: held for a whole line (console, file
// and sinks) and for every change of the sink list, so lines never tear and the list never changes
// under another thread that walks it. It is recursive so that a sink that logs does not deadlock.
std::recursive_mutex g_LogMutex;
std::vector<SinkEntry> g_Sinks;
int g_NextSinkId = 0;
std::FILE* g_LogFile = nullptr;  // opened by the first line, closed by the C run time at exit

const LevelStyle& StyleOf(LogLevel level) {
    const auto index = static_cast<size_t>(level);
    return kLevelStyles[index < std::size(kLevelStyles) ? index : 1];
}

} // namespace

namespace Logger {

void Initialize() {
    Platform::EnableConsoleColors();
    Log(LogLevel::INFO, "Logging system initialized");
}

std::string FormatTimeText(std::int64_t epochMilliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(epochMilliseconds / 1000);
    const int millis = static_cast<int>(epochMilliseconds % 1000);
    const std::tm local = Platform::LocalTime(seconds);
    char text[32];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec, millis);
    return text;
}

const char* LevelTag(LogLevel level) { return StyleOf(level).tag; }

void Log(LogLevel level, const std::string& message) {
    // The clock is read under the lock: lines come out in the order they get it, so a line stamped
    // before waiting for it could follow a later one and the times in the file would go backwards.
    std::lock_guard<std::recursive_mutex> lock(g_LogMutex);
    const auto now = std::chrono::system_clock::now();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::string timeText = FormatTimeText(millis);
    const LevelStyle& style = StyleOf(level);

    std::fprintf(stdout, "%s[%s] [%s] %s%s\n", style.colour, timeText.c_str(), style.tag, message.c_str(), kColourReset);
    std::fflush(stdout);

    if (!g_LogFile) g_LogFile = std::fopen(kLogFileName, "w");  // retried on every line until it opens
    if (g_LogFile) {
        std::fprintf(g_LogFile, "[%s] [%s] %s\n", timeText.c_str(), style.tag, message.c_str());
        std::fflush(g_LogFile);
    }

    // By index, so a sink that adds or removes sinks on this thread cannot invalidate the walk.
    const size_t sinkCount = g_Sinks.size();
    for (size_t i = 0; i < sinkCount && i < g_Sinks.size(); ++i) {
        const LogSink callback = g_Sinks[i].callback;
        if (callback) callback(level, timeText, message);
    }
}

int AddSink(LogSink sink) {
    std::lock_guard<std::recursive_mutex> lock(g_LogMutex);
    const int id = g_NextSinkId++;
    g_Sinks.push_back({id, std::move(sink)});
    return id;
}

void RemoveSink(int id) {
    std::lock_guard<std::recursive_mutex> lock(g_LogMutex);
    g_Sinks.erase(std::remove_if(g_Sinks.begin(), g_Sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
                  g_Sinks.end());
}

} // namespace Logger
