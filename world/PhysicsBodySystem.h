// PhysicsBodySystem: rigid bodies made of cells (stand-in).
//
// The real body system (falling slabs that carry and push the player) is not in this build yet.
// This stand-in has no bodies: every query answers "nothing here", so the player and the game
// update already make their calls at the right places and need no change when bodies arrive.
#pragma once

class World;

class PhysicsBodySystem {
public:
    // Remembers every body's position for the carry that follows the update.
    void SnapshotPositions() {}
    // One frame of motion for every body.
    void Update(World& /*world*/, float /*dt*/) {}

    // Index of the first body with a cell at world cell (x, y), or -1.
    int BodyAt(int /*x*/, int /*y*/) const { return -1; }
    // Whether any body has a cell at world cell (x, y).
    bool IsSolidAt(int /*x*/, int /*y*/) const { return false; }
    // Adds impulse / mass to a body's horizontal speed; a bad index is ignored.
    void PushBody(int /*index*/, float /*impulse*/) {}
    // A body's movement since SnapshotPositions; 0 for a bad index.
    float GetBodyDeltaX(int /*index*/) const { return 0.0f; }
    float GetBodyDeltaY(int /*index*/) const { return 0.0f; }
    // Whether the body lifted the player itself this frame.
    bool DidPushPlayer(int /*index*/) const { return false; }
};
