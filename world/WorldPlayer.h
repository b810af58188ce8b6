// WorldPlayer: the player as the world's moving matter touches it.
//
// A blast hurts the player, a body falling on it stops, a body rising under it lifts it. The
// player and the bag live above the world; the game hands the world this face over them
// (gameplay/PlayerWorldLink). Positions in world cells: x the body's horizontal centre, y its top
// edge, the box spanning x - 2 .. x + 2 and y .. y + 8.
#pragma once

class WorldPlayer {
public:
    virtual ~WorldPlayer() = default;

    virtual float GetX() const = 0;
    virtual float GetY() const = 0;

    // A rising body carries the player up (dy < 0).
    virtual void MoveY(float dy) = 0;

    // Whether the player carries what makes it immune to blasts.
    virtual bool IsBlastImmune() const = 0;

    // Blast damage, under the player's one damage rule (refused while invulnerable or dead, scaled
    // by the worn gear, at least 1).
    virtual void TakeBlastDamage(int damage) = 0;
};
