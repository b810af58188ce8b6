// CellPictureDrawer: draws a picture of cells into the world.
//
// Bodies and vessels carry their cells as a picture, one texel per cell; the world renderer, above
// the world, draws it (WorldRenderer implements this face), blended so that empty cells stay clear.
#pragma once

class Camera;
class PixelBuffer;
class Window;

class CellPictureDrawer {
public:
    virtual ~CellPictureDrawer() = default;

    // Draws the picture with its top-left corner at world position (x, y), one cell per texel.
    virtual void DrawCellPicture(PixelBuffer& picture, float x, float y, const Camera& camera, const Window& window) = 0;
};
