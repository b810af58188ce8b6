// DestructibleSpriteAsset: reading a descriptor and its picture.
#include "render/DestructibleSpriteAsset.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/MaterialDatabase.h"

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// What the descriptor says, before the picture is read.
struct Descriptor {
    std::string name = "Unknown";
    int worldScale = 1;
    bool destructible = true;
    bool collision = true;
    double healthScale = 1.0;
    std::string defaultMaterial = "wood";
    std::string sprite;
};

// A key of the wrong JSON type is as unusable as a file that does not parse: it fails the load.
void Require(bool ok, const char* key, const char* what) {
    if (!ok) throw std::runtime_error(LogFormat("\"{}\" must be {}", key, what));
}

Descriptor ReadDescriptor(const nlohmann::json& root) {
    if (!root.is_object()) throw std::runtime_error("the root must be an object");
    Descriptor d;
    if (auto it = root.find("name"); it != root.end()) {
        Require(it->is_string(), "name", "a string");
        d.name = it->get<std::string>();
    }
    if (auto it = root.find("world_scale"); it != root.end()) {
        // A divisor of world positions and a multiplier of the drawn size: 1 .. INT_MAX only.
        const bool ok = it->is_number_integer() && !(it->is_number_unsigned() && it->get<std::uint64_t>() > INT_MAX) &&
                        it->get<std::int64_t>() >= 1 && it->get<std::int64_t>() <= INT_MAX;
        Require(ok, "world_scale", "a whole number of at least 1");
        d.worldScale = static_cast<int>(it->get<std::int64_t>());
    }
    if (auto it = root.find("destructible"); it != root.end()) {
        Require(it->is_boolean(), "destructible", "true or false");
        d.destructible = it->get<bool>();
    }
    if (auto it = root.find("collision"); it != root.end()) {
        Require(it->is_boolean(), "collision", "true or false");
        d.collision = it->get<bool>();
    }
    if (auto it = root.find("health_scale"); it != root.end()) {
        Require(it->is_number(), "health_scale", "a number");
        d.healthScale = it->get<double>();
    }
    if (auto it = root.find("default_material"); it != root.end()) {
        Require(it->is_string(), "default_material", "a string");
        d.defaultMaterial = it->get<std::string>();
    }
    if (auto it = root.find("sprite"); it != root.end()) {
        Require(it->is_string(), "sprite", "a string");
        d.sprite = it->get<std::string>();
    }
    return d;
}

// Full health of an opaque pixel: the material's durability scaled, truncated and held to a byte
// (a negative scale gives pixels that cannot be damaged rather than a wrapped value).
std::uint8_t PixelHealth(std::uint8_t durability, double healthScale) {
    const double health = std::clamp(std::trunc(static_cast<double>(durability) * healthScale), 0.0, 255.0);
    return static_cast<std::uint8_t>(health);
}

} // namespace

bool DestructibleSpriteAsset::Load(const std::string& path, DestructibleSpriteAsset& asset) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Logger::Log(LogLevel::ERROR, LogFormat("DestructibleSpriteAsset: cannot open '{}'", path));
        return false;
    }
    Descriptor descriptor;
    try {
        descriptor = ReadDescriptor(nlohmann::json::parse(file));
    } catch (const std::exception& error) {
        Logger::Log(LogLevel::ERROR, LogFormat("DestructibleSpriteAsset: JSON error: {}", error.what()));
        return false;
    }

    const std::uint8_t material = MaterialDatabase::FindIdByName(descriptor.defaultMaterial);
    const std::uint8_t health = PixelHealth(MaterialDatabase::Get(material).baseHealth, descriptor.healthScale);

    const std::string imagePath = (std::filesystem::path(path).parent_path() / descriptor.sprite).string();
    stbi_set_flip_vertically_on_load(0);
    int width = 0, height = 0, channels = 0;
    stbi_uc* image = stbi_load(imagePath.c_str(), &width, &height, &channels, 4);
    if (!image) {
        const char* reason = stbi_failure_reason();
        Logger::Log(LogLevel::ERROR, LogFormat("DestructibleSpriteAsset: stbi_load failed for '{}': {}", imagePath,
                                               reason ? reason : "unknown"));
        return false;
    }

    // Built aside and moved in whole, so a failed load leaves the caller's asset untouched.
    DestructibleSpriteAsset loaded;
    loaded.name = descriptor.name;
    loaded.width = width;
    loaded.height = height;
    loaded.worldScale = descriptor.worldScale;
    loaded.destructible = descriptor.destructible;
    loaded.collision = descriptor.collision;
    loaded.cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < loaded.cells.size(); ++i) {
        const stbi_uc* p = image + i * 4;
        SpriteCell& cell = loaded.cells[i];
        cell = {p[0], p[1], p[2], p[3], 0, 0};
        if (p[3] > kMaxAlphaUndamageable) {
            cell.material = material;
            cell.health = health;
        }
    }
    stbi_image_free(image);
    asset = std::move(loaded);
    Logger::Log(LogLevel::INFO, LogFormat("DestructibleSpriteAsset: loaded '{}' ({}x{}, scale={}x)", asset.name,
                                          asset.width, asset.height, asset.worldScale));
    return true;
}
