#include "tests/support/LogCapture.h"

LogCapture::LogCapture(LogLevel level) {
    m_SinkId = Logger::AddSink([this, level](LogLevel lineLevel, const std::string&, const std::string& message) {
        if (lineLevel == level) m_Messages.push_back(message);
    });
}

LogCapture::~LogCapture() {
    Logger::RemoveSink(m_SinkId);
}
