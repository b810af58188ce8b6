// JsonRead: opening and parsing a data file with the loaders' error lines.
#include "world/JsonRead.h"

#include "core/LogFormat.h"

#include <fstream>

bool ReadJsonFile(const std::string& path, nlohmann::json& root, const char* openFailure, const char* parseFailure,
                  LogLevel openLevel) {
    std::ifstream file(path);
    if (!file) {
        Logger::Log(openLevel, LogFormat(openFailure, path));
        return false;
    }
    try {
        root = nlohmann::json::parse(file);
    } catch (const nlohmann::json::exception& error) {
        Logger::Log(LogLevel::ERROR, LogFormat(parseFailure, error.what()));
        return false;
    }
    return true;
}
