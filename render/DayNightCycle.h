// DayNightCycle: the clock of day and night.
//
// A fraction of a day (0 midnight, 0.25 sunrise, 0.5 noon, 0.75 sunset) that the game update
// advances with each frame step, a day counter, and the two curves every light-dependent part reads:
// the ambient light level and the sky colour at the zenith. Also the clock text and period name the
// interface shows. A plain value with no resources; lives for the whole process, and world entry
// sets its day length and time again while the day counter keeps counting.
#pragma once

#include <cstddef>
#include <cstdint>

class DayNightCycle {
public:
    static constexpr float kDefaultDuration = 240.0f;  // seconds in a day before any scene sets one

    // Sets the day length and puts the clock at noon. A length that is not a positive finite number
    // would stop the clock or drive it out of the day for good: the old length stays, with a warning.
    void Initialize(float duration);
    // Puts the clock at t wrapped into [0, 1); a non-finite t is ignored (it cannot be wrapped).
    void SetTime(float t);
    // Advances the clock by a frame step (a non-finite step is skipped); crossing midnight starts
    // the next day.
    void Update(float dt);

    float GetTime() const { return m_Time; }
    float GetDuration() const { return m_Duration; }
    std::int32_t GetDay() const { return m_Day; }

    // The ambient light level (0.05 at night to 1 by day) at the current time.
    float GetAmbientLight() const;
    // The colour at the top of the sky at the current time.
    void GetSkyColor(float& r, float& g, float& b) const;
    // "Night", "Dawn", "Morning", "Day", "Afternoon", "Dusk" or "Evening".
    const char* GetPeriodName() const;
    // Writes the clock as "HH:MM" (truncated minutes) into the buffer.
    void FormatClock(char* buffer, std::size_t size) const;

    // The curves at any time t (a time outside [0, 1) gives the night values).
    static float AmbientAt(float t);
    static void SkyColorAt(float t, float& r, float& g, float& b);

private:
    float m_Time = 0.5f;                     // time of day, in [0, 1)
    float m_Duration = kDefaultDuration;     // seconds in one full day
    std::int32_t m_Day = 1;                  // day counter, from 1
};
