// EditableSystemAdapter: the editor's reflection adapter over one creature or plant system.
//
// Start-up creates one adapter per system, each over a pointer to the Application's member, and
// hands it to the EditorLayout, which owns it from then on. The adapters share this one frame
// until the inspector's per-kind operations arrive; each kind has its own name so those can be
// given to it alone.
#pragma once

#include "editor/IEditableSystem.h"

class AlienDroneSystem;
class AnimalSystem;
class BatSystem;
class EnemySystem;
class MeteoriteGolemSystem;
class PhantomSystem;
class PlantSystem;
class ScorpionSystem;
class VoidCrawlerSystem;
class WormSystem;

template <typename System>
class EditableSystemAdapter : public IEditableSystem {
public:
    explicit EditableSystemAdapter(System* system) : m_System(system) {}

    System* Target() const { return m_System; }

private:
    System* m_System;  // the Application's system; lives as long as the layout that owns us
};

using EnemySystemAdapter = EditableSystemAdapter<EnemySystem>;  // slimes
using BatSystemAdapter = EditableSystemAdapter<BatSystem>;
using WormSystemAdapter = EditableSystemAdapter<WormSystem>;
using ScorpionSystemAdapter = EditableSystemAdapter<ScorpionSystem>;
using PhantomSystemAdapter = EditableSystemAdapter<PhantomSystem>;
using AlienDroneSystemAdapter = EditableSystemAdapter<AlienDroneSystem>;
using VoidCrawlerSystemAdapter = EditableSystemAdapter<VoidCrawlerSystem>;
using MeteoriteGolemSystemAdapter = EditableSystemAdapter<MeteoriteGolemSystem>;
using AnimalSystemAdapter = EditableSystemAdapter<AnimalSystem>;
using PlantSystemAdapter = EditableSystemAdapter<PlantSystem>;
