/*
 * Renders small recipes and checks the samples by measurement: length, peak, mean and loudness
 * rather than stored reference audio. MakeLayer and Held build the layers, Peak and Mean measure
 * them, and the library's own Loudness function judges the loudness target. Further tests cover
 * what surrounds rendering: the pattern parser, note names, recipe validation and the WAV encoder
 * and decoder. Recipes expected to be valid for the broad effect and music tests go through
 * Validate before Render, so a bad recipe shows up as such and not as odd sound.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/loudness.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav.h"

namespace synth = engine::synth;

namespace {

// Start and length are in seconds, frequency in hertz. Everything else keeps the Layer defaults,
// which callers then override field by field.
synth::Layer MakeLayer(synth::Wave wave, float frequency, float start, float length) {
    synth::Layer layer;
    layer.Tone.Wave = wave;
    layer.Frequency = frequency;
    layer.Start = start;
    layer.Length = length;
    return layer;
}

// Every oscillator, a sweep, an arpeggio, vibrato, each filter and an echo: the whole of the effect renderer.
synth::Recipe EveryFeature() {
    synth::Effect effect;
    auto sine = MakeLayer(synth::Wave::Sine, 440, 0, 0.1f);
    sine.Tone.Sweep = 12;
    sine.Tone.VibratoRate = 20;
    sine.Tone.VibratoDepth = 0.5f;
    auto square = MakeLayer(synth::Wave::Square, 660, 0.05f, 0.1f);
    square.Tone.Duty = 0.25f;
    square.Tone.Arpeggio = {0, 4, 7};
    square.Tone.Filter = {synth::FilterKind::LowPass, 3000, 500, 0.9f};
    auto saw = MakeLayer(synth::Wave::Saw, 220, 0.1f, 0.05f);
    // The other layers leave the curve at its default, so this one is what brings in the linear
    // sweep.
    saw.Tone.Curve = synth::SweepCurve::Linear;
    saw.Tone.Sweep = -5;
    saw.Tone.Filter = {synth::FilterKind::HighPass, 400};
    auto triangle = MakeLayer(synth::Wave::Triangle, 330, 0, 0.2f);
    auto noise = MakeLayer(synth::Wave::Noise, 44100, 0, 0.05f);
    noise.Tone.Filter = {synth::FilterKind::BandPass, 2000, 4000, 1.5f};
    effect.Layers = {sine, square, saw, triangle, noise};
    effect.Echo = {.Delay = 0.05f, .Feedback = 0.4f, .Mix = 0.3f};
    return {.Name = "every", .Sound = effect};
}

// Largest distance from zero on either side; an empty buffer gives 0.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

} // namespace

TEST(Synth, SameRecipeGivesTheSameSamplesWithinRange) {
    const auto recipe = EveryFeature();
    ASSERT_TRUE(synth::Validate(recipe).empty());
    const auto first = synth::Render(recipe);
    const auto second = synth::Render(recipe);
    // Exact equality, not a tolerance: the noise layer too must come out the same on each render.
    EXPECT_EQ(first.Samples, second.Samples);
    EXPECT_FALSE(first.Loops);
    // The triangle ends last (0.2 s held + 0.06 s release); the echo then rings until it is a thousandth as loud.
    const double seconds = static_cast<double>(first.Samples.size()) / first.SampleRate;
    // The lower bound fails if the echo tail is cut off. At feedback 0.4 about eight repeats of
    // 0.05 s reach a thousandth (0.4^8 is roughly 0.0007), adding some 0.4 s, well inside the two
    // seconds allowed.
    EXPECT_GT(seconds, 0.26);
    EXPECT_LT(seconds, 0.26 + 2.0);
    EXPECT_LE(Peak(first.Samples), 1.0f);
    EXPECT_GT(Peak(first.Samples), 0.1f);
    EXPECT_EQ(first.Samples.back(), 0.0f); // faded to silence, no click at the end
}

TEST(Synth, LoudRecipesAreScaledBelowFullScale) {
    synth::Effect effect;
    // Six squares at volume 4 could add up to about 24 times full scale where their peaks meet, so
    // the renderer has to step in.
    for (int i = 0; i < 6; ++i) {
        auto layer = MakeLayer(synth::Wave::Square, 110.0f * (i + 1), 0, 0.2f);
        layer.Tone.Volume = 4;
        effect.Layers.push_back(layer);
    }
    effect.Gain = 1;
    const auto rendered = synth::Render({.Sound = effect});
    // The ceiling is 0.98, with a hair of room for float rounding. The lower bound below shows
    // that the mix is brought down to the ceiling and not far under it.
    EXPECT_LE(Peak(rendered.Samples), 0.98f + 1e-6f);
    EXPECT_GT(Peak(rendered.Samples), 0.9f);
}

TEST(Synth, ALoudnessTargetIsReachedAndThePeaksItPushesUpAreLimitedNotTheWholeSound) {
    // A soft tone with one sharp click on it: scaling the whole sound to keep the click under the headroom would
    // leave it far below its target, so the click is limited and the tone keeps its level.
    synth::Effect effect;
    auto tone = MakeLayer(synth::Wave::Sine, 440, 0, 0.6f);
    tone.Tone.Volume = 0.05f;
    auto click = MakeLayer(synth::Wave::Square, 2000, 0.3f, 0.004f);
    click.Tone.Envelope = {.Attack = 0.0005f, .Decay = 0.002f, .Sustain = 0, .Release = 0.002f};
    effect.Layers = {tone, click};
    // One target is quiet, the other ten units louder; both must be met within 0.25 while the peak
    // ceiling still holds.
    for (float target : {-23.0f, -13.0f}) {
        effect.Loudness = target;
        const auto rendered = synth::Render({.Sound = effect});
        EXPECT_NEAR(engine::audio::Loudness(rendered.Samples, rendered.SampleRate), target, 0.25) << target;
        EXPECT_LE(Peak(rendered.Samples), 0.98f + 1e-6f) << target;
    }
    // With the target cleared, gain and peak scaling alone set the level. The result stays under
    // -16, so the -13 reached above could not have come from scaling the whole sound.
    effect.Loudness.reset();
    effect.Gain = 8;
    const auto scaled = synth::Render({.Sound = effect});
    EXPECT_LT(engine::audio::Loudness(scaled.Samples, scaled.SampleRate), -16)
        << "without a target the click's peak scales the whole sound down";
}

TEST(Synth, MusicLastsItsPatternAndItsTailsRingIntoTheStart) {
    synth::Track track;
    track.Instrument.Wave = synth::Wave::Triangle;
    track.Instrument.Envelope.Release = 0.4f;
    // The note sits in the last of four steps. A step lasts 60 / 120 / 4 = 0.125 s, so C5 begins
    // at 0.375 s and its 0.4 s release has to run past the loop's end at 0.5 s.
    track.Steps = synth::ParsePattern(". . . C5");
    synth::Track drums;
    // Hits maps a pattern token to a layer, so "k" is played as this drum and not read as a note
    // name.
    drums.Hits["k"] = MakeLayer(synth::Wave::Sine, 100, 0, 0.05f);
    // Two steps beside the melody's four; the loop still lasts four steps.
    drums.Steps = synth::ParsePattern("k .");
    synth::Music music{.Tempo = 120, .StepsPerBeat = 4, .Tracks = {track, drums}};
    const synth::Recipe recipe{.SampleRate = 22050, .Sound = music};
    ASSERT_TRUE(synth::Validate(recipe).empty());

    const auto rendered = synth::Render(recipe);
    // Music is marked as looping, unlike the effect above, and 22050 * 0.5 gives the 11025 samples
    // checked below.
    EXPECT_TRUE(rendered.Loops);
    // Four sixteenths at 120 beats a minute: half a second.
    EXPECT_EQ(rendered.Samples.size(), 11025u);
    EXPECT_EQ(rendered.Samples, synth::Render(recipe).Samples);
    EXPECT_LE(Peak(rendered.Samples), 1.0f);
    // Without the drums, the start holds only the release of the last step's note, wrapped round.
    music.Tracks.pop_back();
    const auto melody = synth::Render({.SampleRate = 22050, .Sound = music});
    float startPeak = 0;
    // 2000 samples are about 0.09 s, inside the first 0.125 s step, which is a rest.
    for (std::size_t i = 0; i < 2000; ++i)
        startPeak = std::max(startPeak, std::abs(melody.Samples[i]));
    EXPECT_GT(startPeak, 0.01f);
}

TEST(Synth, PatternsAndNoteNames) {
    // Spaces and line breaks separate steps, the bar sign takes up no step, and a plus joins notes
    // that sound together: five steps in all.
    const auto steps = synth::ParsePattern("C4 - . | E4+G4\n k");
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].Kind, synth::StepKind::Play);
    EXPECT_EQ(steps[1].Kind, synth::StepKind::Hold);
    EXPECT_EQ(steps[2].Kind, synth::StepKind::Rest);
    EXPECT_EQ(steps[3].Tokens, (std::vector<std::string>{"E4", "G4"}));
    EXPECT_EQ(steps[4].Tokens, (std::vector<std::string>{"k"}));

    // The number is 12 * (octave + 1) plus the semitone within the octave, so A4 is 60 + 9 = 69
    // and Bb3 is 48 + 10 = 58. Results must lie in 0 to 127: G9 is the highest name here that
    // fits, while C10 would be 132 and Cb-1 would be -1. A name without an octave, or with a
    // letter outside A to G, has no number.
    const std::pair<const char*, std::optional<int>> names[] = {
        {"A4", 69},  {"C4", 60},           {"C#5", 73},         {"Bb3", 58},           {"C-1", 0},
        {"G9", 127}, {"H4", std::nullopt}, {"C", std::nullopt}, {"C10", std::nullopt}, {"Cb-1", std::nullopt},
        {"Ab-1", 8}, {"k", std::nullopt}};
    for (const auto& [name, number] : names)
        EXPECT_EQ(synth::NoteNumber(name), number) << name;
    EXPECT_FLOAT_EQ(synth::NoteFrequency(69), 440.0f);
    // Nine semitones below A4: 440 * 2^(-9/12) is about 261.63.
    EXPECT_NEAR(synth::NoteFrequency(60), 261.63f, 0.01f);
}

TEST(Synth, ValidationNamesWhatIsWrong) {
    synth::Track track;
    // X9 is no note, and k has no entry in Hits for this track, so both are reported. C4 and the
    // rest are fine.
    track.Steps = synth::ParsePattern("C4 X9 . k");
    track.Instrument.Envelope.Sustain = 1.5f;
    const synth::Recipe music{.Sound = synth::Music{.Tracks = {track}}};
    const auto problems = synth::Validate(music);
    // Validate gathers the problems instead of stopping at the first, the instrument's before
    // those of the steps. The ASSERT also guards the indexing below.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("sustain"), std::string::npos);
    EXPECT_NE(problems[1].find("'X9'"), std::string::npos);
    EXPECT_NE(problems[2].find("'k'"), std::string::npos);

    auto layer = MakeLayer(synth::Wave::Sine, 30000, 0, 0);
    const synth::Recipe effect{.Sound = synth::Effect{.Layers = {layer}}};
    EXPECT_EQ(synth::Validate(effect).size(), 2u); // above the Nyquist frequency, and no length
    // An effect without layers is itself a problem.
    EXPECT_FALSE(synth::Validate({.Sound = synth::Effect{}}).empty());
}

TEST(Wav, RoundTripAndDamagedFiles) {
    // Covers rounding and clamping: 0.5 * 32767 = 16383.5 becomes 16384, and 2.0 is held at 32767.
    // Scaling is symmetric, so -1 gives -32767 and not -32768.
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
    const auto file = engine::EncodeWav(samples, 22050);
    std::string error;
    const auto pcm = engine::DecodeWav(file, error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->SampleRate, 22050);
    EXPECT_EQ(pcm->Channels, 1);
    EXPECT_EQ(pcm->Samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767}));

    auto truncated = file;
    // Six 16-bit samples take 12 bytes; the 9 that remain hold four whole samples and a stray
    // byte, which is dropped.
    truncated.resize(truncated.size() - 3); // the last sample and a half are lost; the rest reads
    const auto partial = engine::DecodeWav(truncated, error);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Frames(), 4u);

    auto garbage = file;
    // Offset 8 is where the WAVE tag begins in a RIFF file.
    garbage[8] = std::byte{'X'};
    EXPECT_FALSE(engine::DecodeWav(garbage, error));
    // Twenty bytes end before the fields of the format chunk, so there is no sample format to
    // read.
    EXPECT_FALSE(engine::DecodeWav(std::span(file).first(20), error));
    auto stereo = file;
    stereo[22] = std::byte{6}; // six channels
    EXPECT_FALSE(engine::DecodeWav(stereo, error));
    EXPECT_NE(error.find("channel"), std::string::npos);
}

namespace {

// Sums in double so that tens of thousands of small floats do not lose precision. The buffer must
// not be empty, or this is 0 / 0.
double Mean(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples)
        sum += s;
    return sum / static_cast<double>(samples.size());
}

// Replaces the layer's envelope with a nearly instant attack, full sustain and no release, so the
// measurements see the bare waveform. Volume 0.5 at gain 1 is why the noise test looks for swings
// just inside 0.5.
synth::Recipe Held(synth::Layer layer) {
    layer.Tone.Envelope = {.Attack = 0.0001f, .Decay = 0.0f, .Sustain = 1.0f, .Release = 0.0f};
    layer.Tone.Volume = 0.5f;
    return {.Sound = synth::Effect{.Layers = {layer}, .Gain = 1}};
}

} // namespace

// Narrow pulses are centred on zero like the rest: an offset would thump at every note's start and end.
TEST(Synth, PulsesOfEveryWidthAreCentred) {
    // An uncorrected pulse between -1 and 1 averages 2 * duty - 1: at 0.125 that is -0.75, or
    // -0.375 at half volume, far outside the tolerance. The odd half period in 220.5 shifts the
    // mean by only about a thousandth.
    for (const float duty : {0.125f, 0.25f, 0.5f, 0.8f}) {
        auto pulse = MakeLayer(synth::Wave::Square, 441, 0, 0.5f);
        pulse.Tone.Duty = duty;
        const auto rendered = synth::Render(Held(pulse));
        EXPECT_NEAR(Mean(rendered.Samples), 0.0, 0.005) << duty;
    }
}

// Noise must swing evenly about zero at every grain; an offset turns every filtered hiss into a one-sided thump.
TEST(Synth, NoiseIsCentredAndFillsTheRange) {
    // A fine and a coarse grain. At 4000 a second, half a second holds about 2000 random values,
    // whose average strays further than a pulse's, hence the wider tolerance of 0.02.
    for (const float rate : {44100.0f, 4000.0f}) {
        const auto rendered = synth::Render(Held(MakeLayer(synth::Wave::Noise, rate, 0, 0.5f)));
        // Both start at zero, so noise lying on one side of it would leave one of them there and
        // fail the bounds below.
        float low = 0, high = 0;
        for (float s : rendered.Samples) {
            low = std::min(low, s);
            high = std::max(high, s);
        }
        EXPECT_NEAR(Mean(rendered.Samples), 0.0, 0.02) << rate;
        EXPECT_LT(low, -0.45f) << rate;
        EXPECT_GT(high, 0.45f) << rate;
        EXPECT_LE(high, 0.5f) << rate;
    }
}
