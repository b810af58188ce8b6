// TestScenario: scripted set-ups of the world that the end-to-end tests ask for.
//
// A test starts the game with the environment variable ORVANE_TEST_SCENARIO naming a scenario;
// the game then builds it once the tables are loaded and reports, once a second, the counts of
// cells the test watches. The shipped game never sets the variable, and then none of this runs.
//
// "living-world": a closed stone box around the given centre with a block of sand and a block of
// water in its upper half and a pile of coal set alight on its floor; the log shows the sand
// settling in the lower half, the water spreading over the floor and the fire burning out.
//
// "furniture-scan": every frame the furniture anchors are forgotten and the loaded chunks scanned
// for them again, as the station prompts and the furniture overlay will make the world do; the
// "[PERF]" line then counts and times one real scan per frame.
//
// "ui-skin": the interface skin's showcase over the running world: a framed window on a black
// backdrop with the three tiles the game uses, a button and progress bars at 0, 0.5 and 1, plus a
// half-health bar over the camera's centre drawn through the world's health-bar queue. Screenshots
// tell the tilesheet's art from the flat fallback by the colours at fixed places.
#pragma once

#include <cstdint>

class Camera;
class FireSystem;
class World;

// Where the "ui-skin" showcase draws, in window pixels (the end-to-end test probes these).
namespace SkinShowcase {
constexpr float kWindowX = 40.0f, kWindowY = 40.0f;     // the framed window ...
constexpr float kWindowW = 560.0f, kWindowH = 300.0f;   // ... on a black backdrop of its size
constexpr float kTileTop = 80.0f, kTileSize = 120.0f;   // tiles (0, 0), (3, 0), (9, 0) side by side
constexpr float kTileLeft[3] = {80.0f, 220.0f, 360.0f};
constexpr float kTileCorner = 12.0f;
constexpr float kButtonX = 80.0f, kButtonY = 220.0f;     // a 120 x 40 button
constexpr float kButtonW = 120.0f, kButtonH = 40.0f;
constexpr float kBarX = 260.0f, kBarW = 300.0f, kBarH = 28.0f;  // bars at 0, 0.5 and 1
constexpr float kBarTop[3] = {220.0f, 256.0f, 292.0f};
constexpr float kBarFraction[3] = {0.0f, 0.5f, 1.0f};
constexpr std::uint32_t kBarFill = 0xff3cc83cu;         // (60, 200, 60), red in the lowest byte
constexpr float kHealthFraction = 0.5f;                 // the queued health bar
} // namespace SkinShowcase

class TestScenario {
public:
    static constexpr const char* kVariable = "ORVANE_TEST_SCENARIO";

    // Builds the scenario the environment names, around (centreX, centreY); false when none was
    // asked for, or the name is unknown (logged).
    bool Begin(World& world, FireSystem& fire, float centreX, float centreY);

    // Runs the scenario's frame: the living world logs its counts once a second of game time,
    // the furniture scan scans.
    void Update(World& world, float dt);

    // Draws the running scenario's user interface, if it has one (inside a frame, after the world).
    void DrawUi(const Camera& camera) const;

private:
    enum class Kind { None, LivingWorld, FurnitureScan, UiSkin };

    void BuildLivingWorld(World& world, FireSystem& fire);
    void ReportLivingWorld(const World& world) const;

    Kind m_Kind = Kind::None;      // the scenario that was built
    int m_CentreX = 0;             // the middle of the box, world cells
    int m_CentreY = 0;
    float m_Clock = 0.0f;          // game seconds since the scenario was built
    float m_NextReport = 1.0f;     // game time of the next report
    int m_Sand = 0;                // cells placed
    int m_Water = 0;
    int m_Coal = 0;
    std::uint8_t m_SandId = 0;     // the materials it watches
    std::uint8_t m_WaterId = 0;
    std::uint8_t m_CoalId = 0;
    std::uint8_t m_FireId = 0;
};
