// DayNightCycle: the clock, its keyframed curves and its clock text.
#include "render/DayNightCycle.h"

#include "core/LogFormat.h"
#include "core/Logger.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {

struct AmbientKey {
    float t;
    float ambient;
};

struct SkyKey {
    float t;
    float r, g, b;
};

// Dark nights, a quick dawn, a long flat day and a quick dusk.
constexpr std::array<AmbientKey, 10> kAmbientKeys{{
    {0.0f, 0.05f}, {0.2f, 0.12f}, {0.25f, 0.35f}, {0.3f, 0.8f}, {0.38f, 1.0f},
    {0.62f, 1.0f}, {0.7f, 0.7f}, {0.75f, 0.2f}, {0.8f, 0.05f}, {1.0f, 0.05f},
}};

// The zenith through the day: deep blue night, purple and orange around sunrise and sunset.
constexpr std::array<SkyKey, 12> kSkyKeys{{
    {0.0f, 0.01f, 0.01f, 0.06f}, {0.18f, 0.02f, 0.02f, 0.09f}, {0.23f, 0.28f, 0.08f, 0.20f},
    {0.27f, 0.72f, 0.28f, 0.06f}, {0.32f, 0.38f, 0.62f, 0.88f}, {0.5f, 0.18f, 0.50f, 0.96f},
    {0.6f, 0.22f, 0.54f, 0.90f}, {0.68f, 0.55f, 0.38f, 0.58f}, {0.73f, 0.85f, 0.28f, 0.04f},
    {0.77f, 0.50f, 0.10f, 0.18f}, {0.82f, 0.04f, 0.03f, 0.14f}, {1.0f, 0.01f, 0.01f, 0.06f},
}};

float Smooth(float s) { return (3.0f - 2.0f * s) * s * s; }

// The segment holding t and the smoothed weight within it; false when t lies outside every segment.
template <typename Key, std::size_t N>
bool FindSegment(const std::array<Key, N>& keys, float t, std::size_t& index, float& weight) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (keys[i].t <= t && t < keys[i + 1].t) {
            index = i;
            weight = Smooth((t - keys[i].t) / (keys[i + 1].t - keys[i].t));
            return true;
        }
    }
    return false;
}

float Blend(float a, float b, float w) { return a + (b - a) * w; }

} // namespace

void DayNightCycle::Initialize(float duration) {
    if (std::isfinite(duration) && duration > 0.0f) {
        m_Duration = duration;
    } else {
        Logger::Log(LogLevel::WARN,
                    LogFormat("DayNightCycle: day length {} unusable, keeping {:.1f}s", duration, m_Duration));
    }
    m_Time = 0.5f;
}

void DayNightCycle::SetTime(float t) {
    if (!std::isfinite(t)) return;
    float wrapped = t - std::floor(t);
    // A tiny negative t wraps to 1.0f in float arithmetic; that is midnight.
    if (wrapped >= 1.0f) wrapped = 0.0f;
    m_Time = wrapped;
}

void DayNightCycle::Update(float dt) {
    // A broken frame step would leave the clock at NaN for good.
    if (!std::isfinite(dt)) return;
    m_Time += dt / m_Duration;
    if (m_Time >= 1.0f) {
        m_Day += 1;
        m_Time -= 1.0f;
    }
}

float DayNightCycle::AmbientAt(float t) {
    std::size_t i = 0;
    float w = 0.0f;
    if (!FindSegment(kAmbientKeys, t, i, w)) return kAmbientKeys.back().ambient;
    return Blend(kAmbientKeys[i].ambient, kAmbientKeys[i + 1].ambient, w);
}

void DayNightCycle::SkyColorAt(float t, float& r, float& g, float& b) {
    std::size_t i = 0;
    float w = 0.0f;
    if (!FindSegment(kSkyKeys, t, i, w)) {
        r = kSkyKeys.back().r;
        g = kSkyKeys.back().g;
        b = kSkyKeys.back().b;
        return;
    }
    r = Blend(kSkyKeys[i].r, kSkyKeys[i + 1].r, w);
    g = Blend(kSkyKeys[i].g, kSkyKeys[i + 1].g, w);
    b = Blend(kSkyKeys[i].b, kSkyKeys[i + 1].b, w);
}

float DayNightCycle::GetAmbientLight() const { return AmbientAt(m_Time); }

void DayNightCycle::GetSkyColor(float& r, float& g, float& b) const { SkyColorAt(m_Time, r, g, b); }

const char* DayNightCycle::GetPeriodName() const {
    struct Period {
        float end;
        const char* name;
    };
    static constexpr std::array<Period, 7> kPeriods{{
        {0.2f, "Night"}, {0.25f, "Dawn"}, {0.38f, "Morning"}, {0.62f, "Day"},
        {0.7f, "Afternoon"}, {0.75f, "Dusk"}, {0.8f, "Evening"},
    }};
    for (const Period& period : kPeriods) {
        if (m_Time < period.end) return period.name;
    }
    return "Night";
}

void DayNightCycle::FormatClock(char* buffer, std::size_t size) const {
    if (!buffer || size == 0) return;
    const float h = m_Time * 24.0f;
    const int hours = static_cast<int>(h) % 24;
    const int minutes = static_cast<int>((h - std::floor(h)) * 60.0f);
    std::snprintf(buffer, size, "%02d:%02d", hours, minutes);
}
