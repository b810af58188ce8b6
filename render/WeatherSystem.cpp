// WeatherSystem: the succession of weathers, lightning, the drop ring and the point pass.
#include "render/WeatherSystem.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/Window.h"
#include "render/DayNightCycle.h"
#include "render/GlStages.h"
#include "render/PointSpritePass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace {

// The weather's own generator for the whole process: a linear congruential generator whose bits
// 8 to 31 give a fraction. Initialization does not reseed it, so each world entry rolls anew.
std::uint32_t s_RandomState = WeatherSystem::kSeed;

float NextFileFraction() {
    s_RandomState = s_RandomState * 1664525u + 1013904223u;
    return static_cast<float>(s_RandomState >> 8) / 16777216.0f;
}

const WeatherDraw kFileDraw = &NextFileFraction;

float Pull(const WeatherDraw& draw) { return draw ? draw() : NextFileFraction(); }

// Tuning of the succession, the lightning and the drops.
constexpr float kRiseRate = 0.3f;             // per second of difference toward a higher goal
constexpr float kFallRate = 0.5f;             // ... toward a lower one
constexpr float kMinimumShown = 0.01f;        // below this nothing spawns or draws in clear weather
constexpr float kDropsPerIntensity = 24.0f;   // drops a frame at intensity 1
constexpr float kStormDropFactor = 1.5f;
constexpr float kStormEndTarget = 0.65f;      // the rain a thunderstorm leaves behind
constexpr float kFlashDecayRate = 4.5f;       // a flash of 1 is gone in about 0.22 s
constexpr float kSnowLifeScale = 3.25f;       // flakes fade over their longest life, drops over 1 s

// One frame's vertices: x, y, r, g, b, a.
using WeatherVertex = PointSpriteVertex;

WeatherVertex s_Staging[WeatherSystem::kPoolSize];

bool IsRainy(WeatherType type) {
    return type == WeatherType::Rain || type == WeatherType::HeavyRain || type == WeatherType::Thunderstorm;
}

// Round points that fade toward their rim; flakes (the larger points) are cut a little tighter.
constexpr const char* kFragmentShader = R"(#version 410 core
in vec4 v_Color;
out vec4 o_Color;
uniform float u_PointSize;
void main() {
    vec2 p = gl_PointCoord - vec2(0.5);
    float d = dot(p, p);
    if (d > (u_PointSize > 2.5 ? 0.20 : 0.25)) discard;
    o_Color = vec4(v_Color.rgb, v_Color.a * (1.0 - 3.0 * d));
}
)";

} // namespace

std::uint32_t WeatherSystem::GetRandomState() { return s_RandomState; }
void WeatherSystem::SetRandomState(std::uint32_t state) { s_RandomState = state; }

// ---------------------------------------------------------------------------------------------
// The rules
// ---------------------------------------------------------------------------------------------

const char* WeatherSystem::GetWeatherName(WeatherType type) {
    switch (type) {
    case WeatherType::Clear: return "Clear";
    case WeatherType::Rain: return "Rain";
    case WeatherType::HeavyRain: return "Heavy Rain";
    case WeatherType::Snow: return "Snow";
    case WeatherType::Thunderstorm: return "Thunderstorm";
    }
    return "Unknown";
}

WeatherType WeatherSystem::KindFromNumber(int kind) {
    if (kind < static_cast<int>(WeatherType::Clear) || kind > static_cast<int>(WeatherType::Thunderstorm)) {
        return WeatherType::Clear;
    }
    return static_cast<WeatherType>(kind);
}

float WeatherSystem::SafeIntensity(float intensity) { return std::isfinite(intensity) ? intensity : 0.0f; }

float WeatherSystem::ApproachIntensity(float current, float goal, float dt) {
    const float rate = goal > current ? kRiseRate : kFallRate;
    return current + (goal - current) * rate * dt;
}

int WeatherSystem::SpawnCount(WeatherType type, float current) {
    if (type == WeatherType::Clear || !(current >= kMinimumShown)) return 0;
    // Worked out in floats and capped before any conversion: a huge intensity must not overflow
    // an int, and more than a pool a frame would only overwrite drops spawned the same frame.
    const float cap = static_cast<float>(kMaxSpawnPerFrame);
    int n = static_cast<int>(std::min(current * kDropsPerIntensity, cap));
    if (type == WeatherType::Thunderstorm) n = static_cast<int>(std::min(static_cast<float>(n) * kStormDropFactor, cap));
    return n;
}

