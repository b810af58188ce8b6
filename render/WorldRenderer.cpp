// WorldRenderer: programs, the shared quad, the chunk pass and the developer views.
#include "render/WorldRenderer.h"

#include "core/Camera.h"
#include "core/FloatToInt.h"
#include "core/GlApi.h"
#include "core/Logger.h"
#include "core/PixelBuffer.h"
#include "core/Window.h"
#include "render/TexturedQuad.h"
#include "world/World.h"

#include <algorithm>

namespace {

// Air texels have alpha 0 and are discarded, so whatever was drawn beneath (the sky) shows through.
constexpr const char* kMainFragment = R"(#version 410 core
in vec2 v_UV;
uniform sampler2D u_Texture;
uniform vec4 u_Tint;
out vec4 o_Color;
void main() {
    vec4 texel = texture(u_Texture, v_UV);
    if (texel.a < 0.01) discard;
    o_Color = vec4(mix(texel.rgb, u_Tint.rgb, u_Tint.a), texel.a);
}
)";

// u_Model is applied before u_ViewProj, so positions are in model units and u_Model places them in
// the world.
constexpr const char* kLineVertex = R"(#version 410 core
layout(location = 0) in vec2 a_Position;
uniform mat4 u_ViewProj;
uniform mat4 u_Model;
void main() {
    gl_Position = u_ViewProj * u_Model * vec4(a_Position, 0.0, 1.0);
}
)";

constexpr const char* kLineFragment = R"(#version 410 core
uniform vec4 u_Color;
out vec4 o_Color;
void main() {
    o_Color = u_Color;
}
)";

// The debug views read only the chunk picture: structure tints show as saturation, damage as
// darkness, and any visible texel as a solid cell.
constexpr const char* kDebugFragment = R"(#version 410 core
in vec2 v_UV;
uniform sampler2D u_Texture;
uniform int u_Mode;
out vec4 o_Color;
void main() {
    vec4 t = texture(u_Texture, v_UV);
    const vec3 luma = vec3(0.299, 0.587, 0.114);
    if (u_Mode >= 1 && u_Mode <= 4 && t.a < 0.01) {
        o_Color = vec4(0.0);
    } else if (u_Mode == 4) {
        float gray = dot(t.rgb, luma);
        vec3 d = t.rgb - vec3(gray);
        float sat = dot(d, d);
        o_Color = vec4(mix(vec3(0.15, 0.15, 0.18), t.rgb * 2.5, min(1.0, sat * 80.0)), 0.85);
    } else if (u_Mode == 3) {
        o_Color = vec4(0.2, 0.9, 1.0, 0.55);
    } else if (u_Mode == 2) {
        float b = dot(t.rgb, luma);
        o_Color = vec4(1.0 - b, b, 0.1, 0.7);
    } else if (u_Mode == 1) {
        vec3 c = vec3(0.3, 0.5, 1.0);
        if (t.r > t.g && t.r > t.b) c = vec3(1.0, 0.3, 0.1);
        else if (t.g > t.r && t.g > t.b) c = vec3(0.2, 0.9, 0.3);
        o_Color = vec4(c, 0.75);
    } else {
        o_Color = t;
    }
}
)";

// Position (x, y) and texture coordinate (u, v) of the unit quad: texel row 0 on world row 0.
constexpr float kQuadVertices[] = {
    0.0f,   256.0f, 0.0f, 1.0f,
    256.0f, 256.0f, 1.0f, 1.0f,
    256.0f, 0.0f,   1.0f, 0.0f,
    0.0f,   0.0f,   0.0f, 0.0f,
};
// Two triangles over the four vertices, sharing the diagonal from vertex 0 to vertex 2.
constexpr unsigned kQuadIndices[] = {0, 1, 2, 2, 3, 0};
// Five points, the last repeating the first, so a 5-point line strip closes the chunk's border.
constexpr float kOutlinePoints[] = {0.0f, 0.0f, 256.0f, 0.0f, 256.0f, 256.0f, 0.0f, 256.0f, 0.0f, 0.0f};

