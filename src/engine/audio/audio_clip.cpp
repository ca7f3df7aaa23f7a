/*
 * Builds shared clips from WAV bytes or ready PCM; FromWav decodes and then passes through
 * FromPcm's checks, and either returns null after logging an error.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::byte> file, std::string name) {
    std::string error;
    auto pcm = DecodeWav(file, error);
    if (!pcm) {
        Log::Error("[Audio] Cannot read the sound '{}': {}", name, error);
        return nullptr;
    }
    return FromPcm(std::move(*pcm), std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(PcmData pcm, std::string name) {
    // The sample count is not checked, so a clip may have no frames; mixer::Play ends such a clip
    // at once.
    if (pcm.SampleRate <= 0 || pcm.Channels < 1 || pcm.Channels > 2) {
        Log::Error("[Audio] The sound '{}' has {} channels at {} Hz; need mono or stereo", name, pcm.Channels,
                   pcm.SampleRate);
        return nullptr;
    }
    return std::make_shared<AudioClip>(Token{}, std::move(pcm), std::move(name));
}

// Buffers are keyed by the clip's address, which a later clip may be given.
AudioClip::~AudioClip() { audio_device::ForgetClip(this); }

} // namespace engine
