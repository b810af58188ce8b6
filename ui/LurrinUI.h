// LurrinUI: the game's pixel-art user-interface skin.
//
// One tilesheet of 32 x 32 pixel tiles ("lurrin_ui-pack-pixel-adventure/Tilesheets/Large tiles/
// Thick outline/tilemap_packed.png" under the data folder) is loaded into one texture at start-up;
// panels, buttons, window frames and progress bars are stretched pieces of it added to Dear ImGui
// draw lists. Without the sheet (missing, unreadable, too small, no GL) every operation draws flat
// rectangles in fixed colours instead, so the game stays usable without the art.
//
// Tiles in use: (0, 0) the parchment panel of most windows, buttons and HUD backgrounds; (3, 0) the
// darker frame of the crafting, hand crafting and alchemy windows; (9, 0) item slots and insets.
// The progress bar uses the fixed art rectangle x 128 .. 224, y 194 .. 222 of the sheet.
//
// Skinned windows: set the next window's background alpha to 0, begin the window, then call
// DrawWindowFrame first so the frame replaces Dear ImGui's own background.
//
// Free functions over file-level state; main thread only (loading needs the GL context, drawing
// happens inside a user-interface frame).
#pragma once

#include <imgui.h>

#include <string>

// A tile of the sheet by column and row; tile (c, r) covers sheet pixels 32c .. 32c + 32 across
// and 32r .. 32r + 32 down.
struct TileCoord {
    int col = 0;
    int row = 0;
};

namespace LurrinUI {

constexpr int kTileSize = 32;
constexpr int kMinSheetWidth = 320;   // ten columns: tile (9, 0) must exist
constexpr int kMinSheetHeight = 224;  // seven rows: the bar art ends at y 222
constexpr const char* kSheetPath = "/lurrin_ui-pack-pixel-adventure/Tilesheets/Large tiles/Thick outline/tilemap_packed.png";

constexpr TileCoord kPanelTile{0, 0};
constexpr TileCoord kDarkPanelTile{3, 0};
constexpr TileCoord kSlotTile{9, 0};

// The colours of the flat look.
constexpr ImU32 kFlatPanelFill = IM_COL32(40, 40, 46, 220);
constexpr ImU32 kFlatPanelOutline = IM_COL32(90, 90, 100, 200);
constexpr ImU32 kFlatBarBase = IM_COL32(28, 18, 14, 210);
constexpr ImU32 kBarHighlight = IM_COL32(255, 255, 255, 46);

// Loads the sheet from baseDir + kSheetPath. Acts on the first call of the process only (until
// Unload): a failed load is not retried.
void Load(const std::string& baseDir);
// Deletes the texture and returns to the never-loaded state.
void Unload();
// The sheet is loaded and skinned drawing is on.
bool IsLoaded();

// Fills min .. max with the nine-slice of one tile: corners of `corner` pixels drawn 1:1 from the
// tile, edges and centre stretched. Nothing when drawList is null.
void DrawNineSlice(ImDrawList* drawList, ImVec2 min, ImVec2 max, TileCoord tile, float corner, ImU32 tint);

// A skinned button at the cursor; a size component of 0 or less fits the label. True in the frame
// it was clicked. id is the Dear ImGui identifier ("##..."), label the text drawn on it.
bool DrawButton(const char* id, const char* label, ImVec2 size, TileCoord tile, ImU32 tint, ImU32 textColour,
                float corner);

// Frames the current window (call between ImGui::Begin and ImGui::End), pad pixels outside it.
void DrawWindowFrame(TileCoord tile, float corner, ImU32 tint, float pad);

// A three-slice bar over min .. max filled to fraction (clamped to 0 .. 1) in fillColour; the frame
// art is tinted. Nothing when drawList is null or the rectangle is empty.
void DrawProgressBar(ImDrawList* drawList, ImVec2 min, ImVec2 max, float fraction, ImU32 fillColour, ImU32 tint);

// The tint a button draws with: red, green and blue scaled by factor (truncated, capped at 255),
// alpha kept.
ImU32 ScaleTint(ImU32 tint, float factor);

} // namespace LurrinUI
