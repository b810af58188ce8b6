// Platform: the few operating-system services the game needs, behind one small interface.
//
// Each function has one implementation per system (PlatformLinux.cpp, PlatformWindows.cpp), chosen
// when the program is built, so no system-specific code is spread through the game.
#pragma once

#include <ctime>
#include <string>

namespace Platform {

// Lets the console interpret the ANSI colour sequences of the log (Windows needs its
// virtual-terminal mode switched on; elsewhere nothing to do). Failures are silent.
void EnableConsoleColors();

// Thread-safe conversion of a wall-clock time to local time.
std::tm LocalTime(std::time_t time);

// The game's own installation folder, where files that ship beside the executable are looked up
// when they are not in the working directory (ends with a separator, empty when unknown).
std::string ProjectRootFolder();

} // namespace Platform
