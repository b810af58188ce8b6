// Platform services on Linux and other POSIX systems.
#include "app/platform/Platform.h"

#include <SDL3/SDL_filesystem.h>

namespace Platform {

void EnableConsoleColors() {
    // Terminals interpret ANSI colour sequences without being asked.
}

std::tm LocalTime(std::time_t time) {
    std::tm result{};
    localtime_r(&time, &result);
    return result;
}

std::string ProjectRootFolder() {
    const char* base = SDL_GetBasePath();  // the executable's folder, owned by SDL
    return base ? std::string(base) : std::string();
}

} // namespace Platform
