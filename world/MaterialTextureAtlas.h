// MaterialTextureAtlas: optional pixel-art tiles that repeat across a material's cells.
//
// A material named "x" gets the tile "data/textures/x.png" when that file exists; every cell of it
// then takes the tile texel at its world position instead of the flat colour. The manifest
// "data/textures/_manifest.json" records the FNV-1a hash of each shipped placeholder tile, so that
// a tile the user has replaced counts as custom. Sampling runs on the main thread and on the chunk
// worker: a load builds a whole new table and publishes it with one atomic exchange, and earlier
// tables stay alive until exit, since the worker may still be reading one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MaterialTile {
    bool present = false;               // a tile was decoded for this id
    int width = 0;                      // pixels
    int height = 0;                     // pixels
    std::vector<std::uint32_t> texels;  // row by row from the top; R in the lowest byte
    bool custom = false;                // not the shipped placeholder
};

namespace MaterialTextureAtlas {

// The manifest's path and the folder the tiles are read from (relative to the working folder).
inline constexpr const char* kTextureFolder = "data/textures/";
inline constexpr const char* kManifestPath = "data/textures/_manifest.json";

// Builds a new tile table from the material names and publishes it.
void Load();

// Deletes the preview textures, then loads again.
void Reload();

bool HasTile(int materialId);

// A number that changes with every load, so tables derived from the tiles know to rebuild.
std::uint32_t Revision();
bool HasCustomTile(int materialId);

// The tile texel that covers world cell (x, y), wrapping in both directions; 0xFF000000 (opaque
// black) when there is no tile. No lock and no allocation: it runs once per coloured cell.
std::uint32_t SampleTexel(int materialId, int x, int y);

// HasTile and SampleTexel answered from one table: cell colouring uses it so that a reload on the
// main thread between the two questions cannot turn a tiled cell black on the worker.
bool TrySampleTexel(int materialId, int x, int y, std::uint32_t& texel);

// A GL texture of the tile for previews (main thread, GL context), made on first request; 0 when
// there is no tile or the GL entry points are missing.
unsigned int GetPreviewTexture(int materialId);

int CountTiles();
int CountCustomTiles();

// A file's 64-bit FNV-1a hash as the manifest records it: 16 lower-case hexadecimal digits.
std::string ManifestHash(const std::vector<std::uint8_t>& fileBytes);

} // namespace MaterialTextureAtlas
