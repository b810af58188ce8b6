// CreatureArtGenerator: writes the placeholder horse and eagle sprite sheets.
//
//   creature_art [root]
//
// Writes <root>/data/sprites/enemies/<key>.png (see CreatureArt.h).
#include "tools/CreatureArt.h"

#include <cstdio>

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    const std::vector<std::string> written = CreatureArt::WriteAll(root);
    if (written.empty()) {
        std::fprintf(stderr, "creature_art: could not write under %s/data\n", root.string().c_str());
        return 1;
    }
    std::printf("wrote %zu files under %s/data\n", written.size(), root.string().c_str());
    return 0;
}
