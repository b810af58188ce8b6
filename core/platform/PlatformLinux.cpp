// Platform services on Linux and other POSIX systems.
#include "core/platform/Platform.h"

#include "core/LogFormat.h"
#include "core/Logger.h"

#include <SDL3/SDL_filesystem.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform {

namespace {

constexpr const char* kDesktopOpener = "xdg-open";  // the freedesktop.org way to open a file or folder

// execvp's search of PATH, done before forking: the child of a process with several threads may
// only make async-signal-safe calls, which the search is not. Empty when not found.
std::string FindProgram(const std::string& name) {
    const char* pathVariable = std::getenv("PATH");
    std::string_view folders = pathVariable ? pathVariable : "/usr/bin:/bin";
    while (true) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) return {};
        folders.remove_prefix(colon + 1);
    }
}

// Runs the desktop's opener on one argument, without a shell (no character of the argument is
// interpreted), and does not wait for it. The opener runs in a grandchild whose parent exits at
// once, so it is adopted by init and never lingers as the game's zombie.
bool RunDesktopOpener(const std::string& argument) {
    const std::string program = FindProgram(kDesktopOpener);
    if (program.empty()) {
        Logger::Log(LogLevel::WARN, LogFormat("Platform: cannot open {}: {} not found", argument, kDesktopOpener));
        return false;
    }
    char* const argv[] = {const_cast<char*>(kDesktopOpener), const_cast<char*>(argument.c_str()), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        Logger::Log(LogLevel::WARN, LogFormat("Platform: cannot open {}: no new process", argument));
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        if (fork() == 0) {
            setsid();  // its own session: the game's terminal and signals stay the game's
            execve(program.c_str(), argv, environ);
            _exit(127);
        }
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return true;
}

} // namespace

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

std::FILE* OpenFileForReading(const std::string& path) {
    if (path.empty()) return nullptr;
    return std::fopen(path.c_str(), "rb");
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    const std::string temporary = path + ".tmp";
    const int file = AtomicWriteStepFails(AtomicWriteStep::Open)
                         ? -1
                         : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return false;
    bool written = !AtomicWriteStepFails(AtomicWriteStep::Write);
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t count = ::write(file, bytes.data() + done, bytes.size() - done);
        if (count > 0) done += static_cast<std::size_t>(count);
        else if (count < 0 && errno == EINTR) continue;
        else written = false;
    }
    // Without the sync a crash soon after the rename could leave the new name on an empty file.
    if (written) written = !AtomicWriteStepFails(AtomicWriteStep::Sync) && (AtomicWriteSyncSkipped() || ::fsync(file) == 0);
    if (::close(file) != 0) written = false;
    if (written) written = !AtomicWriteStepFails(AtomicWriteStep::Rename) && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (AtomicWriteSyncSkipped()) return true;
    // The rename itself lives in the folder; syncing it is best effort (some file systems refuse).
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int directory = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return true;
}

bool OpenWithDesktop(const std::string& path) {
    // Absolute, so that the opener never reads a name such as "--help" as one of its options.
    return RunDesktopOpener(NativeAbsolutePath(path));
}

bool ShowInFileManager(const std::string& path) {
    // No common way asks every file manager to select a file: open the folder that holds it.
    return RunDesktopOpener(std::filesystem::path(NativeAbsolutePath(path)).parent_path().string());
}

} // namespace Platform
