/*
 * Plays one clip on a main voice, acquired when first needed, and any number of one-shots on
 * voices of their own. Setters store the value and push it to the live voices through
 * ApplySettings. The player owns these voices and releases them when it goes; a one-shot's id may
 * go stale sooner, which the mixer functions ignore.
 */
#include "engine/audio/audio_player.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

namespace engine {

AudioPlayer::~AudioPlayer() { ReleaseAll(); }

// The voice ids must leave the other player, or its destructor would release voices that now
// belong to this one. Its list is cleared because a move need not leave it empty.
AudioPlayer::AudioPlayer(AudioPlayer&& other) noexcept
    : clip_(std::move(other.clip_)), volume_(other.volume_), pitch_(other.pitch_), loop_(other.loop_), bus_(other.bus_),
      main_(std::exchange(other.main_, {})), oneShots_(std::move(other.oneShots_)) {
    other.oneShots_.clear();
}

AudioPlayer& AudioPlayer::operator=(AudioPlayer&& other) noexcept {
    if (this == &other) return *this;
    // This player's own voices go first; once main_ is overwritten, nothing else could release the
    // old main voice.
    ReleaseAll();
    clip_ = std::move(other.clip_);
    volume_ = other.volume_;
    pitch_ = other.pitch_;
    loop_ = other.loop_;
    bus_ = other.bus_;
    main_ = std::exchange(other.main_, {});
    oneShots_ = std::move(other.oneShots_);
    other.oneShots_.clear();
    return *this;
}

void AudioPlayer::ReleaseAll() {
    mixer::Release(main_);
    main_ = {};
    for (const auto& shot : oneShots_)
        mixer::Release(shot.Voice);
    oneShots_.clear();
}

void AudioPlayer::ForgetFinishedOneShots() {
    // A finished one-shot has released itself, so its id has gone stale.
    std::erase_if(oneShots_,
                  [](const OneShot& shot) { return mixer::State(shot.Voice) == mixer::VoiceState::Stopped; });
}

void AudioPlayer::ApplySettings() {
    mixer::Configure(main_, {.Volume = volume_, .Pitch = pitch_, .Loop = loop_, .Bus = bus_});
    ForgetFinishedOneShots();
    // Each one-shot keeps its own scale, so a player volume of 0.5 and a scale of 0.4 give 0.2.
    // The loop setting goes to the main voice only.
    for (const auto& shot : oneShots_)
        mixer::Configure(shot.Voice, {.Volume = volume_ * shot.Scale, .Pitch = pitch_, .Bus = bus_});
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves it playing. Another clip needs a new voice, since a voice
    // keeps the clip it was acquired with; the next Play or SetTime acquires it.
    if (clip == clip_) return;
    mixer::Release(main_);
    main_ = {};
    clip_ = std::move(clip);
}

void AudioPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplySettings();
}

void AudioPlayer::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, mixer::MinPitch, mixer::MaxPitch);
    ApplySettings();
}

void AudioPlayer::SetLoop(bool loop) {
    loop_ = loop;
    ApplySettings();
}

void AudioPlayer::SetBus(AudioBus bus) {
    bus_ = bus;
    ApplySettings();
}

void AudioPlayer::Play() {
    if (!clip_) return;
    // The main voice does not release itself, so after the clip ends its id still works for the
    // next Play.
    if (!main_) main_ = mixer::Acquire(clip_, {.Volume = volume_, .Pitch = pitch_, .Loop = loop_, .Bus = bus_}, false);
    mixer::Play(main_);
}

void AudioPlayer::Stop() {
    mixer::Stop(main_);
    // One-shots are released, not stopped: a stopped one never reaches its end and would keep its
    // slot.
    for (const auto& shot : oneShots_)
        mixer::Release(shot.Voice);
    oneShots_.clear();
}

void AudioPlayer::Pause() {
    mixer::Pause(main_);
    for (const auto& shot : oneShots_)
        mixer::Pause(shot.Voice);
}

void AudioPlayer::UnPause() {
    mixer::Resume(main_);
    for (const auto& shot : oneShots_)
        mixer::Resume(shot.Voice);
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    // Drops finished ids before adding one, so the list does not grow with each shot played.
    ForgetFinishedOneShots();
    const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    const VoiceId voice =
        mixer::Acquire(std::move(clip), {.Volume = volume_ * scale, .Pitch = pitch_, .Bus = bus_}, true);
    mixer::Play(voice);
    // A clip without frames has already finished and released its voice inside Play, so there is
    // nothing to track.
    if (mixer::State(voice) == mixer::VoiceState::Playing) oneShots_.push_back({voice, scale});
}

bool AudioPlayer::IsPlaying() const {
    if (mixer::State(main_) == mixer::VoiceState::Playing) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [](const OneShot& shot) { return mixer::State(shot.Voice) == mixer::VoiceState::Playing; });
}

bool AudioPlayer::IsPaused() const { return mixer::State(main_) == mixer::VoiceState::Paused; }

float AudioPlayer::Time() const { return static_cast<float>(mixer::Position(main_)); }

void AudioPlayer::SetTime(float seconds) {
    if (!clip_) return;
    // A stopped voice is acquired if there is none yet, so that the position has a place to be
    // kept and Time can read it back.
    if (!main_) main_ = mixer::Acquire(clip_, {.Volume = volume_, .Pitch = pitch_, .Loop = loop_, .Bus = bus_}, false);
    mixer::Seek(main_, seconds);
}

} // namespace engine
