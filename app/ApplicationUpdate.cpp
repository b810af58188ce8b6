// Application::Update: the per-frame game update, in its fixed order.
//
// One long sequence of numbered steps. Steps 1 to 10 run in every scene state (the splash, the
// main menu and the loading screen end the frame at step 10); the rest only in game. A frame in
// which the user interface claims the keyboard ends at step 19, and an editing (not playing) frame
// skips from step 35 to the last step. The input, station and camera steps are in
// ApplicationInput.cpp, the swing in ApplicationSwing.cpp. Steps whose rules are not in this build
// yet are empty calls at their places, listed at the end of this file.
//
// [SECTION] The frame
// [SECTION] World streaming and simulation
// [SECTION] Movement on foot and the camera
// [SECTION] Steps still to come
#include "app/Application.h"

#include "app/ChunkStreaming.h"
#include "app/FrameSounds.h"
#include "app/FrameTrace.h"
#include "audio/SFXManager.h"
#include "core/FloatToInt.h"
#include "world/MaterialDatabase.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kRightButton = 3;
constexpr float kPopulateMinDistance = 50.0f;   // creatures may appear this close to the player in play
constexpr float kCameraSnapDistance = 300.0f;   // farther than this the camera jumps to the player
constexpr float kCameraFollowRate = 8.0f;       // share of the gap closed per second
constexpr float kChestOffset = 4.0f;            // the player's centre is 4 cells below its top

} // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] The frame
// ---------------------------------------------------------------------------------------------

