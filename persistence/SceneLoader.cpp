// SceneLoader: reading a scene file whole or not at all, and merging the descriptor back into it.
#include "persistence/SceneLoader.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/platform/Platform.h"
#include "persistence/SaveFileText.h"
#include "persistence/SlotValues.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

namespace {

using nlohmann::json;

// Reads the keys of one object of a scene file into descriptor members. A missing key keeps the
// member's value. A key of the wrong JSON type, or a number the member cannot hold, is a fault of
// the whole file: the first one is kept in fault and nothing of the file is to be used.
class SceneKeys {
public:
    SceneKeys(const json& object, std::string& fault, std::string group = "")
        : m_Object(object), m_Fault(fault), m_Group(std::move(group)) {}

    // Text, numbers and flags are converted as the save slots convert them; a value that does not
    // fit keeps the member and faults the file.
    void Read(const char* key, std::string& value) const { Convert(key, value, &SlotValues::AsString); }
    void Read(const char* key, float& value) const { Convert(key, value, &SlotValues::AsFloat); }
    void Read(const char* key, bool& value) const { Convert(key, value, &SlotValues::AsBool); }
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
    // The object under key, or null when it is missing (or, a fault, not an object).
    const json* Group(const char* key) const {
        const json* found = Find(key);
        if (found && !found->is_object()) WrongType(key);
        return found && found->is_object() ? found : nullptr;
    }
    // The entries of the array under key, each an object; an empty list when the key is missing.
    std::vector<const json*> Entries(const char* key) const {
        std::vector<const json*> entries;
        const json* found = Find(key);
        if (!found) return entries;
        if (!found->is_array()) {
            WrongType(key);
            return entries;
        }
        for (const json& entry : *found) {
            if (entry.is_object()) entries.push_back(&entry);
            else WrongType(key);
        }
        return entries;
    }

private:
    template <class T>
    void Convert(const char* key, T& value, T (SlotValues::*convert)(const json&, T)) const {
        const json* found = Find(key);
        if (!found) return;
        SlotValues values;
        value = (values.*convert)(*found, value);
        if (values.Broken()) WrongType(key);
    }
    const json* Find(const char* key) const {
        const auto it = m_Object.find(key);
        return it == m_Object.end() ? nullptr : &*it;
    }
    void WrongType(const char* key) const {
        if (m_Fault.empty()) m_Fault = LogFormat("'{}' has a value of the wrong type", m_Group.empty() ? key : m_Group + "." + key);
    }

