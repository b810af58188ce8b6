// Screenshot requests.
#include "core/Screenshot.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/platform/Platform.h"

#include <filesystem>
#include <system_error>

namespace Screenshot {

std::string PathFor(const std::tm& localTime) {
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d_%H%M%S", &localTime);
    return std::string(kFolder) + "/screenshot_" + stamp + ".png";
}

std::string RequestPath() {
    std::error_code error;  // a folder that cannot be made must not end the frame
    std::filesystem::create_directories(kFolder, error);
    if (error) {
        Logger::Log(LogLevel::WARN, LogFormat("Screenshot failed: cannot create folder {} ({})", kFolder, error.message()));
        return {};
    }
    return PathFor(Platform::LocalTime(std::time(nullptr)));
}

} // namespace Screenshot
