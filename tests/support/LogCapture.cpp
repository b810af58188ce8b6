/*
 * Registers a logger sink for the object's lifetime that appends each line's level and message,
 * dropping the middle argument, to a list under a mutex. The queries all read a locked copy of
 * that list, so they can run while other threads still log.
 */
#include "tests/support/LogCapture.h"

LogCapture::LogCapture() {
    // The sink captures this, so the destructor must remove it before the object goes.
    m_Sink = Logger::AddSink([this](LogLevel level, const std::string&, const std::string& message) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Lines.push_back({level, message});
    });
}

LogCapture::~LogCapture() {
    Logger::RemoveSink(m_Sink);
}

std::vector<LoggedLine> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Lines;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> messages;
    // Iterating a copy keeps the lock from being held while messages are compared.
    for (const LoggedLine& line : Lines()) {
        if (line.level == level) messages.push_back(line.message);
    }
    return messages;
}

int LogCapture::Count(const std::string& text) const {
    int count = 0;
    for (const LoggedLine& line : Lines()) count += line.message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

int LogCapture::Count(LogLevel level, const std::string& text) const {
    int count = 0;
    for (const LoggedLine& line : Lines()) {
        // With the default empty text, find returns 0 for every message, so this counts all lines
        // at the level.
        count += line.level == level && line.message.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Lines.clear();
}
