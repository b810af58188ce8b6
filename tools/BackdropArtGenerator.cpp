// BackdropArtGenerator: writes the parallax backdrop pictures.
//
//   backdrop_art [root]
//
// Writes <root>/data/textures/backdrops/backdrop_<set>_<far|mid|near>.png (see BackdropArt.h).
#include "tools/BackdropArt.h"

#include <cstdio>

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    const std::vector<std::string> written = BackdropArt::WriteAll(root);
    if (written.empty()) {
        std::fprintf(stderr, "backdrop_art: could not write under %s/data\n", root.string().c_str());
        return 1;
    }
    std::printf("wrote %zu files under %s/data\n", written.size(), root.string().c_str());
    return 0;
}
