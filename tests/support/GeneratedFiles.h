// GeneratedFiles: checking that a content generator still writes the files the repository ships.
//
// The art generators draw committed pictures; a test runs one into a temporary folder and compares
// each file it reports with the committed copy, so a change to the drawing code cannot drift from
// the shipped data unnoticed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The whole file as bytes; empty when it is missing or unreadable.
std::string ReadFileBytes(const std::filesystem::path& path);

// For each file (a path relative to both roots): the fresh run wrote it, the repository has it,
// and the two are byte for byte the same. generator names the tool to rerun in the failure text.
void ExpectRegeneratesSameFiles(const std::filesystem::path& shippedRoot, const std::filesystem::path& freshRoot,
                                const std::vector<std::string>& files, const std::string& generator);

// A shipped PNG read as RGBA, for tests that check what a generator drew; empty (0 x 0) when the
// file is missing or unreadable.
struct LoadedPicture {
    std::vector<std::uint8_t> rgba;  // row-major, four bytes a pixel
    int width = 0;
    int height = 0;

    explicit LoadedPicture(const std::filesystem::path& path);
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    // Sum of channel differences between two pixels.
    int Difference(int x0, int y0, int x1, int y1) const;
};
