// Application: the splash cinematic and the menu backdrop world behind the front-end screens.
//
// The rules live in ui/SplashCinematic and ui/MenuBackdropWorld; here they meet the frame's input,
// the scene state and the renderers.
#include "app/Application.h"

#include "core/LogFormat.h"
#include "core/Logger.h"

#include <SDL3/SDL_scancode.h>
#include <SDL3/SDL_stdinc.h>
#include <SDL3/SDL_timer.h>
#include <imgui.h>

#include <cstring>

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 3;
constexpr float kBackdropSurfaceY = 60.0f;     // the sky and parallax treat row 60 as the surface
constexpr const char* kVersionText = "v0.1.0";
constexpr float kVersionBottomGap = 30.0f;     // its top this far above the display's bottom

// "ORVANE_SKIP_FRONT_END": 1 enters the world straight from start-up (the end-to-end tests that do
// not walk the front end); any other value than 0 or 1 is ignored with a warning.
bool FrontEndSkipped() {
    const char* text = SDL_getenv("ORVANE_SKIP_FRONT_END");
    if (!text || std::strcmp(text, "0") == 0) return false;
    if (std::strcmp(text, "1") == 0) return true;
    Logger::Log(LogLevel::WARN, LogFormat("Developer override ORVANE_SKIP_FRONT_END='{}' ignored (expected 0 to 1)", text));
    return false;
}

} // namespace

void Application::UpdateSplashScene(float dt) {
    if (!m_Splash.m_SplashPrepared && FrontEndSkipped()) {
        Logger::Log(LogLevel::INFO, "Developer override: front end skipped");
        m_SceneState = SceneState::Loading;
        return;
    }
    // Escape is a skip here as well; the event step has already asked the program to end.
    const bool skip = m_Input.IsMousePressed(kLeftButton) || m_Input.IsKeyPressed(SDL_SCANCODE_SPACE) ||
                      m_Input.IsKeyPressed(SDL_SCANCODE_RETURN) || m_Input.IsKeyPressed(SDL_SCANCODE_ESCAPE);
    if (!m_Splash.Update(m_MenuBackdrop, dt, skip).finished) return;
    m_SceneState = SceneState::MainMenu;
    Logger::Log(LogLevel::INFO, "Scene transition: Splash (world-build cinematic) -> MainMenu");
}

void Application::UpdateMainMenuScene() {
    MenuBackdropPointer pointer;
    pointer.uiWantsMouse = m_ReadUiCapture().wantsMouse;
    pointer.screenX = m_Input.m_MouseX;
    pointer.screenY = m_Input.m_MouseY;
    pointer.viewportWidth = m_Window.GetWidth();
    pointer.viewportHeight = m_Window.GetHeight();
    pointer.leftHeld = m_Input.IsMouseDown(kLeftButton);
    pointer.rightHeld = m_Input.IsMouseDown(kRightButton);
    pointer.ticksMs = SDL_GetTicks();
    m_MenuBackdrop.Update(m_DeltaTime, pointer);
}

void Application::BuildMenuBackdropWorld(bool spawnAnimals) { m_MenuBackdrop.Build(spawnAnimals); }

void Application::SpawnSplashAnimals(int row) { m_MenuBackdrop.SpawnSplashAnimals(row); }

void Application::DrawMenuBackdropBack(const MenuBackdropView& view) {
    if (RenderStep("SkyRenderer::Render")) {
        m_Sky.Render(m_Camera, m_Window, kBackdropSurfaceY, m_DayNight, view.spaceBlend);
    }
    if (view.parallaxBiome >= 0 && RenderStep("BackgroundRenderer::Render")) {
        m_Background.Render(m_Camera, m_Window, kBackdropSurfaceY, m_DayNight,
                            static_cast<std::uint8_t>(view.parallaxBiome), 0.0f, m_DeltaTime);
    }
    if (RenderStep("WorldRenderer::RenderWorld")) m_WorldRenderer.RenderWorld(m_World, m_Camera, m_Window, {});
    if (!view.animals) return;
    RenderStep("AnimalSystem::BuildRenderList");
    const std::vector<AnimalRenderInfo> animals = m_Animals.BuildRenderList();
    if (RenderStep("WorldRenderer::RenderAnimals")) m_WorldRenderer.RenderAnimals(animals, m_Camera, m_Window);
}

void Application::DrawMenuBackdropFront() {
    if (RenderStep("DropSystem::Render")) m_Drops.Render(m_Camera, m_Window.GetWidth(), m_Window.GetHeight());
    if (RenderStep("ParticleSystem::Render")) m_Particles.Render(m_Camera, m_Window);
}

void Application::RenderSplashScene() {
    RenderStep("Application::RenderSplashScene");
    DrawMenuBackdropBack(MenuBackdropView{});
    DrawMenuBackdropFront();
    if (!RenderStep("Application::DrawSplashOverlay")) return;

    const float fade = m_Splash.m_SplashFade;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImDrawList* foreground = ImGui::GetForegroundDrawList();
    if (fade < 1.0f) {
        const int alpha = static_cast<int>((1.0f - fade) * 255.0f);
        foreground->AddRectFilled(ImVec2(0.0f, 0.0f), display, IM_COL32(0, 0, 0, alpha));
    }
    const ImVec2 size = ImGui::CalcTextSize(kVersionText);
    const ImVec2 at((display.x - size.x) * 0.5f, display.y - kVersionBottomGap);
    foreground->AddText(at, IM_COL32(200, 210, 230, static_cast<int>(fade * 120.0f)), kVersionText);
}
