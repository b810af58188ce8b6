// CaveWorldGenerator: the cave decorations of a chunk (the passes live in CaveDecorations).
#include "worldgen/CaveWorldGenerator.h"

#include "world/WorldChunk.h"
#include "worldgen/CaveDecorations.h"

void CaveWorldGenerator::PlaceCaveDecorations(WorldChunk& chunk) const {
    int surfaceRows[WorldChunk::kSize];
    // World column of the chunk's left edge: chunk index times kSize, so local column x maps to
    // world column chunkX + x.
    const int chunkX = chunk.GetChunkX() * WorldChunk::kSize;
    for (int x = 0; x < WorldChunk::kSize; ++x) surfaceRows[x] = SurfaceHeight(chunkX + x);
    PlaceCaveDecorations(chunk, surfaceRows);
}

// surfaceRows must hold one surface row per local column, indexed by local x.
void CaveWorldGenerator::PlaceCaveDecorations(WorldChunk& chunk, const int* surfaceRows) const {
    // The passes themselves run in CaveDecorations::Run, on a temporary built for this one call.
    CaveDecorations(*this, chunk, surfaceRows).Run();
}

void CaveWorldGenerator::PlaceCaveDecorations(WorldChunk& chunk, ChunkGenContext& ctx) const {
    int surfaceRows[ChunkGenContext::kSize];
    // Reuses the surfaces already stored in the context's columns instead of calling SurfaceHeight
    // again.
    for (int x = 0; x < ChunkGenContext::kSize; ++x) surfaceRows[x] = ctx.columns[x].surface;
    PlaceCaveDecorations(chunk, surfaceRows);
}
