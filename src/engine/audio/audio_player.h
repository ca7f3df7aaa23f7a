// A sound source: one clip with volume, pitch and loop, played, paused and stopped; one-shots can overlay it.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/voice_id.h"

namespace engine {

class AudioPlayer {
public:
    AudioPlayer() = default;
    ~AudioPlayer();
    AudioPlayer(AudioPlayer&& other) noexcept;
    AudioPlayer& operator=(AudioPlayer&& other) noexcept;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // A new clip stops what the player was playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    // 0..1; one-shots under way follow it.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // Speed and pitch together, 1 is as recorded; kept within 0.05..4.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    AudioBus Bus() const { return bus_; }
    void SetBus(AudioBus bus);

    // Plays the clip from the start (again, if it was playing).
    void Play();
    // Stops the clip and every one-shot of this player.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Overlays the clip once at Volume() × volumeScale, leaving the main clip alone.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // The main clip or a one-shot is sounding; a paused player is not playing.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the main clip.
    float Time() const;
    void SetTime(float seconds);

private:
    void ReleaseAll();
    void ForgetFinishedOneShots();
    void ApplySettings();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    AudioBus bus_ = AudioBus::Effects;
    struct OneShot {
        VoiceId Voice;
        float Scale = 1.0f;
    };

    VoiceId main_;
    std::vector<OneShot> oneShots_;
};

} // namespace engine
