// FrontEndArtGenerator: writes the shipped front-end pictures (amulet strips, splash, backgrounds).
//
//   front_end_art [root]
//
// Writes the pictures under <root>/data/textures/ (see FrontEndArt.h).
#include "tools/FrontEndArt.h"

#include <cstdio>

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    const std::vector<std::string> written = FrontEndArt::WriteAll(root);
    if (written.empty()) {
        std::fprintf(stderr, "front_end_art: could not write under %s/data\n", root.string().c_str());
        return 1;
    }
    std::printf("wrote %zu files under %s/data\n", written.size(), root.string().c_str());
    return 0;
}
