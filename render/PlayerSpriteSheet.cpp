// PlayerSpriteSheet: loading the sheet and strips, and composing a recoloured frame.
#include "render/PlayerSpriteSheet.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/MaterialDatabase.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Decoded RGBA pixels, freed with the object.
struct Image {
    // Null when stbi_load fails; the size fields are then not meaningful, so callers test pixels
    // before the size.
    stbi_uc* pixels = nullptr;
    int width = 0;
    int height = 0;
    explicit Image(const std::string& path) {
        int channels = 0;
        // The last argument forces four channels, so every image arrives as RGBA whatever the file
        // holds; channels receives the file's own count and is not read.
        pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    }
    ~Image() { stbi_image_free(pixels); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

// First and second file of each strip, by PlayerAnim.
struct StripFiles {
    const char* first;
    const char* second;  // null when there is none
};
// Indexed by PlayerAnim; the second name is tried only when the first file does not load.
constexpr std::array<StripFiles, PlayerSpriteSheet::kStripCount> kStripFiles = {{
    {"Sprite-Idle.png", nullptr},
    {"Sprite-Walk.png", "Sprite-Walking.png"},
    {"Sprite-Jump.png", "Sprite-Jumping.png"},
    {"Sprite-Fall.png", "Sprite-Falling.png"},
    {"Sprite-Swing.png", "Sprite-Swinging.png"},
    {"Sprite-Bow.png", nullptr},
    {"Sprite-Hurt.png", nullptr},
    {"Sprite-Swim.png", "Sprite-Swimming.png"},
    {"Sprite-Land.png", "Sprite-Landing.png"},
    {"Sprite-Crouch.png", nullptr},
}};

// The values index CacheKey::ids, whose order is helmet, body, legs, shoes.
enum class Piece { None = -1, Helmet = 0, Body = 1, Legs = 2, Shoes = 3 };

struct Recolour {
    Piece piece = Piece::None;
    float referenceLuma = 1.0f;  // the luma of the sheet's mid tone of that piece
};

// The palette rules of the sheet: which piece a pixel belongs to, by its colour and row. Brown is
// hair above the face and boots below the trousers; between them brown is skin shadow or a belt.
Recolour Classify(int r, int g, int b, float luma, int row) {
    // Tests run in order and the first match wins: bluish is trousers, strong red with little
    // green or blue is the shirt, and dark brown counts only in rows 0..13 or 24..31. Example:
    // (120, 60, 30) has luma 74.5 and green at half the red, so it is hair at row 5, boots at row
    // 26 and left alone at row 18.
    const float fr = static_cast<float>(r), fg = static_cast<float>(g), fb = static_cast<float>(b);
    if (fb > fr && fb > 1.05f * fg) return {Piece::Legs, 58.3f};
    if (r >= 80 && fg < 0.3f * fr && fb < 0.3f * fr) return {Piece::Body, 68.6f};
    if (r > g && g > b && fg >= 0.3f * fr && fg <= 0.62f * fr && r >= 60 && luma < 140.0f) {
        if (row <= 13) return {Piece::Helmet, 48.6f};
        if (row >= 24) return {Piece::Shoes, 65.8f};
    }
    return {};
}

// Clamps before rounding, so a brightness-scaled channel above 255 saturates instead of wrapping
// in the cast.
std::uint8_t RoundByte(float value) {
    return static_cast<std::uint8_t>(std::round(std::clamp(value, 0.0f, 255.0f)));
}

} // namespace

std::string PlayerSpriteSheet::SpritePath(const char* file) const {
    return m_DataDirectory + "/sprites/" + file;
}

bool PlayerSpriteSheet::Load() {
    const std::string path = SpritePath("player_sheet.png");
    const Image image(path);
    if (!image.pixels) {
        Logger::Log(LogLevel::WARN, LogFormat("PlayerSpriteSheet: failed to load {}", path));
        m_Loaded = false;
        return false;
    }
    // The sheet must be exactly 128 x 128. On either failure Load clears only m_Loaded and keeps
    // any earlier pixels and strips.
    if (image.width != kSheetSize || image.height != image.width) {
        Logger::Log(LogLevel::WARN, LogFormat("PlayerSpriteSheet: {} is {}x{}, expected {}x{}", path, image.width,
                                              image.height, kSheetSize, kSheetSize));
        m_Loaded = false;
        return false;
    }
    // Copied because stbi's buffer is freed when image leaves scope.
    m_SheetPixels.assign(image.pixels, image.pixels + static_cast<std::size_t>(kSheetSize) * kSheetSize * 4);
    for (int cell = 0; cell < kCellCount; ++cell) {
        // Cells run left to right in rows of eight: cell 9 starts at x 16, y 32.
        const int x0 = (cell % 8) * kFrameWidth, y0 = (cell / 8) * kFrameHeight;
        bool empty = true;
        // The outer loop also stops once a pixel with alpha is found.
        for (int y = y0; y < y0 + kFrameHeight && empty; ++y) {
            for (int x = x0; x < x0 + kFrameWidth; ++x) {
                if (m_SheetPixels[(static_cast<std::size_t>(y) * kSheetSize + x) * 4 + 3] != 0) {
                    empty = false;
                    break;
                }
            }
        }
        m_CellEmpty[static_cast<std::size_t>(cell)] = empty;
    }
    // Set before the strips load, and a strip failure never clears it.
    m_Loaded = true;
    Logger::Log(LogLevel::INFO, LogFormat("PlayerSpriteSheet: loaded {}", path));
    LoadStrips();
    return true;
}

void PlayerSpriteSheet::LoadStrips() {
    for (int i = 0; i < kStripCount; ++i) {
        AnimStrip& strip = m_Strips[static_cast<std::size_t>(i)];
        strip.pixels.clear();
        strip.frameCount = 0;
        std::string path = SpritePath(kStripFiles[static_cast<std::size_t>(i)].first);
        Image first(path);
        const Image* image = &first;
        std::unique_ptr<Image> second;
        // The second name is tried only when the first file did not load, not when it loaded at a
        // wrong size; path then names the second file in the messages.
        if (!first.pixels && kStripFiles[static_cast<std::size_t>(i)].second) {
            path = SpritePath(kStripFiles[static_cast<std::size_t>(i)].second);
            second = std::make_unique<Image>(path);
            image = second.get();
        }
        if (!image->pixels) continue;  // a missing strip is normal: the sheet's cells stand in
        // A strip is one row of frames: exactly 32 tall and a whole number of 16-wide frames, so a
        // 96 x 32 file gives 6 frames.
        if (image->height != kFrameHeight || image->width < kFrameWidth || image->width % kFrameWidth != 0) {
            Logger::Log(LogLevel::WARN,
                        LogFormat("PlayerSpriteSheet: {} is {}x{}, expected N*{}x{} \xE2\x80\x94 ignored", path,
                                  image->width, image->height, kFrameWidth, kFrameHeight));
            continue;
        }
        strip.pixels.assign(image->pixels, image->pixels + static_cast<std::size_t>(image->width) * kFrameHeight * 4);
        strip.frameCount = image->width / kFrameWidth;
        Logger::Log(LogLevel::INFO, LogFormat("PlayerSpriteSheet: loaded {} ({} frames)", path, strip.frameCount));
    }
}

bool PlayerSpriteSheet::Reload() {
    m_SheetPixels.clear();
    m_Loaded = false;
    for (AnimStrip& strip : m_Strips) {
        // A sheet that no longer loads takes its strips with it: the strips are only read with one.
        strip.pixels.clear();
        strip.frameCount = 0;
    }
    const bool loaded = Load();
    // Invalidated after Load, so a request with the same key as before composes from the new
    // pixels.
    m_CacheValid = false;
    return loaded;
}

void PlayerSpriteSheet::ReleaseTexture() {
    m_Composed.Destroy();
    // Clearing both flags makes the next request recreate the buffer and compose into it.
    m_ComposedCreated = false;
    m_CacheValid = false;
}

void PlayerSpriteSheet::EnsureComposedBuffer() {
    if (m_ComposedCreated) return;
    m_Composed.Create(kFrameWidth, kFrameHeight);
    m_Composed.CreateTexture();  // needs the GL context; without one the pixels still compose
    m_ComposedCreated = true;
}

PixelBuffer& PlayerSpriteSheet::GetSheetFrame(int cell, std::uint8_t helmet, std::uint8_t body, std::uint8_t legs,
                                              std::uint8_t shoes, int warmLevel, int alphaLevel) {
    EnsureComposedBuffer();
    // Every cell that cannot be drawn becomes cell 0 before the key is built, so they all share
    // one cache entry.
    if (!m_Loaded || cell < 0 || cell >= kCellCount || m_CellEmpty[static_cast<std::size_t>(cell)]) cell = 0;
    // Levels are clamped into the key, so warm 15 and warm 10 hit the same cached frame; strip -1
    // keeps sheet cells apart from strip frames.
    const CacheKey key{-1, cell, {helmet, body, legs, shoes}, std::clamp(warmLevel, 0, 10), std::clamp(alphaLevel, 0, 10)};
    // Without a sheet the frame is cleared to transparent once per key; repeats return it without
    // marking it dirty again.
    if (!m_Loaded) {
        if (m_CacheValid && m_CachedKey == key) return m_Composed;
        m_Composed.Fill(0, 0, 0, 0);
        m_Composed.MarkAllDirty();
        m_CachedKey = key;
        m_CacheValid = true;
        return m_Composed;
    }
    return Compose(key, m_SheetPixels.data(), kSheetSize, (cell % 8) * kFrameWidth, (cell / 8) * kFrameHeight);
}

PixelBuffer& PlayerSpriteSheet::GetAnimFrame(int anim, int frame, std::uint8_t helmet, std::uint8_t body,
                                             std::uint8_t legs, std::uint8_t shoes, int warmLevel, int alphaLevel) {
    EnsureComposedBuffer();
    const int n = StripFrameCount(anim);
    // StripFrameCount gives 0 for an out-of-range anim, so this check also keeps the m_Strips
    // index below in range.
    if (n < 1) return GetSheetFrame(0, helmet, body, legs, shoes, warmLevel, alphaLevel);
    // Wraps both ways: with 6 frames, frame -1 becomes 5 and frame 13 becomes 1.
    const int f = ((frame % n) + n) % n;
    const CacheKey key{anim, f, {helmet, body, legs, shoes}, std::clamp(warmLevel, 0, 10), std::clamp(alphaLevel, 0, 10)};
    return Compose(key, m_Strips[static_cast<std::size_t>(anim)].pixels.data(), n * kFrameWidth, f * kFrameWidth, 0);
}

PixelBuffer& PlayerSpriteSheet::Compose(const CacheKey& key, const std::uint8_t* source, int sourceWidth, int x0,
                                        int y0) {
    // A hit returns the buffer untouched and clean, so there is nothing to upload.
    if (m_CacheValid && m_CachedKey == key) return m_Composed;
    ComposeFrame(source, sourceWidth, x0, y0, key);
    m_CachedKey = key;
    m_CacheValid = true;
    return m_Composed;
}

void PlayerSpriteSheet::ComposeFrame(const std::uint8_t* source, int sourceWidth, int x0, int y0, const CacheKey& key) {
    ++m_ComposeCount;
    const float warm = static_cast<float>(key.warmLevel) / 10.0f;
    for (int y = 0; y < kFrameHeight; ++y) {
        const std::uint8_t* row = source + (static_cast<std::size_t>(y0 + y) * sourceWidth + x0) * 4;
        for (int x = 0; x < kFrameWidth; ++x) {
            const std::uint8_t* p = row + x * 4;
            std::uint8_t r = p[0], g = p[1], b = p[2], a = p[3];
            // Fully transparent pixels skip recolouring, warming and fading.
            if (a == 0) {
                m_Composed.SetPixel(x, y, r, g, b, 0);
                continue;
            }
            const float luma = 0.299f * static_cast<float>(r) + 0.587f * static_cast<float>(g) + 0.114f * static_cast<float>(b);
            // The row passed is y within the frame, so the hair and boot bands are the same for
            // every cell and strip.
            const Recolour recolour = Classify(r, g, b, luma, y);
            if (recolour.piece != Piece::None) {
                const std::uint8_t id = key.ids[static_cast<std::size_t>(recolour.piece)];
                // An id of 0 keeps the sheet's own colour for that piece.
                if (id != 0) {
                    const Material& material = MaterialDatabase::Get(id);
                    // Brightness relative to the piece's mid tone scales the material colour: a
                    // trouser pixel of luma 58.3 gets the material colour exactly, one of luma 29
                    // about half of it.
                    const float s = std::clamp(luma / recolour.referenceLuma, 0.3f, 2.0f);
                    r = RoundByte(static_cast<float>(material.Red()) * s);
                    g = RoundByte(static_cast<float>(material.Green()) * s);
                    b = RoundByte(static_cast<float>(material.Blue()) * s);
                }
            }
            // Runs after recolouring: at level 10, red 100 becomes 128 and green 100 becomes 88.
            if (key.warmLevel > 0) {
                r = RoundByte(static_cast<float>(r) + static_cast<float>(255 - r) * warm * 0.18f);
                g = RoundByte(static_cast<float>(g) * (1.0f - 0.12f * warm));
                b = RoundByte(static_cast<float>(b) * (1.0f - 0.12f * warm));
            }
            // Last and alpha only: level 5 turns 255 into 128.
            if (key.alphaLevel < 10) a = RoundByte(static_cast<float>(a) * static_cast<float>(key.alphaLevel) / 10.0f);
            m_Composed.SetPixel(x, y, r, g, b, a);
        }
    }
    // Every pixel was rewritten, so the whole buffer is marked for upload.
    m_Composed.MarkAllDirty();
}
