// RenderStepTrace: the names of the drawing operations one frame ran, in order.
//
// Every call point of the render pass names itself here before it draws, so the order of a frame
// can be read back without a GL context (tests switch drawing off and keep the bookkeeping of the
// pass), and "ORVANE_TRACE_RENDER=1" can log the order whenever it changes. Names are string
// literals held by pointer: recording a step is one store, nothing is allocated after the first
// frames. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class RenderStepTrace {
public:
    static constexpr std::size_t kCapacity = 160;  // more steps than any frame runs; extra ones are dropped

    // Starts a frame's list.
    void BeginFrame() { m_Count = 0; }

    // Records one step; true when the step should really draw (false in the tests' dry runs).
    bool Step(const char* name) {
        if (m_Count < kCapacity) m_Steps[m_Count++] = name;
        return m_Drawing;
    }

    // "ORVANE_TRACE_RENDER": log a game frame's list when it differs from the last one logged.
    void SetLogging(bool on) { m_Logging = on; }
    // Off: the steps are only recorded, nothing is drawn and no GL or Dear ImGui call is made.
    void SetDrawing(bool on) { m_Drawing = on; }
    bool Drawing() const { return m_Drawing; }

    // Ends a game frame: logs "Render steps: " and the list when logging and the list changed.
    // True when it logged.
    bool LogIfChanged();

    std::size_t Count() const { return m_Count; }
    const char* At(std::size_t i) const { return m_Steps[i]; }
    // The frame's steps as strings (tests and the log line; allocates).
    std::vector<std::string> Names() const;

private:
    std::array<const char*, kCapacity> m_Steps{};   // this frame's steps
    std::size_t m_Count = 0;
    std::array<const char*, kCapacity> m_Logged{};  // the list last logged
    std::size_t m_LoggedCount = 0;
    bool m_HasLogged = false;                       // nothing logged yet: the first game frame logs
    bool m_Logging = false;
    bool m_Drawing = true;
};
