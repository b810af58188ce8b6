// LogCapture: records every log line logged while it lives, for tests that check what was reported.
#pragma once

#include "core/Logger.h"

#include <mutex>
#include <string>
#include <vector>

struct LoggedLine {
    LogLevel level;
    std::string message;
};

class LogCapture {
public:
    using Line = LoggedLine;

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LoggedLine> Lines() const;
    // The messages of one level, in order.
    std::vector<std::string> Messages(LogLevel level) const;
    // Lines whose message contains text (at any level).
    int Count(const std::string& text) const;
    // Lines at this level whose message contains text.
    int Count(LogLevel level, const std::string& text = "") const;
    void Clear();

private:
    mutable std::mutex m_Mutex;     // lines may come from any thread
    std::vector<LoggedLine> m_Lines;
    int m_Sink = -1;
};
