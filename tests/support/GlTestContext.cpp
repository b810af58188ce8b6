/*
 * A gtest fixture whose SetUp moves into a temporary working folder and starts SDL video. A window
 * and renderer are built only when a test calls CreateContext, and TearDown unwinds all of it. A
 * helper checks that GL object names no longer name live objects.
 */
#include "tests/support/GlTestContext.h"

#include "core/GlApi.h"

#include <SDL3/SDL.h>

void GlTestContext::SetUp() {
    m_InWorkDir = std::make_unique<ScopedWorkingDir>(m_WorkDir.Path());
    // If this assertion fails, SetUp returns before m_SdlStarted is set, so TearDown skips
    // SDL_Quit.
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << "SDL video could not start: " << SDL_GetError();
    m_SdlStarted = true;
}

void GlTestContext::CreateContext(int width, int height) {
    WindowConfig config;
    config.title = "Orvane test";
    config.width = width;
    config.height = height;
    config.vsync = false;
    ASSERT_TRUE(m_Window.Create(config)) << "no OpenGL 4.1 core context: " << SDL_GetError();
    ASSERT_TRUE(m_Renderer.Initialize(m_Window));
}

void GlTestContext::TearDown() {
    // Undoes SetUp and CreateContext in reverse, restoring the working directory last.
    m_Renderer.Shutdown();
    m_Window.Destroy();
    if (m_SdlStarted) SDL_Quit();
    m_InWorkDir.reset();
}

void ExpectGlObjectsReleased(std::initializer_list<GlObject> kinds, std::span<const unsigned> names) {
    using PfnGlIsName = GLboolean(APIENTRYP)(GLuint name);
    const PfnGlIsName isTexture = GlGetProc<PfnGlIsName>("glIsTexture");
    const PfnGlIsName isBuffer = GlGetProc<PfnGlIsName>("glIsBuffer");
    const PfnGlIsName isVertexArray = GlGetProc<PfnGlIsName>("glIsVertexArray");
    // glIsProgram is an entry point the renderer already loaded; the other three are fetched here,
    // and all four must exist.
    ASSERT_TRUE(glIsProgram && isTexture && isBuffer && isVertexArray);
    // kinds and names are paired by position, so they must be the same length.
    ASSERT_EQ(kinds.size(), names.size());
    std::size_t i = 0;
    for (const GlObject kind : kinds) {
        const unsigned name = names[i++];
        switch (kind) {
        case GlObject::Program: EXPECT_FALSE(glIsProgram(name)) << "program " << name; break;
        case GlObject::VertexArray: EXPECT_FALSE(isVertexArray(name)) << "vertex array " << name; break;
        case GlObject::Buffer: EXPECT_FALSE(isBuffer(name)) << "buffer " << name; break;
        case GlObject::Texture: EXPECT_FALSE(isTexture(name)) << "texture " << name; break;
        }
    }
}
