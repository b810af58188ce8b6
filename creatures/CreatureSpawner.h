// CreatureSpawner: one-time population of newly loaded chunks with creatures (stand-in).
//
// No creature kinds exist in this build yet, so population places nothing. The game update already
// asks for it where it belongs: once for each chunk that arrives while the world is a cave world.
// The eight creature systems join the call's arguments when they exist.
#pragma once

#include <cstdint>

class CaveWorldGenerator;
class World;

// What a population call may do; the defaults are those of a chunk met during play.
struct CreatureSpawnParams {
    float minPlayerDistance = 200.0f;     // no creature closer than this to the player's x
    std::int32_t columnStep = 8;          // distance between examined columns
    std::int32_t kindCounts[8] = {1, 1, 1, 1, 1, 1, 1, 1};  // per creature kind; worms read theirs
    std::int32_t minRunLength = 20;       // shortest run of columns that gets creatures
    float groupSpacing = 240.0f;          // least distance between two groups of one kind
};

class CreatureSpawner {
public:
    // Populates chunk (cx, cy) once.
    void PopulateChunk(World& /*world*/, CaveWorldGenerator* /*generator*/, int /*cx*/, int /*cy*/, float /*playerX*/,
                       std::uint64_t /*seed*/, const CreatureSpawnParams& /*params*/) {}
};
