// The world of a slot: "world.json", one patch per modified chunk and the explored-cells map.
//
// A world is never stored whole: every chunk without a patch is generated again from the saved
// seed and settings, so a patch is only meaningful next to the "world.json" it was saved with.
// That is why a save into a slot of another world first empties "chunks", and why a save removes
// every patch it did not write: a stale patch would be pasted into the next restore.
//
// Patch: u32 record count, then per record u32 cell index (x + y * 256), material, state,
// structure. Exploration map: u32 bit count, then the bits, least significant first. Both are
// read whole and checked before a byte of them is applied.
#include "persistence/SaveSystem.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "gameplay/Player.h"
#include "persistence/ByteStream.h"
#include "persistence/SaveFileText.h"
#include "persistence/SlotFile.h"
#include "persistence/SlotValues.h"
#include "world/World.h"
#include "world/WorldChunk.h"
#include "worldgen/WorldGenSettings.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr const char* kChunksFolder = "chunks";
constexpr const char* kExplorationFile = "exploration.bin";
constexpr int kFormatVersion = 1;

// A world file is a few hundred bytes; anything far past that is not one.
constexpr std::uintmax_t kMaxWorldJsonBytes = 1024u * 1024u;

// A patch holds at most one record per cell of its chunk: 4 + 65536 * 7 = 458756 bytes.
constexpr std::uint32_t kPatchMaxRecords = WorldChunk::kCellCount;
constexpr std::size_t kPatchRecordBytes = 7;
constexpr std::size_t kPatchMaxBytes = 4 + kPatchMaxRecords * kPatchRecordBytes;

// The explored map has one fixed size: the World reads and writes it by position.
constexpr std::uint32_t kExploredBitCount = static_cast<std::uint32_t>(World::kExploredWidth) * World::kExploredHeight;
constexpr std::size_t kExploredBytes = (kExploredBitCount + 7) / 8;

// The reader's values for keys missing from "world.json"; they are not a fresh world's settings.
constexpr std::uint64_t kDefaultSeed = 42;
constexpr float kDefaultPlayerX = 128.0f;
constexpr float kDefaultPlayerY = -28.0f;
constexpr const char* kDefaultWorldName = "Unknown Land";

// What "world.json" holds besides the generation settings.
struct WorldMeta {
    bool hasPlayer = false;                  // a "player" object was present
    float playerX = kDefaultPlayerX;         // its position, defaults inside a present object
    float playerY = kDefaultPlayerY;
    std::string worldName = kDefaultWorldName;
    float playTime = 0.0f;                   // seconds
};

// --- world.json ------------------------------------------------------------------------------

// Reads "world.json" into the saved fields of settings (the other tunables stay) and into meta.
// Broken for malformed text and for any value of the wrong type or beyond its field; then
// neither output is touched.
SlotFile::JsonRead ReadWorldFile(const std::string& path, WorldGenSettings& settings, WorldMeta& meta) {
    json root;
    std::string message;
    const SlotFile::JsonRead read = SlotFile::ReadJson(path, root, message, kMaxWorldJsonBytes);
    if (read != SlotFile::JsonRead::Parsed) return read;

    SlotValues values;
    WorldGenSettings s = settings;
    WorldMeta m;
    s.seed = values.Uint64(root, "seed", kDefaultSeed);
    s.surfaceAmplitude = values.Float(root, "surfaceAmplitude", 25.0f);
    s.surfaceFrequency = values.Float(root, "surfaceFrequency", 0.018f);
    s.surfaceOctaves = values.Int(root, "surfaceOctaves", 3);
    s.biomeNoiseFreq = values.Float(root, "biomeNoiseFreq", 0.0008f);
    s.oceanEnabled = values.Bool(root, "oceanEnabled", false);
    s.grassDepth = values.Int(root, "grassDepth", 2);
    s.dirtDepth = values.Int(root, "dirtDepth", 80);
    s.stoneDepth = values.Int(root, "stoneDepth", 300);
    if (const json* player = values.Find(root, "player")) {
        m.hasPlayer = true;
        m.playerX = values.Float(*player, "x", kDefaultPlayerX);  // a player that is no object breaks the file
        m.playerY = values.Float(*player, "y", kDefaultPlayerY);
    }
    m.worldName = values.String(root, "worldName", kDefaultWorldName);
    m.playTime = values.Float(root, "playTime", 0.0f);
    if (values.Broken()) return SlotFile::JsonRead::Broken;

    settings = s;
    meta = std::move(m);
    return SlotFile::JsonRead::Parsed;
}

