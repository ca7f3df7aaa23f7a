// Renders the game's sound effects and looping music from short recipes. The build runs it over every recipe
// (tools/synth), so no recorded sound ships with the game. The same recipe always renders the same samples.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };
// How a pitch sweep moves: evenly in semitones (Exponential, as the ear hears) or evenly in hertz.
enum class SweepCurve { Exponential, Linear };

// Seconds, except Sustain: the level (0..1) held from the end of the decay until the note is released.
struct Envelope {
    float Attack = 0.005f;
    float Decay = 0.08f;
    float Sustain = 0.7f;
    float Release = 0.06f;
};

struct Filter {
    FilterKind Kind = FilterKind::None;
    float Cutoff = 2000.0f;        // hertz
    std::optional<float> CutoffTo; // hertz; the cutoff glides there over the whole sound
    float Resonance = 0.707f;      // Q; higher rings at the cutoff
};

// A feedback delay: each repeat comes Delay seconds later at Feedback times the level of the one before.
struct Echo {
    float Delay = 0.0f; // 0: none
    float Feedback = 0.35f;
    float Mix = 0.3f;
};

// One oscillator voice and what shapes it.
struct Tone {
    synth::Wave Wave = synth::Wave::Sine;
    float Duty = 0.5f; // share of the cycle a square wave spends high
    float Volume = 1.0f;
    float Detune = 0.0f;    // cents
    float Sweep = 0.0f;     // semitones travelled from the start pitch...
    float SweepTime = 0.0f; // ...over this many seconds (0: over the held part of the note)
    SweepCurve Curve = SweepCurve::Exponential;
    std::vector<float> Arpeggio; // semitone offsets, stepped through in turn
    float ArpeggioStep = 0.06f;  // seconds per offset
    bool ArpeggioLoops = false;  // false: stay on the last offset
    float VibratoRate = 0.0f;    // hertz
    float VibratoDepth = 0.0f;   // semitones
    synth::Envelope Envelope;
    synth::Filter Filter;
    std::uint32_t Seed = 1; // the noise of a Noise wave
};

// A tone at a pitch, at a moment of an effect.
struct Layer {
    synth::Tone Tone;
    float Frequency = 440.0f; // hertz; for noise, how often a new random value is taken
    float Start = 0.0f;       // seconds
    float Length = 0.1f;      // seconds the note is held before its release
};

struct Effect {
    std::vector<Layer> Layers;
    float Gain = 0.8f;
    // When set, the gain is chosen so that the effect plays this loud (LUFS, engine/audio/loudness.h) and Gain is
    // not used.
    std::optional<float> Loudness;
    synth::Echo Echo;
};

enum class StepKind { Rest, Hold, Play };

// One step of a pattern: a rest, a hold of what sounds, or notes (or hit names) that start here.
struct Step {
    StepKind Kind = StepKind::Rest;
    std::vector<std::string> Tokens;
};

struct Track {
    Tone Instrument;                   // the voice of its notes (melodic tracks)
    std::map<std::string, Layer> Hits; // percussion: a pattern token names one of these instead of a note
    float Volume = 1.0f;
    float Transpose = 0.0f; // semitones
    float Gate = 0.9f;      // share of its steps a note is held before its release
    synth::Echo Echo;
    std::vector<Step> Steps; // repeated to fill the length of the music
};

struct Music {
    float Tempo = 120.0f; // beats per minute
    int StepsPerBeat = 4;
    float Gain = 0.7f;
    std::optional<float> Loudness; // as for an effect
    std::vector<Track> Tracks;
};

struct Recipe {
    std::string Name;
    int SampleRate = 44100;
    std::variant<Effect, Music> Sound;
};

struct Rendered {
    int SampleRate = 0;
    std::vector<float> Samples; // mono, within [-1, 1]
    bool Loops = false;         // music: the end runs seamlessly into the start
};

// Whitespace-separated tokens, "|" between bars ignored: "." rest, "-" hold, anything else notes or hits that start,
// joined by "+" for a chord ("C4+E4+G4").
std::vector<Step> ParsePattern(std::string_view pattern);

// MIDI note number of a name such as "A4" (69), "C#5", "Bb3", "C-1"; nothing for anything else.
std::optional<int> NoteNumber(std::string_view name);
float NoteFrequency(int note);

// Problems that would make the recipe render wrongly (unknown notes and hits, lengths out of range); empty when fine.
std::vector<std::string> Validate(const Recipe& recipe);

// The recipe's samples. An effect ends when its last layer and echo have died away; music lasts exactly its pattern.
Rendered Render(const Recipe& recipe);

} // namespace engine::synth
