// SpriteDigTool: the held tool as the pixels of destructible sprites feel it.
//
// The gameplay's tool records live above the renderers, so the caller hands in just the two things
// sprite damage reads: which resistance of the material applies, and how hard the tool digs.
#pragma once

enum class SpriteToolKind {
    Shovel,   // the material's shovel resistance applies
    Pickaxe,  // its pickaxe resistance
    Axe,      // its axe resistance; flora takes full damage only from an axe
    Other,    // no resistance applies
};

struct SpriteDigTool {
    SpriteToolKind kind = SpriteToolKind::Other;
    float basePower = 1.0f;  // damage per 1/60 s of digging before resistance
};
