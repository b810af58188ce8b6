// SceneLoader: merging the descriptor into the scene file and writing it safely.
#include "persistence/SceneLoader.h"

#include "core/LogFormat.h"
#include "core/Logger.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace {

using nlohmann::json;

// Reads the keys of one object of a scene file into descriptor members. A key that is missing
// keeps the member's value; so does a key of the wrong type, with a warning naming it, so one
// mistyped value costs that value and not the whole scene.
class SceneKeys {
public:
    SceneKeys(const json& object, const std::string& path, std::string group = "")
        : m_Object(object), m_Path(path), m_Group(std::move(group)) {}

    void Read(const char* key, std::string& value) const {
        if (const json* found = Find(key)) {
            if (found->is_string()) value = found->get<std::string>();
            else WrongType(key);
        }
    }
    void Read(const char* key, float& value) const {
        if (const json* found = Find(key)) {
            // A number beyond float's range would convert with undefined behaviour.
            const double number = found->is_number() ? found->get<double>() : std::nan("");
            if (std::isfinite(number) && std::fabs(number) <= FLT_MAX) value = static_cast<float>(number);
            else WrongType(key);
        }
    }
    void Read(const char* key, bool& value) const {
        if (const json* found = Find(key)) {
            if (found->is_boolean()) value = found->get<bool>();
            else WrongType(key);
        }
    }
    void Read(const char* key, std::int32_t& value) const {
        if (const json* found = Find(key)) {
            constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
            constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
            const bool fits = found->is_number_unsigned() ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(kHigh)
                              : found->is_number_integer() ? found->get<std::int64_t>() >= kLow && found->get<std::int64_t>() <= kHigh
                                                           : false;
            if (fits) value = static_cast<std::int32_t>(found->get<std::int64_t>());
            else WrongType(key);
        }
    }
    void Read(const char* key, std::uint64_t& value) const {
        if (const json* found = Find(key)) {
            if (found->is_number_unsigned()) value = found->get<std::uint64_t>();
            else WrongType(key);
        }
    }
    // The "offset_x" of every object in an array of objects; the list is emptied first.
    void ReadOffsets(const char* key, std::vector<float>& offsets) const {
        offsets.clear();
        const json* found = Find(key);
        if (!found || !found->is_array()) return;
        for (const json& entry : *found) {
            float offset = 0.0f;
            if (entry.is_object()) SceneKeys(entry, m_Path, key).Read("offset_x", offset);
            offsets.push_back(offset);
        }
    }
    void ReadSprites(std::vector<SceneSprite>& sprites) const {
        sprites.clear();
        const json* found = Find("sprites");
        if (!found || !found->is_array()) return;
        for (const json& entry : *found) {
            if (!entry.is_object()) continue;
            SceneSprite sprite;
            const SceneKeys keys(entry, m_Path, "sprites");
            keys.Read("asset", sprite.asset);
            keys.Read("offset_x", sprite.offsetX);
            keys.Read("offset_y", sprite.offsetY);
            if (!sprite.asset.empty()) sprites.push_back(std::move(sprite));
        }
    }
    // The object under key, or null when it is missing or not an object.
    const json* Group(const char* key) const {
        const json* found = Find(key);
        return found && found->is_object() ? found : nullptr;
    }
    std::size_t ArraySize(const char* key) const {
        const json* found = Find(key);
        return found && found->is_array() ? found->size() : 0;
    }

private:
    const json* Find(const char* key) const {
        const auto it = m_Object.find(key);
        return it == m_Object.end() ? nullptr : &*it;
    }
    void WrongType(const char* key) const {
        const std::string name = m_Group.empty() ? key : m_Group + "." + key;
        Logger::Log(LogLevel::WARN,
                    LogFormat("SceneLoader: '{}' has an unusable value for '{}' \xE2\x80\x94 kept as it was.", m_Path, name));
    }

    const json& m_Object;
    const std::string& m_Path;
    std::string m_Group;  // "spawn", "fog", ...: for the warning only
};

