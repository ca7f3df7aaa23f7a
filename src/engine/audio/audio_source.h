// A node's sound source: an AudioPlayer that lives with its component. Disabling the component stops it.
#pragma once

#include <memory>

#include "engine/audio/audio_player.h"
#include "engine/scene/component.h"

namespace engine {

// Puts a sound player on a scene component: calls and settings pass straight to one AudioPlayer
// member, and the enable and disable hooks start and stop it. What is set here and what is set
// through Player() land in the same state; the play-on-enable flag alone belongs to the component.
class AudioSource : public Component {
public:
    AudioPlayer& Player() { return player_; }
    const AudioPlayer& Player() const { return player_; }

    const std::shared_ptr<const AudioClip>& Clip() const { return player_.Clip(); }
    void SetClip(std::shared_ptr<const AudioClip> clip) { player_.SetClip(std::move(clip)); }
    float Volume() const { return player_.Volume(); }
    void SetVolume(float volume) { player_.SetVolume(volume); }
    float Pitch() const { return player_.Pitch(); }
    void SetPitch(float pitch) { player_.SetPitch(pitch); }
    bool Loop() const { return player_.Loop(); }
    void SetLoop(bool loop) { player_.SetLoop(loop); }
    AudioBus Bus() const { return player_.Bus(); }
    void SetBus(AudioBus bus) { player_.SetBus(bus); }
    // Starts the clip whenever the component is enabled (off by default).
    bool PlayOnEnable() const { return playOnEnable_; }
    // Read by OnEnable alone, so changing it on a component that is already enabled starts and
    // stops nothing until the next enable.
    void SetPlayOnEnable(bool play) { playOnEnable_ = play; }

    void Play() { player_.Play(); }
    void Stop() { player_.Stop(); }
    void Pause() { player_.Pause(); }
    void UnPause() { player_.UnPause(); }
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f) {
        player_.PlayOneShot(std::move(clip), volumeScale);
    }
    bool IsPlaying() const { return player_.IsPlaying(); }
    float Time() const { return player_.Time(); }
    void SetTime(float seconds) { player_.SetTime(seconds); }

protected:
    void OnEnable() override {
        if (playOnEnable_) player_.Play();
    }
    // Stops rather than pauses, so a later OnEnable does not go on from where the clip was.
    void OnDisable() override { player_.Stop(); }

private:
    AudioPlayer player_;
    bool playOnEnable_ = false;
};

} // namespace engine
