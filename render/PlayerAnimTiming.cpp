// PlayerAnimTiming: the defaults, the timing file and the frame arithmetic.
#include "render/PlayerAnimTiming.h"

#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace {

// Keeps one table of player-animation timings, filled with built-in defaults and then overwritten
// entry by entry from a JSON file, and turns a time into a strip frame. Load parses the file and
// hands each key found in kNames to LoadEntry. CycleUnits, CycleDuration and FrameIndex all read
// the same table. MatchingHoldSum decides for each of them whether an entry's hold list applies to
// a given strip.
constexpr std::array<const char*, kPlayerAnimCount> kNames = {"idle", "walk", "jump", "fall", "swing",
                                                              "bow",  "hurt", "swim", "land", "crouch"};

// Each default sets exactly one of fps and duration and leaves holds empty, so every frame lasts
// one unit until a file supplies holds.
std::array<AnimTiming, kPlayerAnimCount> Defaults() {
    std::array<AnimTiming, kPlayerAnimCount> table{};
    table[kAnimIdle].fps = 8.0f;
    table[kAnimWalk].fps = 11.0f;
    table[kAnimJump].fps = 12.0f;
    table[kAnimFall].fps = 8.0f;
    table[kAnimSwing].duration = 0.2f;
    table[kAnimBow].fps = 8.0f;
    table[kAnimHurt].duration = 0.3f;
    table[kAnimSwim].fps = 8.0f;
    table[kAnimLand].duration = 0.22f;
    table[kAnimCrouch].fps = 14.0f;
    return table;
}

std::array<AnimTiming, kPlayerAnimCount> s_Table = Defaults();  // indexed by PlayerAnim

// The hold list of an entry, or throws with the reason. A hold is read as an int like any whole
// number, but one outside 0 .. kMaxHold would make the cycle sums meaningless (or overflow them).
std::vector<int> ReadHolds(const nlohmann::json& value) {
    std::vector<int> holds;
    for (const nlohmann::json& element : value.get<std::vector<nlohmann::json>>()) {
        if (!element.is_number()) throw std::runtime_error("hold is not a number");
        const double number = element.get<double>();
        // The negated test also rejects NaN; fractions are truncated, so 2.7 becomes 2 and 1000.9
        // becomes 1000.
        if (!(number >= 0.0 && number < PlayerAnimTiming::kMaxHold + 1.0)) {
            throw std::runtime_error(LogFormat("hold {} outside 0..{}", element.dump(), PlayerAnimTiming::kMaxHold));
        }
        holds.push_back(static_cast<int>(number));
    }
    return holds;
}

void LoadEntry(int anim, const nlohmann::json& member, const char* path) {
    // Edits a copy so that a throw from get or ReadHolds leaves s_Table[anim] as it was, and the
    // caller's catch keeps that entry.
    AnimTiming working = s_Table[anim];
    if (member.is_object()) {
        bool durationTaken = false;
        if (member.contains("duration")) {
            const float duration = member["duration"].get<float>();
            // A zero or negative duration is ignored; taking a positive one clears fps so that
            // only one of the two stays set.
            if (duration > 0.0f) {
                working.duration = duration;
                working.fps = 0.0f;
                durationTaken = true;
            }
        }
        if (member.contains("fps")) {
            // Only a duration actually taken blocks fps, so an fps beside a non-positive duration
            // is still used.
            if (durationTaken) {
                Logger::Log(LogLevel::WARN,
                            LogFormat("PlayerAnimTiming: '{}' declares both 'duration' and 'fps' in '{}' \xE2\x80\x94 "
                                      "using duration.",
                                      kNames[anim], path));
            } else {
                const float fps = member["fps"].get<float>();
                if (fps > 0.0f) {
                    working.fps = fps;
                    working.duration = 0.0f;
                }
            }
        }
        if (member.contains("holds")) working.holds = ReadHolds(member["holds"]);
    }
    s_Table[anim] = std::move(working);
}

// The sum of the holds when the list matches the strip, else -1. Every hold is 0 .. kMaxHold, so
// the sum of any list that fits in memory stays within 64 bits.
std::int64_t MatchingHoldSum(const AnimTiming& timing, int frameCount) {
    if (static_cast<int>(timing.holds.size()) != frameCount) return -1;
    std::int64_t sum = 0;
    for (const int hold : timing.holds) sum += hold;
    return sum;
}

} // namespace

