// SoundCatalogue: registration order, jitter widths and the generator of every sound.
#include "audio/SoundCatalogue.h"

#include "audio/SoundRecipes.h"
#include "audio/SoundSynth.h"

#include <unordered_map>

namespace {

// One row of the registration table: a catalogue name and its two jitter widths. The generator is
// not stored here; BuildRegistrations looks it up by the same name.
struct CatalogueEntry {
    const char* name;
    float pitchJitter;
    float volumeJitter;
};

// Registration order with the jitter widths. Loops and the stingers carry no volume jitter (a
// loop's gain is set every frame), and the heartbeat, the beam and the rumble no pitch jitter.
constexpr CatalogueEntry kEntries[] = {
    {"dig_dirt", 0.07f, 0.15f},
    {"step_dirt", 0.07f, 0.15f},
    {"place_dirt", 0.07f, 0.15f},
    {"dig_stone", 0.07f, 0.15f},
    {"step_stone", 0.07f, 0.15f},
    {"place_stone", 0.07f, 0.15f},
    {"dig_wood", 0.07f, 0.15f},
    {"step_wood", 0.07f, 0.15f},
    {"place_wood", 0.07f, 0.15f},
    {"dig_grass", 0.07f, 0.15f},
    {"step_grass", 0.07f, 0.15f},
    {"place_grass", 0.07f, 0.15f},
    {"dig_sand", 0.07f, 0.15f},
    {"step_sand", 0.07f, 0.15f},
    {"place_sand", 0.07f, 0.15f},
    {"jump", 0.05f, 0.12f},
    {"land", 0.05f, 0.12f},
    {"eat", 0.05f, 0.12f},
    {"horse_neigh", 0.06f, 0.12f},
    {"spawn_pop", 0.05f, 0.12f},
    {"crystal_chime", 0.08f, 0.1f},
    {"eagle_cry", 0.06f, 0.12f},
    {"pump_slurp", 0.05f, 0.12f},
    {"flame_burst", 0.05f, 0.12f},
    {"freeze_crackle", 0.05f, 0.12f},
    {"bow_shoot", 0.05f, 0.12f},
    {"player_hurt", 0.05f, 0.12f},
    {"player_death", 0.02f, 0.05f},
    {"enemy_hurt", 0.08f, 0.15f},
    {"enemy_death", 0.08f, 0.15f},
    {"slime_squish", 0.1f, 0.16f},
    {"slime_death", 0.1f, 0.16f},
    {"bat_squeak", 0.1f, 0.16f},
    {"bat_death", 0.08f, 0.14f},
    {"flame_loop", 0.03f, 0.0f},
    {"pump_loop", 0.03f, 0.0f},
    {"pickup_pop", 0.06f, 0.1f},
    {"splash", 0.06f, 0.12f},
    {"swim_loop", 0.03f, 0.0f},
    {"step_water", 0.07f, 0.15f},
    {"hotbar_tick", 0.0f, 0.03f},
    {"craft_done", 0.0f, 0.05f},
    {"bag_open", 0.03f, 0.06f},
    {"bag_close", 0.03f, 0.06f},
    {"swing_whoosh", 0.08f, 0.12f},
    {"arrow_thunk", 0.08f, 0.12f},
    {"amulet_fanfare", 0.0f, 0.0f},
    {"guardian_wake", 0.03f, 0.06f},
    {"guardian_step", 0.06f, 0.1f},
    {"guardian_toss", 0.05f, 0.1f},
    {"guardian_death", 0.02f, 0.0f},
    {"matriarch_screech", 0.05f, 0.1f},
    {"bat_dive", 0.1f, 0.15f},
    {"scorpion_strike", 0.08f, 0.14f},
    {"phantom_wail", 0.06f, 0.12f},
    {"heartbeat_loop", 0.0f, 0.0f},
    {"burn_sizzle", 0.08f, 0.14f},
    {"eye_charge", 0.03f, 0.06f},
    {"eye_beam", 0.0f, 0.0f},
    {"eye_blink", 0.06f, 0.1f},
    {"eye_burst", 0.02f, 0.0f},
    {"shark_lunge", 0.06f, 0.1f},
    {"shark_bite", 0.06f, 0.12f},
    {"shark_thrash", 0.08f, 0.14f},
    {"shark_death", 0.02f, 0.0f},
    {"leviathan_rumble", 0.0f, 0.0f},
    {"leviathan_erupt", 0.05f, 0.1f},
    {"leviathan_roar", 0.04f, 0.08f},
    {"leviathan_death", 0.02f, 0.0f},
    {"colossus_step", 0.05f, 0.1f},
    {"colossus_slam", 0.04f, 0.08f},
    {"ice_shatter", 0.08f, 0.14f},
    {"colossus_death", 0.02f, 0.0f},
    {"spore_puff", 0.08f, 0.14f},
    {"mother_groan", 0.05f, 0.1f},
    {"mother_scream", 0.03f, 0.06f},
    {"mother_death", 0.02f, 0.0f},
    {"gallop_loop", 0.02f, 0.0f},
    {"saddle_mount", 0.05f, 0.1f},
    {"saddle_dismount", 0.05f, 0.1f},
    {"horse_exhausted", 0.06f, 0.12f},
    {"wingbeat_loop", 0.02f, 0.0f},
    {"player_whistle", 0.02f, 0.05f},
    {"snare_snap", 0.06f, 0.12f},
    {"rope_deploy", 0.06f, 0.12f},
    {"rope_creak", 0.1f, 0.15f},
    {"sheep_baa", 0.09f, 0.18f},
    {"cow_moo", 0.09f, 0.18f},
    {"deer_snort", 0.09f, 0.18f},
    {"camel_grunt", 0.09f, 0.18f},
    {"cat_growl", 0.09f, 0.18f},
    {"horse_snort", 0.09f, 0.18f},
    {"slime_idle", 0.09f, 0.18f},
    {"slime_hop", 0.09f, 0.18f},
    {"king_bellow", 0.04f, 0.08f},
    {"bat_flutter", 0.09f, 0.18f},
    {"worm_rustle", 0.09f, 0.18f},
    {"scorpion_click", 0.09f, 0.18f},
    {"phantom_whisper", 0.09f, 0.18f},
    {"vessel_board", 0.05f, 0.12f},
    {"vessel_thrust", 0.05f, 0.12f},
    {"splash_stinger", 0.0f, 0.0f},
    {"splash_rise", 0.0f, 0.0f},
    {"swarm_stirring", 0.02f, 0.06f},
    {"meteor_incoming", 0.02f, 0.06f},
    {"meteor_fall", 0.02f, 0.06f},
    {"meteor_impact", 0.02f, 0.06f},
    {"volcano_rumble", 0.02f, 0.06f},
    {"volcano_eruption", 0.02f, 0.06f},
    {"click", 0.0f, 0.03f},
};
// Ties the table's length to kSoundCount (110), so adding or removing a row without changing that
// count fails to compile.
static_assert(std::size(kEntries) == SoundCatalogue::kSoundCount);

// The sounds made by a shared synthesizer with arguments of their own.
std::unordered_map<std::string, SoundGenerator> SharedSynthesizerSounds() {
    // Each helper captures its arguments by value and returns a generator that renders a fresh
    // take on every call. A tone sweep draws nothing from SoundRandom, so these sounds do not
    // shift the takes of later sounds.
    const auto tone = [](float seconds, float from, float to, bool square) -> SoundGenerator {
        return [=] { return SynthToneSweep(seconds, from, to, square); };
    };
    // Each call of the generator takes one SoundRandom draw per sample, so the burst's length sets
    // how far it advances the shared state.
    const auto noise = [](float seconds, float coefficient) -> SoundGenerator {
        return [=] { return SynthNoiseBurst(seconds, coefficient); };
    };
    // Each call of the generator draws four values per grain plus one per sample written, so the
    // number of draws varies from take to take.
    const auto grains = [](float seconds, float density, float scale, float amplitude) -> SoundGenerator {
        return [=] { return SynthGrainNoise(seconds, density, scale, amplitude); };
    };
    // The lookup table is keyed by name, so its order here does not matter. Only kEntries decides
    // the order in which the generators are called.
    return {
        {"dig_stone", tone(0.05f, 900.0f, 750.0f, false)},
        {"step_stone", tone(0.04f, 850.0f, 700.0f, false)},
        {"place_stone", tone(0.04f, 900.0f, 750.0f, false)},
        {"dig_wood", tone(0.08f, 160.0f, 110.0f, false)},
        {"step_wood", tone(0.06f, 150.0f, 100.0f, false)},
        {"place_wood", tone(0.06f, 160.0f, 110.0f, false)},
        {"jump", tone(0.12f, 120.0f, 280.0f, false)},
        {"spawn_pop", tone(0.1f, 300.0f, 650.0f, false)},
        {"crystal_chime", tone(0.12f, 700.0f, 1100.0f, false)},
        {"pump_slurp", tone(0.18f, 220.0f, 120.0f, false)},
        {"flame_burst", tone(0.22f, 140.0f, 90.0f, true)},
        {"freeze_crackle", tone(0.15f, 1200.0f, 1600.0f, false)},
        {"bow_shoot", tone(0.14f, 550.0f, 180.0f, false)},
        {"player_hurt", tone(0.22f, 200.0f, 70.0f, true)},
        {"player_death", tone(0.75f, 150.0f, 30.0f, true)},
        {"enemy_hurt", tone(0.12f, 320.0f, 120.0f, false)},
        {"vessel_board", tone(0.2f, 440.0f, 700.0f, false)},
        {"splash_stinger", tone(1.5f, 440.0f, 440.0f, false)},
        {"click", tone(0.04f, 800.0f, 300.0f, false)},
        {"dig_dirt", noise(0.08f, 0.45f)},
        {"step_dirt", noise(0.06f, 0.45f)},
        {"place_dirt", noise(0.07f, 0.45f)},
        {"dig_grass", noise(0.12f, 0.9f)},
        {"step_grass", noise(0.09f, 0.9f)},
        {"place_grass", noise(0.1f, 0.9f)},
        {"land", noise(0.12f, 0.15f)},
        {"enemy_death", noise(0.3f, 0.35f)},
        {"vessel_thrust", noise(0.15f, 0.65f)},
        {"dig_sand", grains(0.14f, 900.0f, 0.34f, 1.0f)},
        {"step_sand", grains(0.1f, 650.0f, 0.28f, 0.5f)},
        {"place_sand", grains(0.16f, 1100.0f, 0.31f, 1.0f)},
        {"worm_rustle", grains(0.3f, 380.0f, 0.18f, 1.0f)},
        {"eat", [] { return SynthDoubleBurst(0.25f, 0.7f); }},
        {"bag_open", [] { return SynthBagRustle(true); }},
        {"bag_close", [] { return SynthBagRustle(false); }},
        {"bat_squeak", [] { return SynthBatCall(false); }},
        {"bat_death", [] { return SynthBatCall(true); }},
        {"slime_squish", [] { return SynthSlimeVoice(false); }},
        {"slime_death", [] { return SynthSlimeVoice(true); }},
        {"saddle_mount", [] { return SynthSaddle(true); }},
        {"saddle_dismount", [] { return SynthSaddle(false); }},
    };
}

// Merges the shared-synthesizer sounds with the three recipe tables into one name-to-generator
// map, then emits one registration per kEntries row in table order. No generator is called here,
// so building the list leaves SoundRandom untouched.
std::vector<SoundRegistration> BuildRegistrations() {
    // The shared-synthesizer entries go in first. Because emplace never overwrites an existing
    // key, a recipe with the same name as one of them would be ignored. Between the recipe tables,
    // the earlier table wins.
    std::unordered_map<std::string, SoundGenerator> generators = SharedSynthesizerSounds();
    // A braced list of three spans, walked in the order game, creature, boss. Each recipe's
    // function pointer becomes a SoundGenerator.
    for (const auto& recipes : {GameSoundRecipes(), CreatureSoundRecipes(), BossSoundRecipes()}) {
        for (const SoundRecipe& recipe : recipes) generators.emplace(recipe.name, recipe.generate);
    }
    std::vector<SoundRegistration> registrations;
    // One slot per catalogue row, so the push_back loop below never reallocates.
    registrations.reserve(std::size(kEntries));
    // Walking kEntries fixes the registration order. The effects manager later calls the
    // generators in this order, which is what makes the synthesized takes repeatable.
    for (const CatalogueEntry& entry : kEntries) {
        // Every name has a generator: the catalogue test walks them all.
        registrations.push_back({entry.name, generators.at(entry.name), entry.pitchJitter, entry.volumeJitter});
    }
    // The result holds kSoundCount registrations, each carrying its own copy of the generator.
    return registrations;
}

} // namespace

namespace SoundCatalogue {

// The vector is a function-local static: it is built once, on the first call, and C++ makes that
// initialization happen only once. Every later call returns the same vector, and the reference
// stays valid for the rest of the program.
const std::vector<SoundRegistration>& Registrations() {
    static const std::vector<SoundRegistration> registrations = BuildRegistrations();
    return registrations;
}

} // namespace SoundCatalogue