// Chunk coordinates are ints; a view far beyond the int world (a broken camera) is held at its edge
// so that the chunk loops stay finite and never overflow.
int ChunkIndex(float worldCoordinate) {
    constexpr int kLimit = 8388607;  // 2^23 - 1: the chunk of every int world cell fits
    // Dividing by the 256-cell chunk and flooring keeps negative coordinates in the right chunk:
    // -0.5 gives chunk -1 and 300 gives chunk 1.
    return std::clamp(FloorToInt(worldCoordinate * (1.0f / WorldRenderer::kChunkSize)), -kLimit, kLimit);
}

// Visits every chunk of the range in drawing order: rows top to bottom, each left to right.
template <typename Visit>
void ForEachChunk(const ChunkRange& range, Visit&& visit) {
    // A default ChunkRange has cx1 = -1 < cx0 = 0 and the same for y, so it visits nothing.
    for (int cy = range.cy0; cy <= range.cy1; ++cy) {
        for (int cx = range.cx0; cx <= range.cx1; ++cx) visit(cx, cy);
    }
}

// The world position of a chunk's top-left corner along one axis.
float ChunkOrigin(int chunk) {
    // Chunk -2 starts at -512.
    return static_cast<float>(chunk) * WorldRenderer::kChunkSize;
}

// u_Model: scale (sx, sy), then translation (tx, ty), column-major.
void SetModel(int location, float tx, float ty, float sx = 1.0f, float sy = 1.0f) {
    // glGetUniformLocation gives -1 for a uniform the program lacks, and then nothing is set.
    if (location < 0) return;
    // The translation sits in elements 12 and 13 (column 3), so a quad point p maps to (tx + sx *
    // p.x, ty + sy * p.y).
    const float model[16] = {sx, 0.0f, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, tx, ty, 0.0f, 1.0f};
    glUniformMatrix4fv(location, 1, GL_FALSE, model);
}

