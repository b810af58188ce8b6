// WorldRenderer: the creature, boss, eagle, trophy and arrow drawers.
//
// The drawing of each kind comes with that kind; until then these take their records and draw
// nothing, so the render pass can already call every drawer in its order. The eagle snare, the
// trophies and the arrows are drawn in WorldRendererOverlays.cpp.
#include "render/WorldRenderer.h"

void WorldRenderer::RenderEnemies(const std::vector<SlimeRenderInfo>&, const Camera&, const Window&) {}
void WorldRenderer::RenderBats(const std::vector<BatRenderInfo>&, const Camera&, const Window&) {}
void WorldRenderer::RenderGloomgardenFlora(const std::vector<GloomgardenRenderInfo>&, const Camera&, const Window&) {}
void WorldRenderer::RenderWorms(const std::vector<WormRenderInfo>&, const Camera&, const Window&) {}
void WorldRenderer::RenderScorpions(const std::vector<ScorpionRenderInfo>&, const Camera&, const Window&) {}
void WorldRenderer::RenderPhantoms(const std::vector<PhantomRenderInfo>&, const Camera&, const Window&) {}
void WorldRenderer::RenderAlienDrones(const std::vector<AlienDroneRenderInfo>&, const Camera&, const Window&) {}
void WorldRenderer::RenderVoidCrawlers(const std::vector<VoidCrawlerRenderInfo>&, const Camera&, const Window&) {}
void WorldRenderer::RenderMeteoriteGolems(const std::vector<MeteoriteGolemRenderInfo>&, const Camera&, const Window&) {}
void WorldRenderer::RenderAnimals(const std::vector<AnimalRenderInfo>&, const Camera&, const Window&) {}
void WorldRenderer::RenderGuardian(const GuardianRenderInfo&, const Camera&, const Window&) {}
void WorldRenderer::RenderSlimeKing(const SlimeKingRenderInfo&, const Camera&, const Window&) {}
void WorldRenderer::RenderSpaceEye(const SpaceEyeRenderInfo&, const Camera&, const Window&) {}
void WorldRenderer::RenderDeepShark(const DeepSharkRenderInfo&, const Camera&, const Window&) {}
void WorldRenderer::RenderLeviathan(const LeviathanRenderInfo&, const Camera&, const Window&) {}
void WorldRenderer::RenderColossus(const ColossusRenderInfo&, const Camera&, const Window&) {}
void WorldRenderer::RenderSporeMother(const SporeMotherRenderInfo&, const Camera&, const Window&) {}
void WorldRenderer::RenderEagle(const EagleRenderInfo&, const Camera&, const Window&) {}

void WorldRenderer::RenderAimTrajectory(const std::vector<TrajectoryPoint>& points, float originX, float originY,
                                        float aimX, float aimY, float, float, const Camera& camera,
                                        const Window& window) {
    std::vector<std::pair<float, float>> pairs;
    pairs.reserve(points.size());
    for (const TrajectoryPoint& point : points) pairs.emplace_back(point.x, point.y);
    RenderAimTrajectory(pairs, originX, originY, aimX, aimY, camera, window);
}
