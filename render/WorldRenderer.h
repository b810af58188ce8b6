// WorldRenderer: draws the cell world chunk by chunk, and owns what all world drawing shares.
//
// Every chunk the camera sees is drawn as one textured quad (its texel (x, y) lands on world cell
// (x, y)); a chunk that is not loaded yet is requested from the chunk store and left out, so the
// sky shows through until the worker delivers it. Two developer views sit on top: a chunk grid and
// a false-colour debug view. The three programs and the unit quad are shared with the player,
// overlay and creature drawers, and the creature sprite sheets live here. Plain member of
// Application; main thread only, with the GL context current.
#pragma once

#include "core/ShaderProgram.h"
#include "render/CreatureSpriteSheet.h"
#include "render/WorldViewOverlays.h"
#include "world/CellPictureDrawer.h"

class Camera;
class PixelBuffer;
class Window;
class World;

// The chunks a view touches, both ends inclusive.
struct ChunkRange {
    int cx0 = 0;
    int cx1 = -1;
    int cy0 = 0;
    int cy1 = -1;
};

// What the player drawing needs of the player body; the game update fills it each frame (the
// renderer sits below the gameplay rules and never sees the Player itself).
struct PlayerDrawState {
    float x = 0.0f;          // horizontal centre of the 4 x 8 body box, world cells
    float y = 0.0f;          // top edge of the box; the feet are at y + 8
    float hurtFlash = 0.0f;  // seconds of hurt flash left
    bool dead = false;       // lying dead, waiting for the respawn
};

// glBlendFunc and glDrawArrays, which the shared loader table lacks: looked up by name on the first
// call that finds them and kept. A call whose entry point cannot be found does nothing.
void CallGlBlendFunc(unsigned sfactor, unsigned dfactor);
void CallGlDrawArrays(unsigned mode, int first, int count);

class WorldRenderer : public CellPictureDrawer {
public:
    static constexpr float kChunkSize = 256.0f;  // world cells per chunk side

    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Builds the programs and the quad and loads the creature sheets; true when ready (also when
    // it already was). A program that does not build fails it.
    bool Initialize();
    // Releases this renderer's GL objects and the sheets' frames.
    void Shutdown();
    bool IsInitialized() const { return m_Initialized; }

    // The chunk pass, then the developer views the overlays ask for.
    void RenderWorld(World& world, const Camera& camera, const Window& window, const WorldViewOverlays& overlays);
    void RenderDebugView(World& world, const Camera& camera, const Window& window, int mode);
    void RenderChunkGrid(World& world, const Camera& camera, const Window& window);

    // The player as a flat rectangle of its body box, until the player has its sprites.
    void RenderPlayer(const PlayerDrawState& player, const Camera& camera, const Window& window);

    // Draws a pixel buffer into the world, one texel per cell, its top-left corner at (x, y). The
    // caller uploads its changes first and owns the blend state.
    void DrawPixelBuffer(PixelBuffer& buffer, float x, float y, const Camera& camera, const Window& window);
    // The same, blended over the world so that empty cells stay clear (bodies and vessels).
    void DrawCellPicture(PixelBuffer& picture, float x, float y, const Camera& camera, const Window& window) override;

    // The chunks that intersect the camera's view of a viewport of this size.
    static ChunkRange VisibleChunks(const Camera& camera, int viewportWidth, int viewportHeight);

    CreatureSpriteSheet& CreatureSheets() { return m_CreatureSheets; }

private:
    bool CreatePrograms();
    void CreateQuad();
    void CreateOutline();
    // The view-projection and the range of the chunks visible in the window.
    ChunkRange BeginView(const Camera& camera, const Window& window, float viewProj[16]) const;

    ShaderProgram m_MainProgram;        // textured quad with a flash tint
    ShaderProgram m_LineProgram;        // flat colour
    ShaderProgram m_DebugProgram;       // false-colour chunk view
    unsigned m_QuadVao = 0;             // the unit quad, 256 x 256 model units
    unsigned m_QuadVbo = 0;             // 4 vertices: position, texture coordinate
    unsigned m_QuadIbo = 0;             // 6 indices
    unsigned m_OutlineVao = 0;          // the square outline of a chunk
    unsigned m_OutlineVbo = 0;          // 5 points
    int m_MainModelLocation = -1;       // u_Model of the main program, looked up once for the chunk loop
    int m_DebugModelLocation = -1;      // u_Model of the debug program
    bool m_Initialized = false;         // set by Initialize, cleared by Shutdown
    CreatureSpriteSheet m_CreatureSheets;  // frames of the creature drawers
};