    const json& m_Object;
    std::string& m_Fault;
    std::string m_Group;  // "spawn", "fog", ...: for the message only
};

// Every key the game reads, applied onto scene in the order of the file's concerns. Returns the
// first fault, empty when the file was sound.
std::string ApplySceneKeys(const json& root, SceneDescriptor& scene) {
    std::string fault;
    const SceneKeys keys(root, fault);
    keys.Read("name", scene.name);
    keys.Read("type", scene.type);
    keys.Read("generator", scene.generator);
    keys.Read("seed", scene.seed);
    keys.Read("background_texture", scene.backgroundTexture);
    if (const json* spawn = keys.Group("spawn")) {
        const SceneKeys group(*spawn, fault, "spawn");
        group.Read("x", scene.spawnX);
        group.Read("y", scene.spawnY);
        group.Read("surface_x", scene.spawnSurfaceX);
        group.Read("height_offset", scene.spawnHeightOffset);
    }
    scene.sprites.clear();
    for (const json* entry : keys.Entries("sprites")) {
        SceneSprite sprite;
        const SceneKeys group(*entry, fault, "sprites");
        group.Read("asset", sprite.asset);
        group.Read("offset_x", sprite.offsetX);
        group.Read("offset_y", sprite.offsetY);
        if (!sprite.asset.empty()) scene.sprites.push_back(std::move(sprite));
    }
    keys.Read("camera_zoom", scene.cameraZoom);
    keys.Read("camera_min_zoom", scene.cameraMinZoom);
    keys.Read("camera_max_zoom", scene.cameraMaxZoom);
    for (auto [key, offsets] : {std::pair{"enemies", &scene.slimeOffsets}, std::pair{"bats", &scene.batOffsets}}) {
        offsets->clear();
        for (const json* entry : keys.Entries(key)) {
            float offset = 0.0f;
            SceneKeys(*entry, fault, key).Read("offset_x", offset);
            offsets->push_back(offset);
        }
    }
    keys.Read("player_move_speed", scene.playerMoveSpeed);
    keys.Read("player_jump_force", scene.playerJumpForce);
    keys.Read("player_gravity", scene.playerGravity);
    keys.Read("player_max_fall", scene.playerMaxFall);
    keys.Read("growth_multiplier", scene.growthMultiplier);
    if (const json* day = keys.Group("daynight")) {
        const SceneKeys group(*day, fault, "daynight");
        group.Read("start_time", scene.dayStartTime);
        group.Read("duration", scene.dayDuration);
    }
    if (const json* weather = keys.Group("weather")) {
        const SceneKeys group(*weather, fault, "weather");
        group.Read("auto", scene.weatherAuto);
        group.Read("type", scene.weatherType);
        group.Read("intensity", scene.weatherIntensity);
    }
    if (const json* fog = keys.Group("fog")) {
        const SceneKeys group(*fog, fault, "fog");
        group.Read("opacity", scene.fogOpacity);
        group.Read("onset_depth", scene.fogOnsetDepth);
        group.Read("fade_width", scene.fogFadeWidth);
    }
    if (const json* rays = keys.Group("god_rays")) {
        const SceneKeys group(*rays, fault, "god_rays");
        group.Read("enabled", scene.godRaysEnabled);
        group.Read("intensity", scene.godRayIntensity);
        group.Read("ray_length", scene.godRayLength);
        group.Read("steps", scene.godRaySteps);
        group.Read("depth_end", scene.godRayDepthEnd);
        group.Read("volume_strength", scene.godRayVolumeStrength);
    }
    scene.uiElements.clear();
    for (const json* entry : keys.Entries("ui_elements")) {
        SceneUiElement element;
        const SceneKeys group(*entry, fault, "ui_elements");
        group.Read("id", element.id);
        element.label = element.id;
        group.Read("type", element.type);
        group.Read("label", element.label);
        group.Read("texture", element.texture);
        group.Read("text", element.text);
        group.Read("x", element.x);
        group.Read("y", element.y);
        group.Read("w", element.w);
        group.Read("h", element.h);
        group.Read("visible", element.visible);
        group.Read("z_order", element.zOrder);
        scene.uiElements.push_back(std::move(element));
    }
    return fault;
}

// What reading a scene file found: the file's object and the descriptor built from it, or why not.
struct SceneFile {
    bool exists = false;    // the file could be opened
    std::string fault;      // why the file is unusable; empty when it is sound
    json root;              // the file's object when sound
};

// Reads and checks the file, applying it onto scene (which is garbage when fault is set).
SceneFile ReadSceneFile(const std::string& path, SceneDescriptor& scene) {
    SceneFile file;
    bool tooLarge = false;
    const std::optional<std::string> text = SaveFileText::ReadFileBytes(path, SceneLoader::kMaxFileBytes, tooLarge);
    if (!text) return file;
    file.exists = true;
    if (tooLarge) {
        file.fault = LogFormat("the file is larger than a scene can be ({} bytes at most)", SceneLoader::kMaxFileBytes);
        return file;
    }
    if (SaveFileText::ParseJson(*text, file.root, file.fault)) {
        if (!file.root.is_object()) file.fault = "the top level is not an object";
        else file.fault = ApplySceneKeys(file.root, scene);
    }
    if (!file.fault.empty()) file.root = json::object();
    return file;
}

// Sets the named keys of one group inside root, keeping the group's other keys.
template <class... Pairs>
void MergeGroup(json& root, const char* group, Pairs&&... pairs) {
    json& object = root[group];  // a sound file holds an object here, or nothing
    ((object[pairs.first] = pairs.second), ...);
}

void MergeDescriptor(const SceneDescriptor& scene, json& root) {
    root["name"] = scene.name;
    root["type"] = scene.type;
    if (!scene.backgroundTexture.empty()) root["background_texture"] = scene.backgroundTexture;
    if (!scene.uiElements.empty()) {
        json elements = json::array();
        for (const SceneUiElement& element : scene.uiElements) {
            json entry = {{"id", element.id}, {"type", element.type}, {"label", element.label},
                          {"x", static_cast<double>(element.x)}, {"y", static_cast<double>(element.y)},
                          {"w", static_cast<double>(element.w)}, {"h", static_cast<double>(element.h)},
                          {"visible", element.visible}, {"z_order", element.zOrder}};
            if (!element.texture.empty()) entry["texture"] = element.texture;
            if (!element.text.empty()) entry["text"] = element.text;
            elements.push_back(std::move(entry));
        }
        root["ui_elements"] = std::move(elements);
    }
    if (scene.type != "game" && !scene.type.empty()) return;  // a front-end scene owns no world keys

    using Key = std::pair<const char*, json>;
    const auto number = [](float value) { return json(static_cast<double>(value)); };
    root["generator"] = scene.generator;
    root["seed"] = scene.seed;
    MergeGroup(root, "spawn", Key{"x", number(scene.spawnX)}, Key{"y", number(scene.spawnY)},
               Key{"surface_x", number(scene.spawnSurfaceX)}, Key{"height_offset", number(scene.spawnHeightOffset)});
    root["camera_zoom"] = number(scene.cameraZoom);
    root["camera_min_zoom"] = number(scene.cameraMinZoom);
    root["camera_max_zoom"] = number(scene.cameraMaxZoom);
    json sprites = json::array();
    for (const SceneSprite& sprite : scene.sprites) {
        sprites.push_back({{"asset", sprite.asset}, {"offset_x", number(sprite.offsetX)}, {"offset_y", number(sprite.offsetY)}});
    }
    root["sprites"] = std::move(sprites);
    for (auto [key, offsets] : {std::pair{"enemies", &scene.slimeOffsets}, std::pair{"bats", &scene.batOffsets}}) {
        json list = json::array();
        for (float offset : *offsets) list.push_back({{"offset_x", number(offset)}});
        root[key] = std::move(list);
    }
    root["player_move_speed"] = number(scene.playerMoveSpeed);
    root["player_jump_force"] = number(scene.playerJumpForce);
    root["player_gravity"] = number(scene.playerGravity);
    root["player_max_fall"] = number(scene.playerMaxFall);
    root["growth_multiplier"] = number(scene.growthMultiplier);
    MergeGroup(root, "daynight", Key{"start_time", number(scene.dayStartTime)}, Key{"duration", number(scene.dayDuration)});
    MergeGroup(root, "weather", Key{"auto", json(scene.weatherAuto)}, Key{"type", json(scene.weatherType)},
               Key{"intensity", number(scene.weatherIntensity)});
    MergeGroup(root, "fog", Key{"opacity", number(scene.fogOpacity)}, Key{"onset_depth", number(scene.fogOnsetDepth)},
               Key{"fade_width", number(scene.fogFadeWidth)});
    MergeGroup(root, "god_rays", Key{"enabled", json(scene.godRaysEnabled)}, Key{"intensity", number(scene.godRayIntensity)},
               Key{"ray_length", number(scene.godRayLength)}, Key{"steps", number(scene.godRaySteps)},
               Key{"depth_end", number(scene.godRayDepthEnd)}, Key{"volume_strength", number(scene.godRayVolumeStrength)});
}

} // namespace

