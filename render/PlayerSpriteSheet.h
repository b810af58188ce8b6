// PlayerSpriteSheet: the player's pixel-art frames, recoloured with the worn equipment.
//
// Reads the 128 x 128 sheet "sprites/player_sheet.png" (8 x 4 cells of 16 x 32; only the top two
// rows are used) and up to ten optional per-animation strips ("sprites/Sprite-Walk.png", ...), all
// under one data folder. A frame request composes one 16 x 32 picture: the sheet's brown hair, red
// shirt, blue trousers and brown boots are repainted in the colour of the equipped piece (scaled by
// each pixel's brightness so the shading survives), warmed while swinging and faded while blinking.
// The result is cached: an identical request does no work and leaves the buffer clean. Member of
// WorldRenderer; main thread only.
#pragma once

#include "core/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class PlayerSpriteSheet {
public:
    static constexpr int kFrameWidth = 16;
    static constexpr int kFrameHeight = 32;
    static constexpr int kSheetSize = 128;
    static constexpr int kCellCount = 16;   // the addressable cells: the top two rows
    static constexpr int kStripCount = 10;  // one per PlayerAnim

    // The folder the sprite paths are under ("data" in the game).
    void SetDataDirectory(std::string directory) { m_DataDirectory = std::move(directory); }

    // Loads the sheet and, when it is valid, the strips; false (and a WARN) when the sheet is
    // missing or mis-sized.
    bool Load();
    // Forgets everything, loads again and drops the cached frame; the result of that Load.
    bool Reload();
    // Deletes the composed frame's texture; the next request creates it again. Called before the
    // GL context goes away.
    void ReleaseTexture();

    // The composed cell of the sheet (cells past 15, negative or empty become cell 0; without a
    // sheet a transparent frame). The caller uploads the buffer when it is dirty.
    PixelBuffer& GetSheetFrame(int cell, std::uint8_t helmet, std::uint8_t body, std::uint8_t legs,
                               std::uint8_t shoes, int warmLevel, int alphaLevel);
    // The composed frame of an animation's strip (the frame wraps both ways); sheet cell 0 when
    // the animation has no strip.
    PixelBuffer& GetAnimFrame(int anim, int frame, std::uint8_t helmet, std::uint8_t body, std::uint8_t legs,
                              std::uint8_t shoes, int warmLevel, int alphaLevel);

    bool IsLoaded() const { return m_Loaded; }
    int StripFrameCount(int anim) const {
        return (anim >= 0 && anim < kStripCount) ? m_Strips[static_cast<std::size_t>(anim)].frameCount : 0;
    }
    // The one composed frame (its texture is 0 before the first request and after ReleaseTexture).
    const PixelBuffer& ComposedFrame() const { return m_Composed; }
    // How many times a frame has been composed (a request that missed the cache).
    std::uint64_t ComposeCount() const { return m_ComposeCount; }
    // The path of a sprite file under the data folder.
    std::string SpritePath(const char* file) const;

private:
    struct AnimStrip {
        std::vector<std::uint8_t> pixels;  // frameCount x 16 x 32 RGBA, rows top to bottom
        int frameCount = 0;                // 0 = no strip
    };
    struct CacheKey {
        int strip = -1;                    // -1 = the sheet
        int frame = -1;                    // cell or strip frame
        std::array<std::uint8_t, 4> ids{}; // helmet, body, legs, shoes
        int warmLevel = -1;                // 0 .. 10
        int alphaLevel = -1;               // 0 .. 10
        bool operator==(const CacheKey&) const = default;
    };

    void LoadStrips();
    void EnsureComposedBuffer();
    // Recomposes unless the cache already holds this key.
    PixelBuffer& Compose(const CacheKey& key, const std::uint8_t* source, int sourceWidth, int x0, int y0);
    void ComposeFrame(const std::uint8_t* source, int sourceWidth, int x0, int y0, const CacheKey& key);

    std::string m_DataDirectory = "data";        // where "sprites/" lies
    bool m_Loaded = false;                       // the sheet is loaded and valid
    std::vector<std::uint8_t> m_SheetPixels;     // 128 x 128 RGBA, rows top to bottom
    std::array<bool, kCellCount> m_CellEmpty{};  // no pixel of the cell has alpha above 0
    std::array<AnimStrip, kStripCount> m_Strips; // indexed by PlayerAnim
    PixelBuffer m_Composed;                      // the 16 x 32 result frame and its texture
    bool m_ComposedCreated = false;              // m_Composed has its pixels
    bool m_CacheValid = false;                   // m_CachedKey describes m_Composed
    CacheKey m_CachedKey;                        // the inputs of the composed frame
    std::uint64_t m_ComposeCount = 0;            // recompositions so far
};
