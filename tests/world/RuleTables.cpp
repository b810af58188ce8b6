/*
 * Builds the material table that the world rule tests load, and a small world of empty chunks to
 * run them in. Load and LoadWithout write the JSON text into a temporary folder and pass it to
 * MaterialDatabase::Load, failing the test through gtest assertions if any step goes wrong.
 * LoadWithout first cuts out the lines of named materials, so a test can run the rules with a
 * material absent. TestWorld creates its chunks up front. Put, PutRaw and Fill write cells, and
 * Material and Count read them back. ClearModified resets every loaded chunk's modified flag after
 * setup.
 */
#include "tests/world/RuleTables.h"

#include "tests/support/TempDir.h"
#include "world/MaterialDatabase.h"

#include <gtest/gtest.h>

namespace RuleTables {

namespace {

// Each entry sits on its own line ending in "},\n", except the last, which ends in "}\n]".
// LoadWithout depends on this layout, because it deletes an entry by deleting its line. Water 22,
// torch 24 and fire 48 must keep these ids, as the header requires.
const char* const kMaterialsJson = R"([
  {"id": 0, "name": "air", "category": "Gas", "color": "#00000000", "base_health": 0},
  {"id": 1, "name": "grass", "color": "#2E8B57", "base_health": 30},
  {"id": 2, "name": "dirt", "color": "#8B5A2B", "base_health": 30},
  {"id": 3, "name": "sand", "category": "Powder", "color": "#F4A460", "base_health": 15, "density": 1.6},
  {"id": 6, "name": "stone", "color": "#808080", "base_health": 80, "density": 2.5},
  {"id": 21, "name": "swamp_water", "category": "Liquid", "color": "#3D6B4F", "base_health": 0, "density": 1.05, "spread_factor": 4},
  {"id": 22, "name": "water", "category": "Liquid", "color": "#2255CCCC", "base_health": 0, "density": 1.0, "spread_factor": 5},
  {"id": 24, "name": "torch", "color": "#FFAA44", "base_health": 5, "density": 0.5, "glow_radius": 48, "glow_intensity": 1.0, "glow_color": "#FFB060"},
  {"id": 33, "name": "crystal_lamp", "color": "#88AAFF", "base_health": 20, "glow_radius": 60, "glow_intensity": 1.1, "glow_color": "#88AAFF"},
  {"id": 34, "name": "wet_dirt", "color": "#5C3A1E", "base_health": 31},
  {"id": 35, "name": "ripe_crop", "color": "#FFD700", "base_health": 9, "flammability": 0.3},
  {"id": 37, "name": "conduit", "color": "#6A7C8A", "base_health": 60},
  {"id": 38, "name": "conduit_flowing", "color": "#4E9FCF", "base_health": 60},
  {"id": 39, "name": "seedling", "color": "#A0784A", "base_health": 6},
  {"id": 40, "name": "young_crop", "color": "#5CA04A", "base_health": 7},
  {"id": 41, "name": "growing_crop", "color": "#3E8C2C", "base_health": 8},
  {"id": 48, "name": "fire", "category": "Gas", "color": "#FF7814", "base_health": 90},
  {"id": 49, "name": "blast_powder", "category": "Powder", "color": "#333333", "base_health": 10, "density": 1.4},
  {"id": 51, "name": "fertile_ash", "category": "Powder", "color": "#5A5046", "base_health": 12, "density": 0.9},
  {"id": 54, "name": "magma", "category": "Liquid", "color": "#FF4500", "base_health": 1, "density": 3.0, "spread_factor": 2},
  {"id": 60, "name": "brine", "category": "Liquid", "color": "#4060A0", "base_health": 0, "density": 1.2, "spread_factor": 3},
  {"id": 61, "name": "grit", "category": "Powder", "color": "#999080", "base_health": 15, "density": 1.6, "spread_factor": 2},
  {"id": 62, "name": "oil", "category": "Liquid", "color": "#302010", "base_health": 0, "density": 0.8, "spread_factor": 3},
  {"id": 63, "name": "tinder", "color": "#C08040", "base_health": 20, "flammability": 1.0},
  {"id": 64, "name": "straw", "color": "#E0C060", "base_health": 20, "flammability": 0.5},
  {"id": 70, "name": "blast_door", "color": "#505860", "base_health": 200, "density": 2.0, "explosion_resistance": 0.9},
  {"id": 71, "name": "thin_plate", "color": "#606870", "base_health": 200, "density": 2.0, "explosion_resistance": 0.89},
  {"id": 72, "name": "slab", "color": "#7A7A90", "base_health": 50, "density": 2.0},
  {"id": 73, "name": "cork", "color": "#C8A070", "base_health": 20, "density": 0.5, "color_noise": 0.2},
  {"id": 81, "name": "vessel_fuel", "category": "Powder", "color": "#80FF40", "base_health": 20, "density": 1.2},
  {"id": 82, "name": "vessel_exhaust", "category": "Gas", "color": "#C0C0C0", "base_health": 30, "density": 0.1},
  {"id": 83, "name": "vessel_console", "color": "#2E4A6B", "base_health": 100, "density": 2.0},
  {"id": 90, "name": "fireplace", "color": "#8E3B1F", "base_health": 90, "glow_radius": 70, "glow_intensity": 1.2, "glow_color": "#FF9040"},
  {"id": 94, "name": "alchemy_table", "color": "#6A3D8F", "base_health": 60, "glow_radius": 30, "glow_intensity": 0.6, "glow_color": "#B070FF"},
  {"id": 100, "name": "alien_lava", "category": "Liquid", "color": "#40FF80", "base_health": 1, "density": 2.2, "spread_factor": 2}
])";

} // namespace

