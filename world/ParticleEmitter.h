// ParticleEmitter: the particle effects that the world's own rules set off.
//
// A burning cell throws embers and a quenched one a puff; a blast throws bursts of flame. The world sits below the renderer, so
// its rules reach the game's particle pool through this face; ParticleSystem (render/) is the one
// implementation, and tests can count the calls.
#pragma once

#include <cstdint>

class ParticleEmitter {
public:
    virtual ~ParticleEmitter() = default;

    // A few debris particles of a material, as for one cell hit or burning (none for materials
    // that make no debris).
    virtual void EmitSmallMaterialBurst(float x, float y, std::uint8_t material) = 0;

    // A full burst of debris of a material, as for a cell blown apart.
    virtual void EmitMaterialBurst(float x, float y, std::uint8_t material) = 0;
};
