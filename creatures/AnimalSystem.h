// AnimalSystem: the surface animals and the horse.
//
// Prey (deer, cow, sheep, camel), predators (jaguar, panther) and the horse, the one animal that
// can be tamed, commanded and ridden. This holds the animal record and its kind table and the
// operations the rest of the game calls; spawning, hits (blasts reach the animals through the
// CreatureHits face, sparing no tamed horse), feeding, finding a horse and riding are here in
// full. The per-frame behaviour is still to come: until then animals stand where they were put.
#pragma once

#include "creatures/CreatureSystem.h"
#include "world/CreatureHits.h"

#include <cstdint>
#include <vector>

class DropSystem;
class Player;
class World;

enum class AnimalVariant : std::uint8_t { Deer = 0, Cow = 1, Sheep = 2, Camel = 3, Jaguar = 4, Panther = 5, Horse = 6 };
enum class HorseCoat : std::uint8_t { Chestnut = 0, Bay = 1, Black = 2, White = 3, Palomino = 4 };
enum class HorseCommand : std::uint8_t { Follow = 0, Stay = 1, Home = 2 };

// The constants of one kind of animal.
struct AnimalKind {
    const char* name;
    float width, height;  // cells
    float hp;
    float walkSpeed, runSpeed;  // cells per second
    float noticeRadius;
};

struct Animal : CreatureRecord {
    bool onGround = false;
    bool activated = true;         // skipped until the player comes within 400 cells
    float wanderTimer = 0.0f;      // seconds to the next wander decision of idle prey
    float fleeTimer = 0.0f;        // seconds of running from the player
    float knockVx = 0.0f;          // knockback velocity
    float knockVy = 0.0f;
    float scarePercent = 0.0f;     // 0 .. 1: flight speed from walk to run
    float targetVx = 0.0f;
    AnimalVariant variant = AnimalVariant::Deer;
    bool tamed = false;            // horses only
    float feedCount = 0.0f;        // feedings received while wild
    float turnCooldown = 0.0f;
    float jumpCooldown = 0.0f;
    float swimStamina = 100.0f;
    bool inWater = false;
    HorseCoat coat = HorseCoat::Chestnut;
    HorseCommand command = HorseCommand::Follow;
};

class AnimalSystem : public CreatureSystem<Animal>, public CreatureHits {
public:
    static const AnimalKind& Kind(AnimalVariant variant);

    bool Initialize();
    // A live animal of that kind at (x, y) with the kind's health; an unknown kind spawns nothing.
    void Spawn(float x, float y, AnimalVariant variant);
    // Moves the animals (their behaviour is still to come: until then they stand still).
    void Update(float dt, World& world, Player& player, bool night, DropSystem& drops);
    // The live animals as their drawer reads them.
    std::vector<AnimalRenderInfo> BuildRenderList() const;

    // Hits every live animal within radius (plus half its width) of (x, y), tamed ones spared when
    // asked; true when one died, with the last killed animal's position and kind in the outs.
    bool DamageInRadius(float x, float y, float radius, int damage, float* outX, float* outY, AnimalVariant* outVariant,
                        bool spareTamed);
    // Blasts spare no one.
    bool HitInRadius(float x, float y, float radius, int damage, int* hitCount) override;

    // One feeding of a wild horse; true when it was the third and the horse is tamed.
    bool FeedHorse(int index);
    // The nearest live horse with that tamed flag within radius of (x, y); the later wins a tie.
    int FindNearestHorse(float x, float y, float radius, bool tamed) const;
    void SetRiddenAnimal(int index, bool riding);
    int GetRiddenAnimal() const { return m_RiddenIndex; }

    // A tamed horse that died: pending until the game reads it.
    bool m_TamedDeathPending = false;
    float m_TamedDeathX = 0.0f;
    float m_TamedDeathY = 0.0f;
    float m_PaddockX = 0.0f;       // the home spot of tamed horses
    float m_PaddockY = 0.0f;
    bool m_PaddockSet = false;
    float m_RideSpeedFactor = 1.0f;

    void SetSound(SFXManager* sfx) { m_Sfx = sfx; }

private:
    SFXManager* m_Sfx = nullptr;   // null: silent
    int m_RiddenIndex = -1;        // the ridden horse, -1 for none
    float m_RiderInput = 0.0f;     // -1 .. 1
    bool m_JumpRequest = false;
    float m_JumpBuffer = 0.0f;
};
