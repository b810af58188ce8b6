// MaterialTileGenerator: draws the shipped placeholder tiles and writes their manifest.
//
//   material_tiles [root]
//
// Reads <root>/data/materials.json for the colours, writes one 16 x 16 PNG per textured material
// to <root>/data/textures/<name>.png and the FNV-1a hash of each file to
// <root>/data/textures/_manifest.json, which is how the game tells these placeholders from tiles a
// player has drawn. Every texel comes from an integer hash of its position, so a run always writes
// the same bytes.
#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/ShadeJitter.h"

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kTileSize = 16;

enum class Pattern { Planks, Rock, Ore, Bricks, Crystal };

struct TileDesign {
    const char* material;  // name in the material table, and of the file
    Pattern pattern;
};

// The materials that look built or grained rather than flat; everything else keeps its jittered colour.
constexpr TileDesign kTiles[] = {
    {"wood", Pattern::Planks},      {"palm_wood", Pattern::Planks},  {"dead_wood", Pattern::Planks},
    {"stone", Pattern::Rock},       {"hard_stone", Pattern::Rock},   {"basalt", Pattern::Rock},
    {"coal", Pattern::Ore},         {"copper_ore", Pattern::Ore},    {"iron_ore", Pattern::Ore},
    {"gold_ore", Pattern::Ore},     {"brick", Pattern::Bricks},      {"crystal", Pattern::Crystal},
    {"amethyst", Pattern::Crystal},
};

struct Rgb {
    float r, g, b;
};

// A value in [0, 1) for a texel, different per tile and per purpose (salt).
float Noise(int x, int y, int salt) {
    return ShadeJitter(x + salt * 131, y - salt * 71) * 0.5f + 0.5f;
}

Rgb Scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Boards four texels high with dark seams, staggered butt joints and a faint grain.
Rgb Planks(Rgb base, int x, int y, int salt) {
    const int board = y / 4;
    const int joint = (board * 7 + salt) % kTileSize;
    if (y % 4 == 3 || x == joint) return Scale(base, 0.62f);
    const float grain = (Noise(x / 3, y, salt) - 0.5f) * 0.16f;
    return Scale(base, 1.0f + grain + (board % 2 ? 0.05f : -0.03f));
}

// Lumpy rock: 2 x 2 clumps of varying light with a few dark cracks.
Rgb Rock(Rgb base, int x, int y, int salt) {
    const float lump = Noise(x / 2, y / 2, salt) - 0.5f;
    const float fine = Noise(x, y, salt + 1) - 0.5f;
    if (Noise(x, y, salt + 2) > 0.93f) return Scale(base, 0.6f);
    return Scale(base, 1.0f + lump * 0.22f + fine * 0.08f);
}

// Rock of a dimmed, greyed version of the ore's colour, with bright flecks of the colour itself.
Rgb Ore(Rgb base, int x, int y, int salt) {
    const Rgb host = Mix(Scale(base, 0.45f), Rgb{96.0f, 96.0f, 100.0f}, 0.55f);
    if (Noise(x / 2, y / 2, salt + 3) > 0.72f && Noise(x, y, salt + 4) > 0.35f) {
        return Scale(base, 1.0f + (Noise(x, y, salt + 5) - 0.5f) * 0.3f);
    }
    return Rock(host, x, y, salt);
}

// Running bond: bricks 8 x 4 with light mortar, every other row shifted by half a brick.
Rgb Bricks(Rgb base, int x, int y, int salt) {
    const int row = y / 4;
    const int shifted = x + (row % 2) * 4;
    if (y % 4 == 3 || shifted % 8 == 7) return Mix(base, Rgb{205.0f, 200.0f, 190.0f}, 0.7f);
    const float brick = Noise(shifted / 8, row, salt) - 0.5f;
    return Scale(base, 1.0f + brick * 0.2f + (Noise(x, y, salt + 1) - 0.5f) * 0.06f);
}

// Facets: diagonal bands of light and shade with a bright edge between them; the bands repeat
// every 16 texels along the diagonal, so the tile wraps without a seam.
Rgb Crystal(Rgb base, int x, int y, int salt) {
    constexpr float kFacetLight[4] = {1.12f, 0.92f, 0.76f, 0.92f};
    const int diagonal = (x + y + salt) % kTileSize;
    if (diagonal % 4 == 0) return Mix(base, Rgb{255.0f, 255.0f, 255.0f}, 0.45f);
    return Scale(base, kFacetLight[diagonal / 4]);
}

Rgb DrawTexel(Pattern pattern, Rgb base, int x, int y, int salt) {
    switch (pattern) {
    case Pattern::Planks: return Planks(base, x, y, salt);
    case Pattern::Rock: return Rock(base, x, y, salt);
    case Pattern::Ore: return Ore(base, x, y, salt);
    case Pattern::Bricks: return Bricks(base, x, y, salt);
    case Pattern::Crystal: return Crystal(base, x, y, salt);
    }
    return base;
}

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

// Draws one tile; the salt keeps tiles of the same pattern from looking identical.
std::vector<std::uint8_t> DrawTile(const TileDesign& design, const Material& material, int salt) {
    const Rgb base{static_cast<float>(material.Red()), static_cast<float>(material.Green()),
                   static_cast<float>(material.Blue())};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kTileSize) * kTileSize * 4);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const Rgb c = DrawTexel(design.pattern, base, x, y, salt);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kTileSize + x) * 4];
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            p[3] = 255;
        }
    }
    return rgba;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    const std::filesystem::path textures = root / "data" / "textures";
    if (!MaterialDatabase::Load((root / "data" / "materials.json").string())) return 1;
    std::filesystem::create_directories(textures);

    nlohmann::json manifest = nlohmann::json::object();
    int salt = 0;
    for (const TileDesign& design : kTiles) {
        ++salt;
        const std::uint8_t id = MaterialDatabase::FindIdByName(design.material);
        if (id == 0) return 1;  // the table lacks a material the tiles are drawn for
        const std::string file = std::string(design.material) + ".png";
        const std::filesystem::path path = textures / file;
        const std::vector<std::uint8_t> rgba = DrawTile(design, MaterialDatabase::Get(id), salt);
        if (!stbi_write_png(path.string().c_str(), kTileSize, kTileSize, 4, rgba.data(), kTileSize * 4)) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
        manifest[file] = MaterialTextureAtlas::ManifestHash(ReadBytes(path));
    }

    std::ofstream out(textures / "_manifest.json");
    out << manifest.dump(2) << '\n';
    std::printf("wrote %zu tiles and the manifest to %s\n", std::size(kTiles), textures.string().c_str());
    return out ? 0 : 1;
}
