// SceneLoader: merging the descriptor into the scene file and writing it safely.
#include "persistence/SceneLoader.h"

#include "core/LogFormat.h"
#include "core/Logger.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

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
