// WorldGenSettings: checking settings that come from outside before a world is built from them.
#include "worldgen/WorldGenSettings.h"

#include "app/LogFormat.h"
#include "app/Logger.h"

#include <cmath>
#include <string>

namespace {

// Replaces value by fallback when it is unusable; one warning names the field, both values and
// what a usable value looks like.
template <typename T>
bool Check(const char* name, T& value, T fallback, bool usable, const std::string& expected) {
    if (usable) return true;
    Logger::Log(LogLevel::WARN, LogFormat("WorldGenSettings: {} = {} is not usable ({}), using the default {}.",
                                          name, value, expected, fallback));
    value = fallback;
    return false;
}

bool CheckFrequency(const char* name, float& value, float fallback) {
    return Check(name, value, fallback, IsUsableFrequency(value), "a finite number above 0");
}

bool CheckIntRange(const char* name, int& value, int fallback, int lo, int hi) {
    return Check(name, value, fallback, value >= lo && value <= hi, LogFormat("{} to {}", lo, hi));
}

} // namespace

bool ValidateWorldGenSettings(WorldGenSettings& settings) {
    const WorldGenSettings defaults;
    bool usable = true;
    usable &= Check("surfaceAmplitude", settings.surfaceAmplitude, defaults.surfaceAmplitude,
                    std::fabs(settings.surfaceAmplitude) <= kMaxSurfaceAmplitude,
                    LogFormat("a finite number from -{} to {}", kMaxSurfaceAmplitude, kMaxSurfaceAmplitude));
    usable &= CheckFrequency("surfaceFrequency", settings.surfaceFrequency, defaults.surfaceFrequency);
    usable &= CheckIntRange("surfaceOctaves", settings.surfaceOctaves, defaults.surfaceOctaves, 1, kMaxSurfaceOctaves);
    usable &= CheckIntRange("grassDepth", settings.grassDepth, defaults.grassDepth, 0, kMaxLayerDepth);
    usable &= CheckIntRange("dirtDepth", settings.dirtDepth, defaults.dirtDepth, 0, kMaxLayerDepth);
    usable &= CheckIntRange("stoneDepth", settings.stoneDepth, defaults.stoneDepth, 0, kMaxLayerDepth);
    usable &= CheckFrequency("biomeNoiseFreq", settings.biomeNoiseFreq, defaults.biomeNoiseFreq);
    return usable;
}
