// StartupTrace: the time each start-up step took, for profiling start-up ("ORVANE_TRACE_STARTUP=1").
//
// Start-up calls Step after each of its numbered steps; when on, each call logs
// "Start-up step N: T ms" with the milliseconds since the previous step (or since the trace began).
// Off, a call costs one branch.
#pragma once

#include "core/LogFormat.h"
#include "core/Logger.h"

#include <chrono>

class StartupTrace {
public:
    // began: when the first step started (the switch is read once the logger is up).
    void Start(bool enabled, std::chrono::steady_clock::time_point began) {
        m_Enabled = enabled;
        m_Last = began;
    }
    void Step(int step) {
        if (!m_Enabled) return;
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - m_Last).count();
        Logger::Log(LogLevel::INFO, LogFormat("Start-up step {}: {:.2f} ms", step, ms));
        m_Last = std::chrono::steady_clock::now();  // the line itself is not the next step's time
    }

private:
    bool m_Enabled = false;                          // ORVANE_TRACE_STARTUP was 1
    std::chrono::steady_clock::time_point m_Last{};  // when the previous step ended
};
