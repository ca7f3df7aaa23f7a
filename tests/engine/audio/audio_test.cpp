/*
 * Steps the mixer through simulated time and checks play positions and voice counts, both silently
 * and on an opened device. Audio keeps one state for the whole process, so the fixture shuts it
 * down and restores pause and bus volumes after each mix test. Time moves through explicit
 * Audio::Update calls or, in the component test, through the frames of a world that Audio is
 * attached to. A separate test feeds junk bytes to the WAV loader.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "support/expect_log.h"

using engine::Audio;
using engine::AudioPlayer;

namespace {

// A clip of the given length in seconds, at 1000 frames a second to keep the arithmetic plain.
std::shared_ptr<const engine::AudioClip> Clip(double seconds) {
    engine::PcmData pcm{.SampleRate = 1000, .Channels = 1};
    pcm.Samples.assign(static_cast<std::size_t>(seconds * 1000), 1000);
    return engine::AudioClip::FromPcm(std::move(pcm), "test");
}

// Runs each test once silently (no device opened) and once on the device the environment gives (the test
// environment selects OpenAL's null device, which mixes into nothing).
class AudioMix : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // With the parameter false Start is not called, and the same expectations must hold from
        // Update alone.
        if (GetParam()) Audio::Start();
    }
    void TearDown() override {
        Audio::Shutdown();
        // Pause and volumes belong to Audio, not to the fixture object, so a test that changes
        // them would otherwise leak into the next.
        Audio::SetPaused(false);
        Audio::SetBusVolume(engine::AudioBus::Music, 1);
        Audio::SetBusVolume(engine::AudioBus::Effects, 1);
        EXPECT_EQ(Audio::PlayingCount(), 0u);
    }
};

} // namespace

TEST_P(AudioMix, SourcesPlayPauseLoopAndStop) {
    AudioPlayer player;
    player.SetClip(Clip(0.5));
    // Out-of-range volume is clamped when set: 1.5 reads back as 1.
    player.SetVolume(1.5f);
    EXPECT_EQ(player.Volume(), 1.0f);
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    Audio::Update(0.2f);
    EXPECT_NEAR(player.Time(), 0.2f, 1e-5f);

    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.IsPaused());
    // A full second is longer than the 0.5 s clip, so a pause that let time run would end it here.
    Audio::Update(1.0f);
    player.UnPause();
    EXPECT_NEAR(player.Time(), 0.2f, 1e-5f);

    player.SetPitch(2.0f); // twice as fast
    Audio::Update(0.1f);
    EXPECT_NEAR(player.Time(), 0.4f, 1e-5f);
    // At pitch 2 a 0.1 s step covers 0.2 s of clip: 0.4 + 0.2 = 0.6, beyond the 0.5 s length.
    Audio::Update(0.1f);
    EXPECT_FALSE(player.IsPlaying()); // ran past its end

    player.SetLoop(true);
    player.SetPitch(1.0f);
    player.Play();
    // Looping wraps the position instead of ending: 0.7 - 0.5 leaves 0.2.
    Audio::Update(0.7f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(player.Time(), 0.2f, 1e-5f);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_P(AudioMix, OneShotsOverlayAndReleaseThemselves) {
    Audio::PlayOneShot(Clip(0.1));
    Audio::PlayOneShot(Clip(0.3), 0.5f, 1.0f, engine::AudioBus::Effects);
    EXPECT_EQ(Audio::PlayingCount(), 2u);
    Audio::Update(0.15f);
    EXPECT_EQ(Audio::PlayingCount(), 1u);

    AudioPlayer player;
    player.SetClip(Clip(1.0));
    player.Play();
    player.PlayOneShot(Clip(0.2), 0.5f);
    // The 0.3 s one-shot from above still has 0.15 s to go; the player adds its main clip and its
    // own one-shot.
    EXPECT_EQ(Audio::PlayingCount(), 3u);
    player.Stop(); // the main clip stops, and so do its one-shots
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(Audio::PlayingCount(), 1u);

    player.PlayOneShot(Clip(0.2));
    EXPECT_TRUE(player.IsPlaying()); // a one-shot alone makes the player busy
    // Long enough for both the new 0.2 s sound and the 0.15 s left of the free one.
    Audio::Update(0.25f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(Audio::PlayingCount(), 0u);

    {
        AudioPlayer shortLived;
        shortLived.SetClip(Clip(1.0));
        shortLived.Play();
        EXPECT_EQ(Audio::PlayingCount(), 1u);
    }
    EXPECT_EQ(Audio::PlayingCount(), 0u); // a player that goes takes its sounds with it
}

TEST_P(AudioMix, GlobalPauseHoldsTheWholeMix) {
    AudioPlayer music;
    music.SetBus(engine::AudioBus::Music);
    music.SetClip(Clip(1.0));
    music.Play();
    Audio::PlayOneShot(Clip(0.2));
    Audio::SetPaused(true);
    Audio::Update(5.0f);
    EXPECT_EQ(Audio::PlayingCount(), 2u);
    EXPECT_EQ(music.Time(), 0.0f);
    music.Play(); // started during the pause, it waits too
    Audio::SetPaused(false);
    Audio::Update(0.25f);
    // The 0.2 s one-shot has ended. The second Play did not stack another voice on the first, or
    // two would remain.
    EXPECT_EQ(Audio::PlayingCount(), 1u);
    EXPECT_NEAR(music.Time(), 0.25f, 1e-5f);
    Audio::SetBusVolume(engine::AudioBus::Music, 0.25f);
    EXPECT_EQ(Audio::BusVolume(engine::AudioBus::Music), 0.25f);
    EXPECT_EQ(Audio::BusVolume(engine::AudioBus::Effects), 1.0f);
}

TEST_P(AudioMix, SourceComponentFollowsTheWorld) {
    engine::World world;
    // From here world.Frame advances the mix and world.SetPaused reaches Audio, with no direct
    // Update call.
    Audio::Attach(world);
    auto& node = world.ActiveScene().CreateNode("Speaker");
    auto& source = node.Add<engine::AudioSource>();
    source.SetClip(Clip(1.0));
    source.SetLoop(true);
    source.Play();
    world.Frame(0.1);
    world.Frame(0.1);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);

    world.SetPaused(true); // the app went to the background
    EXPECT_TRUE(Audio::Paused());
    world.Frame(0.1);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);
    world.SetPaused(false);

    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    // Set while the source is disabled, so that the enabling below is what starts it.
    source.SetPlayOnEnable(true);
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    node.Destroy();
    world.Frame(0.1);
    EXPECT_EQ(Audio::PlayingCount(), 0u);
}

// The empty first argument means no instantiation prefix; the lambda gives each run a readable
// suffix.
INSTANTIATE_TEST_SUITE_P(, AudioMix, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnDevice" : "Silent"; });

TEST(AudioClip, DamagedWavIsAnErrorNotACrash) {
    // Bytes of 0x42 cannot match a RIFF header. The loader must return null and log the name it
    // was given.
    const std::vector<std::byte> junk(64, std::byte{0x42});
    EXPECT_EQ(engine::AudioClip::FromWav(junk, "sounds/junk"), nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "sounds/junk"));
}
