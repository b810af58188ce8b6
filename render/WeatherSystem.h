// WeatherSystem: the weather over the world, its lightning and its falling rain and snow.
//
// Holds the kind and intensity of the weather and, while automatic, lets it change by itself on
// random rolls that daylight steers (no rain in the dark, thunder only from heavy rain by day).
// Thunderstorms flash: the flash brightens the lighting pass and each strike leaves a request the
// game update turns into a camera shake. Rain drops and snow flakes live in a fixed ring of 4096
// that spawns just above the view and draws as one batch of round points.
//
// The rules (succession, intensity, lightning, spawning, motion) work without OpenGL and take their
// random fractions from one file-level generator unless a test hands its own. Built again at each
// world entry: Initialize releases what an earlier call built before building anew. Main thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

class Camera;
class DayNightCycle;
class Window;

enum class WeatherType : int { Clear = 0, Rain = 1, HeavyRain = 2, Snow = 3, Thunderstorm = 4 };

// One rain drop or snow flake of the pool.
struct WeatherDrop {
    float x = 0.0f;     // world position
    float y = 0.0f;
    float vx = 0.0f;    // world units per second; y grows downward
    float vy = 0.0f;
    float life = 0.0f;  // seconds left
    bool alive = false;
};

// The part of the world the player sees, in world units.
struct WeatherView {
    float centreX = 0.0f;
    float centreY = 0.0f;
    float width = 800.0f;
    float height = 600.0f;
};

// The weather's random fractions in [0, 1); an empty one means the file-level generator.
using WeatherDraw = std::function<float()>;

class WeatherSystem {
public:
    static constexpr int kPoolSize = 4096;
    static constexpr int kMaxSpawnPerFrame = kPoolSize;  // more in one frame would only overwrite itself
    static constexpr std::uint32_t kSeed = 314159265u;   // first state of the file-level generator

    WeatherSystem() = default;
    ~WeatherSystem() = default;  // the GL objects go in Shutdown, while the context lives
    WeatherSystem(const WeatherSystem&) = delete;
    WeatherSystem& operator=(const WeatherSystem&) = delete;

    // Builds the program and buffers (releasing any built before), kills every drop and draws the
    // first change and lightning timers; false after logging when the program does not build.
    bool Initialize();
    // Deletes the GL objects that exist and zeroes their names.
    void Shutdown();

    // Fixes the weather: both intensities become the given one (0 for Clear). A kind outside
    // 0 .. 4 is Clear and an intensity that is not a finite number is 0.
    void SetWeather(WeatherType type, float intensity);
    // Advances the weather by dt for the view (world units: the window size / (zoom x pixel scale)).
    void Update(float dt, const DayNightCycle& cycle, float surfaceY, float viewCentreX, float viewCentreY,
                float viewWidth, float viewHeight);
    // Draws the live drops as points; nothing before Initialize or in clear, calm weather.
    void Render(const Camera& camera, const Window& window);

    const char* GetWeatherName() const { return GetWeatherName(m_Type); }

    // Hands the rules another source of random fractions (tests); an empty one restores the
    // file-level generator.
    void SetDrawSource(WeatherDraw source) { m_DrawSource = std::move(source); }

    WeatherType GetType() const { return m_Type; }
    float GetTargetIntensity() const { return m_TargetIntensity; }
    float GetCurrentIntensity() const { return m_CurrentIntensity; }
    float GetChangeTimer() const { return m_ChangeTimer; }
    float GetStormTimer() const { return m_StormTimer; }
    float GetLightningTimer() const { return m_LightningTimer; }
    const WeatherDrop& GetDrop(int slot) const { return m_Pool[static_cast<std::size_t>(slot)]; }
    int GetNext() const { return m_Next; }
    int CountAlive() const;

    unsigned GetProgram() const { return m_Program; }
    unsigned GetVertexArray() const { return m_VertexArray; }
    unsigned GetVertexBuffer() const { return m_VertexBuffer; }

    // --- The rules, free of OpenGL and of any one system's state ---------------------------------

    // "Clear", "Rain", "Heavy Rain", "Snow", "Thunderstorm", or "Unknown" for any other value.
    static const char* GetWeatherName(WeatherType type);
    // A kind that came from outside (a scene file, the environment, the editor): 0 .. 4 as they
    // are, anything else Clear.
    static WeatherType KindFromNumber(int kind);
    // An intensity that came from outside: a non-finite one reads as 0.
    static float SafeIntensity(float intensity);
    // One step of the intensity toward goal: 0.3 per second of difference rising, 0.5 falling.
    static float ApproachIntensity(float current, float goal, float dt);
    // Drops spawned this frame: current x 24 (x 1.5 in a thunderstorm), none when Clear or below
    // 0.01, never more than kMaxSpawnPerFrame.
    static int SpawnCount(WeatherType type, float current);
    // The roll of the automatic weather once its change timer ran out: may change type and target
    // (and, into a thunderstorm, the storm timer), drawing each new value after the roll.
    static void RollWeather(WeatherType& type, float& target, float& stormTimer, float roll, float ambient,
                            const WeatherDraw& draw);
    // A new drop of the kind just above the view, four draws (position, two speeds, life).
    static void SpawnDrop(WeatherDrop& drop, WeatherType type, const WeatherView& view, const WeatherDraw& draw);
    // Moves and ages one live drop (pool slot `slot`, time the weather's clock for the snow's sway);
    // it dies when its life runs out, below the view or beyond a view width either side.
    static void MoveDrop(WeatherDrop& drop, int slot, WeatherType type, float time, float dt, const WeatherView& view);

    // The file-level generator's state (it persists for the process; tests rewind it).
    static std::uint32_t GetRandomState();
    static void SetRandomState(std::uint32_t state);

    // Read and written by the game update each frame.
    bool m_Automatic = true;       // the weather changes by itself; world entry copies the scene's choice
    float m_Flash = 0.0f;          // lightning brightness, 0 .. 1, for the lighting pass
    bool m_StrikePending = false;  // a bolt struck; the game update shakes the camera and clears it

private:
    float Draw();
    void UpdateAutomaticWeather(float dt, float ambient);
    void UpdateLightning(float dt);
    void SpawnDrops();
    bool BuildProgram();
    void BuildBuffers();

    std::array<WeatherDrop, kPoolSize> m_Pool{};  // the ring; slots never move
    int m_Next = 0;                               // the slot the next drop writes
    WeatherType m_Type = WeatherType::Clear;
    float m_TargetIntensity = 0.0f;   // where the intensity heads
    float m_CurrentIntensity = 0.0f;  // what is shown
    float m_ChangeTimer = 30.0f;      // seconds to the next automatic roll
    float m_StormTimer = 0.0f;        // seconds of thunderstorm left
    float m_LightningTimer = 0.0f;    // seconds to the next bolt
    float m_FlashDecayRate = 0.0f;    // flash lost per second
    WeatherView m_View;               // the view of the last update
    float m_SurfaceY = 0.0f;          // the surface reference height
    float m_Time = 0.0f;              // seconds of updates
    unsigned m_VertexArray = 0;       // GL names, 0 when none
    unsigned m_VertexBuffer = 0;      // 4096 vertices of 24 bytes, rewritten each frame
    unsigned m_Program = 0;           // the round-point program
    int m_ViewProjLocation = -1;      // u_VP
    int m_PointSizeLocation = -1;     // u_PointSize
    WeatherDraw m_DrawSource;         // tests' fractions; empty = the file-level generator
};
