// The whole catalogue synthesized: every sound's take length and SoundRandom draw count (a wrong
// count shifts every later sound), audible and in-range output, differing takes, seamless loops,
// and one digest over all 550 takes in registration order from the initial state.
#include "audio/SoundCatalogue.h"
#include "audio/SoundRandom.h"
#include "audio/SynthVocabulary.h"

#include "tests/support/Sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using Synth::SampleCount;

// Samples whose progress x = i / n is above a threshold (the recipes that draw a second number
// only in the later part of the take).
long CountAbove(int n, float threshold) {
    long count = 0;
    for (int i = 0; i < n; ++i) count += Synth::Progress(i, n) > threshold ? 1 : 0;
    return count;
}

struct Expectation {
    int minSamples;  // take length range (equal for a fixed length)
    int maxSamples;
    std::function<std::pair<long, long>(int n)> draws;  // inclusive range of draws for a take of n
};

// Returns a range whose two ends are equal, fixed + perSample × n. For example, Draws(1, 1) on a
// 6615-sample take expects exactly 6616 draws, and Draws(0) expects none at any length.
std::function<std::pair<long, long>(int)> Draws(long fixed, long perSample = 0) {
    return [=](int n) { return std::pair<long, long>(fixed + perSample * n, fixed + perSample * n); };
}
// For counts that are not linear in the length, such as colossus_slam's n + CountAbove(n, 0.06f),
// the lambda is run on the measured length and used as both ends of the range.
std::function<std::pair<long, long>(int)> DrawsExactly(std::function<long(int)> count) {
    return [=](int n) { return std::pair<long, long>(count(n), count(n)); };
}
// Grain clouds: four draws per grain plus one per grain sample, each grain 150..499 samples.
std::function<std::pair<long, long>(int)> GrainDraws(int grains, int minLength, int maxLength) {
    // Ignores the take length because grain lengths are drawn, so the bounds run from every grain
    // at its shortest to every grain at its longest. For dig_sand that is 126 × (4 + 150) = 19404
    // up to 126 × (4 + 499) = 63378. The 4L keeps the product in long.
    return [=](int) {
        return std::pair<long, long>(grains * (4L + minLength), grains * (4L + maxLength));
    };
}

// A fixed-length sound has equal bounds, so its take must come out exactly n samples long.
Expectation Fixed(int n, std::function<std::pair<long, long>(int)> draws) { return {n, n, std::move(draws)}; }
// Random-length sounds may land anywhere from SampleCount(base) to SampleCount(base + spread). The
// draw range is still exact because it is evaluated on the length the take actually had.
Expectation Random(float base, float spread, std::function<std::pair<long, long>(int)> draws) {
    return {SampleCount(base), SampleCount(base + spread), std::move(draws)};
}

