/*
 * Computes sound from a recipe, with noise drawn from seeds, so that rendering a recipe again
 * repeats it. Render picks the effect or the music path; both add notes into a float buffer
 * through RenderTone, apply echo and end in Finish, which sets the level. An effect is a straight
 * stretch with room for its tails, while music is a ring whose notes and echoes run past the end
 * into the start. ParsePattern and NoteNumber turn text into the steps and pitches that
 * RenderTrack plays. Render does no checking itself, so Validate belongs before it.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "engine/audio/loudness.h"

namespace engine::synth {
namespace {

constexpr double Tau = 2.0 * std::numbers::pi;
// Samples between recomputations of a gliding filter: smooth to the ear, cheap to compute.
constexpr int FilterUpdateInterval = 16;
// The loudest a rendered sample may be; rendering scales down anything louder.
constexpr float Headroom = 0.98f;
constexpr float LimiterAttack = 0.0015f; // seconds
constexpr float LimiterRelease = 0.06f;  // seconds
// Bounds the work when the target stays out of reach because the limiter takes back what each
// round adds.
constexpr int LoudnessRounds = 12;
constexpr double LoudnessTolerance = 0.05; // LU
// Seconds of fade at the end of an effect, so that a cut-off echo does not click.
constexpr float EndFade = 0.005f;
// Caps the room that EchoTail asks for: a delay of 0.3 s at feedback 0.5 needs 3 s and gets 2.
constexpr float MaxEchoTail = 2.0f;
constexpr float MaxSeconds = 120.0f;

// Deterministic white noise in [-1, 1].
class NoiseSource {
public:
    // This shift-and-xor generator never leaves a state of 0, so a zero seed is replaced by a
    // fixed one.
    explicit NoiseSource(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits, as a fraction of 2^24, spread over [-1, 1): centred, so filtered noise carries no offset.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// Scrambles the seed with a salt such as a layer index or a note count. Each step can be undone,
// so two different salts under one seed never give the same result.
std::uint32_t MixSeed(std::uint32_t seed, std::uint32_t salt) {
    std::uint32_t x = seed ^ (salt * 0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
}

// Softens the jump of a square or saw wave over one sample, which keeps high notes from aliasing into a buzz.
double PolyBlep(double phase, double step) {
    // Just after the jump: runs from -1 at phase 0 up to 0 at one step. With a step of 0.1 and a
    // phase of 0.05, t is 0.5 and the result -0.25.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    // Just before the jump: rises from 0 towards 1 as the phase nears 1. Added to a wave that goes
    // from -1 to 1, the two sides meet at 0.
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class Biquad {
public:
    // Replaces the coefficients and leaves z1_ and z2_ alone, so RenderTone can call it again and
    // again during a note without restarting the filter.
    void Set(FilterKind kind, double cutoff, double resonance, int sampleRate) {
        kind_ = kind;
        if (kind == FilterKind::None) return;
        // The cutoff has to stay below half the sample rate; at 44100 Hz the ceiling is 19845 Hz.
        const double nyquistSafe = 0.45 * sampleRate;
        const double w0 = Tau * std::clamp(cutoff, 20.0, nyquistSafe) / sampleRate;
        const double alpha = std::sin(w0) / (2.0 * std::max(resonance, 0.1));
        const double c = std::cos(w0);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
        case FilterKind::LowPass:
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
            break;
        case FilterKind::HighPass:
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
            break;
        // b1 stays 0 and b0 and b2 cancel at both ends of the spectrum, so neither a constant nor
        // the highest frequency passes; the gain at the cutoff is 1.
        case FilterKind::BandPass:
            b0 = alpha;
            b2 = -alpha;
            break;
        case FilterKind::None:
            break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }

    double Process(double x) {
        if (kind_ == FilterKind::None) return x;
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    FilterKind kind_ = FilterKind::None;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// The level of the envelope `t` seconds into a note held for `hold` seconds.
double EnvelopeLevel(const Envelope& envelope, double t, double hold) {
    // The level x seconds in, while the note is held. A zero Attack or Decay fails its test, so
    // neither division meets a zero. The decay follows a square: halfway to a Sustain of 0.5 the
    // level is 0.5 + 0.5 * 0.25 = 0.625.
    const auto held = [&](double x) {
        if (x < envelope.Attack) return x / envelope.Attack;
        x -= envelope.Attack;
        if (x < envelope.Decay) {
            const double left = 1.0 - x / envelope.Decay;
            return envelope.Sustain + (1.0 - envelope.Sustain) * left * left;
        }
        return static_cast<double>(envelope.Sustain);
    };
    if (t < hold) return held(t);
    if (envelope.Release <= 0) return 0.0;
    // The release starts from the level reached at `hold`, even in mid-attack, so the level does
    // not jump. With Attack 0.1, hold 0.05 and Release 0.2, the level at 0.15 s is 0.5 * 0.5 * 0.5
    // = 0.125.
    const double left = 1.0 - (t - hold) / envelope.Release;
    return left > 0 ? held(hold) * left * left : 0.0;
}

// One raw sample for a phase in [0, 1). `noise` and `held` belong to the caller because a noise
// value has to outlast the call.
double Oscillate(const Tone& tone, double phase, double step, NoiseSource& noise, float& held, bool wrapped) {
    switch (tone.Wave) {
    case Wave::Sine:
        return std::sin(Tau * phase);
    case Wave::Square: {
        const double duty = std::clamp(static_cast<double>(tone.Duty), 0.01, 0.99);
        double value = phase < duty ? 1.0 : -1.0;
        value += PolyBlep(phase, step);
        // The falling edge lies at phase = duty. Adding 1 - duty moves it to 0, where PolyBlep
        // expects the jump, and the minus sign turns the correction downwards.
        value -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), step);
        // A narrow pulse spends longer low than high; removing its average keeps every note centred on zero, so that
        // its envelope does not thump and its level is all tone.
        return value - (2.0 * duty - 1.0);
    }
    case Wave::Saw:
        return 2.0 * phase - 1.0 - PolyBlep(phase, step);
    case Wave::Triangle:
        return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Wave::Noise:
        // A new value is drawn once per cycle, so the frequency sets how coarse the noise is: 4410
        // Hz at a sample rate of 44100 holds each value for about 10 samples.
        if (wrapped || step >= 1.0) held = noise.Next();
        return held;
    }
    return 0.0;
}

// Adds one note of the tone into `out` from sample `start`. With `wrap`, samples past the end land at the start,
// so that a looping track's last notes ring on into its first bar.
void RenderTone(const Tone& tone, double frequency, double hold, int sampleRate, std::vector<float>& out,
                std::int64_t start, bool wrap, std::uint32_t seed) {
    // With `wrap` the position is taken modulo the size, which must not be 0.
    if (out.empty()) return;
    const double total = hold + std::max(0.0f, tone.Envelope.Release);
    const auto count = static_cast<std::int64_t>(std::ceil(total * sampleRate));
    // Without a sweep time the sweep fills the held part, or the whole note if nothing is held. If
    // both are 0, so is count, and the divisions by sweepTime and total are never reached.
    const double sweepTime = tone.SweepTime > 0 ? tone.SweepTime : (hold > 0 ? hold : total);
    const double sweepRatio = std::exp2(tone.Sweep / 12.0);
    const double cutoffFrom = tone.Filter.Cutoff;
    const double cutoffTo = tone.Filter.CutoffTo.value_or(tone.Filter.Cutoff);
    const auto size = static_cast<std::int64_t>(out.size());

    NoiseSource noise(seed);
    // Drawn up front so that a noise tone has a value before its first cycle is complete.
    float held = noise.Next();
    Biquad filter;
    double phase = 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        if (i % FilterUpdateInterval == 0 && tone.Filter.Kind != FilterKind::None) {
            const double p = std::min(1.0, t / total);
            // Glides by equal ratios in equal times: from 400 to 1600 the cutoff is 800 halfway
            // through. Both ends must be above 0, which CheckTone tests.
            filter.Set(tone.Filter.Kind, cutoffFrom * std::pow(cutoffTo / cutoffFrom, p), tone.Filter.Resonance,
                       sampleRate);
        }
        double semitones = tone.Detune / 100.0;
        if (!tone.Arpeggio.empty()) {
            const auto k = static_cast<std::size_t>(t / std::max(0.001f, tone.ArpeggioStep));
            const std::size_t n = tone.Arpeggio.size();
            // With offsets 0, 4, 7 at 0.1 s each, t = 0.35 gives k = 3: a looping arpeggio is back
            // at 0, another stays on its last offset, 7.
            semitones += tone.Arpeggio[tone.ArpeggioLoops ? k % n : std::min(k, n - 1)];
        }
        if (tone.VibratoDepth != 0) semitones += tone.VibratoDepth * std::sin(Tau * tone.VibratoRate * t);
        const double progress = std::min(1.0, t / sweepTime);
        double f = frequency * std::exp2(semitones / 12.0);
        // Both curves end at sweepRatio but differ on the way: halfway through a sweep of 12 the
        // factor is 1.41 when exponential and 1.5 when linear. After sweepTime the pitch stays at
        // its target.
        if (tone.Curve == SweepCurve::Exponential)
            f *= std::pow(sweepRatio, progress);
        else
            f *= 1.0 + (sweepRatio - 1.0) * progress;

        const double step = std::min(f / sampleRate, 1.0);
        // The phase is accumulated, not computed from t, so that a changing pitch bends the wave
        // without a jump.
        phase += step;
        const bool wrapped = phase >= 1.0;
        phase -= std::floor(phase);
        const double value = Oscillate(tone, phase, step, noise, held, wrapped);
        const double sample = filter.Process(value) * EnvelopeLevel(tone.Envelope, t, hold) * tone.Volume;

        std::int64_t at = start + i;
        // A note longer than the buffer goes round more than once and adds to itself.
        if (wrap) at %= size;
        if (at >= size) break;
        out[static_cast<std::size_t>(at)] += static_cast<float>(sample);
    }
}

// Seconds for the repeats to fall to a thousandth: at feedback 0.5 that takes ten, as 0.5^10 is
// just under 0.001. Without feedback there is a single repeat, and one delay is room enough.
float EchoTail(const Echo& echo) {
    if (echo.Delay <= 0 || echo.Feedback <= 0) return echo.Delay > 0 ? echo.Delay : 0.0f;
    const double repeats = std::ceil(std::log(0.001) / std::log(static_cast<double>(echo.Feedback)));
    return static_cast<float>(std::min<double>(MaxEchoTail, echo.Delay * repeats));
}

// Adds the echo of the samples. Circular for loops, so the repeats of the last bar fall into the first.
void ApplyEcho(const Echo& echo, std::vector<float>& samples, int sampleRate, bool circular) {
    const auto delay = static_cast<std::size_t>(std::lround(echo.Delay * sampleRate));
    if (delay == 0 || samples.empty() || echo.Mix <= 0) return;
    const std::size_t n = samples.size();
    std::vector<float> wet(n, 0.0f);
    if (!circular) {
        // wet reads its own earlier entries, so each repeat feeds the next; the first `delay`
        // entries stay silent. The samples are left dry until the mix at the end.
        for (std::size_t i = delay; i < n; ++i)
            wet[i] = samples[i - delay] + echo.Feedback * wet[i - delay];
    } else {
        // Run round the loop until the repeats have died away, so the echo is the same on every pass.
        const double feedback = std::clamp(static_cast<double>(echo.Feedback), 0.0, 0.95);
        const double repeats = feedback > 0 ? std::ceil(std::log(0.0001) / std::log(feedback)) : 1.0;
        // Feedback 0.5 needs 14 repeats; with a delay of a quarter of the loop that is 3.5 loops,
        // rounded up to 4, and one more pass makes 5.
        const auto passes = static_cast<std::size_t>(std::ceil(repeats * static_cast<double>(delay) / n)) + 1;
        for (std::size_t k = 0; k < passes * n; ++k) {
            const std::size_t i = k % n;
            // A delay may be longer than the loop, so it is reduced first; adding n keeps the
            // unsigned subtraction from going below 0.
            const std::size_t from = (i + n - delay % n) % n;
            wet[i] = samples[from] + echo.Feedback * wet[from];
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        samples[i] += echo.Mix * wet[i];
}

// Holds every sample under the headroom without scaling the whole sound down: the gain dips just before a peak
// (LimiterAttack) and recovers after it (LimiterRelease), so that a drum hit keeps its body while its crack is tamed.
void Limit(std::vector<float>& samples, int sampleRate) {
    // Each entry first gets the gain its own sample needs, 0.5 for a level of 1.96. The two passes
    // that follow can lower an entry but never raise it, so the peaks stay covered.
    std::vector<float> gain(samples.size(), 1.0f);
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (const float level = std::abs(samples[i]); level > Headroom) gain[i] = Headroom / level;
    const float release = 1.0f - std::exp(-1.0f / (LimiterRelease * static_cast<float>(sampleRate)));
    const float attack = 1.0f - std::exp(-1.0f / (LimiterAttack * static_cast<float>(sampleRate)));
    // Forward pass: after a dip the gain climbs back by at most a fixed share of the remaining way
    // to 1 per sample.
    for (std::size_t i = 1; i < gain.size(); ++i)
        gain[i] = std::min(gain[i], gain[i - 1] + (1.0f - gain[i - 1]) * release);
    // Backward pass: the same rule from the end, with the shorter time, lowers the gain ahead of a
    // peak so that it is already down when the peak arrives. Stopping at 1 keeps i - 1 in range.
    for (std::size_t i = gain.size(); i-- > 1;)
        gain[i - 1] = std::min(gain[i - 1], gain[i] + (1.0f - gain[i]) * attack);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::clamp(samples[i] * gain[i], -Headroom, Headroom);
}

// Scales the sound by its gain, whatever is still beyond the headroom bringing the whole sound down to it; or, with
// a loudness, to that loudness, the limiter taking the peaks that it pushes beyond the headroom (in rounds, as
// limiting takes a little loudness away, until it is close enough).
void Finish(std::vector<float>& samples, float gain, std::optional<float> loudness, int sampleRate) {
    if (loudness) {
        for (int round = 0; round < LoudnessRounds; ++round) {
            const double measured = audio::Loudness(samples, sampleRate);
            // Silence measures -infinity and no factor could bring it to a target, so it is left
            // as it is.
            if (!std::isfinite(measured) || std::abs(measured - *loudness) < LoudnessTolerance) return;
            // Divided by 20, not 10, because the factor applies to amplitude: 6 LU too quiet means
            // a factor of about 2.
            const auto scale = static_cast<float>(std::pow(10.0, (*loudness - measured) / 20.0));
            for (float& sample : samples)
                sample *= scale;
            Limit(samples, sampleRate);
        }
        return;
    }
    float peak = 0.0f;
    for (float& sample : samples) {
        sample *= gain;
        peak = std::max(peak, std::abs(sample));
    }
    if (peak > Headroom)
        for (float& sample : samples)
            sample *= Headroom / peak;
}

Rendered RenderEffect(const Effect& effect, int sampleRate) {
    double end = 0.0;
    for (const auto& layer : effect.Layers)
        end = std::max(end, static_cast<double>(layer.Start + layer.Length + layer.Tone.Envelope.Release));
    end += EchoTail(effect.Echo);
    Rendered rendered{.SampleRate = sampleRate};
    // Sized for the latest layer end, release included, plus the echo tail, since RenderTone drops
    // whatever falls past the end.
    rendered.Samples.assign(static_cast<std::size_t>(std::ceil(end * sampleRate)), 0.0f);
    for (std::size_t i = 0; i < effect.Layers.size(); ++i) {
        const Layer& layer = effect.Layers[i];
        // The layer's index salts the seed, so two noise layers with the same seed still differ.
        RenderTone(layer.Tone, layer.Frequency, layer.Length, sampleRate, rendered.Samples,
                   std::llround(layer.Start * sampleRate), false,
                   MixSeed(layer.Tone.Seed, static_cast<std::uint32_t>(i)));
    }
    ApplyEcho(effect.Echo, rendered.Samples, sampleRate, false);
    // The last sample is multiplied by 0, so the sound ends at exactly 0. The fade follows the
    // echo, which would otherwise write over it, and precedes Finish, so the level is set on the
    // faded sound.
    const auto fade = std::min(rendered.Samples.size(), static_cast<std::size_t>(EndFade * sampleRate));
    for (std::size_t i = 0; i < fade; ++i)
        rendered.Samples[rendered.Samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    Finish(rendered.Samples, effect.Gain, effect.Loudness, sampleRate);
    return rendered;
}

// The longest track sets the length of the loop; RenderTrack repeats shorter ones within it.
std::size_t MusicSteps(const Music& music) {
    std::size_t steps = 0;
    for (const auto& track : music.Tracks)
        steps = std::max(steps, track.Steps.size());
    return steps;
}

// A tempo of 120 with 4 steps per beat gives 60 / 120 / 4 = 0.125 s.
double StepSeconds(const Music& music) { return 60.0 / music.Tempo / music.StepsPerBeat; }

void RenderTrack(const Track& track, const Music& music, int sampleRate, std::vector<float>& out) {
    const std::size_t steps = MusicSteps(music);
    const double stepSeconds = StepSeconds(music);
    // Each step is rounded from the start of the track, so rounding errors do not add up: at 0.125
    // s and 44100 Hz the steps begin at 0, 5513 and 11025.
    const auto sampleAt = [&](std::size_t step) { return std::llround(step * stepSeconds * sampleRate); };
    std::uint32_t noteCount = 0;
    for (std::size_t s = 0; s < steps; ++s) {
        const Step& step = track.Steps[s % track.Steps.size()];
        if (step.Kind != StepKind::Play) continue;
        // Counts this step and the Hold steps after it, going round the end of the pattern: "C4 -
        // - ." gives 3. The bound ends the search when nothing but holds follows.
        std::size_t held = 1;
        while (held < steps && track.Steps[(s + held) % track.Steps.size()].Kind == StepKind::Hold)
            ++held;
        for (const auto& token : step.Tokens) {
            // The count goes up for each token, chord notes included, so repeated noise notes get
            // different seeds.
            const std::uint32_t seed = MixSeed(track.Instrument.Seed, ++noteCount);
            // Hits are looked up first, so a hit named like a note hides that note. A hit sounds
            // for its own Length; held steps and Gate apply to notes alone.
            if (auto hit = track.Hits.find(token); hit != track.Hits.end()) {
                const Layer& layer = hit->second;
                RenderTone(layer.Tone, layer.Frequency, layer.Length, sampleRate, out,
                           sampleAt(s) + std::llround(layer.Start * sampleRate), true, MixSeed(layer.Tone.Seed, seed));
            } else if (auto note = NoteNumber(token)) {
                const double frequency = NoteFrequency(*note) * std::exp2(track.Transpose / 12.0);
                // Three steps of 0.125 s at a Gate of 0.8 are held for 0.3 s, and the instrument's
                // release follows after that.
                RenderTone(track.Instrument, frequency, held * stepSeconds * track.Gate, sampleRate, out, sampleAt(s),
                           true, seed);
            }
        }
    }
}

Rendered RenderMusic(const Music& music, int sampleRate) {
    Rendered rendered{.SampleRate = sampleRate, .Loops = true};
    const std::size_t steps = MusicSteps(music);
    if (steps == 0) return rendered;
    rendered.Samples.assign(static_cast<std::size_t>(std::llround(steps * StepSeconds(music) * sampleRate)), 0.0f);
    // One scratch buffer, cleared for each track, so that a track's echo repeats that track alone.
    std::vector<float> track(rendered.Samples.size());
    for (const auto& each : music.Tracks) {
        // RenderTrack takes step numbers modulo the track's length, which must not be 0.
        if (each.Steps.empty()) continue;
        std::fill(track.begin(), track.end(), 0.0f);
        RenderTrack(each, music, sampleRate, track);
        ApplyEcho(each.Echo, track, sampleRate, true);
        for (std::size_t i = 0; i < track.size(); ++i)
            rendered.Samples[i] += track[i] * each.Volume;
    }
    Finish(rendered.Samples, music.Gain, music.Loudness, sampleRate);
    return rendered;
}

// Appends a line for each broken rule and goes on, so that one run reports them together.
void CheckTone(const Tone& tone, const std::string& where, std::vector<std::string>& problems) {
    const auto& e = tone.Envelope;
    if (e.Attack < 0 || e.Decay < 0 || e.Release < 0 || e.Attack > 10 || e.Decay > 10 || e.Release > 10)
        problems.push_back(where + ": envelope times must be between 0 and 10 seconds");
    if (e.Sustain < 0 || e.Sustain > 1) problems.push_back(where + ": sustain must be between 0 and 1");
    if (tone.Duty <= 0 || tone.Duty >= 1) problems.push_back(where + ": duty must be between 0 and 1");
    if (tone.Volume < 0 || tone.Volume > 4) problems.push_back(where + ": volume must be between 0 and 4");
    if (std::abs(tone.Sweep) > 96) problems.push_back(where + ": sweep must stay within 96 semitones");
    // A missing CutoffTo counts as 1 here, so only one that was given can fail.
    if (tone.Filter.Kind != FilterKind::None &&
        (tone.Filter.Cutoff <= 0 || tone.Filter.CutoffTo.value_or(1.0f) <= 0 || tone.Filter.Resonance <= 0))
        problems.push_back(where + ": filter cutoff and resonance must be above 0");
    if (!tone.Arpeggio.empty() && tone.ArpeggioStep <= 0) problems.push_back(where + ": arpeggio step must be above 0");
}

void CheckLayer(const Layer& layer, const std::string& where, int sampleRate, std::vector<std::string>& problems) {
    CheckTone(layer.Tone, where, problems);
    // Noise draws at most one value per sample, so its frequency may reach the sample rate; the
    // other waves stop at half of it.
    const float highest = layer.Tone.Wave == Wave::Noise ? static_cast<float>(sampleRate) : sampleRate / 2.0f;
    if (layer.Frequency <= 0 || layer.Frequency > highest)
        problems.push_back(fmt::format("{}: frequency must be above 0 and at most {} Hz", where, highest));
    if (layer.Start < 0 || layer.Length <= 0 || layer.Start + layer.Length > MaxSeconds)
        problems.push_back(where + ": start must be 0 or more and length above 0");
}

void CheckEcho(const Echo& echo, const std::string& where, std::vector<std::string>& problems) {
    if (echo.Delay < 0 || echo.Delay > 2 || echo.Feedback < 0 || echo.Feedback > 0.95f || echo.Mix < 0 || echo.Mix > 1)
        problems.push_back(where + ": echo delay must be 0 to 2 s, feedback 0 to 0.95 and mix 0 to 1");
}

} // namespace

// Each token between spaces is one step, and a lone | is skipped. "C4+E4 - . | G3" gives a Play
// with two tokens, a Hold, a Rest and a Play.
std::vector<Step> ParsePattern(std::string_view pattern) {
    std::vector<Step> steps;
    std::size_t at = 0;
    while (at < pattern.size()) {
        while (at < pattern.size() && std::isspace(static_cast<unsigned char>(pattern[at])))
            ++at;
        std::size_t end = at;
        while (end < pattern.size() && !std::isspace(static_cast<unsigned char>(pattern[end])))
            ++end;
        const std::string_view token = pattern.substr(at, end - at);
        at = end;
        if (token.empty() || token == "|") continue;
        if (token == ".") {
            steps.push_back({StepKind::Rest, {}});
        } else if (token == "-") {
            steps.push_back({StepKind::Hold, {}});
        } else {
            Step step{StepKind::Play, {}};
            std::size_t from = 0;
            // Running up to and including the size keeps the empty token after a trailing +, which
            // is no note name, instead of dropping it.
            while (from <= token.size()) {
                const std::size_t plus = std::min(token.find('+', from), token.size());
                step.Tokens.emplace_back(token.substr(from, plus - from));
                from = plus + 1;
            }
            steps.push_back(std::move(step));
        }
    }
    return steps;
}

// A4 is (4 + 1) * 12 + 9 = 69, Bb3 is 4 * 12 + 11 - 1 = 58 and C-1 is 0. The letter may be lower
// case; the octave is a single digit, with an optional minus.
std::optional<int> NoteNumber(std::string_view name) {
    static constexpr int Offsets[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int note = Offsets[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++note;
        ++at;
    } else if (name[at] == 'b') {
        --note;
        ++at;
    }
    const std::string_view octaveText = name.substr(at);
    if (octaveText.empty()) return std::nullopt;
    bool negative = octaveText[0] == '-';
    const std::string_view digits = octaveText.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 1 || !std::isdigit(static_cast<unsigned char>(digits[0])))
        return std::nullopt;
    const int octave = (digits[0] - '0') * (negative ? -1 : 1);
    const int number = (octave + 1) * 12 + note;
    // G9 is 127, the highest accepted; G#9 would be 128 and is refused.
    if (number < 0 || number > 127) return std::nullopt;
    return number;
}

// Note 69 is 440 Hz and 12 notes double the frequency, so note 81 gives 880.
float NoteFrequency(int note) { return static_cast<float>(440.0 * std::exp2((note - 69) / 12.0)); }

std::vector<std::string> Validate(const Recipe& recipe) {
    std::vector<std::string> problems;
    if (recipe.SampleRate < 8000 || recipe.SampleRate > 96000)
        problems.push_back("sample rate must be between 8000 and 96000");
    if (const auto* effect = std::get_if<Effect>(&recipe.Sound)) {
        if (effect->Layers.empty()) problems.push_back("an effect needs at least one layer");
        for (std::size_t i = 0; i < effect->Layers.size(); ++i)
            CheckLayer(effect->Layers[i], fmt::format("layers[{}]", i), recipe.SampleRate, problems);
        CheckEcho(effect->Echo, "echo", problems);
        return problems;
    }
    const auto& music = std::get<Music>(recipe.Sound);
    if (music.Tempo < 30 || music.Tempo > 300) problems.push_back("tempo must be between 30 and 300");
    if (music.StepsPerBeat < 1 || music.StepsPerBeat > 16) problems.push_back("steps per beat must be 1 to 16");
    // The length is computed only once Tempo and StepsPerBeat are known to be usable, because
    // StepSeconds divides by both; bad values have been reported above.
    if (MusicSteps(music) == 0)
        problems.push_back("music needs at least one track with steps");
    else if (music.Tempo >= 30 && music.StepsPerBeat >= 1 && MusicSteps(music) * StepSeconds(music) > MaxSeconds)
        problems.push_back(fmt::format("music may last at most {} seconds", MaxSeconds));
    for (std::size_t t = 0; t < music.Tracks.size(); ++t) {
        const Track& track = music.Tracks[t];
        const std::string where = fmt::format("tracks[{}]", t);
        CheckTone(track.Instrument, where, problems);
        CheckEcho(track.Echo, where, problems);
        if (track.Gate <= 0 || track.Gate > 1) problems.push_back(where + ": gate must be above 0 and at most 1");
        for (const auto& [name, layer] : track.Hits)
            CheckLayer(layer, where + ".hits." + name, recipe.SampleRate, problems);
        // Rests and holds from ParsePattern carry no tokens and pass. Steps are reported counting
        // from 1, tracks from 0.
        for (std::size_t s = 0; s < track.Steps.size(); ++s)
            for (const auto& token : track.Steps[s].Tokens)
                if (!track.Hits.contains(token) && !NoteNumber(token))
                    problems.push_back(
                        fmt::format("{} step {}: '{}' is neither a note nor a hit", where, s + 1, token));
    }
    return problems;
}

// Whatever is not an Effect is taken as Music; std::get would throw for any other alternative.
Rendered Render(const Recipe& recipe) {
    if (const auto* effect = std::get_if<Effect>(&recipe.Sound)) return RenderEffect(*effect, recipe.SampleRate);
    return RenderMusic(std::get<Music>(recipe.Sound), recipe.SampleRate);
}

} // namespace engine::synth
