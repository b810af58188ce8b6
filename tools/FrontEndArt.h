// FrontEndArt: draws the front end's pictures: the seven amulet strips, the splash picture and the
// backgrounds of the main menu and the load-session screen.
//
// Every pixel comes from integer arithmetic on its position, so two runs write the same bytes; a
// test regenerates everything and compares it with the files under data/. An amulet strip is six
// square 16 x 16 frames side by side (96 x 16), a glint crossing the gem from frame to frame; the
// three screen pictures are 640 x 360 (16:9), scaled up by the screens.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace FrontEndArt {

constexpr int kAmuletCount = 7;
constexpr int kAmuletFrames = 6;
constexpr int kAmuletFrameSize = 16;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 360;

// Writes every picture under outputRoot/data/; the relative paths written (under data/), or empty
// when a file cannot be written.
std::vector<std::string> WriteAll(const std::filesystem::path& outputRoot);

} // namespace FrontEndArt
