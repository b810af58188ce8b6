// OptionalSystems: the systems a world can do without, and the warning each gives when it cannot
// be built. Start-up and every world entry build them; without one the game draws and plays on.
#pragma once

#include "core/Logger.h"

namespace OptionalSystems {

inline constexpr const char* kBackdropWarning = "BackgroundRenderer init failed \xE2\x80\x94 parallax backdrop disabled.";
inline constexpr const char* kGodRayWarning = "GodRayRenderer init failed \xE2\x80\x94 volumetric lighting disabled.";
inline constexpr const char* kPostProcessWarning = "PostProcessSystem init failed \xE2\x80\x94 post-FX disabled.";

template <typename System>
void InitializeOrWarn(System& system, const char* warning) {
    if (!system.Initialize()) Logger::Log(LogLevel::WARN, warning);
}

} // namespace OptionalSystems
