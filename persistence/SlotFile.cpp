// SlotFile: shared file steps of the slot readers and writers.
#include "persistence/SlotFile.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/platform/Platform.h"
#include "persistence/SaveFileText.h"
#include "persistence/SaveSystem.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace SlotFile {

// Both ReadSlotJson and WriteJson build their path here, so a slot file is read from and written
// to the same place: the slot folder, one slash, then name.
std::string PathIn(int slot, const std::string& name) {
    return SaveSystem::GetSlotDirectory(slot) + "/" + name;
}

bool MakeFolder(const std::string& folder) {
    std::error_code error;
    // u8path reads the folder text as UTF-8, so non-ASCII folder names become the right path.
    const std::filesystem::path path = std::filesystem::u8path(folder);
    std::filesystem::create_directories(path, error);
    // The error_code overloads keep filesystem failures from throwing; the is_directory check
    // makes true mean a folder really stands there afterwards.
    return !error && std::filesystem::is_directory(path, error);
}

JsonRead ReadJson(const std::string& path, nlohmann::json& root, std::string& message, std::uintmax_t maxBytes) {
    bool tooLarge = false;
    const std::optional<std::string> text = SaveFileText::ReadFileBytes(path, maxBytes, tooLarge);
    // Only a file that cannot be read at all is Missing; an oversized one was found, so it counts
    // as Broken.
    if (!text) return JsonRead::Missing;
    if (tooLarge) {
        message = LogFormat("larger than {} bytes", maxBytes);
        return JsonRead::Broken;
    }
    // ParseJson writes its own reason into message when the text is not JSON.
    return SaveFileText::ParseJson(*text, root, message) ? JsonRead::Parsed : JsonRead::Broken;
}

void ReportCorrupt(int slot, const std::string& name) {
    Logger::Log(LogLevel::ERROR, LogFormat("SaveSystem: corrupt {} in slot {}", name, slot));
}

JsonRead ReadSlotJson(int slot, const std::string& name, nlohmann::json& root) {
    std::string message;
    // The reason in message is dropped here; the log line names only the slot and the file.
    const JsonRead read = ReadJson(PathIn(slot, name), root, message);
    if (read == JsonRead::Broken) ReportCorrupt(slot, name);
    return read;
}

std::string ToText(const nlohmann::json& doc, int indent) {
    // A world name typed by the player may hold any bytes; the library would throw on invalid UTF-8.
    return doc.dump(indent < 0 ? -1 : indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Write(int slot, const std::string& path, const std::string& bytes) {
    // The folder is made before every write, so a slot whose folder was deleted gets it back; if
    // that fails no write is tried, and both failures share the one log line.
    if (MakeFolder(SaveSystem::GetSlotDirectory(slot)) && Platform::WriteFileAtomically(path, bytes)) return true;
    Logger::Log(LogLevel::ERROR, LogFormat("SaveSystem: cannot write {}", path));
    return false;
}

bool WriteJson(int slot, const std::string& name, const nlohmann::json& doc, int indent) {
    return Write(slot, PathIn(slot, name), ToText(doc, indent));
}

} // namespace SlotFile
