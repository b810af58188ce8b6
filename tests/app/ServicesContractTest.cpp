// The services the persistence, interface and editor code calls on the lower layers: one call of
// every operation and one use of every member and type they rely on, with the argument and result
// types they are written against. The calls are compiled and linked but never run (most need a
// world, a window or a GL context); a signature that drifts breaks this build instead of theirs.
#include "audio/MusicPlayer.h"
#include "audio/SFXManager.h"
#include "core/Camera.h"
#include "core/InputManager.h"
#include "core/Logger.h"
#include "core/Renderer.h"
#include "core/Window.h"
#include "creatures/AnimalSystem.h"
#include "creatures/Eagle.h"
#include "creatures/EnemySystem.h"
#include "creatures/HostileKinds.h"
#include "creatures/Keepers.h"
#include "creatures/WorldEvents.h"
#include "gameplay/AssemblyCanvas.h"
#include "gameplay/CraftingSystem.h"
#include "gameplay/DropSystem.h"
#include "gameplay/ExpeditionSystem.h"
#include "gameplay/FtueSystem.h"
#include "gameplay/Inventory.h"
#include "gameplay/ItemRegistry.h"
#include "gameplay/PlantDatabase.h"
#include "gameplay/PlantSystem.h"
#include "gameplay/Player.h"
#include "gameplay/ToolDatabase.h"
#include "render/BackgroundRenderer.h"
#include "render/CreatureSpriteSheet.h"
#include "render/DayNightCycle.h"
#include "render/FloatingTextSystem.h"
#include "render/GodRayRenderer.h"
#include "render/LightingSystem.h"
#include "render/LiquidRenderer.h"
#include "render/ParticleSystem.h"
#include "render/PlayerSpriteSheet.h"
#include "render/PostProcessSystem.h"
#include "render/SkyRenderer.h"
#include "render/SpriteManager.h"
#include "render/WeatherSystem.h"
#include "render/WorldRenderer.h"
#include "world/CellSimulation.h"
#include "world/CellVehicle.h"
#include "world/ChunkStore.h"
#include "world/ExplosionSystem.h"
#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/PhysicsBodySystem.h"
#include "world/WaterStyle.h"
#include "world/World.h"
#include "world/WorldChunk.h"
#include "worldgen/BiomeMap.h"
#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/WorldGenSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Actual is deduced from an argument bound to const Actual&, so references and top-level const
// drop out. A method returning const std::vector<PhysicsBody>& passes
// Expect<std::vector<PhysicsBody>>. The constness of a pointee still counts, so a const
// WorldChunk* would fail Expect<WorldChunk*>.
template <typename Expected, typename Actual>
void Expect(const Actual&) {
    // A mismatch fails the build with this message; nothing is checked at run time.
    static_assert(std::is_same_v<Expected, Actual>, "a service changed its type");
}

// Application core and platform layer.
void CoreServices(Camera& camera, InputManager& input, Renderer& renderer, Window& window) {
    // Member types are checked by reading the members; these camera fields must stay float.
    Expect<float>(camera.m_X);
    Expect<float>(camera.m_Y);
    Expect<float>(camera.m_Zoom);
    Expect<float>(camera.m_PixelScale);
    camera.AddShake(0.5f);
    // Local float variables serve as the output arguments of the bounds and coordinate
    // conversions.
    float left = 0, right = 0, top = 0, bottom = 0, wx = 0, wy = 0, sx = 0, sy = 0;
    camera.GetVisibleBounds(left, right, top, bottom, 1280, 720);
    camera.ScreenToWorld(10.0f, 20.0f, 1280, 720, wx, wy);
    camera.WorldToScreen(wx, wy, 1280, 720, sx, sy);
    camera.SetZoom(3.0f);
    Expect<float>(input.m_MouseX);
    Expect<float>(input.m_MouseY);
    // The key and mouse queries take an int code and return bool.
    Expect<bool>(input.IsKeyPressed(41));
    Expect<bool>(input.IsMouseDown(1));
    Expect<bool>(input.IsMousePressed(3));
    // Initialize and both frame calls take the window.
    Expect<bool>(renderer.Initialize(window));
    renderer.BeginFrame(window);
    renderer.EndFrame(window);
    Expect<int>(window.GetWidth());
    Expect<int>(window.GetHeight());
    // The sink is a lambda taking a LogLevel and two strings. AddSink returns an int handle, and
    // RemoveSink takes that handle back.
    const int sink = Logger::AddSink([](LogLevel, const std::string&, const std::string&) {});
    Logger::Log(LogLevel::INFO, "contract");
    Logger::RemoveSink(sink);
    // Fails the build if LogLevel grows past one byte or the numeric value of ERROR changes.
    static_assert(sizeof(LogLevel) == 1 && static_cast<int>(LogLevel::ERROR) == 3);
}