// An empty list of names removes nothing, so the whole table is loaded.
void Load() {
    LoadWithout({});
}

// It edits a copy of the text, so the constant stays whole for every later call.
void LoadWithout(std::initializer_list<std::string> names) {
    // Drops the one line that registers each name.
    std::string json = kMaterialsJson;
    for (const std::string& name : names) {
        // The key and both quotes are part of the search, so "water" matches only the water line,
        // because the swamp_water line reads "name": "swamp_water".
        const std::size_t at = json.find("\"name\": \"" + name + "\"");
        // An unknown name fails the test here, and the assertion returns from this void function,
        // so nothing gets loaded.
        ASSERT_NE(at, std::string::npos) << name;
        // rfind finds the newline that ends the previous line, and +1 moves to this line's first
        // character. Every entry follows "[\n" or another entry line, so a newline is always
        // found.
        const std::size_t begin = json.rfind('\n', at) + 1;
        // This erases from the start of the line through its own trailing newline. For example,
        // removing alien_lava leaves the alchemy_table line ending in "},\n]".
        json.erase(begin, json.find('\n', at) + 1 - begin);
        // Removing the last entry leaves a trailing comma before "]", which JSON rejects, so
        // "},\n]" becomes "}\n]". After any other removal the pattern is absent and nothing
        // changes.
        if (json.find("},\n]") != std::string::npos) json.replace(json.find("},\n]"), 4, "}\n]");
    }
    TempDir dir("orvane-rules");
    WriteTextFile(dir.Path() / "materials.json", json);
    // The load runs while dir is still in scope, and a false result fails the test.
    ASSERT_TRUE(MaterialDatabase::Load(dir.File("materials.json")));
}

// Both ranges are inclusive chunk coordinates, so (-1, 0, 0, 0) creates two chunks. If cx0 > cx1
// or cy0 > cy1, no chunk is created.
TestWorld::TestWorld(int cx0, int cx1, int cy0, int cy1) {
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) m_World.Chunks().GetOrCreateChunk(cx, cy);
    }
}

// The world position is split into chunk and in-chunk coordinates. A position in a chunk that was
// never created is skipped, because FindChunk yields null there.
void TestWorld::PutRaw(int x, int y, const Cell& cell) {
    int cx = 0, cy = 0, lx = 0, ly = 0;
    WorldToChunkCoords(x, y, cx, cy, lx, ly);
    if (WorldChunk* chunk = m_World.Chunks().FindChunk(cx, cy)) chunk->SetCellRaw(lx, ly, cell);
}

// Fill goes through Put, so each cell gets its base health and marks its chunk modified. With x0 >
// x1 nothing is written.
void TestWorld::Fill(int x0, int x1, int y0, int y1, std::uint8_t material) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) Put(x, y, material);
    }
}

void TestWorld::ClearModified() {
    for (const auto& [key, chunk] : m_World.Chunks().LoadedChunks()) chunk->SetModified(false);
}

// The bounds are inclusive, so Count(0, 2, 0, 1, m) checks 3 × 2 = 6 cells.
int TestWorld::Count(int x0, int x1, int y0, int y1, std::uint8_t material) const {
    int count = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) count += Material(x, y) == material ? 1 : 0;
    }
    return count;
}

} // namespace RuleTables
