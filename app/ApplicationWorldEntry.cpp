// Application: entering a world. One long call on the main thread turns the installed generator
// (and, when asked, a save slot) into a playable world; the loading screen is redrawn between its
// long steps. The order of the steps is the order in which each one's inputs become ready.
#include "app/Application.h"

#include "app/OptionalSystems.h"
#include "app/StarterNook.h"
#include "app/StartupRules.h"
#include "app/WorldEntryRules.h"
#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "editor/BossDirectory.h"
#include "persistence/SaveSystem.h"
#include "world/WaterStyle.h"
#include "worldgen/BiomeMap.h"
#include "worldgen/CaveWorldGenerator.h"

#include <cmath>

namespace {

using OptionalSystems::InitializeOrWarn;

// The starting tool and the tool record whose durability it gets.
constexpr std::uint8_t kWoodenPickaxeItem = 128;
constexpr std::uint8_t kWoodenPickaxeTool = 3;

// Expeditions whose completion the world entry reads: the third raises the health cap, the
// seventh is the Guardian's defeat.
constexpr int kHealthExpedition = 2;
constexpr int kGuardianExpedition = 6;
constexpr std::int32_t kExpeditionHealthBonus = 10;

constexpr int kChunkCells = WorldChunk::kSize;

int ChunkOf(float cell) { return FloorToInt(cell * (1.0f / static_cast<float>(kChunkCells))); }

} // namespace

void Application::UpdateLoadingScene(float /*dt*/) {
    if (m_WorldReady) return;
    InitializeWorldSystems();
    m_LoadingStatus.clear();
    if (!m_WorldReady) {
        // Without the world renderer nothing can be drawn: back to the menu, where the ERROR line
        // of the entry stays the last word, rather than a game that shows nothing.
        m_SceneState = SceneState::MainMenu;
        m_QuickLoadSlot = -1;
        return;
    }
    m_SceneState = SceneState::InGame;
    m_EditorPlayState = EditorPlayState::Playing;
    Logger::Log(LogLevel::INFO, "Scene transition: Loading -> InGame (Play mode)");
    if (m_QuickLoadSlot >= 0) {
        Logger::Log(LogLevel::INFO, LogFormat("World loaded (F9) <- slot {}.", m_QuickLoadSlot));
        m_QuickLoadSlot = -1;
    }
}

void Application::InitializeWorldSystems() {
    const bool fresh = m_RestoreSlot < 0;
    CaveWorldGenerator* cave = dynamic_cast<CaveWorldGenerator*>(m_World.Chunks().CurrentGenerator());

    ReleaseVessels(false);  // the last world's vessels are discarded, not baked
    m_Camera.m_X = m_Player.x;
    m_Camera.m_Y = m_Player.y;
    m_Camera.SetZoom(StartupRules::ClampedZoom(m_Scene));
    if (cave) CarveCaves(*cave);
    if (!fresh) RestoreSavedChunks();
    if (!m_WorldRenderer.Initialize()) {
        Logger::Log(LogLevel::ERROR, "Failed to initialize WorldRenderer");
        return;
    }
    if (cave && fresh) PlaceFreshSpawn(*cave);
    PreloadSpawnChunks();
    if (cave && fresh) CarveStarterNook(*cave);

    EnterWorldSprites();
    // Drops come back with every world entry: the ring is emptied and the program rebuilt.
    m_Particles.Shutdown();
    m_Particles.Initialize();
    m_Drops.Shutdown();
    m_Drops.Initialize();
    m_FloatingTexts.Clear();
    m_FloatingTexts.Initialize();
    m_Drops.SetFloatingText(&m_FloatingTexts);
    m_Drops.SetSfx(&m_Sfx);
    if (!m_Crafting.Load("data/recipes.json")) {
        Logger::Log(LogLevel::WARN, "CraftingSystem: recipes.json not loaded \xE2\x80\x94 crafting disabled.");
    }
    EnterWorldMatterAndLight();

    if (fresh) {
        ResetSavedParts();
    } else {
        RestoreSavedParts(m_RestoreSlot);
    }
    PlaceKeepers(cave);
    m_Animals.SetSound(&m_Sfx);
    m_Animals.SetFloatingTexts(&m_FloatingTexts);
    if (cave) {
        PopulateCreatures(*cave);
        SpawnSceneCreatures(*cave);
        SpawnSurfaceAnimals(*cave);
        if (fresh) PlaceStarterHorse(*cave);
    }

    m_Player.invulnerableTimer = 3.0f;
    GiveStarterPickaxe();
    if (m_GameMode) m_EditorPlayState = EditorPlayState::Playing;
    ApplySceneAtmosphere();

    m_WorldReady = true;
    m_TestScenario.Begin(ScenarioSystems(), m_Camera.m_X, m_Camera.m_Y);
    if (fresh) {
        Logger::Log(LogLevel::INFO, LogFormat("World systems initialized \xE2\x80\x94 scene '{}'", m_Scene.name));
    } else {
        Logger::Log(LogLevel::INFO, LogFormat("World systems initialized \xE2\x80\x94 resumed save slot {} ('{}')",
                                              m_RestoreSlot, m_WorldName));
        m_RestoreSlot = -1;
    }
    ApplyDeveloperOverrides();
}

