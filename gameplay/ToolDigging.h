// ToolDigging: a held tool applied to the cells around a point of the world, for one frame.
//
// Every cell in the tool's radius whose required tool and tier the tool meets loses durability by
// the tool's power and the frame time, softened by the material's resistance to that kind of tool,
// by flora (for anything but an axe) and by the structure the cell belongs to. A cell worn out
// becomes air: it bursts into particles, may leave ground drops (now and then a piece of flint as
// well) and wakes its neighbours for the cell simulation. One dig sound per call says what was hit
// first. Main thread only, inside the per-frame update.
#pragma once

#include "gameplay/ToolDatabase.h"
#include "render/SpriteDigTool.h"

class DropSystem;
class ParticleSystem;
class SFXManager;
class World;

// Digs around (x, y) for a frame of dt seconds. Without particles only the durability is lowered;
// without drops nothing is dropped; without sfx nothing is heard.
void DigWithTool(World& world, float x, float y, const ToolDef& tool, float dt, ParticleSystem* particles,
                 DropSystem* drops, SFXManager* sfx);

namespace ToolDigging {

// The material's resistance to the kind of tool: its shovel, pickaxe or axe resistance, none for
// the other kinds.
float Resistance(const Material& material, ToolType type);

// The durability one frame of the tool takes from one cell: 1 .. 255.
int CellDamage(float resistance, float basePower, float dt, bool softenedFlora, float structureModifier);

// The tool as destructible sprite pixels feel it: the same resistance choice as for cells (shovel,
// pickaxe or axe, none for the other kinds) and the same base power.
SpriteDigTool SpriteTool(const ToolDef& tool);

// The generator of the flint chance (tests replay it).
void SetRandomState(unsigned state);

} // namespace ToolDigging
