// SpriteManager: placing, digging and drawing the scene's destructible props.
#include "render/SpriteManager.h"

#include "core/Camera.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/Window.h"
#include "render/GlStages.h"
#include "render/SpriteGl.h"
#include "render/TexturedQuad.h"

#include <new>

namespace {

// Pixels dug away (alpha 0) and the faintest decoration are not drawn at all.
constexpr const char* kSpriteFragment = R"(#version 410 core
in vec2 v_UV;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() {
    vec4 texel = texture(u_Texture, v_UV);
    if (texel.a < 0.04) discard;
    o_Color = texel;
}
)";

// The unit quad as a triangle fan: position and texture coordinate, texel row 0 at the top.
constexpr float kQuad[16] = {
    0.0f, 1.0f, 0.0f, 1.0f,
    1.0f, 1.0f, 1.0f, 1.0f,
    1.0f, 0.0f, 1.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f,
};

#ifndef GL_TRIANGLE_FAN
// When the GL headers do not define GL_TRIANGLE_FAN, the draw call uses this value in its place.
constexpr unsigned kTriangleFan = 0x0006;
#else
constexpr unsigned kTriangleFan = GL_TRIANGLE_FAN;
#endif

} // namespace

bool SpriteManager::Initialize() {
    // A second call after a successful one keeps the built program and quad and reports success.
    if (m_Program != 0) return true;
    if (!GlProgramEntryPointsLoaded()) {
        Logger::Log(LogLevel::ERROR, "SpriteManager: failed to compile sprite shader");
        return false;
    }
    const GLuint vertex = CompileGlStage(GL_VERTEX_SHADER, kTexturedQuadVertexShader);
    const GLuint fragment = CompileGlStage(GL_FRAGMENT_SHADER, kSpriteFragment);
    // A zero program means either stage or the link failed; nothing else is built then, and Render
    // draws nothing while m_Program stays 0.
    m_Program = LinkGlProgram(vertex, fragment);
    if (m_Program == 0) {
        Logger::Log(LogLevel::ERROR, "SpriteManager: failed to compile sprite shader");
        return false;
    }
    // A location of -1 means the program has no such uniform; Render checks each one before
    // setting it.
    m_ViewProjLocation = glGetUniformLocation(m_Program, "u_ViewProj");
    m_ModelLocation = glGetUniformLocation(m_Program, "u_Model");
    m_TextureLocation = glGetUniformLocation(m_Program, "u_Texture");

    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    // The quad never changes, so it is uploaded once here and reused for every instance and frame.
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    SetTexturedQuadAttributes();
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    Logger::Log(LogLevel::INFO, "SpriteManager initialized.");
    return true;
}

// Returns the index of the new instance in m_Instances, or -1 when loading, placing or memory
// fails.
int SpriteManager::Place(const std::string& descriptorPath, float x, float y) {
    // A picture the decoder accepts can still be too big for the cells and pixels built from it;
    // running out of memory fails this placement, not the frame.
    try {
        auto asset = std::make_unique<DestructibleSpriteAsset>();
        asset->name.clear();
        if (!DestructibleSpriteAsset::Load(descriptorPath, *asset)) return -1;
        auto instance = std::make_unique<SpriteInstance>();
        // On failure both unique_ptrs die on return, so a half-built asset or instance is never
        // stored.
        if (!instance->Place(*asset, x, y)) return -1;  // both go here, before anything points at them
        // The asset is kept on the heap behind a unique_ptr, so the address the instance holds
        // stays valid as m_Assets grows.
        m_Assets.push_back(std::move(asset));
        m_Instances.push_back(std::move(instance));
    } catch (const std::bad_alloc&) {
        Logger::Log(LogLevel::ERROR, LogFormat("SpriteManager: out of memory placing '{}'", descriptorPath));
        return -1;
    }
    // The new instance is the last one, so for example the third placement returns 2.
    return static_cast<int>(m_Instances.size()) - 1;
}

bool SpriteManager::DamageAt(float x, float y, float radius, const SpriteDigTool& tool, float dt) {
    bool hit = false;
    for (const std::unique_ptr<SpriteInstance>& instance : m_Instances) {
        // Every live instance is dug with the same circle, even after an earlier one was hit.
        if (instance->IsAlive() && instance->ApplyDamage(x, y, radius, tool, dt)) hit = true;
    }
    return hit;
}

void SpriteManager::Render(const Camera& camera, const Window& window) {
    if (m_Program == 0) return;
    const SpriteGl& gl = SpriteGl::Get();
    // Every instance uploads its changed pixels before any draw, so each texture is sent at most
    // once a frame.
    for (const std::unique_ptr<SpriteInstance>& instance : m_Instances) instance->UploadTexture();

    float viewProj[16];
    camera.BuildViewProjection(viewProj, window.GetWidth(), window.GetHeight());
    if (gl.enable) gl.enable(GL_BLEND);
    if (gl.blendFunc) gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_Program);
    if (m_ViewProjLocation >= 0) glUniformMatrix4fv(m_ViewProjLocation, 1, GL_FALSE, viewProj);
    // The sampler reads texture unit 0, the unit each draw below activates.
    if (m_TextureLocation >= 0) glUniform1i(m_TextureLocation, 0);
    glBindVertexArray(m_Vao);
    for (const std::unique_ptr<SpriteInstance>& instance : m_Instances) {
        if (!instance->IsAlive() || !instance->Asset()) continue;
        const DestructibleSpriteAsset& asset = *instance->Asset();
        const float scale = static_cast<float>(asset.worldScale);
        const float sx = static_cast<float>(asset.width) * scale;
        const float sy = static_cast<float>(asset.height) * scale;
        // A column-major matrix that scales the unit quad to the picture's world size and moves
        // its corner to the instance position: a 32 by 16 picture at worldScale 0.5 becomes a 16
        // by 8 quad.
        const float model[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, instance->X(), instance->Y(), 0, 1};
        if (m_ModelLocation >= 0) glUniformMatrix4fv(m_ModelLocation, 1, GL_FALSE, model);
        if (gl.activeTexture) gl.activeTexture(GL_TEXTURE0);
        if (gl.bindTexture) gl.bindTexture(GL_TEXTURE_2D, instance->Texture());
        if (gl.drawArrays) gl.drawArrays(kTriangleFan, 0, 4);
    }
    // Unbinding the texture, vertex array and program and turning blending off leaves the GL state
    // as it was before this pass.
    if (gl.bindTexture) gl.bindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    if (gl.disable) gl.disable(GL_BLEND);
}

std::vector<SpriteInstanceInfo> SpriteManager::GetInstanceList() const {
    std::vector<SpriteInstanceInfo> list;
    list.reserve(m_Instances.size());
    for (const std::unique_ptr<SpriteInstance>& instance : m_Instances) {
        // An instance without an asset is listed with an empty name.
        list.push_back({instance->Asset() ? instance->Name() : std::string(), instance->X(), instance->Y(),
                        instance->IsAlive()});
    }
    return list;
}

void SpriteManager::Clear() {
    // Instances hold pointers into m_Assets, so they are destroyed first.
    m_Instances.clear();  // before the assets they point at
    m_Assets.clear();
    ReleaseGlVertexArray(m_Vao);
    ReleaseGlBuffer(m_Vbo);
    ReleaseGlProgram(m_Program);
    m_ViewProjLocation = m_ModelLocation = m_TextureLocation = -1;
}