void Application::CarveCaves(CaveWorldGenerator& cave) {
    m_LoadingStatus = "Carving caves";
    m_LoadingProgress = 0.0f;
    PumpLoadingScreen();
    cave.PrecomputeCaves();
    Logger::Log(LogLevel::INFO, "Cave generation complete.");
}

void Application::RestoreSavedChunks() {
    m_LoadingStatus = "Restoring your world";
    m_LoadingProgress = 0.0f;
    PumpLoadingScreen();
    // A slot whose chunks cannot be read still enters: the generator's world stands in for them,
    // and the reader has logged what it skipped.
    SaveSystem::LoadWorld(m_World, m_RestoreSlot, [this](int done, int total) {
        m_LoadingProgress = WorldEntryRules::LoadingFraction(done, total);
        PumpLoadingScreen();
    });
}

void Application::PlaceFreshSpawn(const CaveWorldGenerator& cave) {
    const int preferred = WorldEntryRules::PreferredSpawnColumn(m_WorldGenSettings.seed);
    const int chosen = cave.FindSpawnX(preferred, 18);
    // Set directly: a reset would also heal and move the respawn point, which the nook does later.
    m_Player.x = static_cast<float>(chosen);
    m_Player.y = static_cast<float>(cave.SurfaceHeight(chosen) - 10);
    Logger::Log(LogLevel::INFO, LogFormat("Seeded spawn region: preferred X={}, chosen X={}.", preferred, chosen));
}

void Application::PreloadSpawnChunks() {
    // The chunks around the spawn are built here, so the player stands on ground from the first
    // frame; the rest streams in through the chunk worker.
    m_LoadingStatus = "Shaping the land";
    const int spawnChunkX = ChunkOf(m_Player.x);
    const int spawnChunkY = ChunkOf(m_Player.y);
    int preloaded = 0;
    for (int row = spawnChunkY - 1; row <= spawnChunkY + 1; ++row) {
        for (int column = spawnChunkX - 1; column <= spawnChunkX + 1; ++column) {
            m_World.Chunks().GetOrCreateChunk(column, row);
            m_LoadingProgress = WorldEntryRules::LoadingFraction(++preloaded, 9);
            PumpLoadingScreen();
        }
    }
    Logger::Log(LogLevel::INFO, LogFormat("Preloaded {} chunks around spawn ({}, {})", preloaded, spawnChunkX, spawnChunkY));
}

void Application::CarveStarterNook(const CaveWorldGenerator& cave) {
    const int x0 = FloorToInt(m_Player.x);
    const int surface = cave.SurfaceHeight(x0);
    StarterNook::Carve(m_World, x0, surface);
    m_Animals.m_PaddockX = StarterNook::PaddockX(x0);
    m_Animals.m_PaddockY = StarterNook::PaddockY(surface);
    m_Animals.m_PaddockSet = true;
    m_Expeditions.m_CabinX = static_cast<float>(x0);
    m_Expeditions.m_CabinY = static_cast<float>(surface);
    m_Expeditions.m_CabinPlaced = true;
    m_Player.Reset(static_cast<float>(x0), static_cast<float>(surface - 10));
    m_Camera.m_X = static_cast<float>(x0);
    m_Camera.m_Y = static_cast<float>(surface - 5);
    Logger::Log(LogLevel::INFO, LogFormat("Cozy starter nook carved at ({}, {}).", x0, surface));
}

