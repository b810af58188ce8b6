// CreatureSpriteSheet: the manifest, cutting sheets into frames, and frame lookup.
#include "render/CreatureSpriteSheet.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/JsonRead.h"

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <cstdint>

namespace {

// Each key's position is its CreatureSpriteId value: Load and LoadSheet use the key both as the
// manifest member name and as the PNG file name, so the order here must follow the enum.
constexpr std::array<const char*, CreatureSpriteSheet::kSheetCount> kKeys = {
    "slime", "bat", "worm", "scorpion", "phantom", "alien_drone", "void_crawler", "meteorite_golem",
    "deer", "cow", "sheep", "camel", "jaguar", "panther", "horse", "horse_bay", "horse_black",
    "horse_white", "horse_palomino", "slime_blue", "slime_crimson", "slime_obsidian", "eagle", "guardian",
    "guardian_torso", "guardian_head", "space_eye", "deep_shark", "sand_leviathan", "frost_colossus",
    "spore_mother", "gloomspit", "blastcap", "lantern_bulb",
};

// Decoded RGBA pixels, freed with the object.
struct Image {
    // Set from stbi_load in LoadSheet; the destructor releases it on every return path, including
    // the rejection branches.
    stbi_uc* pixels = nullptr;
    int width = 0;
    int height = 0;
    ~Image() { stbi_image_free(pixels); }
};

// A cell counts as a frame when any of its pixels is not fully transparent.
bool CellHasContent(const Image& image, int x0, int y0, int cellW, int cellH) {
    // Each pixel is four bytes with alpha last, so the scan reads offset 3 of each pixel and stops
    // at the first non-zero alpha.
    for (int y = y0; y < y0 + cellH; ++y) {
        // The offset is computed in size_t so that a tall or wide sheet cannot overflow int. For
        // example, a sheet 96 pixels wide gives cell (32, 2) a row start of (2 * 96 + 32) * 4 =
        // 896 bytes.
        const stbi_uc* row = image.pixels + (static_cast<std::size_t>(y) * image.width + x0) * 4;
        for (int x = 0; x < cellW; ++x) {
            if (row[x * 4 + 3] != 0) return true;
        }
    }
    return false;
}

// Copies one cell, pixel by pixel, into a new buffer that the caller owns through the returned
// pointer.
std::unique_ptr<PixelBuffer> CutFrame(const Image& image, int x0, int y0, int cellW, int cellH) {
    auto frame = std::make_unique<PixelBuffer>();
    frame->Create(cellW, cellH);
    for (int y = 0; y < cellH; ++y) {
        const stbi_uc* row = image.pixels + (static_cast<std::size_t>(y0 + y) * image.width + x0) * 4;
        for (int x = 0; x < cellW; ++x) {
            const stbi_uc* p = row + x * 4;
            frame->SetPixel(x, y, p[0], p[1], p[2], p[3]);
        }
    }
    // This runs after every SetPixel, so the texture holds the finished cell.
    frame->CreateTexture();  // sends the whole frame
    return frame;
}

// A manifest member's cell size; 0 for a value that is not a whole number.
int ReadCellSize(const nlohmann::json& member, const char* key) {
    try {
        // A value that is not an integer throws a json exception, and the catch below turns it
        // into 0. A missing key gives the default of 0, which Load treats as a bad size.
        const std::int64_t value = JsonInteger(member, key, 0);
        // 1 << 20 is 1048576. Negative or larger values become 0, so the later int multiplications
        // stay small.
        return (value < 0 || value > 1 << 20) ? 0 : static_cast<int>(value);  // larger than any image
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
}

// A member's animation speed; 0 when it is missing or not a number.
float ReadMoveFps(const nlohmann::json& member) {
    try {
        // value() throws when the member exists but is not a number, which the catch below turns
        // into 0.
        return member.value("moveFps", 0.0f);
    } catch (const nlohmann::json::exception&) {
        return 0.0f;
    }
}

} // namespace

const char* CreatureSpriteSheet::Key(CreatureSpriteId id) {
    const int index = static_cast<int>(id);
    // An id outside the table gives an empty key instead of reading past the array.
    return (index >= 0 && index < kSheetCount) ? kKeys[static_cast<std::size_t>(index)] : "";
}

bool CreatureSpriteSheet::Load() {
    // The corrupt-file message is built first because ReadJsonFile takes it as a finished string,
    // while the missing-file message is passed as a format.
    const std::string path = kManifestPath;
    const std::string corrupt =
        LogFormat("CreatureSpriteSheet: corrupt {} \xE2\x80\x94 all creatures use procedural rendering", path);
    nlohmann::json root;
    if (!ReadJsonFile(path, root, "CreatureSpriteSheet: no {} \xE2\x80\x94 all creatures use procedural rendering",
                      corrupt.c_str(), LogLevel::WARN)) {
        return false;
    }

    int count = 0;
    // A root that is not an object runs no iterations, so count stays 0 and Load returns false.
    for (int index = 0; index < kSheetCount && root.is_object(); ++index) {
        const char* key = kKeys[static_cast<std::size_t>(index)];
        if (!root.contains(key)) continue;  // no member: that kind has no sheet
        const nlohmann::json& member = root.at(key);
        // A member that is not an object gets size 0 and takes the warn-and-skip path below.
        const int cellW = member.is_object() ? ReadCellSize(member, "cellW") : 0;
        const int cellH = member.is_object() ? ReadCellSize(member, "cellH") : 0;
        if (cellW < 1 || cellH < 1) {
            Logger::Log(LogLevel::WARN, LogFormat("CreatureSpriteSheet: bad cell size for '{}' \xE2\x80\x94 skipped", key));
            continue;
        }
        const auto id = static_cast<CreatureSpriteId>(index);
        if (LoadSheet(id, key, cellW, cellH)) {
            ++count;
            // The speed is stored only for a sheet that loaded, so a failed sheet keeps the 0 that
            // Clear or its initial value gave it.
            m_Sheets[static_cast<std::size_t>(index)].moveFps = ReadMoveFps(member);
        }
    }
    Logger::Log(LogLevel::INFO, LogFormat("CreatureSpriteSheet: {} of {} creature sheets loaded", count, kSheetCount));
    return count > 0;
}

bool CreatureSpriteSheet::LoadSheet(CreatureSpriteId id, const std::string& key, int cellW, int cellH) {
    const int index = static_cast<int>(id);
    if (index < 0 || index >= kSheetCount || cellW < 1 || cellH < 1) return false;
    // kSheetFolder must end with a separator, because the key is appended directly.
    const std::string path = kSheetFolder + key + ".png";
    Image image;
    int channels = 0;
    // With flipping off, image row 0 is the top of the file, which matches the row * cellH offsets
    // used below.
    stbi_set_flip_vertically_on_load(0);  // sheets are stored top row first
    // The last argument forces four channels, so the pixel stride is always 4 whatever the file
    // itself stores. The channels variable then holds the file's own count and is not used.
    image.pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!image.pixels) return false;  // the art is optional: a missing sheet is not worth a line

