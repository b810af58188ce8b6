/*
 * Provides file-system helpers for tests: a uniquely named temporary folder deleted on
 * destruction, a scoped working-directory change, whole-file readers and a writer, and placement
 * of the repository's data folder into a test folder.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    // The steady-clock stamp and the atomic counter together keep two folders made at the same
    // clock tick, even on different threads, from getting the same name.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_Path = fs::temp_directory_path() /
             (prefix + "-" + std::to_string(stamp) + "-" + std::to_string(counter.fetch_add(1)));
    fs::create_directories(m_Path);
}

TempDir::~TempDir() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code error;
    fs::remove_all(m_Path, error);
}

ScopedWorkingDir::ScopedWorkingDir(const fs::path& dir) : m_Previous(fs::current_path()) {
    fs::current_path(dir);
}

ScopedWorkingDir::~ScopedWorkingDir() {
    std::error_code error;
    // Same here: failing to restore the directory is ignored, not thrown.
    fs::current_path(m_Previous, error);
}

std::string ReadTextFile(const fs::path& path) {
    // Text mode, so that lines end in '\n' alone on every system (Windows writes CR LF).
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReadBinaryFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteTextFile(const fs::path& path, const std::string& text) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    // Binary mode writes the text's bytes unchanged, so '\n' is never turned into CR LF.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void PlaceShippedData(const fs::path& folder) {
    const fs::path shipped = fs::path(ORVANE_SOURCE_DIR) / "data";
    std::error_code linkError;
    // A failed link is reported through linkError instead of thrown, and a recursive copy takes
    // its place.
    fs::create_directory_symlink(shipped, folder / "data", linkError);
    if (linkError) fs::copy(shipped, folder / "data", fs::copy_options::recursive);
}