// Being a function-local static, the table is built on first call rather than during static
// initialisation. Lookups go by name, so the table does not depend on registration order.
const std::map<std::string, Expectation>& Expectations() {
    static const std::map<std::string, Expectation> table = {
        // Tone sweeps draw nothing.
        {"dig_stone", Fixed(2205, Draws(0))}, {"step_stone", Fixed(1764, Draws(0))},
        {"place_stone", Fixed(1764, Draws(0))}, {"dig_wood", Fixed(3528, Draws(0))},
        {"step_wood", Fixed(2646, Draws(0))}, {"place_wood", Fixed(2646, Draws(0))},
        {"jump", Fixed(5292, Draws(0))}, {"spawn_pop", Fixed(4410, Draws(0))},
        {"crystal_chime", Fixed(5292, Draws(0))}, {"pump_slurp", Fixed(7938, Draws(0))},
        {"flame_burst", Fixed(9702, Draws(0))}, {"freeze_crackle", Fixed(6615, Draws(0))},
        {"bow_shoot", Fixed(6174, Draws(0))}, {"player_hurt", Fixed(9702, Draws(0))},
        {"player_death", Fixed(33075, Draws(0))}, {"enemy_hurt", Fixed(5292, Draws(0))},
        {"vessel_board", Fixed(8820, Draws(0))}, {"splash_stinger", Fixed(66150, Draws(0))},
        {"click", Fixed(1764, Draws(0))},
        // Noise bursts: one draw per sample.
        {"dig_dirt", Fixed(3528, Draws(0, 1))}, {"step_dirt", Fixed(2646, Draws(0, 1))},
        {"place_dirt", Fixed(3087, Draws(0, 1))}, {"dig_grass", Fixed(5292, Draws(0, 1))},
        {"step_grass", Fixed(3969, Draws(0, 1))}, {"place_grass", Fixed(4410, Draws(0, 1))},
        {"land", Fixed(5292, Draws(0, 1))}, {"enemy_death", Fixed(13230, Draws(0, 1))},
        {"vessel_thrust", Fixed(6615, Draws(0, 1))},
        // Grain clouds: trunc(seconds x density) grains.
        {"dig_sand", Fixed(6174, GrainDraws(126, 150, 499))},
        {"step_sand", Fixed(4410, GrainDraws(65, 150, 499))},
        {"place_sand", Fixed(7056, GrainDraws(176, 150, 499))},
        {"worm_rustle", Fixed(13230, GrainDraws(114, 150, 499))},
        // The other shared synthesizers.
        {"eat", Fixed(11025, Draws(11025 - 1653))},  // both bursts, not the gap
        {"bag_open", Fixed(6615, Draws(0, 1))}, {"bag_close", Fixed(6615, Draws(0, 1))},
        {"bat_squeak", Fixed(5291, Draws(2))}, {"bat_death", Fixed(8820, Draws(1))},
        {"slime_squish", Fixed(6615, Draws(1, 1))}, {"slime_death", Fixed(14994, Draws(1, 1))},
        {"saddle_mount", Fixed(10584, Draws(0, 1))}, {"saddle_dismount", Fixed(10584, Draws(0, 1))},
        // Player, tools, items, interface and world events.
        {"pickup_pop", Fixed(3087, Draws(1))},
        {"splash", Random(0.32f, 0.08f, Draws(1, 1))},
        {"swim_loop", Fixed(80181, Draws(84591))},
        {"step_water", Fixed(4410, Draws(0, 1))},
        {"hotbar_tick", Fixed(1323, Draws(0))},
        {"craft_done", Fixed(14112, Draws(3969))},  // no draws after the thump
        {"swing_whoosh", Random(0.14f, 0.03f, Draws(2, 1))},
        {"arrow_thunk", Fixed(3528, Draws(1, 1))},
        {"amulet_fanfare", Fixed(114659, Draws(84 + 66 + 56 + 168 + 66 + 56 + 42))},  // the strings' periods
        {"burn_sizzle", Fixed(15435, Draws(0, 2))},
        {"flame_loop", Fixed(105840, Draws(1 + 116865))},
        {"pump_loop", Fixed(80181, Draws(84591))},
        {"player_whistle", Fixed(18963, Draws(0, 1))},  // the gap draws too
        {"snare_snap", Fixed(17640, Draws(0, 1))},
        {"rope_deploy", Fixed(12348, Draws(0, 1))},
        {"rope_creak", Random(0.11f, 0.05f, Draws(2, 1))},
        {"heartbeat_loop", Fixed(74970, Draws(0))},
        {"splash_rise", Fixed(123480, Draws(0, 1))},
        {"swarm_stirring", Fixed(352800, Draws(0, 1))},
        {"meteor_incoming", Fixed(198450, Draws(0, 1))},
        {"meteor_fall", Fixed(105840, Draws(0, 1))},
        {"meteor_impact", Fixed(105840, Draws(0, 1))},
        {"volcano_rumble", Fixed(176400, Draws(0, 1))},
        {"volcano_eruption", Fixed(220500, Draws(0, 2))},
        // Creatures and animals.
        {"horse_neigh", Random(0.6f, 0.15f, Draws(2, 1))},
        {"horse_snort", Fixed(12348, Draws(0, 1))},
        {"horse_exhausted", Random(0.78f, 0.15f, Draws(2, 1))},
        {"gallop_loop", Fixed(42336, Draws(44982))},
        {"eagle_cry", Random(0.5f, 0.12f, Draws(2))},
        {"wingbeat_loop", Fixed(40090, Draws(43618))},
        {"sheep_baa", Random(0.42f, 0.12f, Draws(2, 1))},
        {"cow_moo", Random(0.75f, 0.2f, Draws(2))},
        {"deer_snort", Fixed(7497, Draws(0, 1))},
        {"camel_grunt", Random(0.5f, 0.15f, Draws(2, 1))},
        {"cat_growl", Random(0.65f, 0.2f, Draws(1, 1))},
        {"slime_idle", Fixed(5733, Draws(1, 1))},
        {"slime_hop", Random(0.15f, 0.05f, Draws(2, 1))},
        {"bat_flutter", Fixed(19845, Draws(0, 1))},
        {"bat_dive", Fixed(12348, Draws(1))},
        {"matriarch_screech", Random(0.55f, 0.1f, Draws(2))},
        {"scorpion_click", Fixed(9651, Draws(6 * 396))},
        {"scorpion_strike", Fixed(9702, Draws(0, 1))},
        {"phantom_wail", Random(0.8f, 0.2f, Draws(2, 1))},
        {"phantom_whisper", Random(0.6f, 0.2f, Draws(2, 1))},
        // Bosses.
        {"king_bellow", Random(0.85f, 0.15f, Draws(2, 1))},
        {"guardian_wake", Fixed(50715, Draws(0, 1))},
        {"guardian_step", Fixed(11466, Draws(0, 1))},
        {"guardian_toss", Fixed(22050, Draws(0, 1))},
        {"guardian_death", Fixed(97020, GrainDraws(260, 400, 1299))},  // no grain reaches the end
        {"eye_charge", Random(1.05f, 0.15f, Draws(2))},
        {"eye_beam", Fixed(39690, Draws(42336))},
        {"eye_blink", Random(0.26f, 0.06f, Draws(1, 1))},
        {"eye_burst", Fixed(70560, Draws(0, 1))},
        {"shark_lunge", Random(0.55f, 0.15f, Draws(1, 1))},
        {"shark_bite", Random(0.22f, 0.05f, Draws(1, 1))},
        {"shark_thrash", Random(0.45f, 0.1f, Draws(2, 1))},
        {"shark_death", Fixed(74970, Draws(1, 1))},
        {"leviathan_rumble", Fixed(48510, Draws(3 * 51597))},
        {"leviathan_erupt", Fixed(44100, Draws(0, 2))},
        {"leviathan_roar", Random(0.95f, 0.15f, Draws(2, 1))},
        {"leviathan_death", Fixed(83790, Draws(0, 2))},
        {"colossus_step", Random(0.34f, 0.08f, Draws(1, 2))},
        {"colossus_slam", Fixed(35280, DrawsExactly([](int n) { return n + CountAbove(n, 0.06f); }))},
        {"ice_shatter", Random(0.4f, 0.1f, Draws(1, 1))},
        {"colossus_death", Fixed(88200, Draws(0, 1))},
        {"spore_puff", Random(0.5f, 0.12f, Draws(1, 1))},
        {"mother_groan", Random(0.9f, 0.2f, Draws(2, 1))},
        {"mother_scream", Fixed(48510, Draws(0, 1))},
        {"mother_death", Fixed(92609, DrawsExactly([](int n) { return n + CountAbove(n, 0.5f); }))},
    };
    return table;
}

