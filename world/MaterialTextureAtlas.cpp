// MaterialTextureAtlas: loading the tiles, sampling them and the preview textures.
#include "world/MaterialTextureAtlas.h"

#include "core/GlApi.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/JsonRead.h"
#include "world/MaterialDatabase.h"

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>

namespace {

constexpr int kTileCount = 256;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

struct TileTable {
    std::array<MaterialTile, kTileCount> tiles;  // indexed by material id
    int tileCount = 0;                           // present tiles
    int customCount = 0;                         // present tiles that are not the placeholder
};

// The published table and every table ever published. A replaced table is kept, not freed: the
// chunk worker may still be sampling it. All of them go when the program exits.
struct TableStore {
    std::atomic<const TileTable*> current{nullptr};
    std::vector<std::unique_ptr<TileTable>> owned;
    ~TableStore() { current.store(nullptr); }
};
TableStore s_Tables;
std::atomic<std::uint32_t> s_Revision{0};  // one more with every published table

// Preview textures, main thread only.
std::array<GLuint, kTileCount> s_Previews{};
bool s_PreviewProcsLookedUp = false;  // the entry points were checked once
bool s_PreviewsDisabled = false;      // ... and some were missing

const TileTable* CurrentTable() {
    return s_Tables.current.load(std::memory_order_acquire);
}

// v wrapped into [0, size), so that a tile repeats both ways and -1 becomes size - 1. Every cell
// coloured from a tile comes here, and the shipped tiles are 16 x 16: a power of two is a mask
// (two's complement makes that right for negative v too) instead of two divisions.
int WrapIntoTile(int v, int size) {
    if ((size & (size - 1)) == 0) return v & (size - 1);
    const int r = v % size;  // keeps the sign of v
    return r < 0 ? r + size : r;
}

const MaterialTile* FindTile(int materialId) {
    const TileTable* table = CurrentTable();
    if (!table) return nullptr;
    const MaterialTile& tile = table->tiles[static_cast<std::size_t>(materialId & 0xFF)];
    return tile.present ? &tile : nullptr;
}

// The manifest as an object, or null when it is missing or broken (every tile then counts as custom).
nlohmann::json ReadManifest() {
    nlohmann::json manifest;
    if (!ReadJsonFile(MaterialTextureAtlas::kManifestPath, manifest, "MaterialTextureAtlas: manifest not found at {}",
                      "MaterialTextureAtlas: manifest parse error: {}", LogLevel::WARN)) {
        return nullptr;
    }
    return manifest.is_object() ? manifest : nlohmann::json(nullptr);
}

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    const std::streamoff size = file.tellg();
    if (size < 0) return false;
    bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    return static_cast<bool>(file) || size == 0;
}

// Whether a tile file is anything but the shipped placeholder that the manifest records.
bool IsCustomTile(const nlohmann::json& manifest, const std::string& file, const std::vector<std::uint8_t>& bytes) {
    if (!manifest.is_object()) return true;
    const auto entry = manifest.find(file);
    if (entry == manifest.end()) return true;
    if (!entry->is_string()) {
        Logger::Log(LogLevel::WARN, LogFormat("MaterialTextureAtlas: manifest entry for {} is not a string", file));
        return true;
    }
    return MaterialTextureAtlas::ManifestHash(bytes) != entry->get<std::string>();
}

// Decodes one material's tile into `tile`; false when there is none (or it does not decode).
bool LoadTile(const std::string& name, const nlohmann::json& manifest, MaterialTile& tile) {
    const std::string file = name + ".png";
    const std::string path = MaterialTextureAtlas::kTextureFolder + file;
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return false;

    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        Logger::Log(LogLevel::WARN, LogFormat("MaterialTextureAtlas: failed to decode {}", path));
        return false;
    }
    tile.width = width;
    tile.height = height;
    tile.texels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < tile.texels.size(); ++i) {
        const stbi_uc* p = pixels + i * 4;
        tile.texels[i] = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    stbi_image_free(pixels);
    tile.custom = IsCustomTile(manifest, file, bytes);
    tile.present = true;
    return true;
}

