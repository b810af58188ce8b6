// SaveFileText: reading a game file whole and parsing JSON without exceptions, shared by the scene
// files and the save slots so that a broken file is handled the same way everywhere.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace SaveFileText {

// The file's bytes; nullopt when it cannot be opened. A file past maxBytes is not read: tooLarge
// is set and the text is empty, so a huge file never costs its size in memory.
std::optional<std::string> ReadFileBytes(const std::string& path, std::uintmax_t maxBytes, bool& tooLarge);

// Parses text into root; false with the parser's message (or a short one of ours) on malformed text.
bool ParseJson(const std::string& text, nlohmann::json& root, std::string& message);

} // namespace SaveFileText
