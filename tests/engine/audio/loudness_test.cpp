// The loudness measure reads the reference tones as the broadcast scale reads them, skips silence and weighs
// what the ear weighs.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/loudness.h"

namespace engine::audio {
namespace {

std::vector<float> Sine(double frequency, double amplitude, double seconds, int rate = 48000) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate));
    return samples;
}

TEST(Loudness, ReferenceTonesReadAsTheScaleReadsThem) {
    // A full-scale 1 kHz sine reads -3.01; one at -20 dB reads -23, at either common rate.
    EXPECT_NEAR(Loudness(Sine(997, 1.0, 2.0), 48000), -3.01, 0.05);
    EXPECT_NEAR(Loudness(Sine(997, 0.1, 2.0), 48000), -23.01, 0.05);
    EXPECT_NEAR(Loudness(Sine(997, 0.1, 2.0, 44100), 44100), -23.01, 0.05);
}

TEST(Loudness, SilenceBetweenSoundsIsLeftOutAndShortSoundsAreMeasuredWhileTheyPlay) {
    std::vector<float> gapped = Sine(997, 0.1, 1.0);
    gapped.resize(gapped.size() + 48000 * 3, 0.0f);
    const std::vector<float> tail = Sine(997, 0.1, 1.0);
    gapped.insert(gapped.end(), tail.begin(), tail.end());
    // Averaged with the silence it would read about -27; the blocks that catch an edge of a tone take a little off.
    EXPECT_NEAR(Loudness(gapped, 48000), -23.5, 0.5) << "three silent seconds do not make it quieter";
    EXPECT_NEAR(Loudness(Sine(997, 0.1, 0.05), 48000), -23.01, 0.3) << "a 50 ms blip, measured over its length";
    EXPECT_TRUE(std::isinf(Loudness(std::vector<float>(48000, 0.0f), 48000)));
    EXPECT_TRUE(std::isinf(Loudness({}, 48000)));
}

TEST(Loudness, TheEarsWeightingLiftsHighTonesAndCutsTheLowest) {
    const double reference = Loudness(Sine(997, 0.1, 1.0), 48000);
    EXPECT_GT(Loudness(Sine(4000, 0.1, 1.0), 48000), reference + 2.5);
    EXPECT_LT(Loudness(Sine(20, 0.1, 1.0), 48000), reference - 10);
}

TEST(Loudness, DecodedPcmMixesItsChannels) {
    PcmData pcm{.SampleRate = 48000, .Channels = 2, .Samples = {}};
    for (float sample : Sine(997, 0.1, 1.0)) {
        pcm.Samples.push_back(static_cast<std::int16_t>(std::lround(sample * 32767)));
        pcm.Samples.push_back(static_cast<std::int16_t>(std::lround(sample * 32767)));
    }
    EXPECT_NEAR(Loudness(pcm), -23.01, 0.05);
}

} // namespace
} // namespace engine::audio
