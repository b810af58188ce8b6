// Scenario: one scripted set-up of the world that an end-to-end test asks for by name.
//
// A scenario builds itself when it is made (the tables are loaded and the spawn is placed by then)
// and runs once a frame after the game's own update; most log what their test watches once a
// second of game time. TestScenario picks one from the environment; the shipped game never runs any.
#pragma once

#include <functional>

class Camera;
class CellVehicle;
class DropSystem;
class FireSystem;
class Inventory;
class PhysicsBodySystem;
class SpriteManager;
class Player;
class World;

// The game's systems a scenario may build in and watch.
struct ScenarioContext {
    World& world;
    FireSystem& fire;
    Player& player;
    DropSystem& drops;
    Inventory& inventory;
    PhysicsBodySystem& bodies;
    Camera& camera;
    const CellVehicle* boardedVessel;               // the piloted vessel, null when none
    std::function<bool(int, int)> boardVessel;      // lifts the craft whose console is at (x, y), boards it
    SpriteManager* sprites = nullptr;               // the destructible props
};

class Scenario {
public:
    virtual ~Scenario() = default;
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // The scenario's frame, after the game's update.
    virtual void Update(ScenarioContext& game, float dt) = 0;
    // Its user interface, if it has one (inside a frame, after the world is drawn).
    virtual void DrawUi(const Camera& camera) const { (void)camera; }

protected:
    Scenario() = default;

    // Advances the scenario's clock by dt; true once per second of game time (a report is due).
    bool ReportDue(float dt);

    float m_Clock = 0.0f;       // game seconds since the scenario was built
    float m_NextReport = 1.0f;  // game time of the next report
};

// Makes sure the chunks under the rectangle of world cells [x0, x1] x [y0, y1] exist, built at
// once, so a scenario never waits for the chunk worker.
void LoadScenarioChunks(World& world, int x0, int y0, int x1, int y1);