    // Compared wide, so a huge cell size from the manifest cannot overflow.
    const std::int64_t expectedHeight = static_cast<std::int64_t>(kRowCount) * cellH;
    // The height must be exactly kRowCount cells, and the width must be a whole number of cells.
    // With cellW 32, a width of 96 gives 3 columns, while a width of 100 is rejected.
    if (image.height != expectedHeight || image.width < cellW || image.width % cellW != 0) {
        Logger::Log(LogLevel::WARN, LogFormat("CreatureSpriteSheet: {} is {}x{}, expected N*{} x {} \xE2\x80\x94 ignored",
                                              path, image.width, image.height, cellW, expectedHeight));
        return false;
    }

    CreatureSheet& sheet = m_Sheets[static_cast<std::size_t>(index)];
    sheet.cellW = cellW;
    sheet.cellH = cellH;
    // Frames left from an earlier load are dropped before the rows are rebuilt.
    ClearRows(sheet);
    sheet.rows.resize(kRowCount);
    const int columns = image.width / cellW;
    for (int row = 0; row < kRowCount; ++row) {
        // A row ends at its first empty cell: later cells are unused, even when drawn.
        for (int column = 0; column < columns; ++column) {
            if (!CellHasContent(image, column * cellW, row * cellH, cellW, cellH)) break;
            sheet.rows[static_cast<std::size_t>(row)].push_back(CutFrame(image, column * cellW, row * cellH, cellW, cellH));
        }
    }
    Logger::Log(LogLevel::INFO, LogFormat("CreatureSpriteSheet: loaded {} ({}/{}/{}/{} frames)", path, sheet.rows[0].size(),
                                          sheet.rows[1].size(), sheet.rows[2].size(), sheet.rows[3].size()));
    // Row 0 must have frames, because GetFrame falls back to it for any missing row.
    if (sheet.rows[0].empty()) {
        Logger::Log(LogLevel::WARN, LogFormat("CreatureSpriteSheet: {} has an empty idle row \xE2\x80\x94 ignored", path));
        ClearRows(sheet);
        return false;
    }
    return true;
}

