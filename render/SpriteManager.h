// SpriteManager: the decorative sprites a scene places around the player, some destructible.
//
// Loading, placing and drawing come with the sprites themselves; until then no instance exists.
// Main thread only.
#pragma once

#include <string>
#include <vector>

class Camera;
class Window;

// One placed sprite, as the editor's hierarchy lists it.
struct SpriteInstanceInfo {
    std::string assetName;
    float x = 0.0f;  // world cells
    float y = 0.0f;
    bool alive = true;
};

class SpriteManager {
public:
    // A copy of the placed instances in placement order.
    std::vector<SpriteInstanceInfo> GetInstanceList() const { return m_Instances; }
    void Render(const Camera& camera, const Window& window);

private:
    std::vector<SpriteInstanceInfo> m_Instances;  // in placement order
};
