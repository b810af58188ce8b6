/*
 * Launches the game binary as a child process on a private Xvfb server and drives it from outside
 * through xdotool shell commands, judging what it did from its crash log, its files and the
 * screenshots it saves. Construction links the shipped data folder into a temporary working
 * folder, and Start forks Xvfb first and then the game. Every input helper waits for the game's
 * window id before it focuses the window and sends events. PollExit is the one place that reaps
 * the child and records its exit code, so the destructor, Signal, WaitForExit and the waiting
 * loops all go through it. Timing helpers scale their waits by the frame times the game reports in
 * its log.
 */
#include "tests/support/GameProcess.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Collects the command's whole standard output in 512-byte pieces. The exit code is -1 when popen
// fails or when the shell did not exit normally, for example when a signal killed it; any output
// read so far is still returned.
std::string RunCommand(const std::string& command, int* exitCode) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (exitCode) *exitCode = -1;
        return output;
    }
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe)) output += buffer;
    const int status = pclose(pipe);
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

GameProcess::GameProcess() {
    // The game finds its data relative to its working folder, so a link to the repository's data
    // folder stands in for a copy; LinkDataWithout can later replace this link with a folder of
    // narrower links.
    fs::create_directory_symlink(fs::path(ORVANE_SOURCE_DIR) / "data", m_WorkDir.Path() / "data");
}

GameProcess::~GameProcess() {
    // Only a child that has not yet been reaped is killed and waited for, so the exit already
    // recorded by PollExit is not waited for a second time.
    if (m_Pid > 0 && !PollExit()) {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
    // Xvfb is stopped only after the game is gone, so the game never loses its display while it
    // still runs.
    if (m_XvfbPid > 0) {
        kill(m_XvfbPid, SIGTERM);
        waitpid(m_XvfbPid, nullptr, 0);
    }
}

bool GameProcess::StartDisplay() {
    int fds[2];
    // With -displayfd, Xvfb chooses a free display number itself and writes it to the pipe, so
    // tests running side by side never collide on a fixed number.
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // If exec fails, the child exits and its write end closes, so the parent's read sees end
        // of file, reads nothing, and StartDisplay returns false.
        _exit(127);
    }
    // The parent must drop its own copy of the write end; otherwise a Xvfb that dies without
    // writing would leave the read loop below blocked forever.
    close(fds[1]);
    m_XvfbPid = pid;
    // Xvfb writes its display number to the descriptor once it accepts connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    m_Display = ":" + number;
    return true;
}

std::string GameProcess::OnDisplay(const std::string& command) const {
    return "DISPLAY=" + m_Display + " " + command;
}

// Returns true as soon as the fork succeeds. A failed chdir, redirect or exec only shows up later,
// as exit code 127 through PollExit.
bool GameProcess::Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    if (!StartDisplay()) return false;
    const std::string binary = ORVANE_BINARY;
    const std::string workDir = m_WorkDir.Path().string();
    const std::string outputPath = (m_WorkDir.Path() / "stdout.txt").string();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (chdir(workDir.c_str()) != 0) _exit(127);
        if (!freopen(outputPath.c_str(), "w", stdout)) _exit(127);
        // Standard error is pointed at the same stdout.txt, so both streams land in one file in
        // the working folder.
        dup2(fileno(stdout), STDERR_FILENO);
        setenv("SDL_AUDIO_DRIVER", "dummy", 1);
        setenv("DISPLAY", m_Display.c_str(), 1);
        // Pictures are checked in the renderers' own colours; a test of the post-processing
        // switches it on itself.
        setenv("ORVANE_POSTFX", "0", 1);
        // The god rays cost about 100 ms a frame under llvmpipe: off unless a test asks for them.
        setenv("ORVANE_GOD_RAYS", "0", 1);
        // Straight into the world: a test of the front end walks it with ORVANE_SKIP_FRONT_END=0.
        setenv("ORVANE_SKIP_FRONT_END", "1", 1);
        // The test's variables are set after the defaults above, so a test can override
        // ORVANE_POSTFX, ORVANE_GOD_RAYS or ORVANE_SKIP_FRONT_END.
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        // argv[0] is the binary path. The pointers stay valid until execv because the strings live
        // in this child's copy of the parent's memory.
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    m_Pid = pid;
    return true;
}

