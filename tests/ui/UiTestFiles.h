// UiTestFiles: small pictures for the skin and icon tests, written into a test's own folder.
#pragma once

#include <filesystem>
#include <string>

namespace UiTestFiles {

// Writes a width x height PNG of one opaque colour (creating its folders).
void WritePng(const std::filesystem::path& path, int width, int height, unsigned int rgba = 0xff336699u);

// Writes bytes that no decoder reads as a picture.
void WriteGarbage(const std::filesystem::path& path);

// The sheet's path under a data folder.
std::filesystem::path SheetPath(const std::filesystem::path& dataDir);

} // namespace UiTestFiles