void Application::Update(float dt) {
    const bool playing = m_EditorPlayState == EditorPlayState::Playing;
    const bool inGame = m_SceneState == SceneState::InGame && playing;

    // 1-6: the sound direction keeps the audio alive in every state.
    // 1: the listener is the middle of the player's body (y is its top edge); voices age whether or
    // not a world is running.
    MarkStep(1);
    m_Sfx.SetListener(m_Player.x, m_Player.y + kChestOffset);
    m_Sfx.Update(dt);
    MarkStep(2);
    if (const char* sound = FrameSounds::CraftCompletion(m_CraftFlashTimer, m_LastCraftFlash)) PlaySound(sound);
    MarkStep(3);
    UpdateMagmaAndAmbience(dt);
    MarkStep(4);
    UpdateMusicLevel(dt);
    MarkStep(5);
    UpdateAmbientCreatureCalls(dt);
    MarkStep(6);
    UpdateAudioEnable();

    // 7: health as the frame began, for the end-of-frame sound.
    MarkStep(7);
    const int hpBefore = m_Player.hp;
    const bool deadBefore = m_Player.dead;

    MarkStep(8);
    if (inGame) {
        m_PlayTime += dt;
        AdvanceBowTimers(dt);
    }
    MarkStep(9);
    if (inGame) AdvanceSleepFade(dt);

    // 10: the front-end screens and the world build run their own update and end the frame.
    MarkStep(10);
    switch (m_SceneState) {
    case SceneState::Splash:
        UpdateSplashScene(dt);
        return;
    case SceneState::MainMenu:
        UpdateMainMenuScene();
        return;
    case SceneState::Loading:
        UpdateLoadingScene(dt);
        return;
    case SceneState::InGame:
        break;
    }

    // 11-15: the world streams and simulates, whatever the user interface wants.
    MarkStep(11);
    IntegrateChunks();
    MarkStep(12);
    ChunkStreaming::UnloadFar(m_World.Chunks(), m_ChunkUnloadTimer, dt, m_Player.x, m_Player.y);
    MarkStep(13);
    SimulateWorld(dt);
    MarkStep(14);
    CarryPlayerOnBodies();
    MarkStep(15);
    m_CellNetworks.Update(m_World, m_Player.x, m_Player.y, dt);
    m_Fire.Update(m_World, m_Particles, m_Player.x, m_Player.y, dt);

    MarkStep(16);
    const UiCapture capture = m_ReadUiCapture();
    MarkStep(17);
    UpdateStationKeys(capture);
    MarkStep(18);
    UpdateEditingCamera(capture);

    // 19: a text field or window holding the keyboard stops the rest of the frame; holding the
    // right button keeps the game running under it.
    MarkStep(19);
    if (!playing && capture.wantsMouse && capture.wantsKeyboard) return;
    if (playing && capture.wantsKeyboard && !m_Input.IsMouseDown(kRightButton)) return;

    MarkStep(20);
    // A boarded vessel takes the movement keys instead of the body.
    if (playing && !capture.wantsKeyboard) {
        if (m_BoardedVehicle) {
            UpdateBoardedVessel(dt);
        } else {
            UpdateOnFoot(dt);
        }
    }
    MarkStep(21);
    if (playing) UpdateAimPoint();
    MarkStep(22);
    PanCamera(capture);

    // 23: no animal or eagle can be ridden yet, so the player is never mounted.
    MarkStep(23);
    const bool mounted = false;
    if (mounted && playing && m_Input.IsMousePressed(1)) {
        m_FloatingTexts.AddText(m_Player.x, m_Player.y - 12.0f, "Dismount [E] to use tools!", 0xFFCC88FFu, false);
    }

    MarkStep(24);
    UpdateSwing(dt, capture);
    MarkStep(25);
    UpdateBow(dt);
    MarkStep(26);
    UpdateElementTools(dt);
    MarkStep(27);
    UpdateRightButton(dt);
    MarkStep(28);
    UpdateHotbarKeys();
    MarkStep(29);
    if (playing) UpdateHeldTool();

    // 30: the crafting window's completion flash runs out.
    MarkStep(30);
    if (m_CraftFlashTimer > 0.0f) {
        m_CraftFlashTimer -= dt;
        if (m_CraftFlashTimer <= 0.0f) m_CraftFlashRecipe = -1;
    }

    MarkStep(31);
    if (playing && m_CameraFollow) FollowPlayerWithCamera(dt);
    MarkStep(32);
    if (playing) UpdateHotbarWheel();

    // 33: upkeep of the frame's effects.
    MarkStep(33);
    m_Camera.UpdateShake();
    m_Particles.Update(dt);
    m_Drops.Update(dt, m_Player, m_World, &m_Inventory);
    m_FloatingTexts.Update(dt);
    m_TestScenario.Update(ScenarioSystems(), dt);

    MarkStep(34);
    if (playing) UpdateTutorialContext(dt);

    // 35: the editor's editing view advances no player, creature or light.
    MarkStep(35);
    if (playing) {
        MarkStep(36);
        UpdateTimedEffects(dt);
        MarkStep(37);
        UpdateNightSpawns(dt);
        MarkStep(38);
        UpdateCreatures(dt);
        MarkStep(39);
        UpdateBosses(dt);
        MarkStep(40);
        UpdateEagle(dt);
        MarkStep(41);
        ScatterItemsOnDeath();
        MarkStep(42);
        UpdateBossDefeats();
        MarkStep(43);
        UpdateTrophiesAndExpeditions();
        MarkStep(44);
        UpdateHorseRiding(dt);
        MarkStep(45);
        UpdatePlantsAndProjectiles(dt);
        MarkStep(46);
        UpdateGolemSlam();
        MarkStep(47);
        UpdateHurtFeedback(dt);
        MarkStep(48);
        m_DayNight.Update(dt);
        MarkStep(49);
        UpdateWorldEvents(dt);
        MarkStep(50);
        UpdateWeather(dt);
        MarkStep(51);
        UpdateLights(dt);
    }

    // 52: health lost during the frame is heard once.
    MarkStep(52);
    if (const char* sound = FrameSounds::HealthLoss(hpBefore, deadBefore, m_Player.hp, m_Player.dead)) PlaySound(sound);
}

// ---------------------------------------------------------------------------------------------
// Light, blasts and moving matter
// ---------------------------------------------------------------------------------------------