void DrawQuad() {
    // Uses the index buffer recorded in the bound vertex array, so m_QuadVao must be bound first.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

void EnableAlphaBlending() {
    // Ordinary "over" blending by the source alpha; each pass that calls this disables GL_BLEND
    // again at its end.
    glEnable(GL_BLEND);
    CallGlBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

void CallGlBlendFunc(unsigned sfactor, unsigned dfactor) {
    static PfnGlBlendFunc blendFunc = nullptr;  // looked up again until found
    if (!blendFunc) blendFunc = GlGetProc<PfnGlBlendFunc>("glBlendFunc");
    // When the lookup has failed, the call is skipped and the next call tries the lookup again.
    if (blendFunc) blendFunc(sfactor, dfactor);
}

void CallGlDrawArrays(unsigned mode, int first, int count) {
    // Same lazy lookup as CallGlBlendFunc: a failed lookup is retried on the next call and the
    // draw is skipped meanwhile.
    static PfnGlDrawArrays drawArrays = nullptr;
    if (!drawArrays) drawArrays = GlGetProc<PfnGlDrawArrays>("glDrawArrays");
    if (drawArrays) drawArrays(mode, first, count);
}

WorldRenderer::~WorldRenderer() {
    // Shutdown releases GL objects, so the context must still be current when the renderer is
    // destroyed.
    Shutdown();
}

bool WorldRenderer::Initialize() {
    // A second call keeps the existing objects and reports success.
    if (m_Initialized) return true;
    // On failure m_Initialized stays false; Shutdown still releases any program that was built.
    if (!CreatePrograms()) return false;
    CreateQuad();
    CreateOutline();

    m_MainProgram.Bind();
    // Samplers read texture unit 0, matching every Bind(0) below. A tint with alpha 0 makes the
    // mix return the texel unchanged.
    m_MainProgram.SetInt("u_Texture", 0);
    m_MainProgram.SetVec4("u_Tint", 0.0f, 0.0f, 0.0f, 0.0f);
    m_DebugProgram.Bind();
    m_DebugProgram.SetInt("u_Texture", 0);
    ShaderProgram::Unbind();
    // Cached so the per-chunk loops need no lookups; Shutdown resets them to -1.
    m_MainModelLocation = glGetUniformLocation(m_MainProgram.GetId(), "u_Model");
    m_DebugModelLocation = glGetUniformLocation(m_DebugProgram.GetId(), "u_Model");
    m_LineModelLocation = glGetUniformLocation(m_LineProgram.GetId(), "u_Model");
    m_LineColorLocation = glGetUniformLocation(m_LineProgram.GetId(), "u_Color");

    // The result is not checked, so Initialize succeeds whether or not sheets load.
    m_CreatureSheets.Load();  // kinds without a sheet are drawn procedurally
    m_Initialized = true;
    Logger::Log(LogLevel::INFO, "WorldRenderer initialized");
    return true;
}

bool WorldRenderer::CreatePrograms() {
    if (!m_MainProgram.Create(kTexturedQuadVertexShader, kMainFragment)) {
        Logger::Log(LogLevel::ERROR, "WorldRenderer: failed to create main shader");
        return false;
    }
    if (!m_LineProgram.Create(kLineVertex, kLineFragment)) {
        Logger::Log(LogLevel::ERROR, "WorldRenderer: failed to create line shader");
        return false;
    }
    if (!m_DebugProgram.Create(kTexturedQuadVertexShader, kDebugFragment)) {
        Logger::Log(LogLevel::ERROR, "WorldRenderer: failed to create debug shader");
        return false;
    }
    return true;
}

void WorldRenderer::CreateQuad() {
    // The vertex array records the buffers and attribute layout, so one bind restores all of it
    // for each draw.
    glGenVertexArrays(1, &m_QuadVao);
    glGenBuffers(1, &m_QuadVbo);
    glGenBuffers(1, &m_QuadIbo);
    glBindVertexArray(m_QuadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_QuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuadVertices), kQuadVertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIbo);  // stays recorded in the vertex array
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kQuadIndices), kQuadIndices, GL_STATIC_DRAW);
    // Configures the quad's vertex attributes while m_QuadVao is bound, so the vertex array
    // records them.
    SetTexturedQuadAttributes();
    // The array buffer can be unbound once the attribute pointers are set. The element buffer is
    // left bound until the vertex array is unbound, since unbinding it earlier would detach it
    // from the array.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void WorldRenderer::CreateOutline() {
    glGenVertexArrays(1, &m_OutlineVao);
    glGenBuffers(1, &m_OutlineVbo);
    glBindVertexArray(m_OutlineVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_OutlineVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kOutlinePoints), kOutlinePoints, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Attribute 0 holds two floats with an 8-byte stride, matching a_Position in kLineVertex.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void WorldRenderer::Shutdown() {
    // Programs are released even after a failed Initialize: they must go before the context does.
    m_MainProgram.Destroy();
    m_LineProgram.Destroy();
    m_DebugProgram.Destroy();
    // Buffers and sheets exist only after a successful Initialize. A second Shutdown, as from the
    // destructor after an explicit call, stops here.
    if (!m_Initialized) return;
    // Each id is zeroed after deletion, so it is never deleted twice.
    auto deleteArray = [](unsigned& id) {
        if (id != 0) glDeleteVertexArrays(1, &id);
        id = 0;
    };
    auto deleteBuffer = [](unsigned& id) {
        if (id != 0) glDeleteBuffers(1, &id);
        id = 0;
    };
    deleteArray(m_QuadVao);
    deleteBuffer(m_QuadVbo);
    deleteBuffer(m_QuadIbo);
    deleteArray(m_OutlineVao);
    deleteBuffer(m_OutlineVbo);
    // Sheet textures are released here as well, before the context goes.
    m_CreatureSheets.Clear();  // frame textures, likewise
    m_PlayerSheet.ReleaseTexture();  // its composed frame's texture would outlive the context
    m_MainModelLocation = -1;
    m_DebugModelLocation = -1;
    m_LineModelLocation = -1;
    m_LineColorLocation = -1;
    // Every draw method now returns early until Initialize succeeds again.
    m_Initialized = false;
    Logger::Log(LogLevel::INFO, "WorldRenderer shut down");
}

ChunkRange WorldRenderer::VisibleChunks(const Camera& camera, int viewportWidth, int viewportHeight) {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    camera.GetVisibleBounds(left, right, top, bottom, viewportWidth, viewportHeight);
    // Order is cx0, cx1, cy0, cy1. A view from x -10 to 600 gives columns -1 .. 2, both ends
    // inclusive.
    return {ChunkIndex(left), ChunkIndex(right), ChunkIndex(top), ChunkIndex(bottom)};
}

