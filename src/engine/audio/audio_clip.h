// A sound held in memory as 16-bit PCM: what sources and one-shots play.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/wav.h"

namespace engine {

class AudioClip {
public:
    // The clip of a WAV file's bytes, or nothing (with an error logged that names `name`).
    static std::shared_ptr<AudioClip> FromWav(std::span<const std::byte> file, std::string name);
    static std::shared_ptr<AudioClip> FromPcm(PcmData pcm, std::string name);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& Name() const { return name_; }
    const PcmData& Pcm() const { return pcm_; }
    int SampleRate() const { return pcm_.SampleRate; }
    int Channels() const { return pcm_.Channels; }
    std::size_t Frames() const { return pcm_.Frames(); }
    // Length in seconds at pitch 1.
    double Length() const { return pcm_.Seconds(); }

private:
    struct Token {};

public:
    AudioClip(Token, PcmData pcm, std::string name) : pcm_(std::move(pcm)), name_(std::move(name)) {}

private:
    PcmData pcm_;
    std::string name_;
};

} // namespace engine