// waitpid with WNOHANG never blocks. Once the child is reaped, m_Exited latches, because a reaped
// pid cannot be waited for again; a signal death is recorded as -1.
bool GameProcess::PollExit() {
    if (m_Exited) return true;
    if (m_Pid <= 0) return false;
    int status = 0;
    if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
        m_Exited = true;
        m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return m_Exited;
}

std::string GameProcess::Log() const {
    return ReadTextFile(m_WorkDir.Path() / "crash_log.txt");
}

std::vector<std::string> GameProcess::LogMessages() const {
    std::vector<std::string> messages;
    std::istringstream in(Log());
    std::string line;
    // "[12:00:00.000] [INFO] hi" has "] [" at 13, so the search for "] " starts at 16 and finds
    // 20, and the message is "hi". A line with no closing "] " after the level is kept whole.
    while (std::getline(in, line)) {
        // "[HH:MM:SS.mmm] [LEVEL] message"
        const size_t levelEnd = line.find("] ", line.find("] [") + 3);
        messages.push_back(levelEnd == std::string::npos ? line : line.substr(levelEnd + 2));
    }
    return messages;
}

std::string UnexpectedErrors(const std::string& log) {
    static const std::string kNoMusic = "[ERROR] Failed to open OGG file. Music will not play. Error: 0";
    std::string errors;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        // Keeps each line holding "[ERROR]" except the known music line, and ends each kept line
        // with "\n".
        if (line.find("[ERROR]") == std::string::npos || line.find(kNoMusic) != std::string::npos) continue;
        errors += line + "\n";
    }
    return errors;
}

bool GameProcess::WaitForLogLine(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Log().find(text) != std::string::npos) return true;
        // After the game has exited, the log is read once more, because the line may have been
        // written just before it ended.
        if (PollExit()) return Log().find(text) != std::string::npos;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

unsigned long GameProcess::WaitForWindow(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The id is cached, so only the first call searches. The loop stops early when the game has
    // exited.
    while (m_WindowId == 0 && std::chrono::steady_clock::now() < deadline && !PollExit()) {
        const std::string ids = RunCommand(OnDisplay("xdotool search --onlyvisible --pid " + std::to_string(m_Pid) + " 2>/dev/null"));
        // stoul reads the first number and stops at the newline, so when xdotool lists several
        // windows the first one is taken.
        if (!ids.empty()) m_WindowId = std::stoul(ids);
        else std::this_thread::sleep_for(100ms);
    }
    return m_WindowId;
}