bool PreviewProcsAvailable() {
    if (!s_PreviewProcsLookedUp) {
        s_PreviewProcsLookedUp = true;
        s_PreviewsDisabled = !glGenTextures || !glBindTexture || !glTexImage2D || !glTexParameteri || !glDeleteTextures;
        if (s_PreviewsDisabled) {
            Logger::Log(LogLevel::ERROR, "MaterialTextureAtlas: failed to load GL procs \xE2\x80\x94 previews disabled");
        }
    }
    return !s_PreviewsDisabled;
}

} // namespace

namespace MaterialTextureAtlas {

void Load() {
    auto table = std::make_unique<TileTable>();
    const nlohmann::json manifest = ReadManifest();
    stbi_set_flip_vertically_on_load(0);  // tiles are stored top row first

    for (int id = 1; id < kTileCount; ++id) {  // air never has a tile
        const std::string& name = MaterialDatabase::Get(static_cast<std::uint8_t>(id)).name;
        if (name.empty() || name == "Unknown") continue;  // an undefined material
        MaterialTile& tile = table->tiles[static_cast<std::size_t>(id)];
        if (!LoadTile(name, manifest, tile)) continue;
        ++table->tileCount;
        if (tile.custom) ++table->customCount;
    }

    const int tiles = table->tileCount;
    const int custom = table->customCount;
    s_Tables.owned.push_back(std::move(table));
    s_Tables.current.store(s_Tables.owned.back().get(), std::memory_order_release);
    s_Revision.fetch_add(1, std::memory_order_release);
    Logger::Log(LogLevel::INFO, LogFormat("MaterialTextureAtlas: loaded {} tiles ({} custom)", tiles, custom));
}

void Reload() {
    if (s_PreviewProcsLookedUp && glDeleteTextures) {
        for (GLuint& texture : s_Previews) {
            if (texture != 0) glDeleteTextures(1, &texture);
            texture = 0;
        }
    }
    Load();
}

bool HasTile(int materialId) {
    return FindTile(materialId) != nullptr;
}

std::uint32_t Revision() {
    return s_Revision.load(std::memory_order_acquire);
}

bool HasCustomTile(int materialId) {
    const MaterialTile* tile = FindTile(materialId);
    return tile && tile->custom;
}

std::uint32_t SampleTexel(int materialId, int x, int y) {
    std::uint32_t texel = kOpaqueBlack;
    TrySampleTexel(materialId, x, y, texel);
    return texel;
}

bool TrySampleTexel(int materialId, int x, int y, std::uint32_t& texel) {
    const MaterialTile* tile = FindTile(materialId);
    if (!tile) return false;
    const int w = tile->width;
    const int h = tile->height;
    if (w <= 0 || h <= 0) {
        texel = kOpaqueBlack;
        return true;
    }
    const int tx = WrapIntoTile(x, w);
    const int ty = WrapIntoTile(y, h);
    texel = tile->texels[static_cast<std::size_t>(ty) * w + tx];
    return true;
}

unsigned int GetPreviewTexture(int materialId) {
    const MaterialTile* tile = FindTile(materialId);
    if (!tile) return 0;
    GLuint& cached = s_Previews[static_cast<std::size_t>(materialId & 0xFF)];
    if (cached != 0) return cached;
    if (!PreviewProcsAvailable()) return 0;

    glGenTextures(1, &cached);
    glBindTexture(GL_TEXTURE_2D, cached);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tile->width, tile->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tile->texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return cached;
}

int CountTiles() {
    const TileTable* table = CurrentTable();
    return table ? table->tileCount : 0;
}

int CountCustomTiles() {
    const TileTable* table = CurrentTable();
    return table ? table->customCount : 0;
}

std::string ManifestHash(const std::vector<std::uint8_t>& fileBytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint8_t byte : fileBytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace MaterialTextureAtlas
