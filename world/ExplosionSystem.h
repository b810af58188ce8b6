// ExplosionSystem: blasts in the cell world.
//
// A request is a point, a radius and a power. Sources queue them at any time: the cell simulation
// reports blast powder touching heat (QueueIgnition), bodies carrying powder into heat, hazards,
// events and the console request explosions directly. Once a frame, right after the cell
// simulation, Update sets off the queued powder and runs every pending request in one batch, so a
// chain of detonations in one frame costs one pass. Each blast carves a round crater in whatever
// resists less than 0.9, scatters fire in a fixed pattern of the cell positions (the same crater
// always burns the same cells), hurts creatures, animals and the player, pushes bodies, bursts
// particles, pops "BOOM!" and leaves a flash that lights the scene for 0.9 s.
//
// What it acts on above the world (creatures, the player, particles, texts, lights) it reaches
// through faces the world declares; any of them may be missing, and its part of the blast is then
// skipped. Without a world nothing happens: requests and ignitions only accumulate. Main thread.
#pragma once

#include <vector>

class CreatureHits;
class LightSink;
class ParticleEmitter;
class PhysicsBodySystem;
class TextEmitter;
class World;
class WorldPlayer;

struct ExplosionRequest {
    float x = 0.0f;       // world cell units
    float y = 0.0f;
    float radius = 0.0f;  // cells
    float power = 0.0f;   // damage at the centre
};

struct IgnitionCell {
    int x;  // world cell of the blast powder
    int y;
};

struct ExplosionFlash {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;    // of the light, three times the blast's
    float timeLeft = 0.0f;  // seconds
    float duration = 0.0f;  // seconds; the light fades linearly over it
};

class ExplosionSystem {
public:
    static constexpr int kMaxDetonatedCells = 500;      // cells of one powder mass that go off at once
    static constexpr float kResistantThreshold = 0.9f;  // explosion resistance that survives a crater
    static constexpr float kFlashSeconds = 0.9f;

    // The targets for the game's life. The bodies and the animals are set apart (SetBodies,
    // SetAnimals); each may be null.
    void Init(World* world, CreatureHits* enemies, WorldPlayer* player, ParticleEmitter* particles, TextEmitter* texts);
    void SetBodies(PhysicsBodySystem* bodies) { m_Bodies = bodies; }
    void SetAnimals(CreatureHits* animals) { m_Animals = animals; }

    void RequestExplosion(float x, float y, float radius, float power);
    // Appends a cell to the ignition queue; the same cell may be queued more than once.
    void QueueIgnition(int x, int y) { m_Ignitions.push_back({x, y}); }

    // Detonates the queued cells, then runs every request made before this call and by it.
    void Update();
    // Turns the blast powder mass at (x, y) into one request (at most 500 of its cells).
    void DetonateCell(int x, int y);
    // Every effect of one blast.
    void Explode(const ExplosionRequest& request);
    // Ages the flashes and drops the spent ones, keeping the order of the rest.
    void DecayFlashes(float dt);
    // One light per flash, fading with its age.
    void FeedLights(LightSink& lights) const;

    // Forgets every request, ignition and flash (a new world).
    void Clear();

    const std::vector<IgnitionCell>& QueuedIgnitions() const { return m_Ignitions; }
    const std::vector<ExplosionRequest>& PendingRequests() const { return m_Requests; }
    const std::vector<ExplosionFlash>& Flashes() const { return m_Flashes; }

    // Whether the crater's fire pattern burns the cell (x, y): a fixed hash of the position.
    static bool FireRoll(int x, int y);

private:
    void CarveCrater(int cx, int cy, int radius, bool haveFire, unsigned char fire);
    void HurtPlayer(const ExplosionRequest& request);
    void RingOfFire(int cx, int cy, int radius, bool haveFire, unsigned char fire);

    std::vector<ExplosionRequest> m_Requests;   // waiting for the next Update
    std::vector<IgnitionCell> m_Ignitions;      // reported powder cells, oldest first
    std::vector<ExplosionFlash> m_Flashes;      // live flashes, oldest first
    std::vector<ExplosionRequest> m_Running;    // the batch Update is running (kept for its capacity)
    std::vector<IgnitionCell> m_FillStack;      // DetonateCell's depth-first stack (kept for its capacity)
    World* m_World = nullptr;                   // null: detonations and blasts do nothing
    CreatureHits* m_Enemies = nullptr;          // slimes
    WorldPlayer* m_Player = nullptr;            // the player and the shield in its bag
    ParticleEmitter* m_Particles = nullptr;
    TextEmitter* m_Texts = nullptr;
    PhysicsBodySystem* m_Bodies = nullptr;      // pushed away from a blast
    CreatureHits* m_Animals = nullptr;          // tamed ones are not spared
};