// World model and cell simulation.
void WorldServices(World& world, Camera& camera, Window& window, WorldRenderer& renderer, CellSimulation& simulation,
                   CellVehicle& vehicle, ExplosionSystem& explosions, PhysicsBodySystem& bodies) {
    simulation.Step(world, 10.0f, 20.0f, 0.016f);
    vehicle.Render(renderer, camera, window);
    // Chunks() must give a non-const reference, since the store is bound to ChunkStore& and then
    // cleared.
    ChunkStore& chunks = world.Chunks();
    chunks.Clear();
    // FindChunk must return a mutable pointer; GetOrCreateChunk's result is kept in one and used
    // further down.
    Expect<WorldChunk*>(chunks.FindChunk(0, 0));
    WorldChunk* chunk = chunks.GetOrCreateChunk(0, 0);
    // SetGenerator takes ownership through std::unique_ptr. A unique_ptr to CaveWorldGenerator
    // must convert to its parameter, and WorldGenSettings must be default-constructible.
    chunks.SetGenerator(std::make_unique<CaveWorldGenerator>(WorldGenSettings{}));
    Expect<std::size_t>(chunks.LoadedCount());
    // The store returns the base WorldGenerator pointer, not the cave type.
    Expect<WorldGenerator*>(chunks.CurrentGenerator());
    explosions.RequestExplosion(1.0f, 2.0f, 8.0f, 3.0f);
    // GetAnchor gives a FurnitureAnchor reference whose position and found flag are read.
    const FurnitureAnchor& anchor = world.GetAnchor(0);
    Expect<float>(anchor.x);
    Expect<bool>(anchor.found);
    Expect<bool>(world.m_FurnitureScanComplete);
    // The water style is reached through a free function that returns a mutable reference.
    WaterStyle& water = GetWaterStyle();
    Expect<std::uint8_t>(water.seaSurfaceFoam);
    Expect<float>(water.depthFadeRange);
    Expect<int>(water.seaLevel);
    // The braces pass exactly a std::uint8_t. Binding to Material& requires Get to return a
    // non-const reference.
    Material& material = MaterialDatabase::Get(std::uint8_t{3});
    Expect<std::uint8_t>(material.id);
    Expect<std::string>(material.name);
    Expect<std::uint8_t>(material.baseHealth);
    Expect<float>(material.marketValue);
    Expect<std::uint8_t>(MaterialDatabase::FindIdByName("stone"));
    Expect<std::vector<PhysicsBody>>(bodies.Bodies());
    bodies.Render(renderer, camera, window);
    // A 2 x 2 body: four material bytes for width 2 and height 2, then a position and the world;
    // it returns an int.
    Expect<int>(bodies.SpawnBody(std::vector<std::uint8_t>(4, 3), 2, 2, 0.0f, 0.0f, world));
    Expect<std::vector<std::uint64_t>>(world.ExploredBits());
    Expect<Cell>(world.GetCell(1, 2));
    world.RebakeAllColors();
    world.ResetExploration();
    world.ScanFurniture();
    world.SetCell(1, 2, 3);
    // The per-chunk setters are checked on the pointer from GetOrCreateChunk.
    Expect<bool>(chunk->IsModified());
    chunk->SetCell(1, 2, 3);
    chunk->SetCellHealth(1, 2, 9);
    chunk->SetCellStructure(1, 2, 1);
    chunk->ShadeWater();
    int cx = 0, cy = 0, lx = 0, ly = 0;
    // Integer world coordinates go in; chunk and local coordinates come out through four int
    // variables.
    WorldToChunkCoords(300, -5, cx, cy, lx, ly);
}

