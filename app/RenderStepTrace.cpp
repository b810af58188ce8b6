// RenderStepTrace: the frame's list of drawing steps and its log line.
#include "app/RenderStepTrace.h"

#include "core/Logger.h"

#include <cstring>

namespace {

bool SameSteps(const char* const* a, std::size_t aCount, const char* const* b, std::size_t bCount) {
    if (aCount != bCount) return false;
    for (std::size_t i = 0; i < aCount; ++i) {
        // Equal literals from different files need not share an address.
        if (a[i] != b[i] && std::strcmp(a[i], b[i]) != 0) return false;
    }
    return true;
}

} // namespace

bool RenderStepTrace::LogIfChanged() {
    if (!m_Logging) return false;
    if (m_HasLogged && SameSteps(m_Steps.data(), m_Count, m_Logged.data(), m_LoggedCount)) return false;
    std::string line = "Render steps: ";
    for (std::size_t i = 0; i < m_Count; ++i) {
        if (i > 0) line += ", ";
        line += m_Steps[i];
    }
    Logger::Log(LogLevel::INFO, line);
    m_Logged = m_Steps;
    m_LoggedCount = m_Count;
    m_HasLogged = true;
    return true;
}

std::vector<std::string> RenderStepTrace::Names() const {
    std::vector<std::string> names;
    names.reserve(m_Count);
    for (std::size_t i = 0; i < m_Count; ++i) names.emplace_back(m_Steps[i]);
    return names;
}
