// BackgroundRenderer: the three parallax layers behind the world, one set per biome.
//
// Biome indices 0 forest, 1 desert, 2 tundra, 3 cave, 4 swamp, 5 rainforest, 6 jungle, 7 tropical,
// 8 vales, 9 mountains, 10 volcanic, 11 mushroom, 12 coral, 13 space. The layers' art and drawing
// come with the backdrop itself; until then Render draws nothing. Main thread only.
#pragma once

class Camera;
class DayNightCycle;
class Window;

class BackgroundRenderer {
public:
    static constexpr int kBiomeCount = 14;

    void Render(const Camera& camera, const Window& window, float surfaceY, const DayNightCycle& cycle, int biome,
                float depthBelowSurface, float dt);
};
