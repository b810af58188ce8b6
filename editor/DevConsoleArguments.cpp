// DevConsoleArguments: the argument rules of the console's commands.
#include "editor/DevConsoleArguments.h"

#include "editor/DevConsoleNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace DevConsoleArguments {

using namespace DevConsoleNumbers;

// Named words are checked first, so "dusk" never reaches the number parser. Any other word must
// read as a whole float; it is then clamped and the message built from the clamped value. For
// example, "1.7" gives time 1 and "Time set to 1.00.", and "-0.2" gives 0 and "Time set to 0.00.".
bool TimeOfDayFor(const std::string& word, TimeOfDay& out) {
    struct Named {
        const char* word;
        float time;
        const char* message;
    };
    static constexpr Named kNamed[] = {
        {"day", 0.5f, "Time set to Day (noon)."},
        {"night", 0.0f, "Time set to Night (midnight)."},
        {"dawn", 0.25f, "Time set to Dawn."},
        {"dusk", 0.75f, "Time set to Dusk."},
    };
    for (const Named& named : kNamed) {
        if (word == named.word) {
            out = {named.time, named.message};
            return true;
        }
    }
    float t = 0.0f;
    if (!StrictFloat(word, t)) return false;
    t = std::clamp(t, 0.0f, 1.0f);
    char text[64];
    std::snprintf(text, sizeof(text), "Time set to %.2f.", static_cast<double>(t));
    out = {t, text};
    return true;
}

float BoomRadius(const std::vector<std::string>& args) {
    float radius = 12.0f;
    // Whatever StrictFloat left in radius after a failed read is replaced by the default, so the
    // clamp always sees 12 or a real number. For example, "100" gives 60 and "1" gives 2.
    if (!args.empty() && !StrictFloat(args[0], radius)) radius = 12.0f;
    return std::clamp(radius, 2.0f, 60.0f);
}

Horde HordeFor(const std::vector<std::string>& args) {
    Horde horde;
    // The max with 1 runs before the clamp, so a zero or negative count becomes one slime. "500"
    // gives 300.
    if (!args.empty()) horde.count = ClampToInt(std::max<std::int64_t>(1, LeadingInteger(args[0])), 1, 300);
    if (args.size() >= 2) horde.tier = ClampToInt(LeadingInteger(args[1]), 0, 3);
    return horde;
}

int BatCountFor(const std::vector<std::string>& args) {
    return args.empty() ? 12 : ClampToInt(LeadingInteger(args[0]), 1, 150);
}

float PackOffsetX(int j, float spacing) {
    const float side = (j % 2 == 1) ? 1.0f : -1.0f;
    // Integer division pairs j=1 and j=2 at distance 1 and j=3 and j=4 at distance 2. Odd j goes
    // right and even j goes left, and j=0 stays at 0.
    return side * static_cast<float>((j + 1) / 2) * spacing;
}

BodySize BodySizeFor(const std::string& width, const std::string& height) {
    BodySize size;
    // Height is read only when width parsed, so a bad width leaves both at 0, and the clamp makes
    // a 1x1 body.
    if (StrictInt(width, size.width)) StrictInt(height, size.height);
    size.width = std::clamp(size.width, 1, 64);
    size.height = std::clamp(size.height, 1, 64);
    return size;
}

std::string BodyMaterialName(const std::vector<std::string>& args) {
    std::string name = args.size() >= 3 ? args[2] : std::string();
    // For example, the words {"3","2","iron","ore"} give "iron_ore".
    for (std::size_t i = 3; i < args.size(); ++i) name += "_" + args[i];
    return name;
}

float ScanRangeMetres(const std::vector<std::string>& args) {
    if (args.empty()) return 250.0f;
    // Capped far beyond any world, so the value always fits a float.
    return static_cast<float>(std::clamp(LeadingFloat(args[0]), 50.0, 1.0e9));
}

} // namespace DevConsoleArguments