// Every key the game reads, applied onto scene in the file's order of concerns.
void ApplySceneKeys(const json& root, const std::string& path, SceneDescriptor& scene) {
    const SceneKeys keys(root, path);
    keys.Read("name", scene.name);
    keys.Read("type", scene.type);
    keys.Read("generator", scene.generator);
    keys.Read("seed", scene.seed);
    keys.Read("background_texture", scene.backgroundTexture);
    if (const json* spawn = keys.Group("spawn")) {
        const SceneKeys group(*spawn, path, "spawn");
        group.Read("x", scene.spawnX);
        group.Read("y", scene.spawnY);
        group.Read("surface_x", scene.spawnSurfaceX);
        group.Read("height_offset", scene.spawnHeightOffset);
    }
    keys.ReadSprites(scene.sprites);
    keys.Read("camera_zoom", scene.cameraZoom);
    keys.Read("camera_min_zoom", scene.cameraMinZoom);
    keys.Read("camera_max_zoom", scene.cameraMaxZoom);
    keys.ReadOffsets("enemies", scene.slimeOffsets);
    keys.ReadOffsets("bats", scene.batOffsets);
    keys.Read("player_move_speed", scene.playerMoveSpeed);
    keys.Read("player_jump_force", scene.playerJumpForce);
    keys.Read("player_gravity", scene.playerGravity);
    keys.Read("player_max_fall", scene.playerMaxFall);
    keys.Read("growth_multiplier", scene.growthMultiplier);
    if (const json* day = keys.Group("daynight")) {
        const SceneKeys group(*day, path, "daynight");
        group.Read("start_time", scene.dayStartTime);
        group.Read("duration", scene.dayDuration);
    }
    if (const json* weather = keys.Group("weather")) {
        const SceneKeys group(*weather, path, "weather");
        group.Read("auto", scene.weatherAuto);
        group.Read("type", scene.weatherType);
        group.Read("intensity", scene.weatherIntensity);
    }
    if (const json* fog = keys.Group("fog")) {
        const SceneKeys group(*fog, path, "fog");
        group.Read("opacity", scene.fogOpacity);
        group.Read("onset_depth", scene.fogOnsetDepth);
        group.Read("fade_width", scene.fogFadeWidth);
    }
    if (const json* rays = keys.Group("god_rays")) {
        const SceneKeys group(*rays, path, "god_rays");
        group.Read("enabled", scene.godRaysEnabled);
        group.Read("intensity", scene.godRayIntensity);
        group.Read("ray_length", scene.godRayLength);
        group.Read("steps", scene.godRaySteps);
        group.Read("depth_end", scene.godRayDepthEnd);
        group.Read("volume_strength", scene.godRayVolumeStrength);
    }
}

// The file as a JSON object; anything else (missing, unparsable, not an object) starts afresh,
// with a warning when there was something to lose.
nlohmann::json ReadSceneObject(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nlohmann::json::object();
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_object()) return root;
    Logger::Log(LogLevel::WARN, LogFormat("SceneLoader: {} is not a JSON object; writing a new one", path));
    return nlohmann::json::object();
}

// The text goes to "<path>.tmp" first and replaces the file only once it is all on disk.
bool WriteAtomically(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (!error) return true;
    std::filesystem::remove(temporary, error);
    return false;
}

} // namespace

namespace SceneLoader {

bool Load(const std::string& path, SceneDescriptor& scene) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Logger::Log(LogLevel::WARN, LogFormat("SceneLoader: '{}' not found \xE2\x80\x94 using built-in defaults.", path));
        return false;
    }
    std::error_code sizeError;
    const std::uintmax_t bytes = std::filesystem::file_size(path, sizeError);
    if (!sizeError && bytes > kMaxFileBytes) {
        Logger::Log(LogLevel::ERROR, LogFormat("SceneLoader: JSON parse error in '{}': {}", path,
                                               LogFormat("file of {} bytes is larger than a scene can be", bytes)));
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    json root;
    try {
        root = json::parse(text.str());
    } catch (const json::exception& error) {
        Logger::Log(LogLevel::ERROR, LogFormat("SceneLoader: JSON parse error in '{}': {}", path, error.what()));
        return false;
    }
    if (!root.is_object()) {
        Logger::Log(LogLevel::ERROR, LogFormat("SceneLoader: JSON parse error in '{}': {}", path, "the top level is not an object"));
        return false;
    }

    // Built on a copy, so the caller's scene changes all at once or not at all.
    SceneDescriptor loaded = scene;
    ApplySceneKeys(root, path, loaded);
    scene = std::move(loaded);
    Logger::Log(LogLevel::INFO,
                LogFormat("SceneLoader: loaded '{}' (type={}, generator={}, seed={}, {} sprite(s), {} enemy(s), {} bat(s), {} "
                          "ui_element(s), zoom={:.2f})",
                          scene.name, scene.type, scene.generator, scene.seed, scene.sprites.size(), scene.slimeOffsets.size(),
                          scene.batOffsets.size(), SceneKeys(root, path).ArraySize("ui_elements"), scene.cameraZoom));
    return true;
}

bool Save(const std::string& path, const SceneDescriptor& scene) {
    nlohmann::json root = ReadSceneObject(path);
    root["camera_zoom"] = scene.cameraZoom;
    if (!WriteAtomically(path, root.dump(2) + "\n")) {
        Logger::Log(LogLevel::ERROR, LogFormat("SceneLoader: cannot write scene file {}", path));
        return false;
    }
    return true;
}

} // namespace SceneLoader
