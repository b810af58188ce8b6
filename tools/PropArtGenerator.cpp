// PropArtGenerator: writes the shipped destructible props (PropArt.h).
//
//   prop_art [root]
//
// Writes <root>/data/sprites/props/crate.png and crate.json; run from the repository root and
// commit what it writes.
#include "tools/PropArt.h"

#include <cstdio>

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    const std::vector<std::string> written = PropArt::WriteAll(root);
    if (written.empty()) return 1;
    for (const std::string& file : written) std::printf("wrote %s\n", file.c_str());
    return 0;
}
