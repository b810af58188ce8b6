// ShippedTables: the benchmarks' way to the game's own data — a scratch working folder linked to
// the repository's data/, with the material table, tiles and structure table loaded from it.
#pragma once

namespace ShippedTables {

// Makes the scratch folder (named after the benchmark) the working directory and loads the tables.
void Load(const char* scratchName);

} // namespace ShippedTables