void Application::UpdateBoardedVessel(float dt) {
    if (!m_BoardedVehicle) return;
    CellVehicle& vessel = *m_BoardedVehicle;
    // The land around the vessel keeps streaming in while it flies.
    const int cx0 = FloorToInt((vessel.m_X - 256.0f) / 256.0f) - 1;
    const int cx1 = FloorToInt((vessel.m_X + static_cast<float>(vessel.m_Width) + 256.0f) / 256.0f) + 1;
    const int cy0 = FloorToInt((vessel.m_Y - 256.0f) / 256.0f) - 1;
    const int cy1 = FloorToInt((vessel.m_Y + static_cast<float>(vessel.m_Height) + 512.0f) / 256.0f) + 1;
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) m_World.Chunks().RequestChunk(cx, cy);
    }
    const bool thrust = m_Input.IsKeyDown(SDL_SCANCODE_W) || m_Input.IsKeyDown(SDL_SCANCODE_UP) || m_Input.IsKeyDown(SDL_SCANCODE_SPACE);
    const bool left = m_Input.IsKeyDown(SDL_SCANCODE_A) || m_Input.IsKeyDown(SDL_SCANCODE_LEFT);
    const bool right = m_Input.IsKeyDown(SDL_SCANCODE_D) || m_Input.IsKeyDown(SDL_SCANCODE_RIGHT);
    const bool down = m_Input.IsKeyDown(SDL_SCANCODE_S) || m_Input.IsKeyDown(SDL_SCANCODE_DOWN);
    vessel.Update(m_World, dt, thrust, left, right, down);
    // The pilot sits at the console and moves with the vessel.
    m_Player.x = vessel.m_X + static_cast<float>(vessel.m_SeatX) - 2.0f;
    m_Player.y = vessel.m_Y + static_cast<float>(vessel.m_SeatY) - 4.0f;
    m_Player.vx = vessel.m_Vx;
    m_Player.vy = vessel.m_Vy;
    m_Player.onGround = vessel.CollidesAt(m_World, vessel.m_X, vessel.m_Y + 1.0f);
}

// 51: the frame's lights: the darkness pass's frame, glowing furniture and fireplaces near the
// view, what the player and the lights reveal, and the flashes of blasts.
void Application::UpdateLights(float /*dt*/) {
    constexpr float kPlayerRevealRadius = 35.0f;
    constexpr float kLightRevealShare = 0.8f;  // of a light's radius, explored around it
    const float centreX = m_Player.x;
    const float centreY = m_Player.y + 4.0f;
    m_Lighting.m_Time = m_PlayTime;
    if (m_FogOff != m_FogOffApplied) {
        // The switch swaps the opacity out and back, so an edited opacity survives it.
        std::swap(m_Lighting.m_FogOpacity, m_SavedFogOpacity);
        if (m_FogOff) m_Lighting.m_FogOpacity = 0.0f;
        m_FogOffApplied = m_FogOff;
    }
    m_Liquids.m_Time = m_PlayTime;
    m_Liquids.m_Count = 0;  // no liquid is sampled for shimmer yet
    m_Lighting.BeginFrame(centreX, centreY, m_SurfaceY, m_DayNight.GetAmbientLight());
    const float scale = m_Camera.m_Zoom * m_Camera.m_PixelScale;
    m_LightScanner.Scan(m_World, m_Camera.m_X, m_Camera.m_Y, static_cast<float>(m_Window.GetWidth()) / scale,
                        static_cast<float>(m_Window.GetHeight()) / scale);
    std::uint8_t fireplace = 0;
    if (MaterialDatabase::TryFindIdByName("fireplace", fireplace)) m_LightScanner.GetLightsOfKind(fireplace, m_FireplaceLights);
    m_World.RevealCircle(centreX, centreY, kPlayerRevealRadius);
    for (const PointLight& light : m_LightScanner.Lights()) m_World.RevealCircle(light.x, light.y, light.radius * kLightRevealShare);
    m_LightScanner.SubmitLights(m_Lighting);
    m_Explosions.FeedLights(m_Lighting);
}

