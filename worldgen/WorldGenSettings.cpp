// WorldGenSettings: checking settings that come from outside before a world is built from them.
#include "worldgen/WorldGenSettings.h"

#include "core/LogFormat.h"
#include "core/Logger.h"

#include <cmath>
#include <string>

namespace {

// Replaces value by fallback when it is unusable; one warning names the field, both values and
// what a usable value looks like.
template <typename T>
bool Check(const char* name, T& value, T fallback, bool usable, const std::string& expected) {
    // The caller computes usable before the call, so Check only logs and substitutes; a usable
    // value is left exactly as it was.
    if (usable) return true;
    Logger::Log(LogLevel::WARN, LogFormat("WorldGenSettings: {} = {} is not usable ({}), using the default {}.",
                                          name, value, expected, fallback));
    // The value is overwritten only after the warning has formatted it, so the log shows the
    // rejected value and not the fallback.
    value = fallback;
    return false;
}

bool CheckFrequency(const char* name, float& value, float fallback) {
    // For example, 0.0, -0.008 or infinity each fail IsUsableFrequency and become the default
    // frequency.
    return Check(name, value, fallback, IsUsableFrequency(value), "a finite number above 0");
}

bool CheckIntRange(const char* name, int& value, int fallback, int lo, int hi) {
    // Both bounds are inclusive: surfaceOctaves 16 passes, while 17 or 0 is replaced by the
    // default of 4 and logged as not in "1 to 16".
    return Check(name, value, fallback, value >= lo && value <= hi, LogFormat("{} to {}", lo, hi));
}

// NaN fails both comparisons, and the bounds are finite, so this also rejects every non-finite value.
bool CheckFloatRange(const char* name, float& value, float fallback, float lo, float hi) {
    return Check(name, value, fallback, value >= lo && value <= hi, LogFormat("a number from {} to {}", lo, hi));
}

} // namespace

bool ValidateWorldGenSettings(WorldGenSettings& settings) {
    // The fallbacks are the default member initializers of WorldGenSettings.
    const WorldGenSettings defaults;
    bool usable = true;
    // `&=` on bool does not short-circuit, so every field is checked, logged and repaired in one
    // call even after an earlier failure. NaN or infinity make fabs compare false and are
    // rejected; a negative amplitude such as -70 is accepted.
    usable &= Check("surfaceAmplitude", settings.surfaceAmplitude, defaults.surfaceAmplitude,
                    std::fabs(settings.surfaceAmplitude) <= kMaxSurfaceAmplitude,
                    LogFormat("a finite number from -{} to {}", kMaxSurfaceAmplitude, kMaxSurfaceAmplitude));
    usable &= CheckFrequency("surfaceFrequency", settings.surfaceFrequency, defaults.surfaceFrequency);
    usable &= CheckIntRange("surfaceOctaves", settings.surfaceOctaves, defaults.surfaceOctaves, 1, kMaxSurfaceOctaves);
    usable &= CheckIntRange("grassDepth", settings.grassDepth, defaults.grassDepth, 0, kMaxLayerDepth);
    usable &= CheckIntRange("dirtDepth", settings.dirtDepth, defaults.dirtDepth, 0, kMaxLayerDepth);
    usable &= CheckIntRange("stoneDepth", settings.stoneDepth, defaults.stoneDepth, 0, kMaxLayerDepth);
    usable &= CheckFrequency("biomeNoiseFreq", settings.biomeNoiseFreq, defaults.biomeNoiseFreq);


    // The cave tunables: counts, radii and lengths become loop bounds of the carving.
    struct IntField {
        const char* name;
        int WorldGenSettings::*field;
        int hi;
    };
    struct FloatField {
        const char* name;
        float WorldGenSettings::*field;
        float hi;
    };
    using S = WorldGenSettings;
    // Each entry pairs a field's log name with its member pointer and upper bound; the lower bound
    // is 0 for every entry.
    static constexpr IntField kWormInts[] = {
        {"tunnelCount", &S::tunnelCount, kMaxWormCount},
        {"tunnelLengthMin", &S::tunnelLengthMin, kMaxWormLength},
        {"tunnelLengthMax", &S::tunnelLengthMax, kMaxWormLength},
        {"chamberCount", &S::chamberCount, kMaxWormCount},
        {"chamberLengthMin", &S::chamberLengthMin, kMaxWormLength},
        {"chamberLengthMax", &S::chamberLengthMax, kMaxWormLength},
        {"deadEndCount", &S::deadEndCount, kMaxWormCount},
        {"deadEndLength", &S::deadEndLength, kMaxWormLength},
    };
    static constexpr FloatField kWormFloats[] = {
        {"tunnelRadiusMin", &S::tunnelRadiusMin, kMaxWormRadius},
        {"tunnelRadiusMax", &S::tunnelRadiusMax, kMaxWormRadius},
        {"tunnelTurnRate", &S::tunnelTurnRate, kMaxWormTurnRate},
        {"tunnelBranchChance", &S::tunnelBranchChance, 1.0f},
        {"chamberRadiusMin", &S::chamberRadiusMin, kMaxWormRadius},
        {"chamberRadiusMax", &S::chamberRadiusMax, kMaxWormRadius},
        {"chamberTurnRate", &S::chamberTurnRate, kMaxWormTurnRate},
        {"deadEndRadius", &S::deadEndRadius, kMaxWormRadius},
    };
    // `settings.*f.field` yields a reference to the member, so Check can write the fallback
    // straight into settings.
    for (const IntField& f : kWormInts) usable &= CheckIntRange(f.name, settings.*f.field, defaults.*f.field, 0, f.hi);
    for (const FloatField& f : kWormFloats) {
        // The upper bound of 1.0 for tunnelBranchChance keeps it a probability from 0 to 1.
        usable &= CheckFloatRange(f.name, settings.*f.field, defaults.*f.field, 0.0f, f.hi);
    }
    // True only when no field needed its default.
    return usable;
}
