/*
 * Reduces samples to one loudness number. Integer PCM is mixed down to mono floats and handed to
 * the span overload, which filters them, builds running totals of the squares, reads a mean power
 * per block from those and averages the blocks twice, the second gate depending on the first
 * average. Averages are taken over power; decibels serve for comparing with a gate and for the
 * result.
 */
#include "engine/audio/loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace engine::audio {

namespace {

constexpr double BlockSeconds = 0.4;
constexpr double StepSeconds = 0.1;
constexpr double AbsoluteGate = -70.0;
constexpr double RelativeGate = -10.0;
// The offset that puts a full-scale 1 kHz sine at -3.01.
constexpr double Offset = -0.691;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;

    // Expects coefficients with a0 divided out. z1 is updated first because it needs the old z2.
    double Step(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The ear's weighting at any sample rate: the shelf that models the head, then the low cut.
std::vector<double> Weighted(std::span<const float> samples, int sampleRate) {
    const double pi = std::numbers::pi;
    // The tangent bends the frequency so that the corner falls at the same Hz at any sample rate.
    // The shelf leaves a constant input as it is and lifts the highest frequencies by vh, about
    // 1.58.
    double k = std::tan(pi * 1681.974450955533 / sampleRate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q1 + k * k;
    Biquad shelf{(vh + vb * k / q1 + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q1 + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q1 + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / sampleRate);
    const double q2 = 0.5003270373238773;
    a0 = 1.0 + k / q2 + k * k;
    Biquad cut{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};
    std::vector<double> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = cut.Step(shelf.Step(samples[i]));
    return out;
}

double ToLoudness(double meanSquare) {
    return meanSquare > 0 ? Offset + 10.0 * std::log10(meanSquare) : -std::numeric_limits<double>::infinity();
}

} // namespace

double Loudness(std::span<const float> samples, int sampleRate) {
    if (samples.empty() || sampleRate <= 0) return -std::numeric_limits<double>::infinity();
    const std::vector<double> weighted = Weighted(samples, sampleRate);
    // Entry i holds the sum of the first i squares, hence the extra element; a block's sum is then
    // one subtraction, however much the blocks overlap.
    std::vector<double> squares(weighted.size() + 1, 0.0);
    for (std::size_t i = 0; i < weighted.size(); ++i)
        squares[i + 1] = squares[i] + weighted[i] * weighted[i];
    // At 48000 Hz a block is 19200 samples and a step 4800, so one second has starts 0 to 28800, 7
    // blocks. The min makes a shorter sound fit exactly once.
    const auto block = std::min(weighted.size(), static_cast<std::size_t>(std::llround(BlockSeconds * sampleRate)));
    const auto step = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(StepSeconds * sampleRate)));
    std::vector<double> powers;
    for (std::size_t start = 0; start + block <= weighted.size(); start += step)
        powers.push_back((squares[start + block] - squares[start]) / static_cast<double>(block));
    const auto gatedMean = [&](double gate) {
        double sum = 0;
        std::size_t count = 0;
        for (double power : powers)
            if (ToLoudness(power) > gate) {
                sum += power;
                ++count;
            }
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    const double ungated = gatedMean(AbsoluteGate);
    if (ungated <= 0) return -std::numeric_limits<double>::infinity();
    // A first mean of -20 puts the second gate at -30; one of -65 would put it at -75, so -70
    // holds instead. The loudest block is never below the mean, so at least one passes.
    return ToLoudness(gatedMean(std::max(AbsoluteGate, ToLoudness(ungated) + RelativeGate)));
}

double Loudness(const PcmData& pcm) {
    if (pcm.Channels <= 0) return -std::numeric_limits<double>::infinity();
    std::vector<float> mono(pcm.Frames());
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        float sum = 0;
        for (int channel = 0; channel < pcm.Channels; ++channel)
            sum += pcm.Samples[frame * static_cast<std::size_t>(pcm.Channels) + static_cast<std::size_t>(channel)];
        // Stereo samples of 16384 and 0 give 16384 / 65536 = 0.25.
        mono[frame] = sum / (32768.0f * static_cast<float>(pcm.Channels));
    }
    return Loudness(mono, pcm.SampleRate);
}

} // namespace engine::audio
