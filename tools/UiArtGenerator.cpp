// UiArtGenerator: writes the shipped interface art (tilesheet, radar strips, item icons).
//
//   ui_art [root]
//
// Reads <root>/data/materials.json and writes the art under <root>/data/ (see UiArt.h).
#include "tools/UiArt.h"

#include <cstdio>

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    const std::vector<std::string> written = UiArt::WriteAll(root, root);
    if (written.empty()) {
        std::fprintf(stderr, "ui_art: nothing written (is %s/data/materials.json there?)\n", root.string().c_str());
        return 1;
    }
    std::printf("wrote %zu files under %s/data\n", written.size(), root.string().c_str());
    return 0;
}
