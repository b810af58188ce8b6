// Sound effects: synthesizing the whole catalogue (the start-up cost with an empty "data/sfx/"),
// starting a voice, and one frame's Update with many voices and loops. Runs on SDL's dummy audio
// driver, started from a folder without sound files.
#include "audio/SFXManager.h"
#include "audio/SoundRandom.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One manager with the full catalogue for the playing benchmarks, set up once (its 111 start-up
// lines are logged then).
SFXManager& SharedManager() {
    static std::unique_ptr<SFXManager> sfx = [] {
        SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
        SDL_Init(SDL_INIT_AUDIO);
        auto manager = std::make_unique<SFXManager>();
        manager->Initialize();
        return manager;
    }();
    return *sfx;
}

void BM_SynthesizeCatalogue(benchmark::State& state) {
    std::int64_t samples = 0;
    for (auto _ : state) {
        SoundRandom::SetState(SoundRandom::kInitialState);
        samples = 0;
        for (const SoundRegistration& sound : SoundCatalogue::Registrations()) {
            for (int k = 0; k < SoundCatalogue::kGeneratedTakes; ++k) {
                SoundTake take = sound.generator();
                samples += static_cast<std::int64_t>(take.size());
                benchmark::DoNotOptimize(take.data());
            }
        }
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.SetItemsProcessed(state.iterations() * samples);
}
BENCHMARK(BM_SynthesizeCatalogue)->Unit(benchmark::kMillisecond);

// One Play (or PlayAt) of a sound; the voices are stopped outside the timing, so the admission
// limits never refuse one.
void PlayBenchmark(benchmark::State& state, const char* name, bool panned) {
    SFXManager& sfx = SharedManager();
    sfx.SetListener(0.0f, 0.0f);
    for (auto _ : state) {
        if (panned) {
            sfx.PlayAt(name, 200.0f, 0.0f);
        } else {
            sfx.Play(name);
        }
        state.PauseTiming();
        if (sfx.GetVoices().size() != 1) state.SkipWithError("the voice did not start");
        sfx.StopAll();
        state.ResumeTiming();
    }
}
void BM_PlayDigDirt(benchmark::State& state) { PlayBenchmark(state, "dig_dirt", false); }
void BM_PlaySplashStinger(benchmark::State& state) { PlayBenchmark(state, "splash_stinger", false); }
void BM_PlayAtPannedMono(benchmark::State& state) { PlayBenchmark(state, "enemy_death", true); }
BENCHMARK(BM_PlayDigDirt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaySplashStinger)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayAtPannedMono)->Unit(benchmark::kMicrosecond);

// A busy frame: 50 one-shots sounding (ten long sounds, five voices each) and 8 loops requested,
// at 60 frames a second. The voices are started again, outside the timing, when they have ended.
void BM_UpdateFiftyVoicesEightLoops(benchmark::State& state) {
    SFXManager& sfx = SharedManager();
    const char* voices[] = {"splash_stinger", "player_death", "swarm_stirring", "meteor_incoming", "volcano_rumble",
                            "volcano_eruption", "splash_rise", "amulet_fanfare", "guardian_death", "colossus_death"};
    const char* loops[] = {"swim_loop", "flame_loop", "pump_loop", "heartbeat_loop",
                           "gallop_loop", "wingbeat_loop", "eye_beam", "leviathan_rumble"};
    const auto startVoices = [&] {
        sfx.StopAll();
        for (const char* name : voices) {
            for (int i = 0; i < 5; ++i) sfx.Play(name);
        }
    };
    startVoices();
    for (auto _ : state) {
        for (const char* name : loops) sfx.PlayLoop(name);
        sfx.Update(1.0f / 60.0f);
        if (sfx.GetVoices().size() < 50) {
            state.PauseTiming();
            startVoices();
            state.ResumeTiming();
        }
    }
    state.counters["voices"] = static_cast<double>(sfx.GetVoices().size());
    state.counters["loops"] = static_cast<double>(sfx.GetLoops().size());
    sfx.StopAll();
}
BENCHMARK(BM_UpdateFiftyVoicesEightLoops)->Unit(benchmark::kMicrosecond);

} // namespace
