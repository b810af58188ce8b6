// SpriteManager: the destructible props a scene places in the world.
//
// Owns the loaded assets, the placed instances and the one program that draws them. Entering a
// world clears it, initializes it and places the scene's props; digging wears their pixels down
// (DamageAt, before the cells under the tool); the render pass draws them after the chunks, bodies
// and vehicles. Every placement loads its own asset, kept at a fixed address for as long as the
// instance that points at it. Plain member of Application; main thread only, GL context current.
#pragma once

#include "render/DestructibleSpriteAsset.h"
#include "render/SpriteDigTool.h"
#include "render/SpriteInstance.h"

#include <memory>
#include <string>
#include <vector>

class Camera;
class Window;

// What the editor lists of one instance.
struct SpriteInstanceInfo {
    std::string name;    // empty when the instance has no asset
    float x = 0.0f;      // top-left corner, world units
    float y = 0.0f;
    bool alive = false;
};

class SpriteManager {
public:
    SpriteManager() = default;
    ~SpriteManager() = default;  // Clear must have run while the context existed
    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

    // Builds the program and the quad; false (ERROR line) when the program does not build.
    bool Initialize();
    // Loads the descriptor and places its picture with the top-left corner at (x, y): the new
    // instance's index, or -1 when loading or placing failed (nothing of it is kept).
    int Place(const std::string& descriptorPath, float x, float y);
    // Digs every live instance around (x, y); true when any sprite pixel took damage.
    bool DamageAt(float x, float y, float radius, const SpriteDigTool& tool, float dt);
    // Uploads changed pixels and draws every live instance.
    void Render(const Camera& camera, const Window& window);
    std::vector<SpriteInstanceInfo> GetInstanceList() const;
    // Destroys instances and assets and releases the GL objects.
    void Clear();

    bool IsInitialized() const { return m_Program != 0; }
    int InstanceCount() const { return static_cast<int>(m_Instances.size()); }
    const SpriteInstance& Instance(int index) const { return *m_Instances[static_cast<std::size_t>(index)]; }

private:
    // unique_ptr, not values: instances point at their asset, and a later placement must not move it.
    std::vector<std::unique_ptr<DestructibleSpriteAsset>> m_Assets;
    std::vector<std::unique_ptr<SpriteInstance>> m_Instances;  // in placement order
    unsigned m_Vao = 0;              // the unit quad
    unsigned m_Vbo = 0;              // 4 vertices: position, texture coordinate
    unsigned m_Program = 0;          // 0 until Initialize succeeds
    int m_ViewProjLocation = -1;     // u_ViewProj
    int m_ModelLocation = -1;        // u_Model
    int m_TextureLocation = -1;      // u_Texture
};