bool GameProcess::PressKey(const std::string& key) {
    // Held for a moment: the game reads keys once a frame, and on a loaded machine a press and
    // release that arrive within one slow frame would never be seen as down.
    if (!SendKey("keydown", key)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return SendKey("keyup", key);
}

bool GameProcess::KeyDown(const std::string& key) {
    return SendKey("keydown", key);
}

bool GameProcess::KeyUp(const std::string& key) {
    return SendKey("keyup", key);
}

bool GameProcess::SendKey(const std::string& action, const std::string& key) {
    return Xdotool(action + " " + key);
}

bool GameProcess::Xdotool(const std::string& arguments) {
    if (WaitForWindow() == 0) return false;
    int code = -1;
    // Real input events through XTEST to the focused window: SDL ignores synthetic (sent) events.
    RunCommand(OnDisplay("xdotool windowfocus --sync " + std::to_string(m_WindowId) + " >/dev/null 2>&1; ") +
                   OnDisplay("xdotool " + arguments),
               &code);
    return code == 0;
}

bool GameProcess::HoldKey(const std::string& key, std::chrono::milliseconds duration) {
    if (WaitForWindow() == 0) return false;
    int code = -1;
    // The whole hold is one xdotool run, so starting a shell or a process does not stretch it. For
    // example, 250 ms becomes "sleep 0.250000".
    const double seconds = static_cast<double>(duration.count()) / 1000.0;
    RunCommand(OnDisplay("xdotool windowfocus --sync " + std::to_string(m_WindowId) + " >/dev/null 2>&1; ") +
                   OnDisplay("xdotool keydown " + key + " sleep " + std::to_string(seconds) + " keyup " + key),
               &code);
    return code == 0;
}

double GameProcess::FrameMilliseconds(bool worst) const {
    // "[PERF] N frames avg=12.34ms worst=56.78ms ..."
    const std::string log = Log();
    const std::string field = worst ? "worst=" : "avg=";
    // Uses the last "[PERF]" line. atof stops at "ms", so "avg=12.34ms" gives 12.34, and 100 is
    // returned before any report exists.
    const size_t perf = log.rfind("[PERF]");
    const size_t at = perf == std::string::npos ? perf : log.find(field, perf);
    return at == std::string::npos ? 100.0 : std::atof(log.c_str() + at + field.size());
}

void GameProcess::WaitFrames(int frames) {
    // The wait is truncated to whole milliseconds. For example, 16.6 ms times 5 frames gives 83
    // ms, which the floor raises to 200 ms.
    const auto wait = std::chrono::milliseconds(static_cast<long long>(FrameMilliseconds() * frames));
    std::this_thread::sleep_for(std::max<std::chrono::milliseconds>(wait, 200ms));
}

bool GameProcess::PressKeyForFrames(const std::string& key, int frames) {
    // Let go before the X server's key repeat starts (660 ms by default): a repeated key would
    // arrive as further presses.
    const auto hold = std::chrono::milliseconds(static_cast<long long>(FrameMilliseconds(true) * frames));
    return HoldKey(key, std::clamp<std::chrono::milliseconds>(hold, 150ms, 500ms));
}

bool GameProcess::TypeText(const std::string& text) {
    if (WaitForWindow() == 0) return false;
    int code = -1;
    std::string quoted = "'";
    // Wraps the text in single quotes for sh and turns each quote into '\'' (close the quote, add
    // an escaped quote, reopen), so "it's" becomes 'it'\''s'.
    for (const char c : text) quoted += (c == '\'' ? std::string("'\\''") : std::string(1, c));
    quoted += "'";
    RunCommand(OnDisplay("xdotool windowfocus --sync " + std::to_string(m_WindowId) + " >/dev/null 2>&1; ") +
                   OnDisplay("xdotool type --delay 40 " + quoted),
               &code);
    return code == 0;
}

bool GameProcess::Click(int x, int y, const std::string& modifier) {
    if (WaitForWindow() == 0) return false;
    int code = -1;
    const std::string down = modifier.empty() ? "" : " keydown " + modifier;
    const std::string up = modifier.empty() ? "" : " keyup " + modifier;
    // Coordinates are relative to the window. --sync waits until the pointer has arrived, and the
    // modifier is pressed and released around the click within the same xdotool run. Unlike the
    // other helpers, this one does not focus the window first.
    RunCommand(OnDisplay("xdotool mousemove --sync --window " + std::to_string(m_WindowId) + " " + std::to_string(x) +
                         " " + std::to_string(y) + down + " click 1" + up),
               &code);
    return code == 0;
}

bool GameProcess::MoveMouse(int x, int y) {
    if (WaitForWindow() == 0) return false;
    return Xdotool("mousemove --window " + std::to_string(m_WindowId) + " " + std::to_string(x) + " " + std::to_string(y));
}

bool GameProcess::MouseDown(int button) {
    return Xdotool("mousedown " + std::to_string(button));
}

bool GameProcess::MouseUp(int button) {
    return Xdotool("mouseup " + std::to_string(button));
}

bool GameProcess::PressKeyUntilLogLine(const std::string& key, const std::string& text, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Gives up at once when a press cannot be sent. Because WaitForLogLine searches the whole
        // log, text that is already present counts as success.
        if (!PressKey(key)) return false;
        if (WaitForLogLine(text, std::chrono::seconds(5))) return true;  // slow under the sanitizers
    }
    return false;
}

