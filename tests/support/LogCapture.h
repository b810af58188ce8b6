// LogCapture: collects the messages logged at one level while it lives, for tests that check
// that a failure leaves exactly the log line it should.
#pragma once

#include "app/Logger.h"

#include <string>
#include <vector>

class LogCapture {
public:
    explicit LogCapture(LogLevel level);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Messages() const { return m_Messages; }

private:
    std::vector<std::string> m_Messages;  // in the order logged
    int m_SinkId = -1;                    // the logger sink that fills m_Messages
};
