// CreatureHits: a kind of creature as the world's rules can hurt it.
//
// Blasts and fast bodies hurt the creatures around them; the creature systems live above the
// world, so each one the world must reach offers this face (the slimes for blasts and bodies, the
// animals for blasts).
#pragma once

class CreatureHits {
public:
    virtual ~CreatureHits() = default;

    // Hits every live creature within radius of (x, y) with damage; true when one died. hitCount
    // (may be null) receives the number hit.
    virtual bool HitInRadius(float x, float y, float radius, int damage, int* hitCount) = 0;
};
