// WorldRenderer: the small overlays over the world (arrows, furniture icons, the eagle snare, the
// aim preview and the cabin's trophies), all flat shapes through the line program.
#include "render/WorldRenderer.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/Window.h"
#include "render/FurnitureIcons.h"
#include "render/WorldOverlayShapes.h"
#include "world/World.h"

namespace {

// Column-major 4×4 identity, uploaded as the line program's model matrix so overlay vertices are
// given directly in world coordinates.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

// Every overlay drawer brackets its draws with this and EndOverlayPass. It builds the
// view-projection for the window's current size, binds the line program with it, and resets the
// model matrix to identity. The model upload is skipped when its uniform location is negative.
// Standard alpha blending is switched on so the alphas below take effect.
void WorldRenderer::BeginOverlayPass(const Camera& camera, const Window& window) {
    float viewProj[16];
    camera.BuildViewProjection(viewProj, window.GetWidth(), window.GetHeight());
    m_LineProgram.Bind();
    m_LineProgram.SetMat4("u_ViewProj", viewProj);
    if (m_LineModelLocation >= 0) glUniformMatrix4fv(m_LineModelLocation, 1, GL_FALSE, kIdentity);
    glEnable(GL_BLEND);
    CallGlBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Leaves no program bound and blending off, so the next pass starts from that state.
void WorldRenderer::EndOverlayPass() {
    ShaderProgram::Unbind();
    glDisable(GL_BLEND);
}

void WorldRenderer::RenderProjectiles(const std::vector<ProjectileSprite>& arrows, const Camera& camera,
                                      const Window& window) {
    // Returns before touching any GL state, so an empty frame costs no pass at all.
    if (!m_Initialized || arrows.empty()) return;
    WorldOverlayShapes::ArrowLists lists;
    WorldOverlayShapes::BuildArrows(arrows, lists);
    BeginOverlayPass(camera, window);
    // Each list is one colour in one call, and later calls paint over earlier ones: heads over
    // fletchings over shafts.
    DrawSolidTriangles(lists.shafts, 0.55f, 0.38f, 0.18f, 1.0f);
    DrawSolidTriangles(lists.fletchings, 0.4f, 0.32f, 0.25f, 0.9f);
    DrawSolidTriangles(lists.heads, 0.95f, 0.82f, 0.25f, 1.0f);
    EndOverlayPass();
}

void WorldRenderer::RenderFurnitureIcons(World& world, const Camera& camera, const Window& window) {
    if (!m_Initialized) return;
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    camera.GetVisibleBounds(left, right, top, bottom, window.GetWidth(), window.GetHeight());
    // The furniture is rescanned on every call, before the visible icons inside the camera bounds
    // are collected.
    world.ScanFurniture();
    std::vector<ColoredRect> pixels;
    FurnitureIcons::CollectVisibleIcons(world, left, right, top, bottom, pixels);
    BeginOverlayPass(camera, window);
    // The pass still begins and ends when no icon is visible; only the draw is skipped.
    if (!pixels.empty()) DrawColoredRects(pixels);
    EndOverlayPass();
}

void WorldRenderer::RenderEagleSnare(const EagleSnareInfo& snare, const Camera& camera, const Window& window) {
    if (!m_Initialized || !snare.placed) return;
    const float x = snare.x, y = snare.y;
    // The snare is built around (x, y): a slab 6 units wide and 1 unit thick, two posts 0.8 units
    // wide running 2 units from y toward y - 2, and a red bait 1.6 by 1.2 units centred on x.
    std::vector<ColoredRect> parts = {
        {x - 3.0f, y + 1.0f, x + 3.0f, y, 0.45f, 0.30f, 0.15f, 0.95f},          // base
        {x - 3.0f, y, x - 2.2f, y - 2.0f, 0.45f, 0.30f, 0.15f, 0.95f},          // left post
        {x + 2.2f, y, x + 3.0f, y - 2.0f, 0.45f, 0.30f, 0.15f, 0.95f},          // right post
        {x - 0.8f, y, x + 0.8f, y - 1.2f, 0.85f, 0.20f, 0.15f, 1.0f},           // bait
    };
    BeginOverlayPass(camera, window);
    DrawColoredRects(parts);
    EndOverlayPass();
}

void WorldRenderer::RenderAimTrajectory(const std::vector<std::pair<float, float>>& points, float startX,
                                        float startY, float endX, float endY, const Camera& camera,
                                        const Window& window) {
    if (!m_Initialized) return;
    BeginOverlayPass(camera, window);
    // The straight aim line goes down first, so the dots are drawn over it.
    DrawLineSegment(startX, startY, endX, endY, 0.72f, 0.6f, 0.38f, 0.85f);
    const int count = static_cast<int>(points.size());
    std::vector<float> dots;
    // The points are split into four quarters by QuarterBegin and QuarterEnd. Within each quarter
    // only every second point gets a dot, and the whole quarter is drawn in one call with its own
    // alpha from kAimDotAlpha. With no points the loop never runs, so only the line is drawn.
    for (int quarter = 0; quarter < 4 && count > 0; ++quarter) {
        dots.clear();
        const int end = WorldOverlayShapes::QuarterEnd(quarter, count);
        for (int i = WorldOverlayShapes::QuarterBegin(quarter, count); i < end; i += 2) {
            WorldOverlayShapes::AppendDot(dots, points[static_cast<std::size_t>(i)].first,
                                          points[static_cast<std::size_t>(i)].second);
        }
        DrawSolidTriangles(dots, 1.0f, 0.82f, 0.15f, WorldOverlayShapes::kAimDotAlpha[quarter]);
    }
    EndOverlayPass();
}

void WorldRenderer::RenderCabinTrophies(const CabinRenderInfo& cabin, const Camera& camera, const Window& window) {
    if (!m_Initialized || !cabin.placed) return;
    std::vector<ColoredRect> squares;
    WorldOverlayShapes::BuildTrophySquares(cabin, squares);
    // No pass is begun when the cabin yields no trophy squares.
    if (squares.empty()) return;
    BeginOverlayPass(camera, window);
    DrawColoredRects(squares);
    EndOverlayPass();
}
