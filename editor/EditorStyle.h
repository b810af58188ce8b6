// EditorStyle: the one global Dear ImGui style of the program, a light parchment look.
//
// Tan window backgrounds, dark brown text, rounded frames and windows, written once at start-up
// over Dear ImGui's light preset (which the renderer selects). Only the sizes and colours in the
// two tables of EditorStyle.cpp change; every other field keeps the light preset's value. No other
// code writes the global style: windows that need other looks push and pop their own.
#pragma once

struct ImGuiStyle;

namespace EditorStyle {

// Writes the parchment sizes and colours into style.
void Apply(ImGuiStyle& style);

} // namespace EditorStyle
