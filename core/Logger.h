// Logger: the program's one logging facility.
//
// Every line goes, in order, to standard output (coloured by level), to "crash_log.txt" in the
// working directory (created by the first line, flushed after each line) and to every registered
// sink. No level is filtered out. Safe to call from any thread: one lock covers a whole line, so
// lines from the main thread, the chunk worker and the music thread never interleave.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class LogLevel : std::uint8_t {
    TRACE = 0,
    INFO = 1,
    WARN = 2,
    ERROR = 3,
};

// Receives (level, time text without brackets, message); called on the logging thread.
using LogSink = std::function<void(LogLevel level, const std::string& time, const std::string& message)>;

namespace Logger {

// Turns on colour processing of the console, then logs "Logging system initialized".
void Initialize();

// Writes one line to the console, the log file and the sinks. The message is never used as a format.
void Log(LogLevel level, const std::string& message);

// Appends a sink and returns its id (0, 1, 2, ...; ids are never reused).
int AddSink(LogSink sink);

// Removes every sink with this id; unknown ids change nothing.
void RemoveSink(int id);

// "HH:MM:SS.mmm" for a wall-clock time given as milliseconds since the epoch, in local time.
std::string FormatTimeText(std::int64_t epochMilliseconds);

// The five-character tag of a level ("TRACE", "INFO ", "WARN ", "ERROR").
const char* LevelTag(LogLevel level);

} // namespace Logger