// A float as the file should hold it. NaN or infinity would be written as null, which no reader
// takes back, so one such value would make the whole slot unloadable: the reader's default goes in.
double Storable(float value, float fallback, const char* key) {
    if (std::isfinite(value)) return static_cast<double>(value);
    Logger::Log(LogLevel::WARN, LogFormat("SaveSystem: {} is not a number; saved as {}", key, fallback));
    return static_cast<double>(fallback);
}

json WorldDocument(const Player& player, const WorldGenSettings& settings, const std::string& worldName, float playTime) {
    json doc = json::object();
    doc["seed"] = settings.seed;  // unsigned: seeds above 2^63 come back exactly
    doc["surfaceAmplitude"] = Storable(settings.surfaceAmplitude, 25.0f, "surfaceAmplitude");
    doc["surfaceFrequency"] = Storable(settings.surfaceFrequency, 0.018f, "surfaceFrequency");
    doc["surfaceOctaves"] = settings.surfaceOctaves;
    doc["biomeNoiseFreq"] = Storable(settings.biomeNoiseFreq, 0.0008f, "biomeNoiseFreq");
    doc["oceanEnabled"] = settings.oceanEnabled;
    doc["grassDepth"] = settings.grassDepth;
    doc["dirtDepth"] = settings.dirtDepth;
    doc["stoneDepth"] = settings.stoneDepth;
    doc["player"] = json{{"x", Storable(player.x, kDefaultPlayerX, "player x")},
                         {"y", Storable(player.y, kDefaultPlayerY, "player y")}};
    doc["worldName"] = worldName;
    doc["playTime"] = Storable(playTime, 0.0f, "playTime");
    doc["version"] = kFormatVersion;
    return doc;
}

// --- The chunks folder -----------------------------------------------------------------------

// A file name as UTF-8 text; empty when the system cannot give it as such (then it is no patch
// of ours). The conversion may throw on Windows for names that are not valid UTF-16.
std::optional<std::string> Utf8Name(const fs::path& name) {
    try {
        const std::u8string text = name.u8string();
        return std::string(reinterpret_cast<const char*>(text.data()), text.size());
    } catch (...) {
        return std::nullopt;
    }
}

// The folder's entries in the order the system lists them. False when the folder exists but
// cannot be listed to the end; a missing folder lists as empty and true.
bool ListFolder(const fs::path& folder, std::vector<fs::directory_entry>& entries) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return !fs::exists(folder, error) && !error;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) return false;
        entries.push_back(*it);
    }
    return !error;
}

// Removes every entry of the chunks folder whose name is not kept; false, with an ERROR line per
// entry that stays, when one cannot be removed. removed counts what went.
bool RemoveChunkFilesExcept(const fs::path& folder, const std::set<fs::path>& kept, int& removed) {
    std::vector<fs::directory_entry> entries;
    if (!ListFolder(folder, entries)) {
        Logger::Log(LogLevel::ERROR, LogFormat("SaveSystem: cannot list {}", Utf8Name(folder).value_or("chunks")));
        return false;
    }
    bool clean = true;
    for (const fs::directory_entry& entry : entries) {
        if (kept.count(entry.path().filename()) != 0) continue;
        std::error_code error;
        fs::remove_all(entry.path(), error);
        if (error) {
            Logger::Log(LogLevel::ERROR, LogFormat("SaveSystem: cannot remove {}: {}",
                                                   Utf8Name(entry.path()).value_or("a chunk patch"), error.message()));
            clean = false;
        } else {
            ++removed;
        }
    }
    return clean;
}

// --- Chunk patches ---------------------------------------------------------------------------