void Application::EnterWorldSprites() {
    // The last world's props go with it; the scene's are placed around the player's start.
    m_SpriteManager.Clear();
    if (!m_SpriteManager.Initialize()) {
        Logger::Log(LogLevel::WARN, "SpriteManager init failed \xE2\x80\x94 sprites disabled.");
        return;
    }
    for (const SceneSprite& sprite : m_Scene.sprites) {
        const float x = m_Player.x + sprite.offsetX;
        const float y = m_Player.y + sprite.offsetY;
        if (m_SpriteManager.Place(sprite.asset, x, y) >= 0) {
            Logger::Log(LogLevel::INFO, LogFormat("Scene: placed '{}' at ({:.0f}, {:.0f})", sprite.asset, x, y));
        }
    }
}

void Application::EnterWorldMatterAndLight() {
    // Start-up built the sky, backdrops, god rays and post-processing already; each tolerates a
    // second build. A world without one of them still plays.
    InitializeOrWarn(m_Lighting, "LightingSystem init failed \xE2\x80\x94 no darkness overlay.");
    InitializeOrWarn(m_Liquids, "LiquidRenderer init failed \xE2\x80\x94 no liquid shimmer.");
    InitializeOrWarn(m_Sky, "SkyRenderer init failed \xE2\x80\x94 sky gradient disabled.");
    InitializeOrWarn(m_Background, OptionalSystems::kBackdropWarning);
    InitializeOrWarn(m_GodRays, OptionalSystems::kGodRayWarning);
    InitializeOrWarn(m_PostProcess, OptionalSystems::kPostProcessWarning);
    // Depth is measured from the surface at the player's column.
    if (const auto* cave = dynamic_cast<const CaveWorldGenerator*>(m_World.Chunks().CurrentGenerator())) {
        m_SurfaceY = static_cast<float>(cave->SurfaceHeight(TruncToInt(m_Player.x))) + 1.0f;
    } else {
        m_SurfaceY = m_Player.y;
    }
    GetWaterStyle().seaLevel = 30;
    ResetCreatures(true);
    m_Slimes.SetSound(&m_Sfx);
    m_Bats.SetSound(&m_Sfx);
    m_Scorpions.SetSound(&m_Sfx);
    m_Phantoms.SetSound(&m_Sfx);
    m_RiddenAnimal = -1;
    m_SummonedHorse = -1;
    m_Plants.m_Plants.clear();
    m_World.ResetFurniture();
    m_AmuletPopup.active = false;
    m_Bodies.Clear();
    m_Explosions.Clear();
    m_Gloomgarden.Reset();
    m_MeteorShower.Reset();
    m_Swarm.Reset();
    m_Volcano.Reset();
}

void Application::ResetSavedParts() {
    for (bool& claimed : m_AmuletClaimed) claimed = false;
    m_Eagle.Reset();
    m_Expeditions.Reset();
    m_Player.maxHpBonus = 0;
    m_SatchelItems.clear();
    m_SatchelActive = false;
}

void Application::RestoreSavedParts(int slot) {
    // Each reader leaves its part as the reset above left it when its file is missing or broken,
    // and logs that itself; the world enters with whatever could be read.
    SaveSystem::LoadPlants(m_Plants, slot);
    SaveSystem::LoadBodies(m_Bodies, m_World, slot);
    SaveSystem::LoadInventory(m_Inventory, slot);
    SaveSystem::LoadAnimals(m_Animals, slot);
    SaveSystem::LoadEagle(m_Eagle, slot);
    SaveSystem::LoadExpeditions(m_Expeditions, slot);
    m_Player.maxHpBonus = m_Expeditions.m_Completed[kHealthExpedition] ? kExpeditionHealthBonus : 0;
    SaveSystem::LoadSatchel(m_SatchelItems, m_SatchelX, m_SatchelY, m_SatchelActive, slot);
    SaveSystem::LoadDrops(m_Drops, slot);
    MigrateLegacySatchel();
    SaveSystem::LoadAmulets(m_AmuletClaimed, slot);
}

void Application::MigrateLegacySatchel() {
    if (!m_SatchelActive) return;
    for (const SatchelItem& stack : m_SatchelItems) m_Drops.Spawn(m_SatchelX, m_SatchelY, stack.item, stack.count);
    m_SatchelItems.clear();
    m_SatchelActive = false;
    Logger::Log(LogLevel::INFO, "Migrated legacy satchel into ground drops.");
}

