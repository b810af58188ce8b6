// Application's front-end menus: the main menu with Quick Play, and the load-session screen, both
// drawn over the living backdrop world.
//
// The screens themselves (ui/MainMenuScreen, ui/LoadSessionScreen) only draw and report what was
// clicked; here the clicks become the game's actions: a new world, a restored one, a deleted slot.
// Both run inside the render pass, so an action takes effect from the next frame's update.
#include "app/Application.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "persistence/SaveSystem.h"
#include "ui/LoadSessionScreen.h"
#include "ui/MainMenuScreen.h"
#include "ui/TipsAndFacts.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL_timer.h>

#include <cmath>
#include <random>

namespace {

// The backdrop's parallax biome, stepped every 9 s of menu time: forest, jungle, coral, desert,
// tropical, tundra, volcanic, cave, vales, rainforest, mushroom, mountains.
constexpr int kMenuBiomeCount = MenuBackdropWorld::kBiomeCount;
constexpr std::uint8_t kMenuBiomes[kMenuBiomeCount] = {0, 6, 12, 1, 7, 2, 10, 3, 8, 5, 11, 9};

constexpr float kLoadSessionSpaceBlend = 0.85f;  // nearly space: the stars behind the saved worlds

// The eagle's figure over the title: a wide, slow ellipse, facing the way it flies.
EagleRenderInfo MenuEagle(std::uint64_t ticksMs) {
    // In double: a float of seconds stops moving smoothly after a few hours of program time.
    const double t = static_cast<double>(ticksMs) / 1000.0;
    EagleRenderInfo eagle;
    eagle.x = static_cast<float>(95.0 * std::cos(0.35 * t) + 8.0);
    eagle.y = static_cast<float>(10.0 * std::sin(0.7 * t) - 25.0);
    eagle.facing = std::sin(0.35 * t) < 0.0 ? 1 : -1;
    eagle.airborne = true;
    eagle.animTime = static_cast<float>(std::fmod(t, 3600.0));  // the animation cycles well within an hour
    eagle.visible = true;
    return eagle;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Main menu
// ---------------------------------------------------------------------------------------------

void Application::DrawMainMenu() {
    RenderStep("Application::DrawMainMenu");
    MenuBackdropView view;
    const int biome = m_MenuBackdrop.m_MenuBiomeIndex;
    view.parallaxBiome = kMenuBiomes[((biome % kMenuBiomeCount) + kMenuBiomeCount) % kMenuBiomeCount];
    DrawMenuBackdropBack(view);
    if (RenderStep("WorldRenderer::RenderEagle")) m_WorldRenderer.RenderEagle(MenuEagle(SDL_GetTicks()), m_Camera, m_Window);
    DrawMenuBackdropFront();
    if (!RenderStep("MainMenuScreen::Draw")) return;
    const MainMenuScreen::Button button = MainMenuScreen::Draw(m_MainMenuScene, m_Camera.m_PixelScale, SDL_GetTicks());
    if (button == MainMenuScreen::kNone) return;
    m_Sfx.Play("click");
    switch (button) {
    case MainMenuScreen::kQuickPlay: StartQuickPlay(); break;
    case MainMenuScreen::kLoadSession:
        m_LoadSessionOpen = true;
        m_PendingDeleteSlot = -1;
        break;
    case MainMenuScreen::kExit: m_Running = false; break;
    default: break;
    }
}

void Application::StartQuickPlay() {
    m_PlayTime = 0.0f;
    // A fresh seed each time: the random device, stirred with the clock for a device that repeats.
    std::random_device device;
    const std::uint64_t high = device();
    const std::uint64_t low = device();
    const std::uint64_t seed = ((high << 32) | (low & 0xFFFFFFFFu)) ^ SDL_GetTicks();
    Logger::Log(LogLevel::INFO, LogFormat("Quick Play: new world seed {}", seed));

    WorldGenSettings settings;
    settings.seed = seed;
    BeginLoadingWorld(settings);
    m_RestoreSlot = -1;
    // The slot is only chosen here; whatever world it holds stays until the new one is saved over it.
    m_CurrentSlot = MainMenuScreen::QuickPlaySlot();
    m_WorldName = "Quick Play (auto)";
    SDL_strlcpy(m_WorldNameBuffer, m_WorldName.c_str(), sizeof(m_WorldNameBuffer));
    Logger::Log(LogLevel::INFO, LogFormat("Scene transition: MainMenu -> Loading (save slot {})", m_CurrentSlot));
}

// ---------------------------------------------------------------------------------------------
// Load-session screen
// ---------------------------------------------------------------------------------------------

void Application::DrawLoadSessionScreen() {
    RenderStep("Application::DrawLoadSessionScreen");
    MenuBackdropView view;
    view.spaceBlend = kLoadSessionSpaceBlend;
    view.parallaxBiome = -1;
    view.animals = false;
    DrawMenuBackdropBack(view);
    DrawMenuBackdropFront();
    if (!RenderStep("LoadSessionScreen::Draw")) return;
    const SlotSummaries slots = LoadSessionScreen::ReadSummaries();
    const LoadSessionInput input =
        LoadSessionScreen::Draw(slots, m_PendingDeleteSlot, m_Camera.m_PixelScale, SDL_GetTicks());
    if (input.click) m_Sfx.Play("click");
    if (input.back) m_LoadSessionOpen = false;
    // A failed deletion is logged by the slot code; the row then simply stays.
    if (input.deleteSlot >= 0) SaveSystem::DeleteSlot(input.deleteSlot);
    // A slot whose world file cannot be read leaves everything as it was: only the click is heard.
    // A pick drops another slot's waiting confirmation with the screen.
    if (input.pickSlot >= 0 && PickSlotForLoading(input.pickSlot)) m_PendingDeleteSlot = -1;
}

// ---------------------------------------------------------------------------------------------
// Into Loading
// ---------------------------------------------------------------------------------------------

void Application::BeginLoadingWorld(const WorldGenSettings& settings) {
    m_WorldReady = false;
    // The menu's backdrop chunks go; chunks still being made by the old generator are dropped.
    m_World.Chunks().Clear();
    m_WorldGenSettings = settings;
    m_World.SetGenerator(MakeCaveWorldGenerator(m_WorldGenSettings));
    m_Scene.seed = m_WorldGenSettings.seed;  // what the loading screen and the creatures read
    m_LoadingTip = TipsAndFacts::LoadingTip(SDL_GetTicks());
    m_SceneState = SceneState::Loading;
}