// Every cell of the chunk in index order, empty cells included; the frame stamp is not kept.
// Filled in place rather than appended: a save writes whole chunks in the same frame.
void EncodePatch(const WorldChunk& chunk, std::string& out) {
    out.resize(kPatchMaxBytes);
    char* at = out.data();
    StoreLittle(at, kPatchMaxRecords);
    at += 4;
    const Cell* cells = chunk.Cells();
    for (std::uint32_t index = 0; index < kPatchMaxRecords; ++index, at += kPatchRecordBytes) {
        StoreLittle(at, index);
        at[4] = static_cast<char>(cells[index].material);
        at[5] = static_cast<char>(cells[index].health);
        at[6] = static_cast<char>(cells[index].structure);
    }
}

// Why a patch file cannot be applied, or empty when its size and record count agree. The count
// comes from the file, so it is checked against the bytes that are really there.
std::string PatchProblem(const std::string& bytes, bool tooLarge) {
    if (tooLarge) return LogFormat("larger than {} bytes", kPatchMaxBytes);
    ByteReader reader(bytes);
    std::uint32_t count = 0;
    if (!reader.U32(count)) return "no record count";
    if (count > kPatchMaxRecords) return LogFormat("{} records, more than a chunk has cells", count);
    if (reader.Remaining() != std::size_t{count} * kPatchRecordBytes)
        return LogFormat("{} bytes of records for {} records", reader.Remaining(), count);
    return {};
}

// Writes a checked patch into the chunk through its own writers, so durability, structure tint,
// waking and colours follow the chunk's rules. A saved state of 0 (or on an empty cell) keeps
// the durability the material is set with; a saved structure of 0 keeps the chunk's own.
void ApplyPatch(WorldChunk& chunk, const std::string& bytes) {
    ByteReader reader(bytes);
    std::uint32_t count = 0;
    reader.U32(count);
    chunk.DeferPainting();  // every cell is written up to three times: paint each once
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        std::uint8_t material = 0, state = 0, structure = 0;
        reader.U32(index);
        reader.U8(material);
        reader.U8(state);
        reader.U8(structure);
        // An index past the chunk gives a row past 255, which the writers ignore.
        const int lx = static_cast<int>(index % WorldChunk::kSize);
        const int ly = static_cast<int>(index / WorldChunk::kSize);
        chunk.SetCell(lx, ly, material);
        if (material != 0 && state != 0) chunk.SetCellHealth(lx, ly, state);
        if (structure != 0) chunk.SetCellStructure(lx, ly, structure);
    }
    chunk.PaintDeferred();
    chunk.ShadeWater();
    chunk.SetModified(true);
}

// A decimal int at the start of text, as patch names hold their coordinates: blanks, a sign and
// digits; whatever follows the digits is ignored ("3_4_5" names chunk 3, 4). False without
// digits or beyond the int range.
bool ParseLeadingInt(std::string_view text, int& value) {
    std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string_view::npos) return false;
    if (text[start] == '+') {
        ++start;
        if (start == text.size() || text[start] < '0' || text[start] > '9') return false;  // no "+-3"
    }
    const char* first = text.data() + start;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    return error == std::errc() && end != first;
}

// The chunk a patch file name stands for. Nullopt with a WARN for a name whose halves are not
// ints; nullopt quietly for a name without '_', which is no patch name at all.
std::optional<std::pair<int, int>> PatchCoordinates(const std::string& stem, const std::string& fileName) {
    const std::size_t underscore = stem.find('_');
    if (underscore == std::string::npos) return std::nullopt;
    int cx = 0, cy = 0;
    const std::string_view text(stem);
    if (!ParseLeadingInt(text.substr(0, underscore), cx) || !ParseLeadingInt(text.substr(underscore + 1), cy)) {
        Logger::Log(LogLevel::WARN, LogFormat("SaveSystem: skipped chunk patch {}: its name holds no chunk coordinates", fileName));
        return std::nullopt;
    }
    return std::make_pair(cx, cy);
}

