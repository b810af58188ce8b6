// PlayerArt: draws the player's sprite art, its animation timing file and the held-tool icons.
//
// The player is a 28-texel figure in 16 x 32 frames (feet on the bottom row), built from a pose per
// frame: hair, face and eye, shirt and arms, trousers and boots, with a dark outline. Its palette
// follows the sheet's recolour rules: brown hair only above row 14 and brown boots only from row
// 24, a red shirt and blue trousers with their mid tones at the reference brightness, and skin,
// eye and outline colours that no rule takes for a piece of clothing. Every pixel comes from
// integer arithmetic, so two runs write the same bytes; a test regenerates everything and compares.
//
// Writes under <root>/data/: sprites/player_sheet.png (128 x 128: cells 0-1 idle, 2-7 walk, 8 jump,
// 9 fall, 10-12 swing, 13 bow, 14 hurt, 15 swim), sprites/Sprite-<Anim>.png (one strip per
// animation), player_anim.json, and icons/<id>.png (16 x 16, upright, transparent) for every
// tool item.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace PlayerArt {

// Writes every file under outputRoot/data/, reading the tool table from sourceRoot/data/tools.json
// (which kind of head each tool icon gets); the relative paths written, or empty on a failure.
std::vector<std::string> WriteAll(const std::filesystem::path& sourceRoot, const std::filesystem::path& outputRoot);

} // namespace PlayerArt
