// DevConsoleTargets: the systems the developer console's commands act on, handed in every frame.
//
// The render pass fills one of these from the Application's members. The inventory, player,
// crafting system and flight flag are always set; every other pointer may be null (a system this
// build does not have, or a world without it), and the command that needs it answers with a red
// line instead. None is owned.
#pragma once

class BatSystem;
class CraftingSystem;
class DayNightCycle;
class EnemySystem;
class ExplosionSystem;
class FtueSystem;
class Inventory;
class MeteorShowerSystem;
class PhysicsBodySystem;
class Player;
class SwarmSystem;
class VolcanoSystem;
class World;
struct WorldGenSettings;

struct DevConsoleTargets {
    Inventory* inventory = nullptr;              // always set
    Player* player = nullptr;                    // always set
    CraftingSystem* crafting = nullptr;          // always set
    DayNightCycle* dayNight = nullptr;
    bool* flyMode = nullptr;                     // free flight ("superman"); always set
    bool* gliderEquipped = nullptr;              // the four gear flags: glider (item 135),
    bool* rocketSledEquipped = nullptr;          // rocket sled (138),
    bool* jetpackEquipped = nullptr;             // jetpack (146)
    bool* rocketBoarded = nullptr;               // and rocket (148)
    ExplosionSystem* explosions = nullptr;
    bool aimTracked = false;                     // the player's aim point follows the cursor
    PhysicsBodySystem* bodies = nullptr;
    World* world = nullptr;
    MeteorShowerSystem* meteors = nullptr;
    SwarmSystem* swarm = nullptr;
    VolcanoSystem* volcano = nullptr;
    FtueSystem* ftue = nullptr;
    WorldGenSettings* worldGenSettings = nullptr;
    EnemySystem* slimes = nullptr;
    BatSystem* bats = nullptr;
};