// The patch files of the folder: entries whose extension is exactly ".bin".
std::vector<fs::path> ListPatchFiles(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    if (!ListFolder(folder, entries))
        Logger::Log(LogLevel::WARN, LogFormat("SaveSystem: cannot list every chunk patch in {}", Utf8Name(folder).value_or("chunks")));
    std::vector<fs::path> patches;
    for (const fs::directory_entry& entry : entries) {
        std::error_code error;
        if (entry.path().extension() == ".bin" && entry.is_regular_file(error) && !error) patches.push_back(entry.path());
    }
    return patches;
}

// Reads, checks and applies one patch file; true when it was applied.
bool LoadPatch(World& world, const fs::path& file) {
    const std::optional<std::string> fileName = Utf8Name(file.filename());
    const std::optional<std::string> stem = Utf8Name(file.stem());
    const std::optional<std::string> path = Utf8Name(file);
    if (!fileName || !stem || !path) return false;
    const std::optional<std::pair<int, int>> coordinates = PatchCoordinates(*stem, *fileName);
    if (!coordinates) return false;

    bool tooLarge = false;
    const std::optional<std::string> bytes = SaveFileText::ReadFileBytes(*path, kPatchMaxBytes, tooLarge);
    if (!bytes) return false;  // cannot be opened
    const std::string problem = PatchProblem(*bytes, tooLarge);
    if (!problem.empty()) {
        Logger::Log(LogLevel::ERROR, LogFormat("SaveSystem: corrupt chunk patch {}: {}; chunk left as it was", *path, problem));
        return false;
    }
    // Checked before the chunk is built: a rejected file costs no generation.
    WorldChunk* chunk = world.Chunks().GetOrCreateChunk(coordinates->first, coordinates->second);
    if (!chunk) return false;
    ApplyPatch(*chunk, *bytes);
    return true;
}

// --- Exploration map -------------------------------------------------------------------------

// The map's bits, eight to a byte, least significant first: each 64-bit word of the map is its
// next eight bytes, lowest byte first.
void EncodeExploration(const std::vector<std::uint64_t>& words, std::string& out) {
    out.assign(4 + kExploredBytes, '\0');
    char* at = out.data();
    StoreLittle(at, kExploredBitCount);
    at += 4;
    for (std::size_t i = 0; i < kExploredBytes; i += 8, at += 8) {
        const std::uint64_t bits = i / 8 < words.size() ? words[i / 8] : 0;
        for (std::size_t b = 0; b < 8 && i + b < kExploredBytes; ++b) at[b] = static_cast<char>((bits >> (8 * b)) & 0xFFu);
    }
}

// Why a map file cannot be applied, or empty when it is the full map.
std::string ExplorationProblem(const std::string& bytes, bool tooLarge) {
    if (tooLarge) return LogFormat("larger than {} bytes", 4 + kExploredBytes);
    ByteReader reader(bytes);
    std::uint32_t count = 0;
    if (!reader.U32(count)) return "no bit count";
    if (count != kExploredBitCount) return LogFormat("{} bits instead of {}", count, kExploredBitCount);
    if (reader.Remaining() != kExploredBytes) return LogFormat("{} bytes of bits instead of {}", reader.Remaining(), kExploredBytes);
    return {};
}

void LoadExploration(World& world, int slot) {
    const std::string path = SlotFile::PathIn(slot, kExplorationFile);
    bool tooLarge = false;
    const std::optional<std::string> bytes = SaveFileText::ReadFileBytes(path, 4 + kExploredBytes, tooLarge);
    world.ResetExploration();
    if (!bytes) {
        Logger::Log(LogLevel::INFO, "SaveSystem: no exploration map found, reset to default.");
        return;
    }
    const std::string problem = ExplorationProblem(*bytes, tooLarge);
    if (!problem.empty()) {
        Logger::Log(LogLevel::ERROR, LogFormat("SaveSystem: corrupt exploration map {}: {}; every cell unexplored", path, problem));
        return;
    }
    std::vector<std::uint64_t>& words = world.ExploredBits();
    for (std::size_t i = 0; i < kExploredBytes && i / 8 < words.size(); ++i)
        words[i / 8] |= static_cast<std::uint64_t>(static_cast<std::uint8_t>((*bytes)[4 + i])) << (8 * (i % 8));
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: loaded exploration map ({} cells).", kExploredBitCount));
}

} // namespace

