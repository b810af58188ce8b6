// Platform: the few operating-system services the game needs, behind one small interface.
//
// Each function has one implementation per system (PlatformLinux.cpp, PlatformWindows.cpp), chosen
// when the program is built, so no system-specific code is spread through the game. Platform.cpp
// holds what every system shares, and the building blocks that are tested on every system.
#pragma once

#include <cstdio>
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

// The per-user folder for save slots and preferences (SDL's, for organisation and application
// "Orvane"; created when missing, ends with a separator), or "saves/" in the working directory
// when the system has none.
std::string PrefPath();

// Tests only: PrefPath returns folder (which should end with a separator) instead of SDL's; an
// empty folder gives SDL's path back. Lets a test keep its save slots in its own folder on every
// system, also where the per-user folder comes from the registry rather than the environment.
void SetPrefPathForTesting(const std::string& folder);

// Opens a file with the program the desktop associates with its kind, or a folder in the file
// manager. Returns false, with a log line, when nothing could be started; what the started
// program then does is not followed.
bool OpenWithDesktop(const std::string& path);

// Shows a file in the file manager: selected in Explorer on Windows; elsewhere its folder opens.
// The file's existence is not checked. Returns false, with a log line, when nothing started.
bool ShowInFileManager(const std::string& path);

// The path made absolute against the working directory, in the system's own separators
// (backslashes on Windows); the path as given when it cannot be resolved.
std::string NativeAbsolutePath(const std::string& path);

// Opens a file for reading in binary mode by its UTF-8 path (Windows needs the path in UTF-16 to
// reach names outside the system code page). Null when it cannot be opened, also for an empty path.
std::FILE* OpenFileForReading(const std::string& path);

// Writes bytes to path so that the file is always either the old one or the new one, whole: they
// go to "<path>.tmp" in the same folder, reach the disk, and the temporary file is then renamed
// over path. On failure the temporary file is removed, the old file is untouched and false is
// returned; the caller logs in its own words. Every file the game writes goes through here.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// The steps of WriteFileAtomically, so a test can make exactly one of them fail.
enum class AtomicWriteStep { None, Open, Write, Sync, Rename };

// Tests only: the step that fails in every following WriteFileAtomically (None: none fails).
void FailAtomicWriteStepForTesting(AtomicWriteStep step);

// Whether the step was set to fail by the test seam; used by the two implementations.
bool AtomicWriteStepFails(AtomicWriteStep step);

// Benchmarks only: WriteFileAtomically leaves out the sync to disk (true) or does it again (false),
// so the cost of the sync can be told apart from the cost of the writing.
void SkipAtomicWriteSyncForBenchmarking(bool skip);

// Whether the sync was switched off by the benchmark seam; used by the two implementations.
bool AtomicWriteSyncSkipped();

// Explorer's parameters that open a file's folder with the file selected: /select,"<absolute path>".
std::string ExplorerSelectArguments(const std::string& path);

} // namespace Platform
