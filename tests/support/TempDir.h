// TempDir: a fresh folder for one test, removed afterwards; optionally the working directory.
#pragma once

#include <filesystem>
#include <string>

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "orvane-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::string File(const std::string& name) const { return (m_Path / name).string(); }

private:
    std::filesystem::path m_Path;
};

// Makes a folder the working directory for its lifetime (files like "crash_log.txt" and
// "data/..." are relative to it), restoring the previous one afterwards.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::filesystem::path& dir);
    ~ScopedWorkingDir();
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::filesystem::path m_Previous;
};

// Reads a whole file as text ("" when missing).
std::string ReadTextFile(const std::filesystem::path& path);

// Reads a whole file byte for byte ("" when missing).
std::string ReadBinaryFile(const std::filesystem::path& path);

// Writes a text file, creating its folders.
void WriteTextFile(const std::filesystem::path& path, const std::string& text);

// Puts the repository's data/ folder into folder, where the game looks for it: as a link where the
// system makes one, else as a copy (std::filesystem makes no links on Windows).
void PlaceShippedData(const std::filesystem::path& folder);
