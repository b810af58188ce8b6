// CreatureArt: draws the placeholder sprite sheets of the horse (five coats) and the eagle.
//
// Without these two sheets neither animal is drawn at all (their drawers have no procedural
// figure), so the game ships these until painted art replaces them. Each sheet has the cell size
// the creature manifest gives it (32 x 24) and the four rows every creature sheet has: idle,
// moving (walking; for the eagle flying), a special action (grazing; the eagle's dive) and hurt.
// A row ends at its first empty cell. Facing right; the drawer mirrors for the left.
//
// Every pixel comes from integer arithmetic on fixed tables, so two runs write the same bytes; a
// test regenerates the sheets and compares them with the files under data/.
//
// Writes <root>/data/sprites/enemies/<key>.png for horse, horse_bay, horse_black, horse_white,
// horse_palomino and eagle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace CreatureArt {

constexpr int kCellWidth = 32;
constexpr int kCellHeight = 24;
constexpr int kRows = 4;
constexpr int kColumns = 6;  // the longest row
constexpr int kSheetWidth = kCellWidth * kColumns;
constexpr int kSheetHeight = kCellHeight * kRows;

// Frames in each row, idle first.
constexpr int kHorseFrames[kRows] = {4, 6, 4, 2};
constexpr int kEagleFrames[kRows] = {4, 6, 3, 2};

// The manifest keys of the sheets drawn here, the five horse coats first (in coat order).
const std::vector<std::string>& SheetKeys();

// The RGBA pixels (rows top first) of one sheet by its key; empty for a key not drawn here.
std::vector<std::uint8_t> Draw(const std::string& key);

// Writes every sheet under outputRoot; the paths written relative to outputRoot/data, or empty
// when a file could not be written.
std::vector<std::string> WriteAll(const std::filesystem::path& outputRoot);

} // namespace CreatureArt