bool CreatureSpriteSheet::Reload() {
    // Every sheet is emptied first, so a kind whose member is no longer in the manifest ends up
    // with no sheet.
    Clear();
    return Load();
}

void CreatureSpriteSheet::Clear() {
    for (CreatureSheet& sheet : m_Sheets) {
        ClearRows(sheet);
        sheet.cellW = 0;
        sheet.cellH = 0;
        sheet.moveFps = 0.0f;
    }
}

void CreatureSpriteSheet::ClearRows(CreatureSheet& sheet) {
    sheet.rows.clear();  // the frames' destructors delete their textures
}

const CreatureSheet* CreatureSpriteSheet::Find(CreatureSpriteId id) const {
    const int index = static_cast<int>(id);
    // The pointer is non-null for any valid id, even if that sheet never loaded, so callers check
    // rows.
    return (index >= 0 && index < kSheetCount) ? &m_Sheets[static_cast<std::size_t>(index)] : nullptr;
}

int CreatureSpriteSheet::FrameCount(CreatureSpriteId id, int row) const {
    const CreatureSheet* sheet = Find(id);
    // An unloaded sheet has no rows and gives 0.
    if (!sheet || sheet->rows.empty() || row < 0 || row >= kRowCount) return 0;
    return static_cast<int>(sheet->rows[static_cast<std::size_t>(row)].size());
}

PixelBuffer* CreatureSpriteSheet::GetFrame(CreatureSpriteId id, int row, int index) const {
    const CreatureSheet* sheet = Find(id);
    if (!sheet || sheet->rows.empty()) return nullptr;
    const bool rowExists = row >= 0 && row < kRowCount && !sheet->rows[static_cast<std::size_t>(row)].empty();
    // A requested row that is out of range or empty is replaced by the idle row 0.
    const auto& frames = sheet->rows[rowExists ? static_cast<std::size_t>(row) : 0];
    if (frames.empty()) return nullptr;
    const int n = static_cast<int>(frames.size());
    // The index wraps in both directions. With n = 4, index 5 gives 1, and index -1 gives -1 % 4 =
    // -1, which the next line turns into 3.
    int i = index % n;
    if (i < 0) i += n;  // -1 is the last frame
    return frames[static_cast<std::size_t>(i)].get();
}

float CreatureSpriteSheet::GetMoveFps(CreatureSpriteId id) const {
    const CreatureSheet* sheet = Find(id);
    // Gives 0 for an invalid id, an unloaded sheet, or a manifest member with no moveFps.
    return sheet ? sheet->moveFps : 0.0f;
}
