// The table of voices behind Audio and AudioPlayer. Internal to the audio folder; main thread only.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/voice_id.h"

namespace engine::mixer {

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceSettings {
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    AudioBus Bus = AudioBus::Effects;
};

// A stopped voice holding the clip. One that releases itself goes back to the pool when it stops.
VoiceId Acquire(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, bool releasesItself);
void Release(VoiceId voice);

void Configure(VoiceId voice, const VoiceSettings& settings);
void Play(VoiceId voice); // from the start
void Stop(VoiceId voice);
void Pause(VoiceId voice);
void Resume(VoiceId voice);

VoiceState State(VoiceId voice); // Stopped for a stale id
double Position(VoiceId voice);
void Seek(VoiceId voice, double seconds);

constexpr float MinPitch = 0.05f;
constexpr float MaxPitch = 4.0f;

} // namespace engine::mixer