// Sounds that draw nothing, so their five takes are the same.
const std::set<std::string> kDrawless = {
    "dig_stone", "step_stone", "place_stone", "dig_wood", "step_wood", "place_wood", "jump",
    "spawn_pop", "crystal_chime", "pump_slurp", "flame_burst", "freeze_crackle", "bow_shoot", "player_hurt",
    "player_death", "enemy_hurt", "vessel_board", "splash_stinger", "click", "hotbar_tick", "heartbeat_loop",
};

// These sounds get the seam check below, and the registration test requires them to have zero
// volume jitter.
const std::set<std::string> kLoops = {"swim_loop", "flame_loop", "pump_loop", "heartbeat_loop",
                                      "gallop_loop", "wingbeat_loop", "eye_beam", "leviathan_rumble"};

// Pairs the generated samples with the number of SoundRandom draws spent producing them.
struct Take {
    SoundTake samples;
    std::uint64_t draws;
};

// All takes of the catalogue in registration order, from the initial SoundRandom state.
std::vector<std::vector<Take>> SynthesizeCatalogue() {
    // Resetting first makes the catalogue, and so the digest, independent of any draws made by
    // tests that ran earlier in the same process.
    SoundRandom::SetState(SoundRandom::kInitialState);
    std::vector<std::vector<Take>> all;
    // Sounds are generated in registration order from one shared stream, so each sound starts from
    // the state the previous one left behind.
    for (const SoundRegistration& sound : SoundCatalogue::Registrations()) {
        std::vector<Take> takes;
        for (int k = 0; k < SoundCatalogue::kGeneratedTakes; ++k) {
            // The draw count of a take is the difference in DrawCount across its single generator
            // call.
            const std::uint64_t before = SoundRandom::DrawCount();
            SoundTake samples = sound.generator();
            takes.push_back({std::move(samples), SoundRandom::DrawCount() - before});
        }
        all.push_back(std::move(takes));
    }
    return all;
}

