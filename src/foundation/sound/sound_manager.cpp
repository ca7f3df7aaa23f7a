/*
 * Plays effects through a growing pool of audio sources and music through one source of its own,
 * with the volumes and on/off switches kept in the preferences. An effect request passes the
 * switch, gets its clip from the sound data and takes an idle source. A music change either swaps
 * the clip at once or runs a fade-out routine that starts a fade-in with the next track. Awake has
 * to come first, as it loads the volumes, the sources and the sound data that the rest relies on.
 */
#include "foundation/sound/sound_manager.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "platform/preferences.h"

namespace marlow {

void SoundManager::Awake() {
    // The stored volumes are read before any source is created, since CreateSource copies them.
    // Clamping keeps a stored value outside 0 to 1 from reaching a source.
    soundVolume = std::clamp(platform::Preferences::GetFloat(SoundVolumePrefKey, soundVolume), 0.0f, 1.0f);
    musicVolume = std::clamp(platform::Preferences::GetFloat(MusicVolumePrefKey, musicVolume), 0.0f, 1.0f);

    if (!SoundSourceContainer) SoundSourceContainer = engine::Ref<engine::Node>(&GetNode().AddChild("SoundSources"));
    for (int i = 0; i < SoundSourceAmount; ++i)
        audioSources.emplace_back(&CreateSource(*SoundSourceContainer, SoundType::SOUND_FX));
    if (!MusicFXSource) MusicFXSource = engine::Ref<engine::AudioSource>(&GetNode().Add<engine::AudioSource>());
    // A source set by the template gets the music defaults too.
    MusicFXSource->SetLoop(true);
    MusicFXSource->SetVolume(musicVolume);
    MusicFXSource->SetPitch(1.0f);
    MusicFXSource->SetBus(engine::AudioBus::Music);

    if (!soundResource) soundResource = SoundDataAsset::Load();
    if (soundResource) soundResource->Init();
    // The base Awake runs last, once the volumes, sources and sound data are set up.
    Singleton<SoundManager>::Awake();
}

engine::AudioSource& SoundManager::CreateSource(engine::Node& node, SoundType type) {
    auto& source = node.Add<engine::AudioSource>();
    const bool music = type == SoundType::SOUND_MUSIC;
    source.SetLoop(music);
    source.SetVolume(music ? musicVolume : soundVolume);
    source.SetPitch(1.0f);
    source.SetBus(music ? engine::AudioBus::Music : engine::AudioBus::Effects);
    return source;
}

engine::AudioSource& SoundManager::FreeEffectSource() {
    // Sources destroyed elsewhere leave empty references, which must go before the loop below
    // dereferences them.
    std::erase_if(audioSources, [](const auto& source) { return !source; });
    for (const auto& source : audioSources)
        if (!source->IsPlaying()) return *source;
    if (!SoundSourceContainer) SoundSourceContainer = engine::Ref<engine::Node>(&GetNode().AddChild("SoundSources"));
    auto& added = CreateSource(*SoundSourceContainer, SoundType::SOUND_FX);
    audioSources.emplace_back(&added); // the pool never shrinks
    return added;
}

// A switch that was never stored counts as on, and the first read writes that 1 back. After that,
// any value other than 1 means off.
bool SoundManager::ReadSwitch(const char* key) {
    if (!platform::Preferences::HasKey(key)) {
        platform::Preferences::SetInt(key, 1);
        return true;
    }
    return platform::Preferences::GetInt(key, 0) == 1;
}

bool SoundManager::IsSoundFXEnable() { return ReadSwitch(SoundEnablePrefKey); }

void SoundManager::SetIsSoundFXEnable(bool enable) {
    platform::Preferences::SetInt(SoundEnablePrefKey, enable ? 1 : 0);
}

bool SoundManager::IsMusicEnable() { return ReadSwitch(MusicEnablePrefKey); }

void SoundManager::SetIsMusicEnable(bool enable) {
    // Stored first because PlayMusic below reads the switch again and would return early on the
    // old value.
    platform::Preferences::SetInt(MusicEnablePrefKey, enable ? 1 : 0);
    if (!MusicFXSource) return;
    if (!enable) {
        // Paused rather than stopped, so that switching music back on can continue the track from
        // where it was.
        if (MusicFXSource->IsPlaying()) PauseMusic();
        return;
    }
    if (MusicFXSource->Clip())
        ResumeMusic();
    else
        PlayMusic(SoundMusicID::BGM_MainPlay);
}

void SoundManager::PlaySoundFX(SoundFXID soundFX, float volume, float pitch) {
    // Raised before the checks, so listeners hear of each request even when effects are off or the
    // clip is missing.
    OnSoundFXRequested.Raise(soundFX);
    if (!IsSoundFXEnable() || !soundResource) return;
    auto clip = soundResource->GetSoundFXAudioClip(soundFX);
    if (!clip) return;
    auto& source = FreeEffectSource();
    source.SetPitch(pitch);
    source.SetVolume(soundVolume * volume);
    source.PlayOneShot(std::move(clip), volume);
}

// The returned source stays in the pool and is passed over while it plays. The caller keeps the
// reference for StopSoundFXLoop; it is empty when nothing was started.
engine::Ref<engine::AudioSource> SoundManager::PlaySoundFXLoop(SoundFXID soundFX, float volume) {
    if (!IsSoundFXEnable() || !soundResource) return {};
    auto clip = soundResource->GetSoundFXAudioClip(soundFX);
    if (!clip) return {};
    auto& source = FreeEffectSource();
    source.SetVolume(soundVolume * volume);
    // A pooled source keeps the pitch of its last one-shot; a loop always plays at its own.
    source.SetPitch(1.0f);
    source.SetClip(std::move(clip));
    source.SetLoop(true);
    source.Play();
    return engine::Ref<engine::AudioSource>(&source);
}

void SoundManager::StopSoundFXLoop(const engine::Ref<engine::AudioSource>& source) {
    if (!source) return;
    source->Stop();
    // Dropping the clip lets its memory go if nothing else holds it, and the loop flag is cleared
    // because FreeEffectSource hands sources out without resetting it.
    source->SetClip(nullptr);
    source->SetLoop(false);
}

void SoundManager::PlayMusic(SoundMusicID soundMusic) {
    if (!IsMusicEnable() || !soundResource || !MusicFXSource) return;
    auto clip = soundResource->GetSoundMusicAudioClip(soundMusic);
    if (!clip) return;
    if (FadeInFadeOutBGM) {
        ChangeTrackWithFades(std::move(clip));
        return;
    }
    MusicFXSource->SetClip(std::move(clip));
    MusicFXSource->Play();
}

// Stopping the earlier fade-out also drops the track it was going to start, so the latest request
// wins.
void SoundManager::ChangeTrackWithFades(std::shared_ptr<const engine::AudioClip> clip) {
    // A fade-in under way goes on until the fade-out has finished; then the new one replaces it.
    fadeOut_.Stop();
    fadeOut_ = StartRoutine(FadeOut(FadeOutTime, std::move(clip)));
}

void SoundManager::StartFadeIn(float seconds, std::shared_ptr<const engine::AudioClip> clip) {
    fadeIn_.Stop();
    fadeIn_ = StartRoutine(FadeIn(seconds, std::move(clip)));
}

// Carries the next track along and starts it at the end. With nothing playing or a time of zero
// the fade is skipped, which also avoids dividing by zero. For a fade of 1 second, t = 0.5 gives
// half of musicVolume.
engine::Routine SoundManager::FadeOut(float seconds, std::shared_ptr<const engine::AudioClip> next) {
    if (MusicFXSource && MusicFXSource->IsPlaying() && seconds > 0) {
        // Steps of a fixed 0.01 s each, at least a frame apart: below 100 frames a second a fade runs long.
        for (float t = seconds; t >= 0;) {
            co_await waitTimeStep;
            t -= timeStep;
            // The source is tested again after each wait because it may have been destroyed in the
            // meantime.
            if (MusicFXSource) MusicFXSource->SetVolume(std::clamp(t / seconds, 0.0f, 1.0f) * musicVolume);
        }
        if (MusicFXSource) MusicFXSource->SetVolume(0.0f); // held at silence, not stopped
    }
    StartFadeIn(FadeInTime, std::move(next));
}

engine::Routine SoundManager::FadeIn(float seconds, std::shared_ptr<const engine::AudioClip> clip) {
    if (!MusicFXSource) co_return;
    // This reference is used only before the first wait; afterwards the code goes back to testing
    // MusicFXSource. Whether to resume must be decided before SetClip, while the old clip can
    // still be compared.
    auto& music = *MusicFXSource;
    // Music that was paused goes on where it was; anything else starts from the top.
    const bool resume = music.Player().IsPaused() && music.Clip() == clip;
    if (music.Clip() != clip) music.SetClip(clip);
    // Silenced before playback starts, so the track is not heard at its old volume ahead of the
    // first step.
    music.SetVolume(0.0f);
    if (resume)
        music.UnPause();
    else
        music.Play();
    if (seconds <= 0) {
        music.SetVolume(musicVolume);
        co_return;
    }
    for (float t = 0; t <= seconds;) {
        co_await waitTimeStep;
        t += timeStep;
        if (MusicFXSource) MusicFXSource->SetVolume(std::clamp(t / seconds, 0.0f, 1.0f) * musicVolume);
    }
    if (MusicFXSource) MusicFXSource->SetVolume(musicVolume);
}

void SoundManager::PauseMusic() {
    if (MusicFXSource) MusicFXSource->Pause();
}

void SoundManager::ResumeMusic() {
    if (!MusicFXSource) return;
    // A fade-in still under way runs on beside the new one; only a change of track stops one.
    fadeIn_ = StartRoutine(FadeIn(ResumeFadeInSeconds, MusicFXSource->Clip()));
}

void SoundManager::StopMusic() {
    if (MusicFXSource) MusicFXSource->Stop();
}

void SoundManager::SetSoundVolume(float volume) {
    soundVolume = std::clamp(volume, 0.0f, 1.0f);
    platform::Preferences::SetFloat(SoundVolumePrefKey, soundVolume);
    // Reaches the sources that are playing too, so a running loop follows the slider. Empty
    // references are possible here, as they are only cleared out when a source is next requested.
    for (const auto& source : audioSources)
        if (source) source->SetVolume(soundVolume);
}

// The fade routines read musicVolume at each step, so a fade under way heads for the new level.
void SoundManager::SetMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    platform::Preferences::SetFloat(MusicVolumePrefKey, musicVolume);
    if (MusicFXSource) MusicFXSource->SetVolume(musicVolume);
}

} // namespace marlow