ChunkRange WorldRenderer::BeginView(const Camera& camera, const Window& window, float viewProj[16]) const {
    // Both use the same window size, so the projection and the chunk range describe the same view.
    camera.BuildViewProjection(viewProj, window.GetWidth(), window.GetHeight());
    return VisibleChunks(camera, window.GetWidth(), window.GetHeight());
}

void WorldRenderer::RenderWorld(World& world, const Camera& camera, const Window& window,
                                const WorldViewOverlays& overlays) {
    if (!m_Initialized) return;
    float viewProj[16];
    const ChunkRange range = BeginView(camera, window, viewProj);
    m_MainProgram.Bind();
    m_MainProgram.SetMat4("u_ViewProj", viewProj);
    m_MainProgram.SetVec4("u_Tint", 0.0f, 0.0f, 0.0f, 0.0f);  // a sprite's flash never tints the world
    // Bound once for the whole loop; each chunk only changes u_Model and the bound texture.
    glBindVertexArray(m_QuadVao);

    ChunkStore& chunks = world.Chunks();
    ForEachChunk(range, [&](int cx, int cy) {
        WorldChunk* chunk = chunks.FindChunk(cx, cy);
        if (!chunk) {
            chunks.RequestChunk(cx, cy);  // known keys are ignored, so asking every frame is cheap
            return;
        }
        // The texture is created on first sight. If creation fails, the chunk is skipped this
        // frame, and since its texture is still 0 the next frame tries again.
        if (chunk->Pixels().GetTexture() == 0 && !chunk->CreateTexture()) return;
        // Runs for every drawn chunk each frame, before its texture is bound for drawing.
        chunk->FlushTexture();
        // Scale 1: the 256-unit quad matches the chunk, one texel per cell. Blending is not
        // enabled; air is dropped by the fragment shader's discard.
        SetModel(m_MainModelLocation, ChunkOrigin(cx), ChunkOrigin(cy));
        chunk->Pixels().Bind(0);
        DrawQuad();
    });
    glBindVertexArray(0);
    ShaderProgram::Unbind();

    // The developer views come after the chunk pass so they draw over it; each builds its own view
    // again.
    if (overlays.debugViewMode != 0) RenderDebugView(world, camera, window, overlays.debugViewMode);
    if (overlays.showChunkGrid) RenderChunkGrid(world, camera, window);
    // Furniture icons are drawn every frame, whatever the overlays ask for.
    RenderFurnitureIcons(world, camera, window);
}

void WorldRenderer::RenderDebugView(World& world, const Camera& camera, const Window& window, int mode) {
    if (!m_Initialized) return;
    float viewProj[16];
    const ChunkRange range = BeginView(camera, window, viewProj);
    // Modes 1 to 4 blend translucent colours over the chunks, and fully clear texels come out
    // transparent. Any other mode passes the chunk texel through.
    EnableAlphaBlending();
    m_DebugProgram.Bind();
    m_DebugProgram.SetMat4("u_ViewProj", viewProj);
    m_DebugProgram.SetInt("u_Mode", mode);
    glBindVertexArray(m_QuadVao);
    const ChunkStore& chunks = world.Chunks();
    ForEachChunk(range, [&](int cx, int cy) {
        const WorldChunk* chunk = chunks.FindChunk(cx, cy);
        // Chunks without a texture are skipped too, so this view never creates textures.
        if (!chunk || chunk->Pixels().GetTexture() == 0) return;  // missing chunks are not requested here
        SetModel(m_DebugModelLocation, ChunkOrigin(cx), ChunkOrigin(cy));
        chunk->Pixels().Bind(0);
        DrawQuad();
    });
    glBindVertexArray(0);
    ShaderProgram::Unbind();
    // Leaves blending off, as every pass here does.
    glDisable(GL_BLEND);
}