// The catalogue is synthesized once, on first use, and shared by every test. Catalogue()[s] lines
// up with Registrations()[s].
const std::vector<std::vector<Take>>& Catalogue() {
    static const std::vector<std::vector<Take>> catalogue = SynthesizeCatalogue();
    return catalogue;
}

// Each sample is widened to int before std::abs because the magnitude of -32768 does not fit in
// int16. A take holding only -32768 therefore has a peak of 32768.
int Peak(const SoundTake& take) {
    int peak = 0;
    for (std::int16_t s : take) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

} // namespace

TEST(SoundCatalogueTest, RegistersEveryNameOnceWithAnExpectation) {
    const auto& registrations = SoundCatalogue::Registrations();
    ASSERT_EQ(registrations.size(), 110u);
    std::set<std::string> names;
    for (const SoundRegistration& sound : registrations) {
        // insert().second is false for a name seen before, so each duplicate fails once.
        EXPECT_TRUE(names.insert(sound.name).second) << sound.name;
        EXPECT_TRUE(Expectations().count(sound.name)) << sound.name;
        EXPECT_TRUE(static_cast<bool>(sound.generator)) << sound.name;
    }
    // With unique names that all have an entry, an equal size means the table holds no names that
    // are not registered.
    EXPECT_EQ(Expectations().size(), 110u);
    // Order and jitter at a few fixed points of the list.
    EXPECT_EQ(registrations.front().name, "dig_dirt");
    // Pinning a few positions catches reordering, which would change the generator state every
    // later sound starts from.
    EXPECT_EQ(registrations[46].name, "amulet_fanfare");
    EXPECT_EQ(registrations[101].name, "splash_stinger");
    EXPECT_EQ(registrations.back().name, "click");
    EXPECT_FLOAT_EQ(registrations[0].pitchJitter, 0.07f);
    EXPECT_FLOAT_EQ(registrations[0].volumeJitter, 0.15f);
    // Index 41 is craft_done: it has volume jitter but no pitch jitter.
    EXPECT_FLOAT_EQ(registrations[41].pitchJitter, 0.0f);  // craft_done
    EXPECT_FLOAT_EQ(registrations[41].volumeJitter, 0.05f);
    for (const SoundRegistration& sound : registrations) {
        if (kLoops.count(sound.name)) {
            EXPECT_EQ(sound.volumeJitter, 0.0f) << sound.name;
        }
    }
    // These sounds must play at a fixed pitch. Loops are also checked separately above for zero
    // volume jitter.
    for (const char* stinger : {"amulet_fanfare", "splash_stinger", "splash_rise", "heartbeat_loop", "eye_beam",
                                "leviathan_rumble"}) {
        const auto it = std::find_if(registrations.begin(), registrations.end(),
                                     [&](const SoundRegistration& s) { return s.name == stinger; });
        // This is an ASSERT so that it is never dereferenced when the name is missing.
        ASSERT_NE(it, registrations.end());
        EXPECT_EQ(it->pitchJitter, 0.0f) << stinger;
    }
}

TEST(SoundCatalogueTest, EveryTakeHasItsLengthAndDrawCount) {
    const auto& registrations = SoundCatalogue::Registrations();
    for (std::size_t s = 0; s < registrations.size(); ++s) {
        const std::string& name = registrations[s].name;
        const Expectation& expected = Expectations().at(name);
        // Every take of the sound is checked, because takes after the first start from a later
        // generator state and may differ in length.
        for (const Take& take : Catalogue()[s]) {
            const int n = static_cast<int>(take.samples.size());
            EXPECT_GE(n, expected.minSamples) << name;
            EXPECT_LE(n, expected.maxSamples) << name;
            // The draw range is evaluated on this take's own length, which matters for per-sample
            // and random-length recipes.
            const auto [fewest, most] = expected.draws(n);
            EXPECT_GE(static_cast<long>(take.draws), fewest) << name;
            EXPECT_LE(static_cast<long>(take.draws), most) << name;
        }
    }
}

