#include "tests/support/GlTestContext.h"

#include <SDL3/SDL.h>

void GlTestContext::SetUp() {
    m_InWorkDir = std::make_unique<ScopedWorkingDir>(m_WorkDir.Path());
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
    m_Renderer.Shutdown();
    m_Window.Destroy();
    if (m_SdlStarted) SDL_Quit();
    m_InWorkDir.reset();
}
