// WorldRenderer: draws the cell world chunk by chunk, and owns what all world drawing shares.
//
// Every chunk the camera sees is drawn as one textured quad (its texel (x, y) lands on world cell
// (x, y)); a chunk that is not loaded yet is requested from the chunk store and left out, so the
// sky shows through until the worker delivers it. Two developer views sit on top: a chunk grid and
// a false-colour debug view. The three programs and the unit quad are shared with the player,
// overlay and creature drawers through the shared drawing routines below; the creature sprite
// sheets, the player's sheet and the player drawer's animation record live here. Plain member of
// Application; main thread only, with the GL context current.
#pragma once

#include "core/ShaderProgram.h"
#include "render/CabinRenderInfo.h"
#include "render/ColoredRect.h"
#include "render/CreatureRenderInfo.h"
#include "render/CreatureSpriteSheet.h"
#include "render/EagleSnareInfo.h"
#include "render/HeldItemShapes.h"
#include "render/PlayerAnimator.h"
#include "render/PlayerDrawState.h"
#include "render/PlayerSpriteSheet.h"
#include "render/ProjectileSprite.h"
#include "render/WorldViewOverlays.h"
#include "world/CellPictureDrawer.h"

#include <utility>
#include <vector>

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

    // The player: glider, body (sprite frame or procedural pixels), sled, jetpack, rocket and the
    // held item, once per frame in the world pass. Loads the sheet on its first call.
    void RenderPlayer(const PlayerDrawState& player, const Camera& camera, const Window& window, float dt);

    // Small world overlays (WorldRendererOverlays.cpp): flying arrows, the icons over placed
    // furniture (from RenderWorld; found flags of anchors whose cell is gone are cleared), the eagle
    // snare, the aim preview of a throwable and the cabin's trophy shelf. Each does nothing before
    // Initialize has succeeded.
    void RenderProjectiles(const std::vector<ProjectileSprite>& arrows, const Camera& camera, const Window& window);
    void RenderFurnitureIcons(World& world, const Camera& camera, const Window& window);
    void RenderEagleSnare(const EagleSnareInfo& snare, const Camera& camera, const Window& window);
    void RenderAimTrajectory(const std::vector<std::pair<float, float>>& points, float startX, float startY, float endX,
                             float endY, const Camera& camera, const Window& window);
    void RenderCabinTrophies(const CabinRenderInfo& cabin, const Camera& camera, const Window& window);

    // Draws a pixel buffer into the world, one texel per cell, its top-left corner at (x, y). The
    // caller uploads its changes first and owns the blend state.
    void DrawPixelBuffer(PixelBuffer& buffer, float x, float y, const Camera& camera, const Window& window);
    // The same, blended over the world so that empty cells stay clear (bodies and vessels).
    void DrawCellPicture(PixelBuffer& picture, float x, float y, const Camera& camera, const Window& window) override;

    // The chunks that intersect the camera's view of a viewport of this size.
    static ChunkRange VisibleChunks(const Camera& camera, int viewportWidth, int viewportHeight);

    CreatureSpriteSheet& CreatureSheets() { return m_CreatureSheets; }
    PlayerSpriteSheet& PlayerSheet() { return m_PlayerSheet; }
    // Draw calls of the last RenderPlayer (for the benchmarks).
    int LastPlayerDrawCalls() const { return m_PlayerDrawCalls; }

    // Shared drawing routines of the procedural drawers. The Add routines only append to a list
    // (no GL); the Draw routines expect the line program bound with u_ViewProj and u_Model set and
    // blending on, and change only u_Color.
    static constexpr float kShadeJitter = 0.08f;        // AddShadedRect, AddShadedRectInline
    static constexpr float kShadeJitterStrong = 0.10f;  // AddShadedRectStrong
    // One rectangle whose colour is scaled by 1 + jitter x ShadeJitter of its top-left cell,
    // clamped to 0 .. 1; the alpha is a x alphaFactor, never jittered.
    static void AddShadedRectJitter(std::vector<ColoredRect>& rects, float x, float y, float w, float h, float r,
                                    float g, float b, float a, float jitter);
    static void AddShadedRectFade(std::vector<ColoredRect>& rects, float x, float y, float w, float h, float r,
                                  float g, float b, float a, float jitter, float alphaFactor);
    static void AddShadedRect(std::vector<ColoredRect>& rects, float x, float y, float w, float h, float r, float g,
                              float b, float a);
    static void AddShadedRectInline(std::vector<ColoredRect>& rects, float x, float y, float w, float h, float r,
                                    float g, float b, float a);
    static void AddShadedRectStrong(std::vector<ColoredRect>& rects, float x, float y, float w, float h, float r,
                                    float g, float b, float a);
    static void AddPixelRect(std::vector<ColoredRect>& rects, float x, float y, float r, float g, float b, float a);
    static void AddPlayerPixel(const PlayerPixelPen& pen, float lx, float ly, float r, float g, float b, float jitter,
                               float a);
    static void AddPlayerPixelAt(const PlayerPixelPen& pen, int lx, int ly, float r, float g, float b, float jitter,
                                 float a);
    void DrawColoredRects(const std::vector<ColoredRect>& rects);
    void FlushColoredRects(std::vector<ColoredRect>& rects);
    void DrawSolidTriangles(const std::vector<float>& vertices, float r, float g, float b, float a);
    void DrawTriangleList(const std::vector<float>& vertices);
    void DrawLineSegment(float x0, float y0, float x1, float y1, float r, float g, float b, float a);
    // One frame of a creature sheet (frame = fps x time, wrapping), centred on x and standing on
    // y + frameH, scaled about that line, mirrored for facing < 0, tinted by the flash. An empty
    // row falls back to row 0; an unloaded sheet draws nothing. Leaves no program bound.
    void DrawCreatureSprite(CreatureSpriteId id, int row, float time, float fps, int facing, float x, float y,
                            float frameW, float frameH, float scale, const float viewProj[16], float flash, float fr,
                            float fg, float fb);

    // The creature, boss, eagle and trophy drawers, each from the records its system built this
    // frame. The creature drawers also queue the health bars of the creatures they draw.
    void RenderEnemies(const std::vector<SlimeRenderInfo>& slimes, const Camera& camera, const Window& window);
    void RenderBats(const std::vector<BatRenderInfo>& bats, const Camera& camera, const Window& window);
    void RenderGloomgardenFlora(const std::vector<GloomgardenRenderInfo>& flora, const Camera& camera,
                                const Window& window);
    void RenderWorms(const std::vector<WormRenderInfo>& worms, const Camera& camera, const Window& window);
    void RenderScorpions(const std::vector<ScorpionRenderInfo>& scorpions, const Camera& camera, const Window& window);
    void RenderPhantoms(const std::vector<PhantomRenderInfo>& phantoms, const Camera& camera, const Window& window);
    void RenderAlienDrones(const std::vector<AlienDroneRenderInfo>& drones, const Camera& camera, const Window& window);
    void RenderVoidCrawlers(const std::vector<VoidCrawlerRenderInfo>& crawlers, const Camera& camera,
                            const Window& window);
    void RenderMeteoriteGolems(const std::vector<MeteoriteGolemRenderInfo>& golems, const Camera& camera,
                               const Window& window);
    void RenderAnimals(const std::vector<AnimalRenderInfo>& animals, const Camera& camera, const Window& window);
    void RenderGuardian(const GuardianRenderInfo& boss, const Camera& camera, const Window& window);
    void RenderSlimeKing(const SlimeKingRenderInfo& boss, const Camera& camera, const Window& window);
    void RenderSpaceEye(const SpaceEyeRenderInfo& boss, const Camera& camera, const Window& window);
    void RenderDeepShark(const DeepSharkRenderInfo& boss, const Camera& camera, const Window& window);
    void RenderLeviathan(const LeviathanRenderInfo& boss, const Camera& camera, const Window& window);
    void RenderColossus(const ColossusRenderInfo& boss, const Camera& camera, const Window& window);
    void RenderSporeMother(const SporeMotherRenderInfo& boss, const Camera& camera, const Window& window);
    // Nothing when the record is not visible.
    void RenderEagle(const EagleRenderInfo& eagle, const Camera& camera, const Window& window);
    // The bow's trajectory points, drawn as the aim preview above (the launch direction is not needed).
    void RenderAimTrajectory(const std::vector<TrajectoryPoint>& points, float originX, float originY, float aimX,
                             float aimY, float launchDirX, float launchDirY, const Camera& camera,
                             const Window& window);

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
    // One temporary vertex array of float pairs: uploaded, drawn by draw(), deleted.
    template <typename Draw>
    void DrawTemporaryVertices(const float* vertices, std::size_t floatCount, Draw&& draw);
    void SetLineColor(float r, float g, float b, float a);
    // One shape of float pairs in one colour (a GL primitive mode), through a temporary array.
    void DrawShape(unsigned mode, const float* points, int pointCount, float r, float g, float b, float a);
    // The frame the overlay passes share: the line program with the camera's view-projection and an
    // identity u_Model, blending on; EndOverlayPass unbinds and switches blending off.
    void BeginOverlayPass(const Camera& camera, const Window& window);
    void EndOverlayPass();
    void DrawPlayerSprite(const PlayerDrawState& player, const struct PlayerPassContext& pass, float dt);
    void DrawHeldItem(const PlayerDrawState& player, const struct PlayerPassContext& pass);

    CreatureSpriteSheet m_CreatureSheets;  // frames of the creature drawers
    PlayerSpriteSheet m_PlayerSheet;       // the player's frames, loaded on the first RenderPlayer
    bool m_PlayerSheetLoadAttempted = false;  // RenderPlayer has tried the sheet (never retried)
    float m_PlayerViewProj[16] = {};       // the view-projection of the current player pass
    HeldItemDrawing m_HeldDrawing;         // the held item's shapes, kept for their storage
    PlayerAnimator m_PlayerAnimator;       // the one-shot animation record of the player drawer
    std::vector<ColoredRect> m_PlayerRects;  // the player drawer's list, kept for its storage
    int m_LineColorLocation = -1;          // u_Color of the line program
    int m_LineModelLocation = -1;          // u_Model of the line program
    int m_PlayerDrawCalls = 0;             // draw calls of the last RenderPlayer
};