// 50: the weather over the view (world units); its flash lights the scene and a strike shakes the
// camera. The warning tint and the fire a strike lights near the player come with their systems.
void Application::UpdateWeather(float dt) {
    const float scale = m_Camera.m_Zoom * m_Camera.m_PixelScale;
    m_Weather.Update(dt, m_DayNight, m_SurfaceY, m_Camera.m_X, m_Camera.m_Y, static_cast<float>(m_Window.GetWidth()) / scale,
                     static_cast<float>(m_Window.GetHeight()) / scale);
    m_Lighting.m_Flash = m_Weather.m_Flash;
    if (m_Weather.m_StrikePending) {
        m_Weather.m_StrikePending = false;
        m_Camera.AddShake(3.0f);
    }
}

// 6: effects sound only in the game or while a world is played in the editor.
void Application::UpdateAudioEnable() {
    const bool soundOn = m_GameMode || m_EditorPlayState == EditorPlayState::Playing;
    if (m_Sfx.IsEnabled() == soundOn) return;
    m_Sfx.SetEnabled(soundOn);
    if (!soundOn) m_Sfx.StopAll();
}

void Application::MarkStep(int step) {
    if (m_FrameTrace) m_FrameTrace->steps.push_back(step);
}

void Application::PlaySound(const char* name) {
    m_Sfx.Play(name);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] World streaming and simulation
// ---------------------------------------------------------------------------------------------

void Application::IntegrateChunks() {
    const std::vector<WorldChunk*> arrived = m_World.Chunks().IntegrateReadyChunks();
    if (arrived.empty()) return;
    // Creatures live only in cave worlds; other generators leave new chunks empty.
    auto* cave = dynamic_cast<CaveWorldGenerator*>(m_World.Chunks().CurrentGenerator());
    if (!cave) return;
    CreatureSpawnParams params;
    params.minDistance = kPopulateMinDistance;
    for (const WorldChunk* chunk : arrived) {
        const int cx = chunk->GetChunkX();
        const int cy = chunk->GetChunkY();
        if (m_FrameTrace) m_FrameTrace->populated.emplace_back(cx, cy);
        m_CreatureSpawner.PopulateChunk(m_World, cave, cx, cy, m_Player.x, m_WorldGenSettings.seed, HostileKinds(), params);
    }
}

void Application::SimulateWorld(float dt) {
    m_CellSimulation.Step(m_World, m_Player.x, m_Player.y, dt);
    m_Explosions.Update();
    m_Explosions.DecayFlashes(dt);
    m_Bodies.SnapshotPositions();
    m_Bodies.Update(m_World, dt, &m_PlayerLink, &m_Slimes, &m_Explosions);
}

