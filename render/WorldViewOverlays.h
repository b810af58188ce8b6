// WorldViewOverlays: the developer views over the world that the editor switches and the world
// renderer reads: the chunk grid and a false-colour debug view of the cells.
#pragma once

enum class DebugViewMode : int {
    None = 0,
    Material = 1,   // red, green or blue by the cell's strongest channel
    Health = 2,     // brightness stands in for health (damaged cells are drawn darker)
    Collision = 3,  // every non-air cell in one cyan
    Structure = 4,  // structure-tinted cells stand out, plain materials are grey
};

struct WorldViewOverlays {
    bool showChunkGrid = false;  // outline every visible chunk
    int debugViewMode = 0;       // a DebugViewMode; 0 draws no debug view
};