namespace SceneLoader {

bool Load(const std::string& path, SceneDescriptor& scene) {
    // Built on a copy, so the caller's scene changes all at once or not at all.
    SceneDescriptor loaded = scene;
    const SceneFile file = ReadSceneFile(path, loaded);
    if (!file.exists) {
        Logger::Log(LogLevel::WARN, LogFormat("SceneLoader: '{}' not found \xE2\x80\x94 using built-in defaults.", path));
        return false;
    }
    if (!file.fault.empty()) {
        Logger::Log(LogLevel::ERROR, LogFormat("SceneLoader: JSON parse error in '{}': {}", path, file.fault));
        return false;
    }
    scene = std::move(loaded);
    Logger::Log(LogLevel::INFO,
                LogFormat("SceneLoader: loaded '{}' (type={}, generator={}, seed={}, {} sprite(s), {} enemy(s), {} bat(s), {} "
                          "ui_element(s), zoom={:.2f})",
                          scene.name, scene.type, scene.generator, scene.seed, scene.sprites.size(), scene.slimeOffsets.size(),
                          scene.batOffsets.size(), scene.uiElements.size(), scene.cameraZoom));
    return true;
}

bool Save(const std::string& path, const SceneDescriptor& scene) {
    SceneDescriptor scratch;
    SceneFile file = ReadSceneFile(path, scratch);
    if (file.exists && !file.fault.empty()) {
        // The save starts afresh; what the file held is kept beside it for a person to rescue.
        const std::string backup = path + ".bak";
        std::error_code error;
        std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            Logger::Log(LogLevel::ERROR, LogFormat("SceneLoader::Save: cannot write '{}'", path));
            Logger::Log(LogLevel::ERROR, LogFormat("SceneLoader: cannot keep the unreadable '{}' as '{}': {}", path, backup,
                                                   error.message()));
            return false;
        }
        Logger::Log(LogLevel::WARN, LogFormat("SceneLoader: '{}' is unreadable ({}); kept as '{}', writing a new one", path,
                                              file.fault, backup));
    }
    MergeDescriptor(scene, file.root.is_object() ? file.root : (file.root = json::object()));
    // Strings the editor typed could hold broken UTF-8; replacing it beats throwing.
    const std::string text = file.root.dump(2, ' ', false, json::error_handler_t::replace);
    if (!Platform::WriteFileAtomically(path, text)) {
        Logger::Log(LogLevel::ERROR, LogFormat("SceneLoader::Save: cannot write '{}'", path));
        return false;
    }
    Logger::Log(LogLevel::INFO, LogFormat("SceneLoader: scene saved to '{}'", path));
    return true;
}

} // namespace SceneLoader
