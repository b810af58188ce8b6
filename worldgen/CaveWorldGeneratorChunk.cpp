// CaveWorldGenerator: chunk fill.
#include "worldgen/CaveWorldGenerator.h"

#include "world/WorldChunk.h"

void CaveWorldGenerator::GenerateChunk(WorldChunk& /*chunk*/) {
    // The layered fill with carved caves, lairs and decorations is built on top of the column rules;
    // until then a chunk of this world stays air.
}