void Application::PlaceKeepers(CaveWorldGenerator* cave) {
    m_FelledBannerTimer = 0.0f;
    m_WhiteFlashTimer = 0.0f;
    Keeper* keepers[kKeeperCount] = {&m_Guardian,     &m_SlimeKing,     &m_SpaceEye,   &m_DeepShark,
                                     &m_SandLeviathan, &m_FrostColossus, &m_SporeMother};
    auto forget = [this](Keeper& keeper) {
        keeper.m_Present = false;
        keeper.m_Awake = false;
        if (&keeper == &m_SlimeKing) m_SlimeKing.m_Effects.clear();
        if (&keeper == &m_FrostColossus) m_FrostColossus.m_IceChunks.clear();
        if (&keeper == &m_SporeMother) {
            m_SporeMother.m_Spores.clear();
            m_SporeMother.m_Gas.clear();
        }
    };
    if (!cave) {
        for (Keeper* keeper : keepers) forget(*keeper);
        for (bool& present : m_BossPresent) present = false;
        m_DevConsole.SetBossDirectory({});
        return;
    }
    // The Guardian's defeat is the seventh expedition; the others are their claimed amulets.
    std::array<bool, kKeeperCount> slain{};
    slain[0] = m_Expeditions.m_Completed[kGuardianExpedition];
    for (int i = 1; i < kKeeperCount; ++i) slain[static_cast<std::size_t>(i)] = m_AmuletClaimed[i];
    BossDirectory directory = BuildBossDirectory(*cave, slain);
    for (int i = 0; i < kKeeperCount; ++i) {
        const BossDirectoryEntry& entry = directory[static_cast<std::size_t>(i)];
        m_BossPresent[i] = entry.present;
        if (entry.present) {
            keepers[i]->Place(entry.x, entry.y, entry.slain);
        } else {
            forget(*keepers[i]);
        }
    }
    m_DevConsole.SetBossDirectory(std::move(directory));
    m_DevConsole.m_OnBossDefeat = [this](const std::string& name) {
        return DefeatBossByName(name, {&m_Guardian, &m_SlimeKing, &m_SpaceEye, &m_DeepShark, &m_SandLeviathan,
                                       &m_FrostColossus, &m_SporeMother});
    };
}

void Application::PopulateCreatures(CaveWorldGenerator& cave) {
    m_LoadingStatus = "Waking the wildlife";
    PumpLoadingScreen();
    m_CreatureSpawner.Forget();
    g_SpawnerBiomeFrequency = cave.Settings().biomeNoiseFreq;
    const int cx = ChunkOf(m_Player.x);
    const int cy = ChunkOf(m_Player.y);
    const CreatureSpawnParams params;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            m_CreatureSpawner.PopulateChunk(m_World, &cave, cx + dx, cy + dy, m_Player.x, m_Scene.seed, HostileKinds(),
                                            params);
        }
    }
}

void Application::SpawnSceneCreatures(const CaveWorldGenerator& cave) {
    const float surface = static_cast<float>(cave.SurfaceHeight(TruncToInt(m_Scene.spawnSurfaceX)));
    using WorldEntryRules::SceneCreatureX;
    for (float offset : m_Scene.slimeOffsets) m_Slimes.Spawn(SceneCreatureX(m_Player.x, offset), surface - 2.0f, 0);
    for (float offset : m_Scene.batOffsets) m_Bats.Spawn(SceneCreatureX(m_Player.x, offset), surface + 20.0f, false);
    for (float offset : m_Scene.wormOffsets) m_Worms.Spawn(SceneCreatureX(m_Player.x, offset), surface + 6.0f);
    for (float offset : m_Scene.scorpionOffsets) m_Scorpions.Spawn(SceneCreatureX(m_Player.x, offset), surface - 2.0f);
    for (const auto& [offset, height] : m_Scene.phantomOffsets) {
        m_Phantoms.Spawn(SceneCreatureX(m_Player.x, offset), surface + height);
    }
}

