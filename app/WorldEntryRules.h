// WorldEntryRules: the small decisions of entering a world, apart from the systems they feed.
//
// Where a fresh world's spawn search starts, which animal grazes a surface column, where a scene's
// creatures stand, where the starter horse waits and how far the loading bar has come. Pure
// functions of their inputs (nothing from the clock or the C library's generator), so the same
// seed always gives the same world and each rule is tested on its own.
#pragma once

#include "creatures/AnimalSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace WorldEntryRules {

// The column a fresh world's spawn search starts from, in -6000 .. 6000. MurmurHash3's 64-bit
// finaliser spreads neighbouring seeds far apart along the strip of land.
inline int PreferredSpawnColumn(std::uint64_t seed) {
    std::uint64_t h = seed;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<int>(h % 12001u) - 6000;
}

// The placement hash of a surface column: low byte decides whether an animal grazes there
// (at most 64 of 256), bits 8 .. 11 which kind.
inline std::uint32_t SurfaceAnimalHash(std::uint64_t sceneSeed, int x) {
    std::uint32_t h = (static_cast<std::uint32_t>(sceneSeed) * 0x9E3779B1u) ^ static_cast<std::uint32_t>(x);
    h ^= h >> 17;
    h *= 0x045D9F3Bu;
    h ^= h >> 17;
    return h;
}
inline bool SurfaceAnimalGrazes(std::uint32_t hash) { return (hash & 0xFFu) <= 64u; }
inline int SurfaceAnimalRoll(std::uint32_t hash) { return static_cast<int>((hash >> 8) & 15u); }

// The kind of animal of a biome for a roll r in 0 .. 15.
inline AnimalVariant SurfaceAnimalVariant(int biome, int r) {
    using V = AnimalVariant;
    switch (biome) {
    case 1: return r <= 13 ? V::Camel : V::Panther;                                    // Desert
    case 2:
    case 7: return r <= 9 ? V::Sheep : V::Deer;                                        // Tundra, Mountains
    case 3: return r <= 9 ? V::Deer : V::Panther;                                      // Swamp
    case 4:
    case 9: return r <= 10 ? V::Panther : V::Jaguar;                                   // Cavern, Volcanic
    case 5:
    case 8: return r <= 7 ? V::Jaguar : (r <= 11 ? V::Panther : V::Deer);             // Rainforest, Jungle
    case 6: return r <= 8 ? V::Cow : (r <= 12 ? V::Deer : V::Horse);                   // Vales
    case 10: return r <= 7 ? V::Sheep : V::Deer;                                       // MushroomGrotto
    case 11: return r <= 7 ? V::Cow : V::Camel;                                        // CoralShallows
    case 12: return r <= 5 ? V::Jaguar : (r <= 10 ? V::Cow : V::Deer);                 // TropicalForest
    default:                                                                           // Forest and unknown ids
        if (r <= 7) return V::Deer;
        if (r <= 10) return V::Cow;
        if (r <= 12) return V::Sheep;
        return r <= 14 ? V::Horse : V::Jaguar;
    }
}

// Where a scene's creature stands: its offset from the player, pushed out to at least 240 cells on
// its own side, so nothing hostile starts on top of a new player.
inline float SceneCreatureX(float playerX, float offset) {
    const float distance = offset >= 0.0f ? std::max(240.0f, offset) : std::min(-240.0f, offset);
    return playerX + distance;
}

// The starter horse's column, 170 to the right of the player where that is dry land; else the
// nearest dry column around it (one to the left no nearer the player than 110), else a dry column
// to the left of the player. dry(c) tells whether a column has no sea and no pond or cave mouth
// within 10.
template <typename Dry>
int StarterHorseColumn(int playerColumn, const Dry& dry) {
    const int base = playerColumn + 170;
    int column = base;
    if (!dry(base)) {
        for (int e = 4; e <= 260; e += 4) {
            if (dry(base + e)) {
                column = base + e;
                break;
            }
            if (dry(base - e) && std::abs(base - e - playerColumn) >= 110) {
                column = base - e;
                break;
            }
        }
    }
    if (dry(column)) return column;
    for (int k = 0; k <= 400; k += 4) {
        if (dry(playerColumn - 170 - k)) return playerColumn - 170 - k;
    }
    return column;
}

// The loading bar's fraction after `done` of `total` units (0 when there is nothing to count).
inline float LoadingFraction(int done, int total) {
    return total < 1 ? 0.0f : static_cast<float>(done) / static_cast<float>(total);
}

} // namespace WorldEntryRules
