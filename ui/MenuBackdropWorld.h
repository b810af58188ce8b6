// MenuBackdropWorld: the live little world behind the front-end screens.
//
// 1024 x 512 cells around the origin (chunks -2 .. 1 across, -1 .. 0 down), built in memory by
// fixed rules rather than by the world generator: a layered ground profile, mineral blobs, six
// caves with pools, the title in crystal letters standing on legs, and eight animals. It is a real
// world in the game's one chunk store, so it falls, flows and walks like any other; the player may
// dig it with the left button and pour sand or water into it with the right one. The splash
// cinematic builds it and lets it rise, the main menu and the load-session screen draw it behind
// their panels, and leaving a game for the menu builds it again.
//
// It owns nothing but the biome clock: the world, camera, player body, animals, particles, drops,
// cell simulation and sounds are the Application's, handed in once. Main thread only.
#pragma once

#include "creatures/AnimalSystem.h"

#include <cstdint>

class Camera;
class CellSimulation;
class DropSystem;
class ParticleSystem;
class Player;
class SFXManager;
class World;

// The Application's systems the backdrop lives in. None is owned; all must outlive the backdrop.
struct MenuBackdropSystems {
    World* world = nullptr;
    Camera* camera = nullptr;
    Player* player = nullptr;             // the body is parked far from the backdrop while it is shown
    AnimalSystem* animals = nullptr;
    ParticleSystem* particles = nullptr;
    DropSystem* drops = nullptr;
    CellSimulation* cells = nullptr;
    SFXManager* sfx = nullptr;
};

// The pointer as the main-menu frame sees it.
struct MenuBackdropPointer {
    bool uiWantsMouse = false;        // Dear ImGui's capture flag: a button is under the pointer
    float screenX = 0.0f;             // window pixels
    float screenY = 0.0f;
    int viewportWidth = 0;            // window size, for the screen-to-world conversion
    int viewportHeight = 0;
    bool leftHeld = false;            // digs
    bool rightHeld = false;           // pours
    std::uint64_t ticksMs = 0;        // SDL milliseconds: the dig sound's gate and the pour material
};

class MenuBackdropWorld {
public:
    // The region, in world cells (y grows downward).
    static constexpr int kMinX = -512;
    static constexpr int kMaxX = 511;
    static constexpr int kMinY = -256;
    static constexpr int kMaxY = 255;
    static constexpr int kWidth = kMaxX - kMinX + 1;   // 1024
    static constexpr int kHeight = kMaxY - kMinY + 1;  // 512
    static constexpr int kCellCount = kWidth * kHeight;

    static constexpr std::uint8_t kAir = 0;
    static constexpr std::uint8_t kCrystal = 13;       // the title letters and the spawn puffs

    static constexpr int kAnimalCount = 8;
    static constexpr int kBiomeCount = 12;             // length of the main menu's biome sequence
    static constexpr float kBiomeSeconds = 9.0f;       // one backdrop biome of the main menu
    static constexpr float kCameraZoom = 2.5f;
    static constexpr float kParkedPlayerX = 10000.0f;  // far enough that no drop is ever collected

    // One splash animal: its column and kind.
    struct AnimalRow {
        int x;
        AnimalVariant variant;
    };
    static constexpr AnimalRow kAnimals[kAnimalCount] = {
        {-300, AnimalVariant::Deer}, {-220, AnimalVariant::Sheep}, {-120, AnimalVariant::Horse},
        {-60, AnimalVariant::Cow},   {40, AnimalVariant::Sheep},   {110, AnimalVariant::Horse},
        {200, AnimalVariant::Camel}, {280, AnimalVariant::Deer},
    };

    explicit MenuBackdropWorld(const MenuBackdropSystems& systems) : m_Systems(systems) {}

    // Application::BuildMenuBackdropWorld: empties the chunk store, generates the eight chunks on
    // this thread, writes the region by its rules, parks the player, clears the animals (spawning
    // the eight when asked) and empties the particle and drop pools. The same region whatever world
    // was loaded before.
    void Build(bool spawnAnimals);
    // Application::SpawnSplashAnimals: row 0 .. 7 spawns that animal with a crystal puff and its
    // sounds; a negative row spawns all eight quietly.
    void SpawnSplashAnimals(int row);
    // The first non-air row of a column from y = -100 down, or 256 when the column is empty.
    int FindGround(int x) const;

    // Application::UpdateMainMenuScene: one frame of the menu's backdrop (simulation, biome clock,
    // then digging or pouring under the pointer unless a button has it).
    void Update(float dt, const MenuBackdropPointer& pointer);
    // Cells, particles, (drops,) animals: one step of the living world.
    void Advance(float dt, bool withDrops);
    // Digs the disc of radius 12 around (cx, cy); returns the cells emptied. Plays "dig_dirt" when
    // any were and the millisecond clock is in the first 20 of each 150.
    int Dig(int cx, int cy, std::uint64_t ticksMs);
    // Pours the disc of radius 5 around (cx, cy) into air only: sand, or water in every odd
    // 1.5 seconds of the clock.
    void Pour(int cx, int cy, std::uint64_t ticksMs);

    // Where a region cell's material sits in a flat region-sized array (the splash snapshot).
    static int RegionIndex(int x, int y) { return (x - kMinX) + (y - kMinY) * kWidth; }

    const MenuBackdropSystems& Systems() const { return m_Systems; }

    float m_MenuBiomeTimer = 0.0f;   // seconds towards the next backdrop biome of the main menu
    int m_MenuBiomeIndex = 0;        // 0 .. 11, position in the main menu's biome sequence

private:
    void WriteGround();
    void WriteBlobsAndCaves();
    void WriteTitle();
    void SpawnAnimal(int row, bool withEffects);

    MenuBackdropSystems m_Systems;   // the Application's systems, not owned
};
