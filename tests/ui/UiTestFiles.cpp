/*
 * Writes the picture files the skin and icon tests load: solid-colour PNGs, a text file no decoder
 * accepts, and the sheet's path under a data folder.
 */
#include "tests/ui/UiTestFiles.h"

#include "tests/support/TempDir.h"
#include "ui/LurrinUI.h"

#include <stb_image_write.h>

#include <vector>

namespace UiTestFiles {

void WritePng(const std::filesystem::path& path, int width, int height, unsigned int rgba) {
    std::filesystem::create_directories(path.parent_path());
    std::vector<unsigned int> pixels(static_cast<size_t>(width) * height, rgba);
    stbi_write_png(path.string().c_str(), width, height, 4, pixels.data(), width * 4);
}

void WriteGarbage(const std::filesystem::path& path) {
    WriteTextFile(path, "this is not a picture");
}

std::filesystem::path SheetPath(const std::filesystem::path& dataDir) {
    // Joined as strings rather than with operator/, which would drop dataDir if kSheetPath began
    // with a separator.
    return std::filesystem::path(dataDir.string() + LurrinUI::kSheetPath);
}

} // namespace UiTestFiles
