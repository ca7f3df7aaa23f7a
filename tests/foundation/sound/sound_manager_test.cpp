/*
 * Checks the sound manager and the sound data asset behind it: the pool of effect sources, loops,
 * music fades, stored switches and volumes, and how long clips stay in memory. An id goes to the
 * asset, which finds or reads the clip, and the manager then plays that clip on a source. The
 * fixture writes its own WAV files to a temporary store, and a test adds the manager when it needs
 * one. Tests step world frames or the audio clock by hand, so fades and clip ends come at known
 * moments. The last test checks the game's own sound data against its resources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/wav.h"
#include "engine/scene/scene.h"
#include "foundation/sound/sound_manager.h"
#include "platform/preferences.h"
#include "platform/resource_store.h"
#include "support/expect_log.h"
#include "support/temp_resources.h"

namespace marlow {
namespace {

using engine::LogLevel;
using testsupport::Logged;
using ID = SoundFXID;

// A world with a sound manager over a small sound data asset whose clips are WAV files of the test's own store.
class Sound : public testing::Test {
protected:
    // The items cover the cases a look-up tells apart: a single clip, several takes, a sequence,
    // an empty clip name and an id listed twice.
    void SetUp() override {
        const std::vector<float> samples(4410, 0.25f); // 0.1 s
        const auto wav = engine::EncodeWav(samples, 44100);
        for (const char* name : {"a", "b", "c", "tap", "theme", "other"})
            resources_.Write(std::string("sounds/") + name + ".wav", wav);
        asset_ = std::make_shared<SoundDataAsset>();
        asset_->SoundFXItems = {
            {.SoundFXID = ID::SOUND_FX_ButtonClick, .AudioClip = "sounds/tap"},
            {.SoundFXID = ID::SOUND_FX_Hit_1, .IsMultipleSound = true, .AudioClips = {"sounds/a", "sounds/b"}},
            {.SoundFXID = ID::SOUND_FX_XpFillTick,
             .IsMultipleSound = true,
             .AudioClips = {"sounds/a", "sounds/b", "sounds/c"},
             .IsSequenceSound = true},
            {.SoundFXID = ID::SOUND_FX_Win, .AudioClip = ""},
            {.SoundFXID = ID::SOUND_FX_Lose, .AudioClip = "sounds/a"},
            {.SoundFXID = ID::SOUND_FX_Lose, .AudioClip = "sounds/b"}, // the last entry of an id counts
        };
        asset_->SoundMusicItems = {{SoundMusicID::BGM_MainPlay, "sounds/theme"}};
        // Tests step frames of up to 2.1 s, which must reach the clock uncut for gaps between
        // sounds to be measured.
        world_.GetClock().SetMaxDeltaTime(10);
    }

    // Asset and fade switch are set inside the build callback, so the manager has both from the
    // moment its node is built. The returned reference is good only while that node lives.
    SoundManager& AddManager(bool fades = true) {
        SoundManager* manager = nullptr;
        world_.Instantiate(
            [&](engine::Node& root) {
                manager = &root.Add<SoundManager>();
                manager->soundResource = asset_;
                manager->FadeInFadeOutBGM = fades;
            },
            nullptr, "SoundManager");
        return *manager;
    }

    void Frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i)
            world_.Frame(seconds, false);
    }

    // Members are destroyed in reverse order: the world with its manager goes first, then the
    // asset, and the files last.
    testsupport::TempResources resources_;
    std::shared_ptr<SoundDataAsset> asset_;
    engine::World world_;
};

TEST_F(Sound, EffectsPlayOnAPoolThatGrows) {
    auto& sound = AddManager();
    ASSERT_EQ(SoundManager::Instance(), &sound);
    EXPECT_EQ(sound.EffectSources().size(), 5u);
    // No frame runs between the six plays, so none can end. Five take the sources made at the
    // start and the sixth makes the pool grow.
    for (int i = 0; i < 6; ++i)
        sound.PlaySoundFX(ID::SOUND_FX_ButtonClick);
    EXPECT_EQ(sound.EffectSources().size(), 6u);
    for (const auto& source : sound.EffectSources())
        EXPECT_TRUE(source->IsPlaying());

    // Once a source is free again it is reused; the pool keeps its size.
    sound.EffectSources()[2]->Stop();
    // Source 2 is the only free one, so the volume and pitch checked there show that this very
    // shot took it.
    sound.PlaySoundFX(ID::SOUND_FX_ButtonClick, 0.5f, 1.5f);
    EXPECT_EQ(sound.EffectSources().size(), 6u);
    EXPECT_FLOAT_EQ(sound.EffectSources()[2]->Volume(), 0.5f); // heard at 0.5 × the one-shot scale 0.5
    EXPECT_FLOAT_EQ(sound.EffectSources()[2]->Pitch(), 1.5f);
}

// The request event fires before the switch is looked at, so listeners hear of an effect even when
// no source plays it.
TEST_F(Sound, SwitchedOffEffectsAreAnnouncedButSilent) {
    auto& sound = AddManager();
    std::vector<ID> heard;
    const auto token = SoundManager::OnSoundFXRequested.Add([&](ID id) { heard.push_back(id); });
    EXPECT_TRUE(sound.IsSoundFXEnable());
    EXPECT_EQ(platform::Preferences::GetInt(SoundManager::SoundEnablePrefKey, -1), 1); // created on first read

    sound.SetIsSoundFXEnable(false);
    sound.PlaySoundFX(ID::SOUND_FX_ButtonClick);
    EXPECT_EQ(heard, std::vector<ID>{ID::SOUND_FX_ButtonClick});
    EXPECT_EQ(engine::Audio::PlayingCount(), 0u);
    // A loop that may not play gives back an empty handle, which callers have to test before
    // using.
    EXPECT_FALSE(sound.PlaySoundFXLoop(ID::SOUND_FX_ButtonClick));

    // Any stored value but 1 reads as off.
    platform::Preferences::SetInt(SoundManager::SoundEnablePrefKey, 2);
    EXPECT_FALSE(sound.IsSoundFXEnable());
    // The listener refers to the local vector, so it is removed before the test ends.
    SoundManager::OnSoundFXRequested.Remove(token);
}

TEST_F(Sound, LoopsHoldASourceUntilStopped) {
    auto& sound = AddManager();
    auto loop = sound.PlaySoundFXLoop(ID::SOUND_FX_ButtonClick, 0.5f);
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->Loop());
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_FLOAT_EQ(loop->Volume(), 0.5f);
    // Stopping also drops the clip and the loop flag, so the source returns to the pool with
    // nothing left over from the loop.
    sound.StopSoundFXLoop(loop);
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FALSE(loop->Clip());
    EXPECT_FALSE(loop->Loop());
    // An empty handle is accepted, so a caller can pass on the result of a loop that never
    // started.
    sound.StopSoundFXLoop({});

    // The pooled source a one-shot left at pitch 1.5 plays the next loop at the loop's own pitch.
    sound.PlaySoundFX(ID::SOUND_FX_ButtonClick, 1, 1.5f);
    auto& shot = *sound.EffectSources()[0];
    ASSERT_FLOAT_EQ(shot.Pitch(), 1.5f);
    shot.Stop();
    auto again = sound.PlaySoundFXLoop(ID::SOUND_FX_ButtonClick);
    // Fatal: on any other source the pitch check would say nothing about the value 1.5 left
    // behind.
    ASSERT_EQ(again.Get(), &shot);
    EXPECT_FLOAT_EQ(again->Pitch(), 1.0f);
}

TEST_F(Sound, ClipLookUps) {
    AddManager();
    auto& asset = *asset_;
    // This id is listed with "a" and then with "b"; the later entry wins.
    EXPECT_EQ(asset.GetSoundFXAudioClip(ID::SOUND_FX_Lose)->Name(), "sounds/b");
    // Both calls return the same object, so the clip is shared and not read twice.
    EXPECT_EQ(asset.GetSoundFXAudioClip(ID::SOUND_FX_ButtonClick), asset.GetSoundFXAudioClip(ID::SOUND_FX_ButtonClick));
    std::set<std::string> takes;
    // The take is drawn at random. If both are equally likely, forty draws miss one of them with a
    // chance of 2 / 2^40, so the test is stable in practice.
    for (int i = 0; i < 40; ++i)
        takes.insert(asset.GetSoundFXAudioClip(ID::SOUND_FX_Hit_1)->Name());
    EXPECT_EQ(takes, (std::set<std::string>{"sounds/a", "sounds/b"}));

    // An entry with an empty clip name and an id with no entry both give no clip, but they log
    // different errors.
    EXPECT_FALSE(asset.GetSoundFXAudioClip(ID::SOUND_FX_Win));
    EXPECT_TRUE(Logged(LogLevel::Error, "[Sound] The clip of SOUND_FX_Win is not found"));
    EXPECT_FALSE(asset.GetSoundFXAudioClip(ID::SOUND_FX_CoinDrop));
    EXPECT_TRUE(Logged(LogLevel::Error, "[Sound] The sound data has no entry for SOUND_FX_CoinDrop"));
    // NONE is looked up like any other id.
    SoundManager::Instance()->PlaySoundFX(ID::NONE);
    EXPECT_TRUE(Logged(LogLevel::Error, "[Sound] The sound data has no entry for NONE"));
    EXPECT_FALSE(SoundManager::Instance()->PlaySoundFXLoop(ID::NONE));
    EXPECT_FALSE(asset.GetSoundMusicAudioClip(SoundMusicID::NONE));
    EXPECT_TRUE(Logged(LogLevel::Error, "[Sound] The music NONE is not found"));
    // HasSoundFX asks whether an entry exists, not whether its clip can be found, so this id
    // counts as present.
    EXPECT_TRUE(asset.HasSoundFX(ID::SOUND_FX_Win));
    EXPECT_FALSE(asset.HasSoundFX(ID::SOUND_FX_CoinDrop));
}

TEST_F(Sound, SequencesClimbWhilePlayedQuicklyAndStartOver) {
    AddManager();
    std::vector<std::string> played;
    double last = 0;
    // The gaps are 0.5, 0.7, 0.7 and 2.1 s. The short ones move one clip on, and the long one
    // starts the sequence over.
    for (double at : {0.0, 0.5, 1.2, 1.9, 4.0}) {
        // The frame lasts as long as the gap to the previous play. The first play has no gap and
        // needs no frame.
        if (at > last) world_.Frame(at - last, false);
        last = at;
        played.push_back(asset_->GetSoundFXAudioClip(ID::SOUND_FX_XpFillTick)->Name());
    }
    // The fourth play is still quick, but the sequence has no fourth clip, so it stays on the
    // last.
    EXPECT_EQ(played, (std::vector<std::string>{"sounds/a", "sounds/b", "sounds/c", "sounds/c", "sounds/a"}));
    // Init forgets the position. Without it, a play 0.1 s after "a" would go on to "b".
    asset_->Init();
    world_.Frame(0.1, false);
    EXPECT_EQ(asset_->GetSoundFXAudioClip(ID::SOUND_FX_XpFillTick)->Name(), "sounds/a");
}

TEST_F(Sound, VolumesAreClampedStoredAndReadBack) {
    {
        // The first manager lives in this block only. The second one below has nothing but the
        // preferences to take its volumes from.
        auto& sound = AddManager();
        // Values are clamped to 0..1 before they are stored: 1.7 is kept as 1 and -0.2 as 0.
        sound.SetMusicVolume(1.7f);
        sound.SetSoundVolume(-0.2f);
        EXPECT_EQ(sound.MusicVolume(), 1.0f);
        EXPECT_EQ(platform::Preferences::GetFloat(SoundManager::MusicVolumePrefKey), 1.0f);
        EXPECT_EQ(platform::Preferences::GetFloat(SoundManager::SoundVolumePrefKey, -1), 0.0f);
        for (const auto& source : sound.EffectSources())
            EXPECT_EQ(source->Volume(), 0.0f);
        sound.SetSoundVolume(0.4f);
        sound.GetNode().Destroy();
        // The destruction is complete after a frame, and Instance() is then empty again.
        Frames(1);
    }
    EXPECT_FALSE(SoundManager::Instance());
    // Written past the setter, to show that reading clamps as well: the stored 3 is taken as 1.
    platform::Preferences::SetFloat(SoundManager::MusicVolumePrefKey, 3.0f);
    auto& again = AddManager();
    EXPECT_FLOAT_EQ(again.SoundVolume(), 0.4f);
    EXPECT_EQ(again.MusicVolume(), 1.0f);
    // The stored volume is already on the pooled sources, before any effect is played.
    EXPECT_FLOAT_EQ(again.EffectSources()[0]->Volume(), 0.4f);
}

TEST_F(Sound, MusicChangesWithFadesInSteps) {
    auto& sound = AddManager();
    auto& music = *sound.MusicFXSource;
    EXPECT_EQ(music.Bus(), engine::AudioBus::Music);
    EXPECT_TRUE(music.Loop());
    sound.SetMusicVolume(0.8f);

    // Nothing plays yet: the fade-out is over at once and the 0.5 s fade-in starts from silence.
    sound.PlayMusic(SoundMusicID::BGM_MainPlay);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.Clip()->Name(), "sounds/theme");
    EXPECT_EQ(music.Volume(), 0.0f);
    // 25 steps of 0.01 s are half of the 0.5 s fade, so the volume stands at half of 0.8, which is
    // 0.4.
    Frames(25);
    EXPECT_NEAR(music.Volume(), 0.8f * 25 * 0.01f / 0.5f, 1e-3f);
    // Each frame moves a fade by 0.01 s, so at 60 frames a second the 0.5 s fade takes about 50 frames.
    Frames(24);
    // 49 frames in, the fade still runs; after 52 it is over. The margin on both sides allows for
    // rounding in the summed steps.
    EXPECT_TRUE(sound.IsFading());
    Frames(3);
    EXPECT_FALSE(sound.IsFading());
    EXPECT_FLOAT_EQ(music.Volume(), 0.8f);

    // The same track again fades out (0.25 s), then starts over with a fade-in.
    sound.PlayMusic(SoundMusicID::BGM_MainPlay);
    // The fade-out takes 25 steps. After 10 of them 15 are left: 0.8 × 15 / 25 = 0.48.
    Frames(10);
    EXPECT_NEAR(music.Volume(), 0.8f * 15 * 0.01f / 0.25f, 1e-3f);
    // 27 frames in all, just past the end of the fade-out, so the new fade-in has hardly begun and
    // the volume is near zero.
    Frames(17);
    EXPECT_LT(music.Volume(), 0.1f);
    Frames(60);
    EXPECT_FLOAT_EQ(music.Volume(), 0.8f);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(Sound, MusicWithoutFadesStartsAtOnce) {
    auto& sound = AddManager(false);
    // The clip is set and played; the source keeps the volume it stands at.
    sound.MusicFXSource->SetVolume(0.3f);
    sound.PlayMusic(SoundMusicID::BGM_MainPlay);
    EXPECT_TRUE(sound.MusicFXSource->IsPlaying());
    EXPECT_EQ(sound.MusicFXSource->Clip()->Name(), "sounds/theme");
    EXPECT_FLOAT_EQ(sound.MusicFXSource->Volume(), 0.3f);
    EXPECT_FALSE(sound.IsFading());
}

TEST_F(Sound, TheMusicSwitchPausesAndResumes) {
    auto& sound = AddManager();
    auto& music = *sound.MusicFXSource;
    // With no track held, switching on starts the main theme.
    sound.SetIsMusicEnable(true);
    EXPECT_EQ(music.Clip()->Name(), "sounds/theme");
    // Ten frames more than the roughly 50 a fade-in needs.
    Frames(60);
    EXPECT_EQ(music.Volume(), 1.0f);

    sound.SetIsMusicEnable(false);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(platform::Preferences::GetInt(SoundManager::MusicEnablePrefKey), 0);
    sound.PlayMusic(SoundMusicID::BGM_MainPlay); // ignored while switched off
    EXPECT_FALSE(music.IsPlaying());
    sound.SetIsMusicEnable(false); // already paused: stays silent
    EXPECT_FALSE(music.IsPlaying());

    // Resuming fades in from silence as a fresh start does. After 30 frames it is near 30 × 0.01 /
    // 0.5 = 0.6, between the two bounds below.
    sound.SetIsMusicEnable(true);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.Volume(), 0.0f);
    Frames(30);
    EXPECT_GT(music.Volume(), 0.4f);
    EXPECT_LT(music.Volume(), 1.0f);
    Frames(30);
    EXPECT_EQ(music.Volume(), 1.0f);
}

// Effects whose clips are each a quarter of what the asset keeps of the effects played lately.
class HeldClips : public Sound {
protected:
    // Twelve clips of a quarter each come to three times what the asset keeps, so playing them all
    // must push some out.
    static constexpr int Count = 12;
    // The budget is in bytes and samples are 16 bits wide, hence the division by the sample size
    // before taking the quarter.
    static constexpr std::size_t ClipSamples = SoundDataAsset::RecentEffectBytes / sizeof(std::int16_t) / 4;

    // The base set-up has to run first, as it creates the asset these entries are added to.
    void SetUp() override {
        Sound::SetUp();
        for (int i = 0; i < Count; ++i) {
            std::vector<float> samples(ClipSamples);
            // A sawtooth between -1 and 0.99 whose step, 7 + i, differs from clip to clip, so no
            // two of them hold the same samples.
            for (std::size_t at = 0; at < samples.size(); ++at)
                samples[at] = static_cast<float>((at * static_cast<std::size_t>(7 + i)) % 200) / 100.0f - 1.0f;
            const std::string path = "sounds/big" + std::to_string(i);
            resources_.Write(path + ".wav", engine::EncodeWav(samples, 44100));
            asset_->SoundFXItems.push_back({.SoundFXID = Effect(i), .AudioClip = path});
        }
    }
    // Ids the base asset leaves free.
    static ID Effect(int i) { return static_cast<ID>(static_cast<int>(ID::SOUND_FX_UI_TabSwitch) + i); }

    // Looks up the effects from the given index to the last and returns weak pointers. These keep
    // no clip alive, so an expired one shows that the asset has let go.
    std::vector<std::weak_ptr<const engine::AudioClip>> PlayEach(int first = 0) {
        std::vector<std::weak_ptr<const engine::AudioClip>> read;
        for (int i = first; i < Count; ++i)
            read.push_back(asset_->GetSoundFXAudioClip(Effect(i)));
        return read;
    }
};

TEST_F(HeldClips, OnlyTheEffectsPlayedLatelyStayRead) {
    std::weak_ptr<const engine::AudioClip> music = asset_->GetSoundMusicAudioClip(SoundMusicID::BGM_MainPlay);
    const auto read = PlayEach();
    std::size_t held = 0;
    // Adds up the bytes of the clips that are still alive; lock gives null for the others.
    for (const auto& clip : read)
        if (auto alive = clip.lock()) held += alive->Pcm().Samples.size() * sizeof(std::int16_t);
    EXPECT_LE(held, SoundDataAsset::RecentEffectBytes);
    EXPECT_TRUE(read.front().expired());
    // The budget has room for four clips of this size; the latest three are required to be there.
    for (int i = Count - 3; i < Count; ++i)
        EXPECT_FALSE(read[static_cast<std::size_t>(i)].expired()) << i;
    EXPECT_FALSE(music.expired()); // the track, far over the effects' budget, is kept besides

    // Played again, the latest ones are the same clips, read once.
    EXPECT_EQ(asset_->GetSoundFXAudioClip(Effect(Count - 1)), read.back().lock());
}

TEST_F(HeldClips, AnEffectThatRepeatsOutlastsOnesHeardOnce) {
    const std::weak_ptr<const engine::AudioClip> repeated = asset_->GetSoundFXAudioClip(Effect(0));
    // The second look-up is what marks the effect as repeated. The eleven others that follow are
    // looked up once each.
    asset_->GetSoundFXAudioClip(Effect(0));
    const auto read = PlayEach(1);
    EXPECT_FALSE(repeated.expired());
    // Heard once and earliest of those, this one has to make room although it was played later
    // than the repeated one.
    EXPECT_TRUE(read.front().expired());
    EXPECT_FALSE(read.back().expired());
}

TEST_F(HeldClips, AnEffectLetGoSoundsTheSameWhenReadAgain) {
    const std::weak_ptr<const engine::AudioClip> heard = asset_->GetSoundFXAudioClip(Effect(0));
    // Copies the samples and lets the locked pointer go at once, since holding it would keep the
    // clip alive.
    const std::vector<std::int16_t> first = heard.lock()->Pcm().Samples;
    PlayEach(1);
    // Fatal, because the comparison below means something only if the clip is really read a second
    // time.
    ASSERT_TRUE(heard.expired());
    const auto again = asset_->GetSoundFXAudioClip(Effect(0));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Name(), "sounds/big0");
    EXPECT_EQ(again->Pcm().Samples, first);
}

TEST_F(HeldClips, AClipStillSoundingIsNotReadAgain) {
    auto& sound = AddManager();
    const std::weak_ptr<const engine::AudioClip> shot = asset_->GetSoundFXAudioClip(Effect(0));
    // Played past the manager, straight on the audio engine, so both ways of sounding are covered:
    // a one-shot here and a pooled loop next.
    engine::Audio::PlayOneShot(shot.lock(), 1.0f, 1.0f, engine::AudioBus::Effects);
    auto loop = sound.PlaySoundFXLoop(Effect(1));
    ASSERT_TRUE(loop);
    const std::weak_ptr<const engine::AudioClip> looping = loop->Clip();
    // Ten more effects, far over the budget, so the asset alone would no longer keep the first
    // two.
    for (int i = 2; i < Count; ++i)
        sound.PlaySoundFX(Effect(i));
    engine::Audio::Update(1.0f); // all still sounding: each clip is six seconds long
    // Their files gone, the effects that still sound are found all the same.
    std::filesystem::remove(resources_.Root() / "sounds/big0.wav");
    std::filesystem::remove(resources_.Root() / "sounds/big1.wav");
    // With the files removed a new read would fail, so the same object can only come from what is
    // still sounding.
    EXPECT_EQ(asset_->GetSoundFXAudioClip(Effect(0)), shot.lock());
    EXPECT_EQ(asset_->GetSoundFXAudioClip(Effect(1)), looping.lock());
    EXPECT_TRUE(shot.lock());

    // Once nothing plays them and later effects have taken their place, they are let go.
    sound.StopSoundFXLoop(loop);
    // Ten seconds outlast the six-second clips, so the one-shots have ended. The loop was stopped
    // by hand, as it would not end by itself.
    engine::Audio::Update(10.0f);
    // Silence alone need not drop a clip; these later look-ups use up the budget and push both
    // out.
    PlayEach(2);
    EXPECT_TRUE(shot.expired());
    EXPECT_TRUE(looping.expired());
}

TEST(SoundData, EveryEffectAndTrackOfTheGameHasItsClips) {
    const auto asset = SoundDataAsset::Load();
    ASSERT_TRUE(asset);
    const auto& store = platform::ResourceStore::Main();
    auto exists = [&](const std::string& clip) { return !clip.empty() && store.Exists(clip, {".wav"}); };
    for (const auto& [id, name] : engine::EnumEntries<SoundFXID>()) {
        if (id == SoundFXID::NONE) continue;
        // Searches from the end, because the last entry of an id is the one that plays.
        const auto entry = std::find_if(asset->SoundFXItems.rbegin(), asset->SoundFXItems.rend(),
                                        [&](const SoundFXItem& item) { return item.SoundFXID == id; });
        // Fatal, as the entry is read right after; the id's name in the message tells which one is
        // missing.
        ASSERT_NE(entry, asset->SoundFXItems.rend()) << name;
        if (entry->IsMultipleSound) {
            EXPECT_FALSE(entry->AudioClips.empty()) << name;
            for (const auto& clip : entry->AudioClips)
                EXPECT_TRUE(exists(clip)) << name << ": " << clip;
        } else {
            EXPECT_TRUE(exists(entry->AudioClip)) << name << ": " << entry->AudioClip;
        }
    }
    for (const auto& [id, name] : engine::EnumEntries<SoundMusicID>()) {
        if (id == SoundMusicID::NONE) continue;
        const auto entry = std::find_if(asset->SoundMusicItems.rbegin(), asset->SoundMusicItems.rend(),
                                        [&](const SoundMusicItem& item) { return item.SoundMusicID == id; });
        ASSERT_NE(entry, asset->SoundMusicItems.rend()) << name;
        EXPECT_TRUE(exists(entry->AudioClip)) << name;
    }
    // The exact number of entries, so adding or removing one in the data calls for a change here.
    EXPECT_EQ(asset->SoundFXItems.size(), 73u);
}

} // namespace
} // namespace marlow
