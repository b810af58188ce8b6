// WorldSettingComponent: the editor's reflection component over one group of world settings.
//
// Start-up creates one per group (day and night, fog, god rays, weather, the player's physics,
// plant growth), each over a pointer to the object that holds the settings, and hands it to the
// EditorLayout, which owns it from then on. They share this frame until the inspector's
// parameters arrive; each group has its own name so those can be given to it alone.
#pragma once

#include "editor/IWorldComponent.h"

class DayNightCycle;
class GodRayRenderer;
class LightingSystem;
class Player;
class PlantSystem;
class WeatherSystem;

template <typename Settings>
class WorldSettingComponent : public IWorldComponent {
public:
    explicit WorldSettingComponent(Settings* settings) : m_Settings(settings) {}

    Settings* Target() const { return m_Settings; }

private:
    Settings* m_Settings;  // the Application's object; lives as long as the layout that owns us
};

using DayNightComponent = WorldSettingComponent<DayNightCycle>;
using FogComponent = WorldSettingComponent<LightingSystem>;
using GodRayComponent = WorldSettingComponent<GodRayRenderer>;
using WeatherComponent = WorldSettingComponent<WeatherSystem>;
using PhysicsComponent = WorldSettingComponent<Player>;
using GrowthComponent = WorldSettingComponent<PlantSystem>;
