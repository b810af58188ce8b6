// TipsAndFacts: the loading tips and the menu's trivia line.
//
// One table of 22 texts: the first ten are tips for the loading screen, picked once when a world
// starts loading; the other twelve are facts about how the world works, cycled by the main menu
// and the load-session screen every nine seconds of program time.
#pragma once

#include <imgui.h>

#include <cstdint>

namespace TipsAndFacts {

constexpr int kTipCount = 10;
constexpr int kFactCount = 12;
constexpr std::uint64_t kFactPeriodMs = 9000;

// Entry 0 .. 21 of the table (an index outside gives "").
const char* Entry(int index);
// The tip for a world that starts loading at this SDL millisecond count.
const char* LoadingTip(std::uint64_t ticksMs);
// The fact the menus show at this SDL millisecond count.
const char* MenuFact(std::uint64_t ticksMs);

} // namespace TipsAndFacts

// Draws the current fact centred on centreX near the bottom of the menu frame, with a dark shadow.
void DrawMenuFactLine(ImDrawList* drawList, float centreX, float offY, float frameHeight, std::uint64_t ticksMs);
