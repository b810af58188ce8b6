// SaveSlots: where the four slots live, whether one holds a game, its summary and its deletion.
#include "persistence/SaveSystem.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/platform/Platform.h"
#include "persistence/SlotFile.h"
#include "persistence/SlotValues.h"

#include <filesystem>
#include <system_error>

namespace {

// A world file is a few hundred bytes; the load screen reads four of them every frame, so a huge
// one is refused rather than read.
constexpr std::uintmax_t kMaxSummaryBytes = 1024u * 1024u;

} // namespace

namespace SaveSystem {

std::string SlotDirectoryUnder(const std::string& base, int slot) {
    std::string directory = base;
    if (!directory.empty() && directory.back() != '/' && directory.back() != '\\') directory += '/';
    return directory + "demo_slot" + std::to_string(slot);
}

std::string GetSlotDirectory(int slot) {
    return SlotDirectoryUnder(Platform::PrefPath(), slot);
}

std::string GetWorldJsonPath(const std::string& slotDirectory) {
    return slotDirectory + "/world.json";
}

std::string GetBodiesPath(const std::string& slotDirectory) {
    return slotDirectory + "/bodies.bin";
}

std::string GetChunkPatchPath(const std::string& slotDirectory, int cx, int cy) {
    return slotDirectory + "/chunks/" + std::to_string(cx) + "_" + std::to_string(cy) + ".bin";
}

bool SlotExists(int slot) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::u8path(GetWorldJsonPath(GetSlotDirectory(slot))), error) && !error;
}

bool ReadSlotSummary(int slot, std::string& worldName, float& playTime) {
    nlohmann::json root;
    std::string message;
    if (SlotFile::ReadJson(GetWorldJsonPath(GetSlotDirectory(slot)), root, message, kMaxSummaryBytes) !=
        SlotFile::JsonRead::Parsed)
        return false;
    SlotValues values;
    std::string name = values.String(root, "worldName", "Unknown Land");
    const float seconds = values.Float(root, "playTime", 0.0f);
    if (values.Broken()) return false;  // not a world file: the slot shows as empty
    worldName = std::move(name);
    playTime = seconds;
    return true;
}

bool DeleteSlot(int slot) {
    std::error_code error;
    const std::uintmax_t removed = std::filesystem::remove_all(std::filesystem::u8path(GetSlotDirectory(slot)), error);
    if (error) {
        Logger::Log(LogLevel::ERROR, LogFormat("SaveSystem: failed to delete slot {}: {}", slot, error.message()));
        return false;
    }
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: deleted slot {} ({} files removed).", slot, removed));
    return true;
}

} // namespace SaveSystem
