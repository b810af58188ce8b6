// DevConsoleArguments: how the developer console's commands read their arguments.
//
// Pure rules, apart from the systems the commands drive, so that each edge of an argument (a
// count beyond its cap, a radius that is no number, a time of day past midnight) is settled and
// tested in one place whichever system the command then calls.
#pragma once

#include <string>
#include <vector>

namespace DevConsoleArguments {

// "/time": day 0.5, night 0, dawn 0.25, dusk 0.75, or a number clamped into 0..1, with the answer
// to show; false for a word that is neither.
struct TimeOfDay {
    float time = 0.0f;
    std::string message;
};
bool TimeOfDayFor(const std::string& word, TimeOfDay& out);

// "/boom": the radius of the word (12 without one, or when it is no number), clamped into 2..60.
float BoomRadius(const std::vector<std::string>& args);
inline float BoomPower(float radius) { return radius * 4.0f; }

// "/horde": 20 slimes of tier 3 unless given; at least 1 and at most 300 slimes, tier 0..3.
struct Horde {
    int count = 20;
    int tier = 3;
};
Horde HordeFor(const std::vector<std::string>& args);

// "/bats": 12 bats unless given, clamped into 1..150.
int BatCountFor(const std::vector<std::string>& args);

// Horizontal offset of the j-th creature of a pack: 0, +s, -s, +2s, -2s, ...
float PackOffsetX(int j, float spacing);

// "/body": width and height clamped into 1..64; a word that is no number leaves it and every
// later one at 0 (so 1 after the clamp).
struct BodySize {
    int width = 0;
    int height = 0;
};
BodySize BodySizeFor(const std::string& width, const std::string& height);

// "/body": the material name, the third word followed by "_" and each further word.
std::string BodyMaterialName(const std::vector<std::string>& args);

// "/scan": the range in metres, 250 without one, at least 50 (a word that is no number reads 0)
// and at most a billion.
float ScanRangeMetres(const std::vector<std::string>& args);

} // namespace DevConsoleArguments