TEST(SoundCatalogueTest, EveryTakeIsAudibleAndUnclipped) {
    const auto& registrations = SoundCatalogue::Registrations();
    for (std::size_t s = 0; s < registrations.size(); ++s) {
        for (const Take& take : Catalogue()[s]) {
            // A peak above 1000 out of 32767 rules out silent or nearly silent takes.
            EXPECT_GT(Peak(take.samples), 1000) << registrations[s].name;
            // A few samples of a noisy "hard" sound may touch the rails (clamped, not wrapped);
            // a sound that sits on them is broken.
            const auto railed = std::count_if(take.samples.begin(), take.samples.end(),
                                              [](std::int16_t v) { return v == 32767 || v == -32768; });
            // The limit is under 1% of the length plus one. For a 5292-sample take that is
            // 5292/100 + 1 = 53, so at most 52 samples may sit on the rails. A take shorter than
            // 100 samples may have none.
            EXPECT_LT(railed, static_cast<long>(take.samples.size() / 100 + 1)) << registrations[s].name;
        }
    }
}

TEST(SoundCatalogueTest, TakesDifferExactlyWhenTheRecipeDraws) {
    const auto& registrations = SoundCatalogue::Registrations();
    for (std::size_t s = 0; s < registrations.size(); ++s) {
        const std::vector<Take>& takes = Catalogue()[s];
        const bool drawless = kDrawless.count(registrations[s].name) > 0;
        for (std::size_t k = 1; k < takes.size(); ++k) {
            // Comparing the equality with drawless checks both directions. Drawless takes must
            // match take 0, and any other sound whose later take matches take 0 fails, for example
            // one that draws but ignores the result.
            EXPECT_EQ(takes[k].samples == takes[0].samples, drawless) << registrations[s].name << " take " << k;
        }
    }
}

// A loop joins without a click: the jump from its last sample back to its first is no larger than
// the largest step between neighbouring samples inside it.
TEST(SoundCatalogueTest, LoopsJoinWithoutASeam) {
    const auto& registrations = SoundCatalogue::Registrations();
    for (std::size_t s = 0; s < registrations.size(); ++s) {
        if (!kLoops.count(registrations[s].name)) continue;
        // Only the first take is checked for a seam.
        const SoundTake& take = Catalogue()[s][0].samples;
        int largestStep = 0;
        // The int16 difference is promoted to int, so steps up to 65535 do not overflow.
        for (std::size_t i = 1; i < take.size(); ++i) largestStep = std::max(largestStep, std::abs(take[i] - take[i - 1]));
        // The wrap-around jump from last sample to first must not exceed the largest step inside
        // the take.
        EXPECT_LE(std::abs(take.front() - take.back()), largestStep) << registrations[s].name;
    }
}

TEST(SoundCatalogueTest, SameStateGivesTheSameCatalogue) {
    const auto& registrations = SoundCatalogue::Registrations();
    // Catalogue() must be called before the reset. If it were first built after SetState, its
    // synthesis would consume the stream and the regeneration below would start from a different
    // state.
    const auto& first = Catalogue();
    SoundRandom::SetState(SoundRandom::kInitialState);
    for (std::size_t s = 0; s < registrations.size(); ++s) {
        for (int k = 0; k < SoundCatalogue::kGeneratedTakes; ++k) {
            // Regenerating in the same order, with the same number of takes per sound, walks the
            // stream exactly as SynthesizeCatalogue did. Each take should therefore match its
            // stored counterpart bit for bit.
            ASSERT_EQ(registrations[s].generator(), first[s][k].samples) << registrations[s].name;
        }
    }
}

#if !defined(_WIN32)
// The bits of every take, pinned on Linux (another C library's sine or pow may differ in the last
// bit, so Windows checks lengths and draw counts only).
TEST(SoundCatalogueTest, AllTakesHaveTheirDigest) {
    Sha256 digest;
    std::uint64_t samples = 0;
    for (const auto& takes : Catalogue()) {
        for (const Take& take : takes) {
            std::vector<std::uint8_t> bytes;  // little-endian, as the takes are queued
            bytes.reserve(take.samples.size() * 2);
            for (std::int16_t v : take.samples) {
                // Bytes go low then high. The value is cast to uint16 before shifting, so negative
                // samples split cleanly: -2 gives 0xFE then 0xFF.
                bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
                bytes.push_back(static_cast<std::uint8_t>((static_cast<std::uint16_t>(v) >> 8) & 0xFF));
            }
            // The digest is fed one take at a time in catalogue order. Any change to a take's
            // length, its position or a single sample bit alters the result.
            digest.Update(bytes.data(), bytes.size());
            samples += take.samples.size();
        }
    }
    EXPECT_EQ(digest.HexDigest(), "71947c7b91d810a657ca9851e025caa553c3a54fb55e6abdbd7f0370a08dd12e");
    // The sample total is a separate check that the digest covered the whole synthesized
    // catalogue.
    EXPECT_GT(samples, 15000000u);
}
#endif