namespace SaveSystem {

bool LoadMeta(WorldGenSettings& settings, float& x, float& y, int slot, std::string* worldName, float* playTime) {
    WorldGenSettings read = settings;
    WorldMeta meta;
    const SlotFile::JsonRead result = ReadWorldFile(GetWorldJsonPath(GetSlotDirectory(slot)), read, meta);
    if (result == SlotFile::JsonRead::Missing) return false;
    if (result == SlotFile::JsonRead::Broken) {
        Logger::Log(LogLevel::ERROR, "SaveSystem: corrupt world.json");
        return false;
    }
    settings = read;
    if (meta.hasPlayer) {
        x = meta.playerX;
        y = meta.playerY;
    }
    if (worldName) *worldName = meta.worldName;
    if (playTime) *playTime = meta.playTime;
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: loaded meta (seed={}, player=({}, {}))", settings.seed, x, y));
    return true;
}

bool LoadWorld(World& world, int slot, const std::function<void(int, int)>& progress) {
    LoadExploration(world, slot);

    const fs::path folder = fs::u8path(GetSlotDirectory(slot)) / kChunksFolder;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return true;
    const std::vector<fs::path> patches = ListPatchFiles(folder);
    const int total = static_cast<int>(patches.size());
    int applied = 0;
    for (const fs::path& patch : patches) {
        if (!LoadPatch(world, patch)) continue;
        ++applied;
        if (progress) progress(applied, total);
    }
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: applied {} chunk patches from slot {}.", applied, slot));
    return true;
}

bool SaveWorld(World& world, const Player& player, const WorldGenSettings& settings, int slot, const std::string& worldName,
               float playTime) {
    const std::string directory = GetSlotDirectory(slot);
    const std::string worldJson = GetWorldJsonPath(directory);
    const fs::path chunksFolder = fs::u8path(directory) / kChunksFolder;

    // Patches of another world would be applied to this one by the next restore; a slot whose
    // world cannot be told counts as another world. If they cannot all go, nothing is saved.
    WorldGenSettings previous;
    WorldMeta previousMeta;
    if (ReadWorldFile(worldJson, previous, previousMeta) != SlotFile::JsonRead::Parsed || previous.seed != settings.seed) {
        int removed = 0;
        const bool emptied = RemoveChunkFilesExcept(chunksFolder, {}, removed);
        if (removed > 0)
            Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: removed {} chunk patches of another world from slot {}.", removed, slot));
        if (!emptied) {
            Logger::Log(LogLevel::ERROR, LogFormat("SaveSystem: slot {} still holds patches of another world; nothing saved", slot));
            return false;
        }
    }
    SlotFile::MakeFolder(directory + "/" + kChunksFolder);  // a failure shows as patches that cannot be written

    if (!SlotFile::Write(slot, worldJson, SlotFile::ToText(WorldDocument(player, settings, worldName, playTime), 2))) return false;

    bool saved = true;
    int written = 0;
    std::set<fs::path> kept;  // every patch this save stands for; a failed one keeps its older version
    std::string bytes;
    bytes.reserve(kPatchMaxBytes);  // one buffer for every patch, never regrown
    for (const auto& entry : world.Chunks().LoadedChunks()) {
        const WorldChunk& chunk = *entry.second;
        if (!chunk.IsModified()) continue;
        const std::string path = GetChunkPatchPath(directory, chunk.GetChunkX(), chunk.GetChunkY());
        kept.insert(fs::u8path(path).filename());
        EncodePatch(chunk, bytes);
        if (SlotFile::Write(slot, path, bytes)) ++written;
        else saved = false;
    }

    EncodeExploration(world.ExploredBits(), bytes);
    if (!SlotFile::Write(slot, SlotFile::PathIn(slot, kExplorationFile), bytes)) saved = false;

    int removed = 0;
    if (!RemoveChunkFilesExcept(chunksFolder, kept, removed)) saved = false;
    if (removed > 0) Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: removed {} stale chunk patches from slot {}.", removed, slot));

    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: saved slot {} — {} modified chunks written.", slot, written));
    return saved;
}

} // namespace SaveSystem