namespace PlayerAnimTiming {

const char* AnimName(int anim) {
    return (anim >= 0 && anim < kPlayerAnimCount) ? kNames[anim] : "";
}

void ResetToDefaults() {
    s_Table = Defaults();
}

const AnimTiming& Get(int anim) {
    return s_Table[anim];
}

void Load(const char* path) {
    std::ifstream in(path);
    if (!in) {
        Logger::Log(LogLevel::WARN,
                    LogFormat("PlayerAnimTiming: '{}' not found \xE2\x80\x94 using built-in defaults.", path));
        return;
    }
    nlohmann::json root;
    try {
        // No callback, exceptions enabled, comments not ignored, so a file with comments fails to
        // parse and keeps the defaults.
        root = nlohmann::json::parse(in, nullptr, true, false);
    } catch (const std::exception& error) {
        Logger::Log(LogLevel::WARN,
                    LogFormat("PlayerAnimTiming: JSON parse error in '{}': {} \xE2\x80\x94 using built-in defaults.",
                              path, error.what()));
        return;
    }
    // A non-object root changes nothing and logs nothing.
    if (!root.is_object()) return;
    for (int anim = 0; anim < kPlayerAnimCount; ++anim) {
        const auto member = root.find(kNames[anim]);
        if (member == root.end()) continue;
        try {
            LoadEntry(anim, *member, path);
        } catch (const std::exception& error) {
            Logger::Log(LogLevel::WARN,
                        LogFormat("PlayerAnimTiming: malformed entry '{}' in '{}': {} \xE2\x80\x94 keeping default.",
                                  kNames[anim], path, error.what()));
        }
    }
}

int CycleUnits(int anim, int frameCount) {
    if (frameCount < 1) return 0;
    const std::int64_t sum = MatchingHoldSum(s_Table[anim], frameCount);
    // Falls back to one unit per frame when the holds do not match the strip or sum to 0: holds
    // {2,1,1} on 3 frames give 4 units, and on 4 frames give 4.
    if (sum >= 1 && sum <= INT32_MAX) return static_cast<int>(sum);
    return frameCount;
}

float CycleDuration(int anim, int frameCount) {
    const AnimTiming& timing = s_Table[anim];
    if (timing.duration > 0.0f) return timing.duration;
    if (timing.fps <= 0.0f) return 0.0f;
    // Walk at 11 fps over a 6-frame strip without holds gives 6 / 11, about 0.55 s.
    return static_cast<float>(CycleUnits(anim, frameCount)) / timing.fps;
}

int FrameIndex(int anim, float t, int frameCount, bool loop) {
    if (frameCount < 1) return 0;
    const AnimTiming& timing = s_Table[anim];
    float rate = timing.fps;
    if (timing.duration > 0.0f) {
        const int units = CycleUnits(anim, frameCount);
        // A duration becomes a unit rate: land's 0.22 s over 4 one-unit frames gives about 18.2
        // units per second.
        if (units > 0) rate = static_cast<float>(units) / timing.duration;
    }
    // The elapsed unit count; a negative t is clamped to unit 0.
    int k = TruncToInt(rate * t);
    if (k < 0) k = 0;
    const std::int64_t total = MatchingHoldSum(timing, frameCount);
    // Without matching holds, each unit is one frame.
    if (total < 0) return loop ? k % frameCount : std::min(k, frameCount - 1);
    // A hold list of all zeros always shows frame 0.
    if (total < 1) return 0;
    const std::int64_t unit = loop ? k % total : std::min<std::int64_t>(k, total - 1);
    std::int64_t accumulated = 0;
    // Walks the running sum of holds: with {2,1,1} and unit 2, the sum reaches 3 at i = 1, so
    // frame 1 shows; a non-looping k of 9 clamps to unit 3 and gives frame 2.
    for (int i = 0; i < frameCount; ++i) {
        accumulated += timing.holds[static_cast<std::size_t>(i)];
        if (accumulated > unit) return i;
    }
    return frameCount - 1;
}

} // namespace PlayerAnimTiming
