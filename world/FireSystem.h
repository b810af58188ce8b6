// FireSystem: flammable cells burn.
//
// A burning cell is a cell of "fire" whose byte 1 holds its remaining lifetime in fire ticks.
// Twelve times a second the fire pass walks the awake chunks within 160 cells of a centre: each
// fire cell is put out by a liquid beside it, or burns down one tick, now and then throws an
// ember, and tries to set its neighbours alight; each "torch" tries to set its neighbours alight
// and never burns down. Other systems start fires through Ignite. Fire lives only in the cells, so
// a saved chunk keeps its fires. Writes go through WorldChunk::SetCellRaw and do not mark a chunk
// modified. Main thread only.
#pragma once

#include <cstdint>

class ChunkNeighbourhood;
class ParticleEmitter;
class World;
struct Material;

// The id of "fire" (0 while the table has none; looked up again until it is found).
std::uint8_t GetFireMaterialId();

class FireSystem {
public:
    static constexpr float kTickSeconds = 1.0f / 12.0f;  // one fire tick
    static constexpr int kHalfWindow = 160;              // the pass spans centre -160 .. +160
    static constexpr std::uint32_t kSeed = 0xdeadbeefu;  // first state of the fire's generator

    // Sets the cell alight when it can burn (not air, not fire, not a liquid, flammable).
    void Ignite(World& world, int x, int y);

    // Adds dt and, once 1/12 s has gathered, runs one fire tick around (x, y).
    void Update(World& world, ParticleEmitter& particles, float x, float y, float dt);

    // One tick of the fire cell at (x, y).
    void SpreadFire(World& world, ParticleEmitter& particles, int x, int y);

    // One tick of the torch at (x, y).
    void TorchIgnite(World& world, int x, int y);

    // One chance to set (toX, toY) alight: the flammability times 0.35.
    bool TrySpread(World& world, int fromX, int fromY, int toX, int toY);

    // Fire ticks that a material with this flammability burns for: 120 when it barely burns,
    // 36 at flammability 1, never below 20.
    static int IgnitionLifetime(float flammability);

    bool RowsLeftToRight() const { return m_RowLeftToRight; }
    std::uint32_t GetRandomState() const { return m_RngState; }

private:
    // The rules below work on cells found through the chunks around them.
    void SpreadFire(ChunkNeighbourhood& near, ParticleEmitter& particles, int x, int y, std::uint8_t fire);
    void TorchIgnite(ChunkNeighbourhood& near, int x, int y, std::uint8_t fire);
    bool TrySpread(ChunkNeighbourhood& near, int x, int y, std::uint8_t fire);
    // The material of the cell at (x, y) when it can burn, else null.
    static const Material* Ignitable(const ChunkNeighbourhood& near, int x, int y, std::uint8_t fire);
    // Writes a fresh fire of the material's lifetime over the cell; the structure id is dropped.
    static void SetAlight(const ChunkNeighbourhood& near, int x, int y, std::uint8_t fire, const Material& m);
    // The next value of the fire's xorshift generator, in [0, 1].
    float NextRandom();

    float m_Accumulator = 0.0f;        // unspent time, seconds
    bool m_RowLeftToRight = false;     // column order of the current tick; flips every tick
    std::uint32_t m_RngState = kSeed;  // the fire's own xorshift generator
};