// World generation.
void WorldGenServices(const CaveWorldGenerator& generator, WorldGenSettings& settings) {
    // Both lookups take the seed and the noise frequency; one takes an int column, the other a
    // float position.
    Expect<BiomeId>(BiomeAt(10, settings.seed, settings.biomeNoiseFreq));
    Expect<BiomeId>(BiomeAtPosition(10.5f, settings.seed, settings.biomeNoiseFreq));
    std::vector<SpaceBody> found;
    // generator is const here, so QuerySpaceBodies and SurfaceHeight must be const members; bodies
    // come back through the vector argument.
    generator.QuerySpaceBodies(1.0f, -900.0f, 400.0f, found);
    Expect<int>(generator.SurfaceHeight(12));
    // Value-initialised so its fields can be read for their types.
    const SpaceBody body{};
    Expect<std::uint8_t>(body.kind);
    Expect<int>(body.tier);
    Expect<float>(body.radius);
    // The seed is a 64-bit unsigned value; the other settings keep their float, int and bool
    // types.
    Expect<std::uint64_t>(settings.seed);
    Expect<float>(settings.surfaceAmplitude);
    Expect<int>(settings.surfaceOctaves);
    Expect<bool>(settings.oceanEnabled);
}

// Rendering and visual effects.
void RenderServices(World& world, Camera& camera, Window& window, WorldRenderer& renderer, DayNightCycle& cycle,
                    BackgroundRenderer& background, GodRayRenderer& godRays, LightingSystem& lighting,
                    PostProcessSystem& post, ParticleSystem& particles, FloatingTextSystem& texts,
                    SkyRenderer& sky, SpriteManager& sprites, WeatherSystem& weather, LiquidRenderer& liquids) {
    background.Render(camera, window, 60.0f, cycle, 3, 10.0f, 0.016f);
    // Value-initialised, then reused by RenderCabinTrophies further down.
    CabinRenderInfo cabin{};
    Expect<float>(cabin.cabinX);
    renderer.CreatureSheets().Reload();
    renderer.PlayerSheet().Reload();
    Expect<float>(cycle.GetTime());
    char clock[8];
    // FormatClock writes into a caller's buffer given with its size, here 8 bytes.
    cycle.FormatClock(clock, sizeof(clock));
    Expect<const char*>(cycle.GetPeriodName());
    Expect<float>(cycle.GetAmbientLight());
    cycle.SetTime(1.25f);
    // The colour is an unsigned 32-bit literal, followed by a bool flag.
    texts.AddText(1.0f, 2.0f, "text", 0xffffffffu, false);
    std::uint8_t pickup = 0;
    // Static, called on the class with a std::uint8_t variable.
    Expect<float>(FloatingTextSystem::GetPickupFlash(pickup));
    texts.Render(camera, window);
    Expect<bool>(godRays.m_Enabled);
    Expect<float>(godRays.m_VolumeStrength);
    godRays.Render(world, camera, window, 60.0f, cycle, lighting);
    Expect<float>(lighting.m_FogOpacity);
    Expect<float>(lighting.m_FogOnset);
    Expect<float>(lighting.m_FogFade);
    lighting.Render(world, camera, window);
    // The texture atlas is used only through static functions.
    Expect<int>(MaterialTextureAtlas::CountCustomTiles());
    Expect<int>(MaterialTextureAtlas::CountTiles());
    Expect<unsigned int>(MaterialTextureAtlas::GetPreviewTexture(3));
    Expect<bool>(MaterialTextureAtlas::HasCustomTile(3));
    Expect<bool>(MaterialTextureAtlas::HasTile(3));
    MaterialTextureAtlas::Reload();
    particles.EmitSmallMaterialBurst(1.0f, 2.0f, 3);
    Expect<bool>(particles.Initialize());
    particles.Render(camera, window);
    particles.Update(0.016f);
    // The post-effect parameter block is default-constructible; GetBiomePreset returns a mutable
    // pointer to that type.
    PostFxParams params{};
    Expect<float>(params.vignetteRadius);
    Expect<bool>(post.IsInitialized());
    Expect<bool>(post.IsEnabled());
    Expect<float>(post.GetStrength());
    Expect<int>(post.GetBlurIterations());
    // The frame calls take the size, here 1280 x 720.
    post.BeginFrame(1280, 720);
    post.EndFrame(1280, 720);
    Expect<PostFxParams*>(post.GetBiomePreset(12));
    Expect<bool>(post.IsActive());
    post.UpdateGrade(0.016f, 3, 20.0f);
    sky.Render(camera, window, 60.0f, cycle, 0.05f);
    // The list is copied into a local, so GetInstanceList may return by value or by reference.
    const std::vector<SpriteInstanceInfo> instances = sprites.GetInstanceList();
    sprites.Render(camera, window);
    weather.Render(camera, window);
    liquids.Render(camera, window);
    Expect<bool>(weather.m_Automatic);
    Expect<const char*>(weather.GetWeatherName());
    // SetWeather takes a WeatherType enumerator and a float.
    weather.SetWeather(WeatherType::Rain, 0.5f);
    // Empty lists and default-constructed infos are enough for these calls to compile against
    // their exact parameter types.
    renderer.RenderAimTrajectory(std::vector<TrajectoryPoint>{}, 0, 0, 1, 1, 1, 0, camera, window);
    renderer.RenderAnimals(std::vector<AnimalRenderInfo>{}, camera, window);
    renderer.RenderCabinTrophies(cabin, camera, window);
    renderer.RenderEagle(EagleRenderInfo{}, camera, window);
    renderer.RenderProjectiles(std::vector<ProjectileSprite>{}, camera, window);
    renderer.RenderWorld(world, camera, window, WorldViewOverlays{});
}

