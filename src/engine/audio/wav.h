// Reads and writes RIFF WAVE files of PCM sound: the form every clip of the game is shipped in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Interleaved 16-bit samples.
struct PcmData {
    int SampleRate = 0;
    int Channels = 0;
    std::vector<std::int16_t> Samples;

    std::size_t Frames() const { return Channels > 0 ? Samples.size() / static_cast<std::size_t>(Channels) : 0; }
    double Seconds() const { return SampleRate > 0 ? static_cast<double>(Frames()) / SampleRate : 0.0; }
};

// Accepts 8-, 16-, 24- and 32-bit integer PCM and 32-bit float, mono or stereo; converts to 16 bits.
// On failure gives nothing and says why in `error`.
std::optional<PcmData> DecodeWav(std::span<const std::byte> file, std::string& error);

// Mono samples in [-1, 1] (values beyond are clamped) as a 16-bit PCM WAV file.
std::vector<std::byte> EncodeWav(std::span<const float> samples, int sampleRate);

} // namespace engine