void Application::CarryPlayerOnBodies() {
    // The body under the feet carries the player, once (a body that lifted the player this frame
    // has already moved it).
    float carryX = 0.0f;
    float carryY = 0.0f;
    if (!m_Bodies.CarryDelta(m_Player.x, m_Player.y, carryX, carryY)) return;
    m_Player.x += carryX;
    m_Player.y += carryY;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Movement on foot and the camera
// ---------------------------------------------------------------------------------------------

void Application::UpdateOnFoot(float dt) {
    const bool left = m_Input.IsKeyDown(SDL_SCANCODE_A) || m_Input.IsKeyDown(SDL_SCANCODE_LEFT);
    const bool right = m_Input.IsKeyDown(SDL_SCANCODE_D) || m_Input.IsKeyDown(SDL_SCANCODE_RIGHT);
    const bool up = m_Input.IsKeyDown(SDL_SCANCODE_W) || m_Input.IsKeyDown(SDL_SCANCODE_UP) ||
                    m_Input.IsKeyDown(SDL_SCANCODE_SPACE);
    const bool down = m_Input.IsKeyDown(SDL_SCANCODE_S) || m_Input.IsKeyDown(SDL_SCANCODE_DOWN);
    const float moveX = (left == right) ? 0.0f : (left ? -1.0f : 1.0f);

    // The land around the body, one chunk further where it is heading, is kept coming.
    ChunkStreaming::RequestAroundBody(m_World.Chunks(), m_Player.x, m_Player.y, m_Player.vx, m_Player.vy);

    // Travel items and armour will change these for one update; they are put back afterwards.
    const float savedGravity = m_Player.gravity;
    const float savedMoveSpeed = m_Player.moveSpeed;
    const float savedJumpVelocity = m_Player.jumpVelocity;
    const float savedMaxFallSpeed = m_Player.maxFallSpeed;

    m_Player.climbInput = (up ? -1.0f : 0.0f) + (down ? 1.0f : 0.0f);
    m_Player.Update(dt, moveX, up, m_World, nullptr);  // no rigid bodies yet

    m_Player.moveSpeed = savedMoveSpeed;
    m_Player.jumpVelocity = savedJumpVelocity;
    m_Player.gravity = savedGravity;
    m_Player.maxFallSpeed = savedMaxFallSpeed;

    // Last in the movement block: Tab frees the camera or follows again.
    if (m_Input.IsKeyPressed(SDL_SCANCODE_TAB)) ToggleCameraFollow();
}

void Application::FollowPlayerWithCamera(float dt) {
    const float targetX = m_Player.x;
    const float targetY = m_Player.y + kChestOffset;
    if (std::fabs(m_Camera.m_X - targetX) > kCameraSnapDistance || std::fabs(m_Camera.m_Y - targetY) > kCameraSnapDistance) {
        m_Camera.m_X = targetX;
        m_Camera.m_Y = targetY;
        return;
    }
    const float share = std::min(kCameraFollowRate * dt, 1.0f);
    m_Camera.m_X += (targetX - m_Camera.m_X) * share;
    m_Camera.m_Y += (targetY - m_Camera.m_Y) * share;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Steps still to come
//
// Each rule of play that is not in this build yet has its step here, empty, so that it is filled
// in at its place in the frame. The loading screen's update is real (Application.cpp), the splash's
// and the main menu's too (ApplicationSplash.cpp).
// ---------------------------------------------------------------------------------------------

void Application::UpdateMagmaAndAmbience(float /*dt*/) {}       // 3: magma count, ambience inputs
void Application::UpdateMusicLevel(float /*dt*/) {}             // 4: music ducking
void Application::UpdateAmbientCreatureCalls(float /*dt*/) {}   // 5: nearby creatures call
void Application::AdvanceBowTimers(float /*dt*/) {}             // 8: bow recoil and draw time
void Application::AdvanceSleepFade(float /*dt*/) {}             // 9: the fade of sleeping
void Application::UpdateBow(float /*dt*/) {}                    // 25: bow
void Application::UpdateElementTools(float /*dt*/) {}           // 26: pump, flamethrower, freeze wand
void Application::UpdateRightButton(float /*dt*/) {}            // 27: right-button actions
void Application::UpdateTutorialContext(float /*dt*/) {}        // 34: tutorial context and toast
void Application::UpdateTimedEffects(float /*dt*/) {}           // 36: cloak, breath, fuel, shield
void Application::UpdateNightSpawns(float /*dt*/) {}            // 37: night spawns
void Application::UpdateCreatures(float /*dt*/) {}              // 38: creature updates and loot
void Application::UpdateBosses(float /*dt*/) {}                 // 39: eagle, Guardian, six bosses
void Application::UpdateEagle(float /*dt*/) {}                  // 40: eagle riding and events
void Application::ScatterItemsOnDeath() {}                      // 41: the bag scatters on death
void Application::UpdateBossDefeats() {}                        // 42: matriarch and boss defeats
void Application::UpdateTrophiesAndExpeditions() {}             // 43: trophies, expeditions
void Application::UpdateHorseRiding(float /*dt*/) {}            // 44: horse riding, the horse's death
void Application::UpdatePlantsAndProjectiles(float /*dt*/) {}   // 45: plants and arrows
void Application::UpdateGolemSlam() {}                          // 46: golem slam
void Application::UpdateHurtFeedback(float /*dt*/) {}           // 47: hurt feedback
void Application::UpdateWorldEvents(float /*dt*/) {}            // 49: world events, sunset notice
