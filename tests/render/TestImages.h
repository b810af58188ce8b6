// TestImages: small RGBA pictures written as PNG files for the loaders' tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

struct TestRgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Writes a width x height PNG whose pixel (x, y) is pixel(x, y); creates the folders.
void WriteTestPng(const std::filesystem::path& path, int width, int height,
                  const std::function<TestRgba(int x, int y)>& pixel);
