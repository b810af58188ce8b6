// SpriteInstance: one placed destructible sprite: where it stands, the health left in each pixel
// and the texture that shows its current look.
//
// Pixels wear down like cells under a tool: darker as they weaken (never below a fifth of their
// brightness, so a worn prop stays readable), gone once their health is spent. Fractional damage
// of slow frames is carried to the next hit so a weak tool still gets through. The texture is
// re-uploaded at most once a frame, by the render pass. Owned by SpriteManager; main thread only.
#pragma once

#include "render/DestructibleSpriteAsset.h"
#include "render/SpriteDigTool.h"

#include <cstdint>
#include <string>
#include <vector>

class SpriteInstance {
public:
    static constexpr float kMinBrightness = 0.2f;  // a worn pixel is drawn at least this bright
    static constexpr float kMaxDigRadius = 64.0f;  // far beyond any tool; larger radii are held here

    SpriteInstance() = default;
    ~SpriteInstance();  // deletes the texture
    SpriteInstance(const SpriteInstance&) = delete;
    SpriteInstance& operator=(const SpriteInstance&) = delete;

    // Puts the asset's picture at (x, y) (its top-left corner) and makes its texture. False, with an
    // ERROR line and no texture, when the picture is larger than the driver's texture limit or
    // the driver refuses the texture.
    bool Place(const DestructibleSpriteAsset& asset, float x, float y);

    // Digs the circle of radius around (x, y) for dt seconds: true when any pixel took damage. A
    // negative or NaN radius, or a point that is not finite, digs nothing; a radius above kMaxDigRadius is held there.
    bool ApplyDamage(float x, float y, float radius, const SpriteDigTool& tool, float dt);

    // Uploads the pixels when they changed since the last upload.
    void UploadTexture();

    const DestructibleSpriteAsset* Asset() const { return m_Asset; }
    float X() const { return m_X; }
    float Y() const { return m_Y; }
    bool IsAlive() const { return m_Alive; }
    bool IsTextureDirty() const { return m_TextureDirty; }
    const std::string& Name() const { return m_Name; }
    const std::vector<std::uint8_t>& Health() const { return m_Health; }
    const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }
    float DamageCarry() const { return m_DamageCarry; }
    unsigned Texture() const { return m_Texture; }

private:
    // The new look of pixel i after its health changed.
    void Repaint(std::size_t i);

    const DestructibleSpriteAsset* m_Asset = nullptr;  // owned by SpriteManager, at a fixed address
    float m_X = 0.0f;                     // world position of the top-left corner
    float m_Y = 0.0f;
    bool m_Alive = false;                 // set when placed
    bool m_TextureDirty = false;          // pixels changed since the last upload
    std::string m_Name;                   // copy of the asset's name
    std::vector<std::uint8_t> m_Health;   // health left per pixel
    float m_DamageCarry = 0.0f;           // fractional damage left from the last hit
    unsigned m_Texture = 0;               // RGBA8, nearest, clamped; 0 = none
    std::vector<std::uint8_t> m_Pixels;   // RGBA of the current look, row by row from the top
};
