// SoundTestFixture: SDL's audio (the dummy driver every test runs with) and a fresh working folder
// for each sound test, plus small catalogues that register fast and the committed sound files.
#pragma once

#include "audio/SFXManager.h"

#include "tests/support/TempDir.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// A committed test file of tests/audio/data (made by its make-ogg-fixtures.sh).
inline std::string FixturePath(const std::string& file) {
    return std::string(ORVANE_SOURCE_DIR) + "/tests/audio/data/" + file;
}

inline std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a file, creating its folders.
inline void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SoundTestFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SDL_Init(SDL_INIT_AUDIO)) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    // A sound whose five synthesized takes each hold `samples` samples of one value (1000 + k for
    // take k), so the takes differ without drawing from SoundRandom.
    static SoundRegistration Steady(const std::string& name, int samples, float pitchJitter = 0.0f,
                                    float volumeJitter = 0.0f) {
        auto calls = std::make_shared<int>(0);
        return {name,
                [samples, calls] { return SoundTake(static_cast<std::size_t>(samples), static_cast<std::int16_t>(1000 + (*calls)++ % 5)); },
                pitchJitter, volumeJitter};
    }

    // The source format of a voice's or loop's stream.
    static SDL_AudioSpec SourceFormat(SDL_AudioStream* stream) {
        SDL_AudioSpec source{};
        SDL_AudioSpec device{};
        EXPECT_TRUE(SDL_GetAudioStreamFormat(stream, &source, &device)) << SDL_GetError();
        return source;
    }

    // Holds the device still, so what was queued stays queued for the test to count.
    static void HoldDevice(const SFXManager& sfx) { ASSERT_TRUE(SDL_PauseAudioDevice(sfx.GetDevice())) << SDL_GetError(); }

    TempDir m_Dir{"orvane-sound"};
    ScopedWorkingDir m_WorkingDir{m_Dir.Path()};  // "data/sfx/" is looked up from here
};
