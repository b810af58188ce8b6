// WorldRenderer::RenderPlayer: the player drawer's pass — glider, body, sled, jetpack, rocket and
// the held item, in that order, with the line program bound and alpha blending on throughout.
#include "render/WorldRenderer.h"

#include "core/Camera.h"
#include "core/FloatToInt.h"
#include "core/GlApi.h"
#include "core/Logger.h"
#include "core/Window.h"
#include "render/HeldItemShapes.h"
#include "render/PlayerPassContext.h"
#include "render/PlayerProceduralBody.h"
#include "render/PlayerVehicleOverlays.h"

#include <algorithm>

namespace {

constexpr std::size_t kPlayerRectReserve = 40;  // body pixels plus the largest overlay

// The sprite's scale: 0.3 world units per texel, the quad being 256 model units a side.
constexpr float kTexelX = 0.01875f;  // 16 texels -> 4.8 units
constexpr float kTexelY = 0.0375f;   // 32 texels -> 9.6 units

void SetModelMatrix(int location, float tx, float ty, float sx, float sy) {
    if (location < 0) return;
    const float model[16] = {sx, 0.0f, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, tx, ty, 0.0f, 1.0f};
    glUniformMatrix4fv(location, 1, GL_FALSE, model);
}

} // namespace

void WorldRenderer::RenderPlayer(const PlayerDrawState& player, const Camera& camera, const Window& window, float dt) {
    if (!m_Initialized) return;
    m_PlayerDrawCalls = 0;
    if (!m_PlayerSheetLoadAttempted) {
        m_PlayerSheetLoadAttempted = true;
        if (!m_PlayerSheet.Load()) {
            Logger::Log(LogLevel::WARN,
                        "WorldRenderer: player sprite sheet failed to load; using legacy procedural body");
        }
    }
    camera.BuildViewProjection(m_PlayerViewProj, window.GetWidth(), window.GetHeight());
    m_LineProgram.Bind();
    m_LineProgram.SetMat4("u_ViewProj", m_PlayerViewProj);
    SetModelMatrix(m_LineModelLocation, 0.0f, 0.0f, 1.0f, 1.0f);
    glEnable(GL_BLEND);
    CallGlBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    if (!player.dead) {
        const PlayerPassContext pass = MakePlayerPassContext(player);
        m_PlayerRects.clear();
        m_PlayerRects.reserve(kPlayerRectReserve);
        if (player.gear.gliding) PlayerVehicleOverlays::AppendGlider(player, pass, m_PlayerRects);
        FlushColoredRects(m_PlayerRects);
        if (m_PlayerSheet.IsLoaded()) {
            DrawPlayerSprite(player, pass, dt);
        } else {
            AppendProceduralPlayerBody(player, pass, m_PlayerRects);
        }
        if (player.gear.sledding) PlayerVehicleOverlays::AppendSled(player, pass, m_PlayerRects);
        if (player.gear.jetpackOn) PlayerVehicleOverlays::AppendJetpack(player, pass, m_PlayerRects);
        if (player.gear.inRocket) PlayerVehicleOverlays::AppendRocket(player, pass, m_PlayerRects);
        FlushColoredRects(m_PlayerRects);  // also the procedural body's pixels
        DrawHeldItem(player, pass);
    }
    ShaderProgram::Unbind();
    glDisable(GL_BLEND);
}

void WorldRenderer::DrawPlayerSprite(const PlayerDrawState& player, const PlayerPassContext& pass, float dt) {
    StripFrameCounts strips{};
    for (int anim = 0; anim < PlayerSpriteSheet::kStripCount; ++anim) {
        strips[static_cast<std::size_t>(anim)] = m_PlayerSheet.StripFrameCount(anim);
    }
    const PlayerAnimChoice choice = m_PlayerAnimator.Step(player, strips, dt);
    // The sheet recomposes only when its key changes, so the levels are whole tenths.
    const int warmLevel = std::clamp(TruncToInt(player.swing * 10.0f), 0, 10);
    const int alphaLevel = std::clamp(TruncToInt(pass.alpha * 10.0f), 0, 10);
    PixelBuffer& frame =
        strips[static_cast<std::size_t>(choice.anim)] > 0
            ? m_PlayerSheet.GetAnimFrame(choice.anim, choice.frame, player.helmet, player.body, player.legs,
                                         player.shoes, warmLevel, alphaLevel)
            : m_PlayerSheet.GetSheetFrame(choice.sheetCell, player.helmet, player.body, player.legs, player.shoes,
                                          warmLevel, alphaLevel);
    if (frame.GetTexture() == 0 && !frame.CreateTexture()) return;
    if (frame.IsDirty()) frame.Upload();

    // Centred on x, the bottom edge on the body's feet; mirrored in place when facing left.
    const bool left = player.facing < 0;
    const float sx = left ? -kTexelX : kTexelX;
    const float tx = left ? player.x + 2.4f : player.x - 2.4f;
    m_MainProgram.Bind();
    m_MainProgram.SetMat4("u_ViewProj", m_PlayerViewProj);
    SetModelMatrix(m_MainModelLocation, tx, pass.y0 - 1.6f, sx, kTexelY);
    m_MainProgram.SetVec4("u_Tint", 0.0f, 0.0f, 0.0f, 0.0f);
    glBindVertexArray(m_QuadVao);
    frame.Bind(0);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++m_PlayerDrawCalls;
    glBindVertexArray(0);
    m_LineProgram.Bind();  // its u_ViewProj and identity u_Model are still set
}

void WorldRenderer::DrawHeldItem(const PlayerDrawState& player, const PlayerPassContext& pass) {
    HeldItemShapes::Build(player, pass.alpha, m_HeldDrawing);
    if (!m_HeldDrawing.squares.empty()) DrawColoredRects(m_HeldDrawing.squares);
    for (const HeldStroke& stroke : m_HeldDrawing.strokes) {
        const unsigned mode = stroke.kind == HeldStroke::Kind::Triangles ? GL_TRIANGLES : GL_LINE_STRIP;
        DrawShape(mode, stroke.points.data(), stroke.pointCount, stroke.r, stroke.g, stroke.b, stroke.a);
    }
}