void WorldRenderer::RenderChunkGrid(World& world, const Camera& camera, const Window& window) {
    if (!m_Initialized) return;
    float viewProj[16];
    const ChunkRange range = BeginView(camera, window, viewProj);
    EnableAlphaBlending();
    m_LineProgram.Bind();
    m_LineProgram.SetMat4("u_ViewProj", viewProj);
    m_LineProgram.SetVec4("u_Color", 1.0f, 0.95f, 0.1f, 0.75f);
    const int modelLocation = glGetUniformLocation(m_LineProgram.GetId(), "u_Model");
    glBindVertexArray(m_OutlineVao);
    const ChunkStore& chunks = world.Chunks();
    ForEachChunk(range, [&](int cx, int cy) {
        // Orange while a chunk's texture still waits for a change to go up.
        const WorldChunk* chunk = chunks.FindChunk(cx, cy);
        // Every chunk in range gets an outline, loaded or not; missing and clean chunks share the
        // paler yellow.
        if (chunk && chunk->Pixels().IsDirty()) {
            m_LineProgram.SetVec4("u_Color", 1.0f, 0.5f, 0.1f, 0.9f);
        } else {
            m_LineProgram.SetVec4("u_Color", 1.0f, 0.95f, 0.1f, 0.6f);
        }
        SetModel(modelLocation, ChunkOrigin(cx), ChunkOrigin(cy));
        // The 5-point strip over kOutlinePoints traces the chunk's square border.
        CallGlDrawArrays(GL_LINE_STRIP, 0, 5);
    });
    glBindVertexArray(0);
    ShaderProgram::Unbind();
    glDisable(GL_BLEND);
}

void WorldRenderer::DrawPixelBuffer(PixelBuffer& buffer, float x, float y, const Camera& camera, const Window& window) {
    if (!m_Initialized) return;
    float viewProj[16];
    // Uses no chunk range, so the visible-bounds computation of BeginView is skipped.
    camera.BuildViewProjection(viewProj, window.GetWidth(), window.GetHeight());
    m_MainProgram.Bind();
    m_MainProgram.SetMat4("u_ViewProj", viewProj);
    m_MainProgram.SetVec4("u_Tint", 0.0f, 0.0f, 0.0f, 0.0f);
    // Scaling by size / 256 turns the 256-unit quad into the buffer's size in cells: a 32 x 16
    // buffer gives 0.125 x 0.0625.
    SetModel(m_MainModelLocation, x, y, static_cast<float>(buffer.GetWidth()) / kChunkSize,
             static_cast<float>(buffer.GetHeight()) / kChunkSize);
    glBindVertexArray(m_QuadVao);
    buffer.Bind(0);
    DrawQuad();
    glBindVertexArray(0);
    ShaderProgram::Unbind();
}

void WorldRenderer::DrawCreatureSprite(CreatureSpriteId id, int row, float time, float fps, int facing, float x,
                                       float y, float frameW, float frameH, float scale, const float viewProj[16],
                                       float flash, float fr, float fg, float fb) {
    // An empty row falls back to row 0; when row 0 is empty too, the sprite is not drawn.
    if (m_CreatureSheets.FrameCount(id, row) < 1) {
        if (m_CreatureSheets.FrameCount(id, 0) < 1) return;
        row = 0;
    }
    // The frame index is fps x time truncated: 8 fps at 1.3 s asks for frame 10.
    PixelBuffer* frame = m_CreatureSheets.GetFrame(id, row, TruncToInt(fps * time));
    if (!frame) return;
    const float width = frameW * scale, height = frameH * scale;
    const bool mirrored = facing < 0;
    m_MainProgram.Bind();
    m_MainProgram.SetMat4("u_ViewProj", viewProj);
    // Mirrored, the quad runs leftward from the right edge, so it covers the same span.
    SetModel(m_MainModelLocation, mirrored ? x + width / 2.0f : x - width / 2.0f, y + frameH - height,
             (mirrored ? -width : width) / kChunkSize, height / kChunkSize);
    // The flash is clamped to 0 .. 1 and scaled, so a sprite is at most 85 % tint colour.
    m_MainProgram.SetVec4("u_Tint", fr, fg, fb, 0.85f * std::clamp(flash, 0.0f, 1.0f));
    glBindVertexArray(m_QuadVao);
    frame->Bind(0);
    DrawQuad();
    glBindVertexArray(0);
    ShaderProgram::Unbind();
}

void WorldRenderer::DrawCellPicture(PixelBuffer& picture, float x, float y, const Camera& camera, const Window& window) {
    if (!m_Initialized) return;
    // DrawPixelBuffer leaves blending to its caller, so it is switched on around the draw and off
    // after.
    EnableAlphaBlending();
    DrawPixelBuffer(picture, x, y, camera, window);
    glDisable(GL_BLEND);
}
