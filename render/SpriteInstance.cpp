// SpriteInstance: placing a sprite, wearing its pixels down and keeping its texture current.
#include "render/SpriteInstance.h"

#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "render/SpriteGl.h"
#include "world/MaterialDatabase.h"

#include <algorithm>
#include <cmath>

#ifndef GL_MAX_TEXTURE_SIZE
#define GL_MAX_TEXTURE_SIZE 0x0D33
#endif
#ifndef GL_NO_ERROR
#define GL_NO_ERROR 0
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

float Resistance(const Material& material, SpriteToolKind kind) {
    switch (kind) {
    case SpriteToolKind::Shovel: return material.shovelResistance;
    case SpriteToolKind::Pickaxe: return material.pickaxeResistance;
    case SpriteToolKind::Axe: return material.axeResistance;
    case SpriteToolKind::Other: return 0.0f;
    }
    return 0.0f;
}

// Earlier GL errors belong to someone else; drain them so a check after our upload sees ours.
void DrainGlErrors(const SpriteGl& gl) {
    if (!gl.getError) return;
    for (int i = 0; i < 16 && gl.getError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace

SpriteInstance::~SpriteInstance() {
    const SpriteGl& gl = SpriteGl::Get();
    if (m_Texture != 0 && gl.deleteTextures) gl.deleteTextures(1, &m_Texture);
}

bool SpriteInstance::Place(const DestructibleSpriteAsset& asset, float x, float y) {
    m_Asset = &asset;
    m_X = x;
    m_Y = y;
    m_Name = asset.name;
    m_Alive = true;
    m_Health.resize(asset.cells.size());
    m_Pixels.resize(asset.cells.size() * 4);
    for (std::size_t i = 0; i < asset.cells.size(); ++i) {
        const SpriteCell& cell = asset.cells[i];
        m_Health[i] = cell.health;
        m_Pixels[i * 4 + 0] = cell.r;
        m_Pixels[i * 4 + 1] = cell.g;
        m_Pixels[i * 4 + 2] = cell.b;
        m_Pixels[i * 4 + 3] = cell.a;
    }

    const SpriteGl& gl = SpriteGl::Get();
    // A picture the driver cannot hold would be drawn blank: that is a failed placement, not a
    // quiet empty prop.
    GLint limit = 0;
    if (gl.getIntegerv) gl.getIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (limit > 0 && (asset.width > limit || asset.height > limit)) {
        Logger::Log(LogLevel::ERROR, LogFormat("SpriteInstance '{}': {}x{} image exceeds the texture limit of {} pixels",
                                               m_Name, asset.width, asset.height, limit));
        m_Alive = false;
        return false;
    }
    DrainGlErrors(gl);
    if (gl.genTextures) gl.genTextures(1, &m_Texture);
    if (gl.bindTexture) gl.bindTexture(GL_TEXTURE_2D, m_Texture);
    if (gl.texParameteri) {
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (gl.texImage2D) {
        gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, asset.width, asset.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      m_Pixels.data());
    }
    if (gl.bindTexture) gl.bindTexture(GL_TEXTURE_2D, 0);
    const GLenum error = gl.getError ? gl.getError() : GL_NO_ERROR;
    if (error != GL_NO_ERROR) {
        Logger::Log(LogLevel::ERROR, LogFormat("SpriteInstance '{}': the driver refused its {}x{} texture (GL error {})",
                                               m_Name, asset.width, asset.height, error));
        if (gl.deleteTextures && m_Texture != 0) gl.deleteTextures(1, &m_Texture);
        m_Texture = 0;
        m_Alive = false;
        return false;
    }
    Logger::Log(LogLevel::INFO, LogFormat("SpriteInstance '{}' placed at ({}, {})", m_Name, x, y));
    return true;
}

bool SpriteInstance::ApplyDamage(float x, float y, float radius, const SpriteDigTool& tool, float dt) {
    if (!m_Asset || !m_Alive) return false;
    // A radius from a damaged tool table must not turn one frame into billions of samples.
    if (!(radius >= 0.0f)) return false;
    // A point that is not a number would land every sample on the top-left pixel.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    radius = std::min(radius, kMaxDigRadius);
    const DestructibleSpriteAsset& asset = *m_Asset;
    const int reach = static_cast<int>(std::ceil(radius));
    const float scale = static_cast<float>(asset.worldScale);
    const float carry = m_DamageCarry;  // the same carry for every pixel of this hit
    float remainder = 0.0f;
    bool hit = false;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (static_cast<float>(dx * dx + dy * dy) > radius * radius) continue;
            // Each sample of the circle hits the pixel under it; with a scale above 1 several samples
            // share a pixel and each wears it again.
            const int px = FloorToInt((x + static_cast<float>(dx) - m_X) / scale);
            const int py = FloorToInt((y + static_cast<float>(dy) - m_Y) / scale);
            if (px < 0 || py < 0 || px >= asset.width || py >= asset.height) continue;
            const std::size_t i = static_cast<std::size_t>(py) * static_cast<std::size_t>(asset.width) +
                                  static_cast<std::size_t>(px);
            const SpriteCell& cell = asset.cells[i];
            if (cell.material == 0 || m_Health[i] == 0) continue;

            const Material& material = MaterialDatabase::Get(cell.material);
            float damage = (1.0f - Resistance(material, tool.kind)) * tool.basePower * (dt * 60.0f);
            // Leaves and stalks give way to an axe; anything else only bruises them.
            if (material.flora && tool.kind != SpriteToolKind::Axe) damage *= 0.25f;
            if (!(damage > 0.0f)) continue;
            hit = true;
            damage += carry;
            const int whole = static_cast<int>(std::min(damage, 255.0f));
            remainder = damage - static_cast<float>(whole);
            if (whole == 0) continue;
            m_Health[i] = whole < m_Health[i] ? static_cast<std::uint8_t>(m_Health[i] - whole) : 0;
            Repaint(i);
        }
    }
    if (hit) m_DamageCarry = remainder;
    return hit;
}

void SpriteInstance::Repaint(std::size_t i) {
    const SpriteCell& cell = m_Asset->cells[i];
    std::uint8_t* pixel = &m_Pixels[i * 4];
    if (m_Health[i] == 0) {
        pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;  // discarded by the sprite program
    } else {
        const float factor =
            cell.health == 0 ? 1.0f : std::max(static_cast<float>(m_Health[i]) / cell.health, kMinBrightness);
        pixel[0] = static_cast<std::uint8_t>(static_cast<int>(cell.r * factor));
        pixel[1] = static_cast<std::uint8_t>(static_cast<int>(cell.g * factor));
        pixel[2] = static_cast<std::uint8_t>(static_cast<int>(cell.b * factor));
        pixel[3] = cell.a;
    }
    m_TextureDirty = true;
}

void SpriteInstance::UploadTexture() {
    if (!m_TextureDirty || m_Texture == 0 || !m_Asset) return;
    const SpriteGl& gl = SpriteGl::Get();
    if (gl.bindTexture) gl.bindTexture(GL_TEXTURE_2D, m_Texture);
    if (gl.texSubImage2D) {
        gl.texSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_Asset->width, m_Asset->height, GL_RGBA, GL_UNSIGNED_BYTE,
                         m_Pixels.data());
    }
    m_TextureDirty = false;
}