void WeatherSystem::RollWeather(WeatherType& type, float& target, float& stormTimer, float roll, float ambient,
                                const WeatherDraw& draw) {
    switch (type) {
    case WeatherType::Clear:
        // Rain needs daylight; snow comes at dusk and dawn too.
        if (roll < 0.3f && ambient > 0.3f) {
            type = WeatherType::Rain;
            target = 0.4f + 0.4f * Pull(draw);
        } else if (roll < 0.4f && ambient > 0.2f) {
            type = WeatherType::Snow;
            target = 0.3f + 0.4f * Pull(draw);
        }
        break;
    case WeatherType::Rain:
        if (roll < 0.25f) {
            type = WeatherType::HeavyRain;
            target = 0.7f + 0.3f * Pull(draw);
        } else if (roll < 0.65f) {
            type = WeatherType::Clear;
            target = 0.0f;
        }
        break;
    case WeatherType::HeavyRain:
        if (roll < 0.2f && ambient > 0.3f) {
            type = WeatherType::Thunderstorm;
            stormTimer = 15.0f + 30.0f * Pull(draw);
            target = 1.0f;
        } else if (roll < 0.8f) {
            type = WeatherType::Rain;
            target = 0.4f + 0.3f * Pull(draw);
        }
        break;
    case WeatherType::Snow:
        if (roll < 0.5f) {
            type = WeatherType::Clear;
            target = 0.0f;
        }
        break;
    case WeatherType::Thunderstorm:
        break;  // only its storm timer ends it
    }
}

void WeatherSystem::SpawnDrop(WeatherDrop& drop, WeatherType type, const WeatherView& view, const WeatherDraw& draw) {
    drop.y = view.centreY - view.height * 0.5f - 20.0f;  // just above the view
    drop.x = view.centreX - 0.6f * view.width + Pull(draw) * 1.2f * view.width;
    drop.alive = true;
    switch (type) {
    case WeatherType::Rain:
        drop.vx = 30.0f * Pull(draw) - 15.0f;
        drop.vy = 180.0f + 60.0f * Pull(draw);
        drop.life = 0.8f + 0.6f * Pull(draw);
        break;
    case WeatherType::HeavyRain:
    case WeatherType::Thunderstorm:
        drop.vx = 80.0f * Pull(draw) - 40.0f;
        drop.vy = 280.0f + 80.0f * Pull(draw);
        drop.life = 0.6f + 0.5f * Pull(draw);
        break;
    case WeatherType::Snow:
        drop.vx = 0.0f;
        drop.vy = 30.0f + 30.0f * Pull(draw);
        drop.life = 2.0f + 2.5f * Pull(draw);
        break;
    case WeatherType::Clear:
        drop.alive = false;  // clear weather spawns nothing
        break;
    }
}

void WeatherSystem::MoveDrop(WeatherDrop& drop, int slot, WeatherType type, float time, float dt, const WeatherView& view) {
    // Flakes sway, each slot in its own phase, instead of keeping a drift of their own.
    const float speedX = type == WeatherType::Snow ? 20.0f * std::sin(0.3f * static_cast<float>(slot) + 0.7f * time) : drop.vx;
    drop.x += speedX * dt;
    drop.y += drop.vy * dt;
    drop.life -= dt;
    if (drop.life <= 0.0f || drop.y > view.centreY + 0.7f * view.height || drop.x < view.centreX - view.width ||
        drop.x > view.centreX + view.width) {
        drop.alive = false;
    }
}

// ---------------------------------------------------------------------------------------------
// The system
// ---------------------------------------------------------------------------------------------

float WeatherSystem::Draw() { return Pull(m_DrawSource); }

int WeatherSystem::CountAlive() const {
    return static_cast<int>(std::count_if(m_Pool.begin(), m_Pool.end(), [](const WeatherDrop& d) { return d.alive; }));
}

void WeatherSystem::SetWeather(WeatherType type, float intensity) {
    m_Type = KindFromNumber(static_cast<int>(type));
    const float value = m_Type == WeatherType::Clear ? 0.0f : SafeIntensity(intensity);
    m_TargetIntensity = value;
    m_CurrentIntensity = value;
}

void WeatherSystem::Update(float dt, const DayNightCycle& cycle, float surfaceY, float viewCentreX, float viewCentreY,
                           float viewWidth, float viewHeight) {
    m_View = {viewCentreX, viewCentreY, viewWidth, viewHeight};
    m_SurfaceY = surfaceY;
    m_Time += dt;
    if (m_Automatic) UpdateAutomaticWeather(dt, cycle.GetAmbientLight());
    const float goal = m_Type != WeatherType::Clear ? m_TargetIntensity : 0.0f;
    m_CurrentIntensity = ApproachIntensity(m_CurrentIntensity, goal, dt);
    UpdateLightning(dt);
    if (m_Flash > 0.0f) m_Flash = std::max(m_Flash - dt * m_FlashDecayRate, 0.0f);
    SpawnDrops();
    for (int i = 0; i < kPoolSize; ++i) {
        WeatherDrop& drop = m_Pool[static_cast<std::size_t>(i)];
        if (drop.alive) MoveDrop(drop, i, m_Type, m_Time, dt, m_View);
    }
}