// Audio.
void AudioServices(MusicPlayer& music, SFXManager& sfx) {
    music.SetVolume(0.5f);
    Expect<float>(music.GetVolume());
    sfx.DrawGroupVolumePanel();
    // Sounds are played by name, the same name the key test counts.
    sfx.Play("click");
}

// Player and gameplay rules.
void GameplayServices(World& world, Camera& camera, Window& window, Player& player, Inventory& inventory,
                      DropSystem& drops, CraftingSystem& crafting, ExpeditionSystem& expeditions, FtueSystem& ftue,
                      AssemblyCanvas& canvas, PlantSystem& plants) {
    Expect<int>(canvas.m_Width);
    Expect<std::uint8_t>(canvas.GetCell(1, 1));
    Expect<int>(canvas.CountFilled());
    Expect<bool>(canvas.Contains(26));
    // ComputeCost's result must convert to a vector of (std::uint8_t, std::int32_t) pairs.
    const std::vector<std::pair<std::uint8_t, std::int32_t>> cost = canvas.ComputeCost();
    // A static lookup that returns a pointer to const VehiclePartDef.
    Expect<const VehiclePartDef*>(AssemblyCanvas::FindVehiclePart(26));
    canvas.Resize(16, 16);
    canvas.SetCell(1, 1, 26);
    canvas.FloodFill(1, 1, 27);
    Expect<bool>(canvas.IsEmpty());
    canvas.Clear();
    // The unlock list is a std::set of std::int32_t.
    Expect<std::set<std::int32_t>>(crafting.qaUnlocked);
    crafting.ClearQAUnlocks();
    // Each crafting query takes a recipe id and the inventory.
    Expect<bool>(crafting.CanCraft(1, inventory));
    Expect<bool>(crafting.Craft(1, inventory));
    Expect<int>(crafting.CraftMax(1, inventory));
    Expect<bool>(crafting.MeetsToolRequirement(1, inventory));
    // Drops() is indexable, and its elements bind to const DropRecord&.
    const DropRecord& drop = drops.Drops()[0];
    Expect<float>(drop.x);
    Expect<std::uint8_t>(drop.item);
    Expect<std::uint16_t>(drop.count);
    Expect<bool>(drop.active);
    drops.Clear();
    Expect<bool>(drops.Initialize());
    drops.Render(camera, window.GetWidth(), window.GetHeight());
    drops.Spawn(1.0f, 2.0f, 130, 4);
    // SpawnAt gets explicit ints and Spawn gets plain literals, so each is checked as written.
    drops.SpawnAt(1.0f, 2.0f, int{130}, int{4});
    drops.SpawnMaterial(1.0f, 2.0f, 3, 1);
    // Update is called with an inventory pointer and with nullptr, so its last parameter must
    // accept both.
    drops.Update(0.016f, player, world, &inventory);
    drops.Update(0.016f, player, world, nullptr);
    // Progress and completion are arrays of exactly seven entries; completed entries queue as
    // ints.
    Expect<std::array<float, 7>>(expeditions.m_Progress);
    Expect<std::array<bool, 7>>(expeditions.m_Completed);
    Expect<std::vector<int>>(expeditions.m_CompletedQueue);
    Expect<const char*>(ExpeditionSystem::Def(0).trophyEffect);
    expeditions.Reset();
    expeditions.SetEntry(7, 1.0f, true);
    // Static, and callable with a null first argument.
    FtueSystem::DrawGoalRow(nullptr, 720.0f, "goal", 0.5f);
    ftue.NotifyEvent(14, 1.0f);
    ftue.Render(camera, window, player.x, player.y, world);
    ftue.Restart();
    // Slots and equipment are indexable collections of InventorySlot; Add, Count and Remove return
    // std::int32_t.
    Expect<InventorySlot>(inventory.slots[0]);
    Expect<std::int32_t>(inventory.activeSlot);
    Expect<InventorySlot>(inventory.equipment[5]);
    Expect<float>(inventory.slots[0].durability);
    Expect<std::int32_t>(inventory.Add(130, 5));
    inventory.Clear();
    Expect<std::int32_t>(inventory.Count(130));
    Expect<std::int32_t>(inventory.Remove(130, 2));
    Expect<bool>(inventory.slots[0].IsEmpty());
    Expect<const FoodDef*>(ItemRegistry::FindFood(156));
    const ItemInfo& info = ItemRegistry::GetItemInfo(128);
    Expect<bool>(info.edible);
    Expect<bool>(PlantDatabase::HasSpecies(1));
    (void)PlantDatabase::GetSpecies(1);
    // m_Plants supports front(); a plant exposes its species byte and a vector of PlantCell.
    const Plant& plant = plants.m_Plants.front();
    Expect<std::uint8_t>(plant.species);
    Expect<std::vector<PlantCell>>(plant.body);
    Expect<int>(plants.Plant(1, 2.0f, 3.0f));
    Expect<float>(plants.m_GrowthMultiplier);
    Expect<float>(player.gravity);
    Expect<std::int32_t>(player.hp);
    Expect<std::int32_t>(player.maxHpBonus);
    Expect<float>(player.invulnerableTimer);
    Expect<bool>(player.dead);
    Expect<std::int32_t>(player.facing);
    Expect<float>(player.hunger);
    player.Reset(1.0f, 2.0f);
    // A value-initialised recipe; the conditional reads item_id only when ingredients is
    // non-empty.
    const Recipe recipe{};
    Expect<std::int32_t>(recipe.id);
    Expect<std::uint8_t>(recipe.result_item);
    Expect<std::int32_t>(recipe.ingredients.empty() ? 0 : recipe.ingredients[0].item_id);
    // Get returns something that binds to const ToolDef&.
    const ToolDef& tool = ToolDatabase::Get(3);
    Expect<ToolType>(tool.type);
    Expect<float>(tool.max_durability);
}

