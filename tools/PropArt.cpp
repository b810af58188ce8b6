// PropArt: drawing the crate and writing it with its descriptor.
#include "tools/PropArt.h"

#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace PropArt {
namespace {

// Channels are plain ints so the grain can be added before narrowing; the plank's red stays within
// 176..191, so put stores each value without clamping.
struct Rgb {
    int r, g, b;
};

constexpr Rgb kFrame = {90, 56, 28};       // the dark outer frame
constexpr Rgb kPlank = {184, 128, 70};     // board faces, varied by the grain
constexpr Rgb kSeam = {120, 78, 40};       // between two boards
constexpr Rgb kBrace = {140, 92, 46};      // the diagonal brace
constexpr Rgb kBracket = {150, 150, 160};  // iron corner brackets
constexpr Rgb kShadow = {20, 14, 10};

// A small integer hash of a texel: the grain's variation, -8 .. 7.
int Grain(int x, int y) {
    // Mixes both coordinates with odd multipliers, then folds the high bits down; the same texel
    // always hashes the same way, so two runs write identical bytes.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h >> 16) & 15u) - 8;
}

Rgb CrateTexel(int x, int y) {
    // With a width of 20 and the crate on rows 0..15, last is 19 and bottom is 15.
    const int last = kCrateWidth - 1, bottom = kFaintShadowRow - 1;
    const bool edge = x == 0 || y == 0 || x == last || y == bottom;
    if (edge) return kFrame;
    // The frame test runs first, so each bracket is the 2 x 2 block just inside a corner, such as
    // x 1..2 and y 13..14.
    const bool nearCornerX = x <= 2 || x >= last - 2;
    const bool nearCornerY = y <= 2 || y >= bottom - 2;
    if (nearCornerX && nearCornerY) return kBracket;
    // The brace runs from the bottom-left to the top-right, two texels thick.
    const int braceY = bottom - (x * bottom) / last;
    if (y == braceY || y == braceY + 1) return kBrace;
    // Seams at rows 5 and 10 split the face into boards on rows 1-4, 6-9 and 11-14, and the brace
    // crosses over them.
    if (y == 5 || y == 10) return kSeam;
    const int grain = Grain(x, y);
    // Blue takes half the grain, -4..3, since the division truncates toward zero.
    return {kPlank.r + grain, kPlank.g + grain, kPlank.b + grain / 2};
}

} // namespace

std::vector<unsigned char> DrawCrate() {
    // Zero-filled, so any texel left unset stays transparent.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kCrateWidth) * kCrateHeight * 4, 0);
    auto put = [&](int x, int y, Rgb c, int alpha) {
        unsigned char* p = &rgba[(static_cast<std::size_t>(y) * kCrateWidth + x) * 4];
        p[0] = static_cast<unsigned char>(c.r);
        p[1] = static_cast<unsigned char>(c.g);
        p[2] = static_cast<unsigned char>(c.b);
        p[3] = static_cast<unsigned char>(alpha);
    };
    for (int y = 0; y < kFaintShadowRow; ++y) {
        for (int x = 0; x < kCrateWidth; ++x) put(x, y, CrateTexel(x, y), 255);
    }
    // The end columns are left at alpha 0, so the shadow is narrower than the crate.
    for (int x = 1; x < kCrateWidth - 1; ++x) put(x, kFaintShadowRow, kShadow, 12);
    for (int x = 3; x < kCrateWidth - 3; ++x) put(x, kClearShadowRow, kShadow, 8);
    return rgba;
}

std::vector<std::string> WriteAll(const std::filesystem::path& root) {
    const std::filesystem::path descriptor = root / kCrateDescriptor;
    const std::filesystem::path folder = descriptor.parent_path();
    std::error_code error;
    // The error_code overload reports a failure here instead of throwing.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "prop_art: cannot create %s\n", folder.string().c_str());
        return {};
    }
    const std::vector<unsigned char> crate = DrawCrate();
    const std::filesystem::path picture = folder / "crate.png";
    if (!stbi_write_png(picture.string().c_str(), kCrateWidth, kCrateHeight, 4, crate.data(), kCrateWidth * 4)) {
        std::fprintf(stderr, "prop_art: cannot write %s\n", picture.string().c_str());
        return {};
    }
    // Binary mode keeps each newline a single byte on every platform.
    std::ofstream json(descriptor, std::ios::binary | std::ios::trunc);
    json << "{\n"
            "  \"name\": \"Wooden Crate\",\n"
            "  \"sprite\": \"crate.png\",\n"
            "  \"world_scale\": 1,\n"
            "  \"default_material\": \"wood\",\n"
            "  \"health_scale\": 1.0,\n"
            "  \"destructible\": true,\n"
            "  \"collision\": true\n"
            "}\n";
    if (!json.flush()) {
        std::fprintf(stderr, "prop_art: cannot write %s\n", descriptor.string().c_str());
        return {};
    }
    // The picture path must match folder / "crate.png" as derived from kCrateDescriptor.
    return {"data/sprites/props/crate.png", kCrateDescriptor};
}

} // namespace PropArt
