// PlayerArtGenerator: writes the player's sprite art, animation timing and held-tool icons.
//
//   player_art [root]
//
// Reads <root>/data/tools.json and writes under <root>/data/ (see PlayerArt.h).
#include "tools/PlayerArt.h"

#include <cstdio>

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    const std::vector<std::string> written = PlayerArt::WriteAll(root, root);
    if (written.empty()) {
        std::fprintf(stderr, "player_art: nothing written (is %s/data/tools.json there?)\n", root.string().c_str());
        return 1;
    }
    std::printf("wrote %zu files under %s/data\n", written.size(), root.string().c_str());
    return 0;
}