GameScreenshot GameProcess::TakeScreenshot() {
    GameScreenshot shot;
    // A game may take several: wait for one more "saved" line than before, and read the file it
    // names (two shots within one second share a name, the later one replacing the earlier).
    static const std::string kSaved = "Screenshot saved: ";
    // Counts every "saved" line, restarting each search one character past the last match.
    const auto savedCount = [this] {
        const std::string log = Log();
        int count = 0;
        for (size_t at = log.find(kSaved); at != std::string::npos; at = log.find(kSaved, at + 1)) ++count;
        return count;
    };
    const int before = savedCount();
    bool saved = false;
    for (int attempt = 0; attempt < 8 && !saved; ++attempt) {
        // Each retry holds F12 one frame longer (2, 3, … up to 9) and then waits up to 5 s for a
        // new "saved" line.
        if (!PressKeyForFrames("F12", 2 + attempt)) break;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!(saved = savedCount() > before) && std::chrono::steady_clock::now() < deadline && !PollExit()) {
            std::this_thread::sleep_for(50ms);
        }
    }
    // EXPECT rather than ASSERT, so the function goes on and returns an empty shot.
    EXPECT_TRUE(saved) << Log();
    const std::string log = Log();
    const size_t at = log.rfind(kSaved);
    // When the name ends the log with no newline, end is npos and the oversized length passed to
    // substr takes the rest of the log.
    const size_t end = at == std::string::npos ? at : log.find_first_of("\r\n", at);
    const fs::path newest = at == std::string::npos
                                ? fs::path()
                                : m_WorkDir.Path() / log.substr(at + kSaved.size(), end - at - kSaved.size());
    int channels = 0;
    unsigned char* data =
        newest.empty() ? nullptr : stbi_load(newest.string().c_str(), &shot.width, &shot.height, &channels, 4);
    EXPECT_NE(data, nullptr) << "no readable screenshot: " << newest;
    if (!data) return shot;
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    for (size_t i = 0; i < shot.pixels.size(); ++i) shot.pixels[i] = {data[i * 4], data[i * 4 + 1], data[i * 4 + 2]};
    stbi_image_free(data);
    return shot;
}

void GameProcess::Signal(int signal) {
    // Signals only a child that has not been reaped, so no signal goes to a pid that has already
    // been waited for.
    if (m_Pid > 0 && !PollExit()) kill(m_Pid, signal);
}

int GameProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls every 20 ms. A signal death also returns -1, just as a time-out does.
    while (!PollExit()) {
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(20ms);
    }
    return m_ExitCode;
}

void LinkDataWithout(const std::filesystem::path& workDir, const std::set<std::string>& leftOut,
                     const std::filesystem::path& relative) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(ORVANE_SOURCE_DIR) / "data";
    const fs::path target = workDir / "data" / relative;
    // Only at the top does the data link itself get removed, and a real folder takes its place.
    if (relative.empty()) fs::remove(workDir / "data");
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped / relative)) {
        const fs::path inner = relative / entry.path().filename();
        // Paths are compared in generic form with "/" separators.
        if (leftOut.count(inner.generic_string())) continue;
        // When some left-out path lies inside this entry, the entry becomes a real folder through
        // recursion instead of a link. For example, with {"maps/a.map"}, "maps" is rebuilt with
        // links to everything but a.map, while the other top-level entries are linked whole.
        const bool holdsLeftOut = std::any_of(leftOut.begin(), leftOut.end(), [&](const std::string& path) {
            return path.rfind(inner.generic_string() + "/", 0) == 0;
        });
        if (holdsLeftOut) LinkDataWithout(workDir, leftOut, inner);
        else fs::create_symlink(entry.path(), target / entry.path().filename());
    }
}
