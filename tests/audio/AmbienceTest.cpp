// The ambience on the effects' device: five silent bed streams bound to it, nothing at all without
// a device, and a shutdown that releases the streams and may run at any time.
#include "audio/Ambience.h"
#include "audio/SFXManager.h"

#include "tests/audio/SoundTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using AmbienceTest = SoundTestFixture;

constexpr AmbienceBedId kBeds[] = {AmbienceBedId::SurfaceDay, AmbienceBedId::SurfaceNight, AmbienceBedId::Cave,
                                   AmbienceBedId::DeepCave, AmbienceBedId::Magma};

} // namespace

TEST_F(AmbienceTest, OpensFiveSilentBedStreamsOnTheGivenDevice) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({}));
    LogCapture log;
    Ambience ambience;
    ASSERT_TRUE(ambience.Initialize(sfx.GetDevice()));
    EXPECT_TRUE(ambience.IsInitialized());
    EXPECT_EQ(ambience.GetDevice(), sfx.GetDevice());
    for (AmbienceBedId id : kBeds) {
        const AmbienceBed& bed = ambience.GetBed(id);
        SCOPED_TRACE(static_cast<int>(id));
        ASSERT_NE(bed.m_Stream, nullptr);
        EXPECT_EQ(SDL_GetAudioStreamDevice(bed.m_Stream), sfx.GetDevice());
        EXPECT_EQ(SDL_GetAudioStreamGain(bed.m_Stream), 0.0f);
        EXPECT_EQ(SDL_GetAudioStreamQueued(bed.m_Stream), 0) << "nothing is queued before a bed is heard";
        const SDL_AudioSpec source = SourceFormat(bed.m_Stream);
        EXPECT_EQ(source.format, SDL_AUDIO_S16);
        EXPECT_EQ(source.channels, 1);
        EXPECT_EQ(source.freq, 44100);
        EXPECT_TRUE(bed.m_Samples.empty());
        EXPECT_EQ(bed.m_Gain, 0.0f);
        EXPECT_EQ(bed.m_Target, 0.0f);
    }
    EXPECT_EQ(log.Count(LogLevel::WARN) + log.Count(LogLevel::ERROR), 0);

    // A second start-up keeps the streams it has.
    SDL_AudioStream* first = ambience.GetBed(AmbienceBedId::SurfaceDay).m_Stream;
    EXPECT_TRUE(ambience.Initialize(sfx.GetDevice()));
    EXPECT_EQ(ambience.GetBed(AmbienceBedId::SurfaceDay).m_Stream, first);

    ambience.Shutdown();
    EXPECT_FALSE(ambience.IsInitialized());
    for (AmbienceBedId id : kBeds) EXPECT_EQ(ambience.GetBed(id).m_Stream, nullptr);
    ambience.Shutdown();  // nothing left
    sfx.Shutdown();
}

// No sound device (the effects' manager failed to open one): false, nothing logged, nothing
// opened, and the shutdown of the application still runs it harmlessly.
TEST_F(AmbienceTest, WithoutADeviceStaysSilentAndQuiet) {
    LogCapture log;
    Ambience ambience;
    EXPECT_FALSE(ambience.Initialize(0));
    EXPECT_FALSE(ambience.IsInitialized());
    EXPECT_EQ(ambience.GetDevice(), 0u);
    for (AmbienceBedId id : kBeds) EXPECT_EQ(ambience.GetBed(id).m_Stream, nullptr);
    ambience.Shutdown();
    EXPECT_TRUE(log.Lines().empty());
}
