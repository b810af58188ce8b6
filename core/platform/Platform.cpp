// Platform services that are the same on every system.
#include "core/platform/Platform.h"

#include <SDL3/SDL_filesystem.h>
#include <SDL3/SDL_stdinc.h>

#include <filesystem>
#include <system_error>

namespace Platform {

namespace {

constexpr const char* kPrefOrganisation = "Orvane";
constexpr const char* kPrefApplication = "Orvane";
constexpr const char* kPrefFallback = "saves/";  // relative to the working directory

AtomicWriteStep g_FailingStep = AtomicWriteStep::None;  // set by tests only
bool g_SkipSync = false;                                 // set by benchmarks only
std::string g_PrefPathForTesting;                        // set by tests only

} // namespace

std::string PrefPath() {
    if (!g_PrefPathForTesting.empty()) return g_PrefPathForTesting;
    char* sdlPath = SDL_GetPrefPath(kPrefOrganisation, kPrefApplication);  // owned by us, freed with SDL_free
    std::string path = sdlPath ? std::string(sdlPath) : std::string(kPrefFallback);
    SDL_free(sdlPath);
    return path;
}

std::string NativeAbsolutePath(const std::string& path) {
    std::error_code error;  // a working directory that is gone must not end the frame
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path;
    return absolute.make_preferred().string();
}

void SetPrefPathForTesting(const std::string& folder) {
    g_PrefPathForTesting = folder;
}

void FailAtomicWriteStepForTesting(AtomicWriteStep step) {
    g_FailingStep = step;
}

bool AtomicWriteStepFails(AtomicWriteStep step) {
    return step != AtomicWriteStep::None && step == g_FailingStep;
}

void SkipAtomicWriteSyncForBenchmarking(bool skip) {
    g_SkipSync = skip;
}

bool AtomicWriteSyncSkipped() {
    return g_SkipSync;
}

std::string ExplorerSelectArguments(const std::string& path) {
    // Explorer selects nothing when the path holds forward slashes, hence the native form.
    return "/select,\"" + NativeAbsolutePath(path) + "\"";
}

} // namespace Platform