void Application::SpawnSurfaceAnimals(const CaveWorldGenerator& cave) {
    const std::uint64_t generatorSeed = cave.Settings().seed;
    const float biomeFrequency = cave.Settings().biomeNoiseFreq;
    for (int x = -16384; x < 16384; x += 60) {
        if (std::fabs(static_cast<float>(x) - m_Player.x) < 200.0f || cave.IsOceanColumn(x)) continue;
        bool wet = false;
        for (int c = x - 4; c <= x + 4 && !wet; ++c) wet = cave.IsPondColumn(c) || cave.IsCaveMouthColumn(c);
        if (wet) continue;
        const int surface = cave.SurfaceHeight(x);
        const std::uint32_t hash = WorldEntryRules::SurfaceAnimalHash(m_Scene.seed, x);
        if (!WorldEntryRules::SurfaceAnimalGrazes(hash)) continue;
        const int biome = static_cast<int>(BiomeAt(x, generatorSeed, biomeFrequency));
        const AnimalVariant variant = WorldEntryRules::SurfaceAnimalVariant(biome, WorldEntryRules::SurfaceAnimalRoll(hash));
        m_Animals.Spawn(static_cast<float>(x), static_cast<float>(surface - 2), variant);
    }
    Logger::Log(LogLevel::INFO, LogFormat("AnimalSystem: {} animals spawned on surface.", m_Animals.CountAlive()));
}

void Application::PlaceStarterHorse(const CaveWorldGenerator& cave) {
    auto dry = [&cave](int column) {
        if (cave.IsOceanColumn(column)) return false;
        for (int c = column - 10; c <= column + 10; ++c) {
            if (cave.IsPondColumn(c) || cave.IsCaveMouthColumn(c)) return false;
        }
        return true;
    };
    const int column = WorldEntryRules::StarterHorseColumn(TruncToInt(m_Player.x), dry);
    const int y = cave.SurfaceHeight(column) - 12;
    const std::size_t before = m_Animals.Entities().size();
    m_Animals.Spawn(static_cast<float>(column), static_cast<float>(y), AnimalVariant::Horse);
    if (m_Animals.Entities().size() > before) {
        Animal& horse = m_Animals.Entities().back();
        horse.tamed = true;
        horse.coat = HorseCoat::Chestnut;
        horse.command = HorseCommand::Stay;
    }
    Logger::Log(LogLevel::INFO,
                LogFormat("Starter horse grazing down the meadow at ({}, {}).", static_cast<float>(column), y));
}

void Application::GiveStarterPickaxe() {
    // Also after a restore: a player who lost every tool can still dig out.
    m_Inventory.Add(kWoodenPickaxeItem, 1);
    const float pickaxeDurability = ToolDatabase::Get(kWoodenPickaxeTool).max_durability;
    for (InventorySlot& slot : m_Inventory.slots) {
        if (slot.item == kWoodenPickaxeItem && slot.durability < 0.0f) slot.durability = pickaxeDurability;
    }
}

void Application::ApplySceneAtmosphere() {
    m_DayNight.Initialize(m_Scene.dayDuration);
    m_DayNight.SetTime(m_Scene.dayStartTime);
    // The weather is optional too; the scene picks automatic or fixed weather.
    InitializeOrWarn(m_Weather, "WeatherSystem init failed \xE2\x80\x94 weather disabled.");
    m_Weather.m_Automatic = m_Scene.weatherAuto;
    if (!m_Weather.m_Automatic) {
        m_Weather.SetWeather(WeatherSystem::KindFromNumber(m_Scene.weatherType), m_Scene.weatherIntensity);
    }
    m_Lighting.m_FogOpacity = m_Scene.fogOpacity;
    m_Lighting.m_FogOnset = m_Scene.fogOnsetDepth;
    m_Lighting.m_FogFade = m_Scene.fogFadeWidth;
    m_FogOff = false;
    m_FogOffApplied = false;
    m_GodRays.m_Enabled = m_Scene.godRaysEnabled;
    m_GodRays.m_Intensity = m_Scene.godRayIntensity;
    m_GodRays.m_RayLength = m_Scene.godRayLength;
    m_GodRays.m_MarchSteps = m_Scene.godRaySteps;
    m_GodRays.m_DepthEnd = m_Scene.godRayDepthEnd;
    m_GodRays.m_VolumeStrength = m_Scene.godRayVolumeStrength;
    m_Plants.m_GrowthMultiplier = m_Scene.growthMultiplier;
}
