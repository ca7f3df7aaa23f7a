/*
 * Turns the bytes of a RIFF WAVE file into 16-bit samples, and mono float samples back into such a
 * file. Decoding first walks the chunks and only notes the format and where the sample bytes lie,
 * then checks the format and converts last, so the two chunks may come in either order. The byte
 * helpers work in little-endian order whatever the machine. They do no bounds checks of their own,
 * so a caller must prove the range first. Both directions share one conversion from float to
 * integer.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

std::uint32_t ReadU32(std::span<const std::byte> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
           static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

std::uint16_t ReadU16(std::span<const std::byte> data, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(data[at]) | static_cast<unsigned>(data[at + 1]) << 8);
}

bool TagIs(std::span<const std::byte> data, std::size_t at, const char* tag) {
    return std::memcmp(data.data() + at, tag, 4) == 0;
}

std::int16_t ToInt16(float value) {
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

void PutU32(std::vector<std::byte>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

void PutU16(std::vector<std::byte>& out, std::uint16_t value) {
    out.push_back(static_cast<std::byte>(value & 0xFF));
    out.push_back(static_cast<std::byte>(value >> 8));
}

void PutTag(std::vector<std::byte>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(tag[i]));
}

struct Format {
    std::uint16_t Kind = 0;
    int Channels = 0;
    int SampleRate = 0;
    int Bits = 0;
};

// One sample of the data chunk at byte `at`, as 16 bits.
std::int16_t ReadSample(std::span<const std::byte> data, std::size_t at, const Format& format) {
    if (format.Kind == FormatFloat) {
        const std::uint32_t bits = ReadU32(data, at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // A NaN would pass through the clamp and has no integer value, so it becomes silence, as
        // infinities do.
        return ToInt16(std::isfinite(value) ? value : 0.0f);
    }
    switch (format.Bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -32768, 128 gives 0 and 255
        // gives 32512.
        return static_cast<std::int16_t>((static_cast<int>(data[at]) - 128) << 8);
    case 16:
        return static_cast<std::int16_t>(ReadU16(data, at));
    case 24:
        // The two high bytes come last in little-endian order, so the lowest byte is skipped and
        // its precision dropped.
        return static_cast<std::int16_t>(ReadU16(data, at + 1));
    default:
        return static_cast<std::int16_t>(ReadU16(data, at + 2));
    }
}

} // namespace

std::optional<PcmData> DecodeWav(std::span<const std::byte> file, std::string& error) {
    if (file.size() < 12 || !TagIs(file, 0, "RIFF") || !TagIs(file, 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    std::span<const std::byte> samples;
    bool haveData = false;
    // Each turn needs the 8 bytes of tag and size; fewer left over at the end are ignored.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::uint32_t size = ReadU32(file, at + 4);
        const std::size_t body = at + 8;
        // The stated size may run past the end of the file, so reads are limited to what is there.
        const std::size_t available = std::min<std::size_t>(size, file.size() - body);
        if (TagIs(file, at, "fmt ")) {
            if (available < 16) {
                error = "format chunk is too short";
                return std::nullopt;
            }
            Format f;
            f.Kind = ReadU16(file, body);
            f.Channels = ReadU16(file, body + 2);
            f.SampleRate = static_cast<int>(ReadU32(file, body + 4));
            f.Bits = ReadU16(file, body + 14);
            // The real kind stands in bytes 24 and 25, so 26 must be present; otherwise the kind
            // stays extensible and is refused below.
            if (f.Kind == FormatExtensible && available >= 26) f.Kind = ReadU16(file, body + 24);
            format = f;
        } else if (TagIs(file, at, "data")) {
            samples = file.subspan(body, available); // a truncated file keeps what it has
            haveData = true;
        }
        // Steps by the stated size, not the available one, so a cut-off chunk ends the loop.
        at = body + size + (size & 1); // chunks are padded to even sizes
        if (at < body) break;          // size overflowed
    }
    if (!format) {
        error = "no format chunk";
        return std::nullopt;
    }
    const bool integer = format->Kind == FormatPcm &&
                         (format->Bits == 8 || format->Bits == 16 || format->Bits == 24 || format->Bits == 32);
    const bool floating = format->Kind == FormatFloat && format->Bits == 32;
    if (!integer && !floating) {
        error = fmt::format("unsupported sample format {} with {} bits", format->Kind, format->Bits);
        return std::nullopt;
    }
    if (format->Channels < 1 || format->Channels > 2) {
        error = fmt::format("unsupported channel count {}", format->Channels);
        return std::nullopt;
    }
    // A rate beyond the range of int turned negative in the cast, so it is refused here too.
    if (format->SampleRate < 1000 || format->SampleRate > 384000) {
        error = fmt::format("unsupported sample rate {}", format->SampleRate);
        return std::nullopt;
    }
    if (!haveData) {
        error = "no data chunk";
        return std::nullopt;
    }
    const std::size_t bytesPerSample = static_cast<std::size_t>(format->Bits / 8);
    const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(format->Channels);
    // Whole frames only: 10 bytes of 16-bit stereo make 2 frames, and the last 2 bytes are
    // dropped.
    const std::size_t frames = samples.size() / frameBytes;

    PcmData pcm;
    pcm.SampleRate = format->SampleRate;
    pcm.Channels = format->Channels;
    const std::size_t count = frames * static_cast<std::size_t>(format->Channels);
    // Our own sounds are 16-bit: on a little-endian device their bytes are the samples already, and copying them in
    // one go keeps a start quick (the music is the largest file the game reads).
    if (format->Kind == FormatPcm && format->Bits == 16 && std::endian::native == std::endian::little) {
        pcm.Samples.resize(count);
        std::memcpy(pcm.Samples.data(), samples.data(), count * sizeof(std::int16_t));
        return pcm;
    }
    pcm.Samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        pcm.Samples.push_back(ReadSample(samples, i * bytesPerSample, *format));
    return pcm;
}

std::vector<std::byte> EncodeWav(std::span<const float> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::byte> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 100 samples make 200 data bytes, 236
    // here and a file of 244.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, FormatPcm);
    PutU16(out, 1);
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float sample : samples)
        PutU16(out, static_cast<std::uint16_t>(ToInt16(sample)));
    return out;
}

} // namespace engine
