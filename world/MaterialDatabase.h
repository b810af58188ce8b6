// MaterialDatabase: the table of the materials that world cells are made of.
//
// One Material record for each of the 256 ids, filled from "data/materials.json" at start-up and
// read by id everywhere a cell's material matters. Code that needs one particular material finds
// it by name (the names exist only in the data file) and usually keeps the id in a function-local
// static. After start-up the table is only read (from the main and the chunk worker thread alike),
// apart from the editor's material panel, which edits records in place on the main thread.
#pragma once

#include "world/Material.h"

#include <array>
#include <cstdint>
#include <string>

namespace MaterialDatabase {

// (Re)builds the table from a JSON array of materials; false on a file, syntax or root-shape error.
bool Load(const std::string& path);

namespace Detail {
extern std::array<Material, 256> g_Materials;  // the records by id; read through Get
} // namespace Detail

// The record of an id; every id has one. A plain array index, inline: the hot loops call it per cell.
inline Material& Get(std::uint8_t id) {
    return Detail::g_Materials[id];
}

// A number that changes whenever records may have changed: at every load, and when the editor
// reports an edit (NoteEdited). Tables derived from the records rebuild when it moves.
std::uint32_t Revision();
// Called after records were edited in place (the editor's material panel does this before it
// rebakes the world's colours).
void NoteEdited();

// The id registered for a name (exact, case-sensitive), or 0 (air) with a warning.
std::uint8_t FindIdByName(const std::string& name);

// The id registered for a name, for rules that look a name up on every use: a missing name gives
// false (it must match no cell; air would match every empty one) and is warned about once per
// loaded table, not once per call. Safe from any thread.
bool LookupId(const std::string& name, std::uint8_t& id);

// The id registered for a name; false, and no warning, when the table has none.
bool TryFindIdByName(const std::string& name, std::uint8_t& id);

} // namespace MaterialDatabase

// "#RRGGBB" or "#RRGGBBAA" (hex digits of either case) as RGBA with red in the lowest byte;
// opaque black when the text cannot be read.
std::uint32_t ParseHexColor(const std::string& text);