// Creatures, bosses and world events.
void CreatureServices(World& world, Camera& camera, Window& window, Player& player, DropSystem& drops,
                      WorldRenderer& renderer, AnimalSystem& animals, EnemySystem& slimes, BatSystem& bats,
                      WormSystem& worms, ScorpionSystem& scorpions, PhantomSystem& phantoms, AlienDroneSystem& drones,
                      VoidCrawlerSystem& crawlers, MeteoriteGolemSystem& golems, GloomgardenSystem& gloomgarden,
                      Eagle& eagle, MeteorShowerSystem& meteors, SwarmSystem& swarm, VolcanoSystem& volcano,
                      Guardian& guardian, SlimeKing& slimeKing, SpaceEye& eye, DeepShark& shark,
                      Leviathan& leviathan, Colossus& colossus, SporeMother& sporeMother) {
    // Variant, coat and command each have their own enum type.
    const Animal& animal = animals.Entities().front();
    Expect<float>(animal.hp);
    Expect<AnimalVariant>(animal.variant);
    Expect<HorseCoat>(animal.coat);
    Expect<HorseCommand>(animal.command);
    Expect<float>(animals.m_PaddockX);
    Expect<bool>(animals.m_PaddockSet);
    animals.Clear();
    // FindNearestHorse returns an int index and takes a bool as its last argument.
    Expect<int>(animals.FindNearestHorse(1.0f, 2.0f, 300.0f, true));
    Expect<bool>(animals.Initialize());
    animals.Spawn(1.0f, 2.0f, AnimalVariant::Horse);
    animals.Update(0.016f, world, player, false, drops);
    // AnimalVariant must stay one byte wide.
    static_assert(sizeof(AnimalVariant) == 1);
    Expect<int>(animals.CountAlive());
    Expect<int>(bats.CountAlive());
    Expect<int>(phantoms.CountAlive());

    // Each system's list goes straight into its matching render call, so a list type and that
    // call's parameter must change together.
    renderer.RenderEnemies(slimes.BuildRenderList(), camera, window);
    renderer.RenderBats(bats.BuildRenderList(), camera, window);
    renderer.RenderGloomgardenFlora(gloomgarden.BuildRenderList(), camera, window);
    renderer.RenderWorms(worms.BuildRenderList(), camera, window);
    renderer.RenderScorpions(scorpions.BuildRenderList(), camera, window);
    renderer.RenderPhantoms(phantoms.BuildRenderList(), camera, window);
    renderer.RenderAlienDrones(drones.BuildRenderList(), camera, window);
    renderer.RenderVoidCrawlers(crawlers.BuildRenderList(), camera, window);
    renderer.RenderMeteoriteGolems(golems.BuildRenderList(), camera, window);
    renderer.RenderAnimals(animals.BuildRenderList(), camera, window);

    // Bosses supply one render info each instead of a list.
    renderer.RenderGuardian(guardian.BuildRenderInfo(), camera, window);
    renderer.RenderSlimeKing(slimeKing.BuildRenderInfo(), camera, window);
    renderer.RenderSpaceEye(eye.BuildRenderInfo(), camera, window);
    renderer.RenderDeepShark(shark.BuildRenderInfo(), camera, window);
    renderer.RenderLeviathan(leviathan.BuildRenderInfo(), camera, window);
    renderer.RenderColossus(colossus.BuildRenderInfo(), camera, window);
    renderer.RenderSporeMother(sporeMother.BuildRenderInfo(), camera, window);
    Expect<float>(slimeKing.TotalKingHealth());
    Expect<bool>(slimeKing.m_Kings[1].alive);
    Expect<float>(guardian.m_DamageTally);
    Expect<bool>(eye.m_Present);
    Expect<bool>(eye.m_Defeated);
    Expect<bool>(eye.m_Awake);

    // The eagle is read through public members; its snare info is copied into a local and drawn.
    Expect<EagleState>(eagle.m_State);
    Expect<bool>(eagle.m_Owned);
    Expect<float>(eagle.m_CallCooldown);
    Expect<float>(eagle.m_Stamina);
    const EagleSnareInfo snare = eagle.GetSnareInfo();
    renderer.RenderEagleSnare(snare, camera, window);
    renderer.RenderEagle(eagle.BuildRenderInfo(), camera, window);
    eagle.Reset();

    // The eight list-based enemy systems offer ResetAll and ClearHunterFlags; swarm and volcano
    // only Reset.
    slimes.ResetAll();
    bats.ResetAll();
    worms.ResetAll();
    scorpions.ResetAll();
    phantoms.ResetAll();
    drones.ResetAll();
    crawlers.ResetAll();
    golems.ResetAll();
    slimes.ClearHunterFlags();
    bats.ClearHunterFlags();
    worms.ClearHunterFlags();
    scorpions.ClearHunterFlags();
    phantoms.ClearHunterFlags();
    drones.ClearHunterFlags();
    crawlers.ClearHunterFlags();
    golems.ClearHunterFlags();
    swarm.Reset();
    volcano.Reset();

    // Spawn signatures differ: slimes take an extra int, bats an extra bool, and the rest only a
    // position.
    slimes.Spawn(1.0f, 2.0f, 3);
    bats.Spawn(1.0f, 2.0f, true);
    worms.Spawn(1.0f, 2.0f);
    scorpions.Spawn(1.0f, 2.0f);
    phantoms.Spawn(1.0f, 2.0f);
    drones.Spawn(1.0f, 2.0f);
    crawlers.Spawn(1.0f, 2.0f);
    golems.Spawn(1.0f, 2.0f);

    // Meteor showers trigger at a position with no result read; the swarm and volcano triggers
    // take no arguments and return bool.
    meteors.Render(camera, window);
    meteors.Trigger(1.0f, 2.0f);
    Expect<bool>(swarm.Trigger());
    Expect<bool>(volcano.Trigger());
}

} // namespace

TEST(ServicesContractTest, EveryServiceIsThereWithItsTypes) {
    // Taking the addresses makes the compiler build and the linker resolve every call above.
    const void* services[] = {
        reinterpret_cast<const void*>(&CoreServices),     reinterpret_cast<const void*>(&WorldServices),
        reinterpret_cast<const void*>(&WorldGenServices), reinterpret_cast<const void*>(&RenderServices),
        reinterpret_cast<const void*>(&AudioServices),    reinterpret_cast<const void*>(&GameplayServices),
        reinterpret_cast<const void*>(&CreatureServices),
    };
    // A function's address is never null, so these expectations hold whenever the file builds.
    for (const void* service : services) EXPECT_NE(service, nullptr);
}