void WeatherSystem::UpdateAutomaticWeather(float dt, float ambient) {
    const WeatherDraw& draw = m_DrawSource ? m_DrawSource : kFileDraw;
    if (m_Type == WeatherType::Thunderstorm) {
        m_StormTimer -= dt;
        if (m_StormTimer <= 0.0f) {
            m_Type = WeatherType::Rain;
            m_TargetIntensity = kStormEndTarget;
            m_ChangeTimer = 15.0f + 30.0f * Pull(draw);
        }
    }
    m_ChangeTimer -= dt;
    if (m_ChangeTimer > 0.0f) return;
    m_ChangeTimer = 20.0f + 40.0f * Pull(draw);
    const float roll = Pull(draw);
    RollWeather(m_Type, m_TargetIntensity, m_StormTimer, roll, ambient, draw);
}

void WeatherSystem::UpdateLightning(float dt) {
    if (m_Type != WeatherType::Thunderstorm) return;
    m_LightningTimer -= dt;
    if (m_LightningTimer > 0.0f) return;
    m_Flash = 1.0f;
    m_FlashDecayRate = kFlashDecayRate;
    m_StrikePending = true;
    m_LightningTimer = 3.0f + 5.0f * Draw();
}

void WeatherSystem::SpawnDrops() {
    const int n = SpawnCount(m_Type, m_CurrentIntensity);
    const WeatherDraw& draw = m_DrawSource ? m_DrawSource : kFileDraw;
    for (int i = 0; i < n; ++i) {
        // The ring overwrites whatever the slot holds: the oldest drops go first.
        WeatherDrop& drop = m_Pool[static_cast<std::size_t>(m_Next)];
        m_Next = (m_Next + 1) % kPoolSize;
        SpawnDrop(drop, m_Type, m_View, draw);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

bool WeatherSystem::Initialize() {
    // Each world entry calls this again: what the last call built goes first.
    Shutdown();
    if (!BuildProgram()) {
        Logger::Log(LogLevel::ERROR, "WeatherSystem: shader compile failed");
        return false;
    }
    BuildBuffers();
    for (WeatherDrop& drop : m_Pool) drop.alive = false;
    m_ChangeTimer = 20.0f + 40.0f * Draw();
    m_LightningTimer = 3.0f + 5.0f * Draw();
    Logger::Log(LogLevel::INFO, LogFormat("WeatherSystem initialized ({} particle pool).", kPoolSize));
    return true;
}

bool WeatherSystem::BuildProgram() {
    if (!GlProgramEntryPointsLoaded() || !glGenVertexArrays || !glGenBuffers) return false;
    const GLuint vertex = CompileGlStage(GL_VERTEX_SHADER, kPointSpriteVertexShader);
    const GLuint fragment = CompileGlStage(GL_FRAGMENT_SHADER, kFragmentShader);
    m_Program = LinkGlProgram(vertex, fragment);  // releases both stages, also when one failed
    if (m_Program == 0) return false;
    m_ViewProjLocation = glGetUniformLocation(m_Program, "u_VP");
    m_PointSizeLocation = glGetUniformLocation(m_Program, "u_PointSize");
    return true;
}

void WeatherSystem::BuildBuffers() {
    BuildPointSpriteBuffers(m_VertexArray, m_VertexBuffer, sizeof(s_Staging));
}

void WeatherSystem::Shutdown() {
    ReleaseGlVertexArray(m_VertexArray);
    ReleaseGlBuffer(m_VertexBuffer);
    ReleaseGlProgram(m_Program);
    m_ViewProjLocation = -1;
    m_PointSizeLocation = -1;
}

void WeatherSystem::Render(const Camera& camera, const Window& window) {
    if (m_Program == 0 || m_VertexArray == 0) return;
    if (m_Type == WeatherType::Clear && m_CurrentIntensity < kMinimumShown) return;
    const bool rainy = IsRainy(m_Type);
    const float r = rainy ? 0.55f : 0.9f;
    const float g = rainy ? 0.7f : 0.95f;
    const float lifeScale = rainy ? 1.0f : kSnowLifeScale;
    int n = 0;
    for (const WeatherDrop& drop : m_Pool) {
        if (!drop.alive) continue;
        const float a = std::clamp(drop.life / lifeScale, 0.0f, 1.0f) * m_CurrentIntensity;
        s_Staging[n++] = {drop.x, drop.y, r, g, 1.0f, a};
    }
    const float pointSize = std::max(camera.m_Zoom * camera.m_PixelScale * (rainy ? 1.8f : 3.5f), 1.0f);
    DrawPointSprites(m_Program, m_VertexArray, m_VertexBuffer, m_ViewProjLocation, m_PointSizeLocation, s_Staging,
                     n, pointSize, camera, window);
}
