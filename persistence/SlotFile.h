// SlotFile: what every slot reader and writer does the same way: find its file, make the slot
// folder, read and parse a JSON file without exceptions, and write a file atomically with the one
// "cannot write" line. Internal to the save system.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace SlotFile {

// The largest slot JSON file read; a bigger one counts as broken rather than being held in memory.
constexpr std::uintmax_t kMaxJsonBytes = 64u * 1024u * 1024u;

// "<slot folder>/<name>".
std::string PathIn(int slot, const std::string& name);

// Creates the folder with every missing parent; false (never an exception) when it cannot.
bool MakeFolder(const std::string& folder);

enum class JsonRead { Missing, Broken, Parsed };

// Reads and parses a JSON file: Missing when it cannot be opened, Broken when it is too large or
// not JSON (why goes to message), else Parsed with the document in root.
JsonRead ReadJson(const std::string& path, nlohmann::json& root, std::string& message,
                  std::uintmax_t maxBytes = kMaxJsonBytes);

// Logs "SaveSystem: corrupt <name> in slot <slot>" at ERROR level: a slot file that is there but
// cannot be used.
void ReportCorrupt(int slot, const std::string& name);

// Reads the slot's JSON file called name: Missing stays quiet, Broken is reported as corrupt.
JsonRead ReadSlotJson(int slot, const std::string& name, nlohmann::json& root);

// Serialises doc: keys sorted, indented by indent spaces, or on one line when indent is negative.
// Text that is not valid UTF-8 is replaced rather than refused.
std::string ToText(const nlohmann::json& doc, int indent);

// Writes bytes atomically after making the file's slot folder; on failure logs
// "SaveSystem: cannot write <path>" at ERROR level and returns false.
bool Write(int slot, const std::string& path, const std::string& bytes);

// Writes doc as the slot's JSON file called name, as ToText lays it out (indent 2 by default).
bool WriteJson(int slot, const std::string& name, const nlohmann::json& doc, int indent = 2);

} // namespace SlotFile
