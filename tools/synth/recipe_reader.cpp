#include "recipe_reader.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <set>

// TODO(engine/json): read the recipe as records through engine::json once it lands.

namespace synthtool {
namespace {

using Json = nlohmann::json;
using namespace engine::synth;

// Reads the members of one object, reporting wrong types and members it does not know (a typo would otherwise be
// silently ignored and the sound quietly wrong).
class Members {
public:
    Members(const Json& object, std::string path, std::vector<std::string>& errors, const std::string& file)
        : object_(object), path_(std::move(path)), errors_(errors), file_(file) {
        if (!object_.is_object()) Fail("", "must be an object");
    }
    ~Members() {
        if (!object_.is_object()) return;
        for (const auto& [key, value] : object_.items())
            if (!known_.contains(key)) Fail(key, "is not a member of this kind of object");
    }

    const Json* Find(const std::string& key) {
        known_.insert(key);
        if (!object_.is_object()) return nullptr;
        const auto found = object_.find(key);
        return found == object_.end() ? nullptr : &*found;
    }

    void Number(const std::string& key, float& out) {
        if (const Json* value = Find(key)) {
            if (value->is_number())
                out = value->get<float>();
            else
                Fail(key, "must be a number");
        }
    }
    void Integer(const std::string& key, int& out) {
        if (const Json* value = Find(key)) {
            if (value->is_number_integer())
                out = value->get<int>();
            else
                Fail(key, "must be a whole number");
        }
    }
    void Bool(const std::string& key, bool& out) {
        if (const Json* value = Find(key)) {
            if (value->is_boolean())
                out = value->get<bool>();
            else
                Fail(key, "must be true or false");
        }
    }
    template <class E>
    void Choice(const std::string& key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
        const Json* value = Find(key);
        if (!value) return;
        if (value->is_string())
            for (const auto& [name, choice] : names)
                if (value->get<std::string>() == name) {
                    out = choice;
                    return;
                }
        std::string allowed;
        for (const auto& [name, choice] : names)
            allowed += (allowed.empty() ? "" : ", ") + std::string(name);
        Fail(key, "must be one of " + allowed);
    }
    std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    void Fail(const std::string& key, const std::string& what) {
        errors_.push_back(
            fmt::format("{}: {}: {}", file_, key.empty() ? (path_.empty() ? "(top)" : path_) : Path(key), what));
    }
    std::vector<std::string>& Errors() { return errors_; }
    const std::string& File() const { return file_; }

private:
    const Json& object_;
    std::string path_;
    std::vector<std::string>& errors_;
    const std::string& file_;
    std::set<std::string> known_;
};

void ReadEnvelope(Members& parent, Envelope& envelope) {
    const Json* value = parent.Find("envelope");
    if (!value) return;
    Members members(*value, parent.Path("envelope"), parent.Errors(), parent.File());
    members.Number("attack", envelope.Attack);
    members.Number("decay", envelope.Decay);
    members.Number("sustain", envelope.Sustain);
    members.Number("release", envelope.Release);
}

void ReadFilter(Members& parent, Filter& filter) {
    const Json* value = parent.Find("filter");
    if (!value) return;
    Members members(*value, parent.Path("filter"), parent.Errors(), parent.File());
    members.Choice(
        "type", filter.Kind,
        {{"lowpass", FilterKind::LowPass}, {"highpass", FilterKind::HighPass}, {"bandpass", FilterKind::BandPass}});
    members.Number("cutoff", filter.Cutoff);
    float to = 0;
    if (members.Find("cutoffTo")) {
        members.Number("cutoffTo", to);
        filter.CutoffTo = to;
    }
    members.Number("resonance", filter.Resonance);
}

void ReadEcho(Members& parent, Echo& echo) {
    const Json* value = parent.Find("echo");
    if (!value) return;
    Members members(*value, parent.Path("echo"), parent.Errors(), parent.File());
    members.Number("delay", echo.Delay);
    members.Number("feedback", echo.Feedback);
    members.Number("mix", echo.Mix);
}

void ReadTone(Members& members, Tone& tone) {
    members.Choice("wave", tone.Wave,
                   {{"sine", Wave::Sine},
                    {"square", Wave::Square},
                    {"saw", Wave::Saw},
                    {"triangle", Wave::Triangle},
                    {"noise", Wave::Noise}});
    members.Number("duty", tone.Duty);
    members.Number("volume", tone.Volume);
    members.Number("detune", tone.Detune);
    members.Number("sweep", tone.Sweep);
    members.Number("sweepTime", tone.SweepTime);
    members.Choice("curve", tone.Curve, {{"exponential", SweepCurve::Exponential}, {"linear", SweepCurve::Linear}});
    if (const Json* arpeggio = members.Find("arpeggio")) {
        if (!arpeggio->is_array())
            members.Fail("arpeggio", "must be a list of semitone offsets");
        else
            for (const auto& step : *arpeggio) {
                if (step.is_number())
                    tone.Arpeggio.push_back(step.get<float>());
                else
                    members.Fail("arpeggio", "must hold numbers only");
            }
    }
    members.Number("arpeggioStep", tone.ArpeggioStep);
    members.Bool("arpeggioLoops", tone.ArpeggioLoops);
    if (const Json* vibrato = members.Find("vibrato")) {
        Members inner(*vibrato, members.Path("vibrato"), members.Errors(), members.File());
        inner.Number("rate", tone.VibratoRate);
        inner.Number("depth", tone.VibratoDepth);
    }
    ReadEnvelope(members, tone.Envelope);
    ReadFilter(members, tone.Filter);
    int seed = static_cast<int>(tone.Seed);
    members.Integer("seed", seed);
    tone.Seed = static_cast<std::uint32_t>(seed);
}

Layer ReadLayer(const Json& value, const std::string& path, Members& parent) {
    Layer layer;
    Members members(value, path, parent.Errors(), parent.File());
    ReadTone(members, layer.Tone);
    members.Number("freq", layer.Frequency);
    if (const Json* note = members.Find("note")) {
        const auto number = note->is_string() ? NoteNumber(note->get<std::string>()) : std::nullopt;
        if (number)
            layer.Frequency = NoteFrequency(*number);
        else
            members.Fail("note", "must be a note name such as \"A4\" or \"C#5\"");
    }
    members.Number("start", layer.Start);
    members.Number("length", layer.Length);
    return layer;
}

std::vector<Step> ReadPattern(Members& members) {
    const Json* value = members.Find("pattern");
    if (!value) {
        members.Fail("pattern", "is missing");
        return {};
    }
    std::string text;
    if (value->is_string()) {
        text = value->get<std::string>();
    } else if (value->is_array()) {
        for (const auto& bar : *value) {
            if (bar.is_string())
                text += bar.get<std::string>() + " ";
            else
                members.Fail("pattern", "must be a text or a list of texts");
        }
    } else {
        members.Fail("pattern", "must be a text or a list of texts");
    }
    return ParsePattern(text);
}

Music ReadMusic(Members& top) {
    Music music;
    top.Number("tempo", music.Tempo);
    top.Integer("stepsPerBeat", music.StepsPerBeat);
    top.Number("gain", music.Gain);
    const Json* tracks = top.Find("tracks");
    if (!tracks->is_array()) {
        top.Fail("tracks", "must be a list");
        return music;
    }
    for (std::size_t i = 0; i < tracks->size(); ++i) {
        const std::string path = fmt::format("tracks[{}]", i);
        Members members((*tracks)[i], path, top.Errors(), top.File());
        Track track;
        members.Find("name"); // for the reader of the recipe only
        if (const Json* instrument = members.Find("instrument")) {
            Members inner(*instrument, path + ".instrument", top.Errors(), top.File());
            ReadTone(inner, track.Instrument);
        }
        if (const Json* hits = members.Find("hits")) {
            if (!hits->is_object())
                members.Fail("hits", "must map hit names to sounds");
            else
                for (const auto& [name, hit] : hits->items())
                    track.Hits.emplace(name, ReadLayer(hit, path + ".hits." + name, members));
        }
        members.Number("volume", track.Volume);
        members.Number("transpose", track.Transpose);
        members.Number("gate", track.Gate);
        ReadEcho(members, track.Echo);
        track.Steps = ReadPattern(members);
        music.Tracks.push_back(std::move(track));
    }
    return music;
}

Effect ReadEffect(Members& top) {
    Effect effect;
    top.Number("gain", effect.Gain);
    ReadEcho(top, effect.Echo);
    const Json* layers = top.Find("layers");
    if (!layers || !layers->is_array()) {
        top.Fail("layers", "must be a list of layers (or give \"tracks\" for music)");
        return effect;
    }
    for (std::size_t i = 0; i < layers->size(); ++i)
        effect.Layers.push_back(ReadLayer((*layers)[i], fmt::format("layers[{}]", i), top));
    return effect;
}

} // namespace

std::optional<Recipe> ReadRecipe(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    const Json document = Json::parse(text, nullptr, false, true);
    if (document.is_discarded()) {
        errors.push_back(file + ": not valid JSON");
        return std::nullopt;
    }
    Recipe recipe;
    {
        Members top(document, "", errors, file);
        top.Integer("sampleRate", recipe.SampleRate);
        top.Find("about"); // a line for the people who edit the recipe
        if (top.Find("tracks"))
            recipe.Sound = ReadMusic(top);
        else
            recipe.Sound = ReadEffect(top);
    }
    for (const auto& problem : Validate(recipe))
        errors.push_back(file + ": " + problem);
    if (!errors.empty()) return std::nullopt;
    return recipe;
}

} // namespace synthtool
