// LogCapture: the log lines written while it lives, for tests that check what was reported.
#pragma once

#include "app/Logger.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };

    LogCapture() {
        m_SinkId = Logger::AddSink([this](LogLevel level, const std::string&, const std::string& message) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Lines.push_back({level, message});
        });
    }
    ~LogCapture() { Logger::RemoveSink(m_SinkId); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines of this level whose message contains `text`.
    int Count(LogLevel level, std::string_view text = {}) const {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(), [&](const Line& line) {
            return line.level == level && line.message.find(text) != std::string::npos;
        }));
    }

    std::vector<Line> Lines() const {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Lines;
    }

private:
    int m_SinkId = -1;           // id of the sink registered with the logger
    mutable std::mutex m_Mutex;  // lines may arrive from any thread
    std::vector<Line> m_Lines;   // every line since construction, in order
};
