// HeldSpriteLoader: background removal, the pixel list, its direction and scale.
#include "render/HeldSpriteLoader.h"

#include "core/LogFormat.h"
#include "core/Logger.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <unordered_map>

namespace {

// Filled only by LoadOne; read by the Get functions, which fall back to defaults for an id not
// present.
std::unordered_map<std::uint8_t, std::vector<HeldPixel>> s_Sprites;  // by item id
std::unordered_map<std::uint8_t, float> s_Angles;                    // radians, grip to centroid
std::unordered_map<std::uint8_t, float> s_Scales;                    // 16 / the icon's larger side

constexpr int kBackgroundTolerance = 8;  // per channel, from the top-left pixel's colour

// Marks the flat background connected to the border: pixels within the tolerance of the top-left
// colour. An icon whose corner is transparent has no such background (its alpha already says it).
std::vector<bool> BackgroundMask(const stbi_uc* pixels, int width, int height) {
    // The mask is empty when the top-left pixel is fully transparent.
    std::vector<bool> mask(static_cast<std::size_t>(width) * height, false);
    if (pixels[3] == 0) return mask;
    const int refR = pixels[0], refG = pixels[1], refB = pixels[2];
    std::deque<std::pair<int, int>> queue;
    // Takes a pixel only if it lies in the image, is not yet marked, and each channel is within 8
    // of the reference. With reference (200, 200, 200), a pixel of (207, 193, 200) joins but (209,
    // 200, 200) does not.
    auto tryJoin = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const std::size_t index = static_cast<std::size_t>(y) * width + x;
        if (mask[index]) return;
        const stbi_uc* p = pixels + index * 4;
        if (std::abs(p[0] - refR) > kBackgroundTolerance || std::abs(p[1] - refG) > kBackgroundTolerance ||
            std::abs(p[2] - refB) > kBackgroundTolerance) {
            return;
        }
        mask[index] = true;  // marked when queued, so each pixel is visited once
        queue.emplace_back(x, y);
    };
    // Seeds the flood fill from all four edges. Background colour that is not connected to the
    // border stays part of the icon.
    for (int x = 0; x < width; ++x) {
        tryJoin(x, 0);
        tryJoin(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        tryJoin(0, y);
        tryJoin(width - 1, y);
    }
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        tryJoin(x + 1, y);
        tryJoin(x - 1, y);
        tryJoin(x, y + 1);
        tryJoin(x, y - 1);
    }
    return mask;
}

} // namespace

namespace HeldSpriteLoader {

void LoadAll(const std::string& baseDir, ToolFlagLookup isTool) {
    s_Sprites.clear();
    int count = 0;
    for (int id = 128; id <= 255; ++id) {
        const auto item = static_cast<std::uint8_t>(id);
        // Items 153 and 160 load whether or not they are tools. A null isTool leaves only those
        // two.
        if (!((isTool && isTool(item)) || id == 153 || id == 160)) continue;
        const std::size_t before = s_Sprites.size();
        LoadOne(baseDir, item);
        // LoadOne reports nothing back, so a load counts as a success only when the sprite map
        // grew.
        if (s_Sprites.size() > before) ++count;
    }
    Logger::Log(LogLevel::INFO, LogFormat("HeldSpriteLoader: loaded {} held sprites.", count));
}

void LoadOne(const std::string& baseDir, std::uint8_t item) {
    const std::string path = baseDir + "/icons/" + std::to_string(item) + ".png";
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) return;
    const std::vector<bool> background = BackgroundMask(pixels, width, height);
    auto visible = [&](int x, int y) {
        const std::size_t index = static_cast<std::size_t>(y) * width + x;
        return !background[index] && pixels[index * 4 + 3] != 0;
    };
    // Takes the bounding box of the visible pixels, meaning those not in the background and not
    // fully transparent.
    int minX = width, maxX = -1, minY = height, maxY = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!visible(x, y)) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // No visible pixel was found. The image is freed and nothing is stored, so the item keeps no
    // sprite.
    if (maxX < 0) {
        stbi_image_free(pixels);
        return;
    }
    std::vector<HeldPixel> list;
    // The grip is the middle column of the box (a box over columns 3 .. 12 gives 7) on its bottom
    // row, so every py is 0 or negative.
    const int gripX = (minX + maxX) / 2;
    double sumX = 0.0, sumY = 0.0;
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            if (!visible(x, y)) continue;
            const stbi_uc* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            list.push_back({x - gripX, y - maxY, p[0], p[1], p[2]});
            sumX += x - gripX;
            sumY += y - maxY;
        }
    }
    const double n = static_cast<double>(list.size());
    // The angle points from the grip toward the mean offset of the pixels. n is at least 1 here,
    // since a visible pixel was found.
    s_Angles[item] = static_cast<float>(std::atan2(sumY / n, sumX / n));
    s_Sprites[item] = std::move(list);
    // A 32 x 32 icon gets 0.5. The 1 in the max keeps a zero size from dividing by zero.
    s_Scales[item] = 16.0f / static_cast<float>(std::max({width, height, 1}));
    stbi_image_free(pixels);
}

const std::vector<HeldPixel>* GetSprite(std::uint8_t item) {
    const auto it = s_Sprites.find(item);
    // An empty list is reported as null, the same as an item with no entry.
    return (it == s_Sprites.end() || it->second.empty()) ? nullptr : &it->second;
}

float GetAngle(std::uint8_t item) {
    const auto it = s_Angles.find(item);
    return it == s_Angles.end() ? kDefaultAngle : it->second;
}

float GetScale(std::uint8_t item) {
    const auto it = s_Scales.find(item);
    return it == s_Scales.end() ? 1.0f : it->second;
}

} // namespace HeldSpriteLoader
