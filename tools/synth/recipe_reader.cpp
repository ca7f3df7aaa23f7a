/*
 * Turns the JSON text of a sound recipe into the synthesiser's structures, gathering problems as
 * it goes instead of stopping at the first. Each JSON object is wrapped in a reader that remembers
 * which names were asked for and, when destroyed, reports the ones nobody asked for. All the
 * wrappers write to one shared list of errors, and nested ones extend the path of their parent so
 * that a message names the exact member. A recipe with tracks is read as music, any other as an
 * effect made of layers. The caller gets a recipe only if the list is still empty after the final
 * validation.
 */
#include "recipe_reader.h"

#include <fmt/format.h>

#include <set>

#include "engine/json/json.h"
#include "loudness_targets.h"

namespace synthtool {
namespace {

using engine::json::View;
using namespace engine::synth;

// Reads the members of one object, reporting wrong types and members it does not know (a typo would otherwise be
// silently ignored and the sound quietly wrong).
class Members {
public:
    // The error list and the file name are held by reference and must outlive this object. A value
    // that is not an object is reported once here; after that every Find comes back absent, so the
    // readers can run on without a check of their own.
    Members(View object, std::string path, std::vector<std::string>& errors, const std::string& file)
        : object_(object), path_(std::move(path)), errors_(errors), file_(file) {
        if (!object_.IsObject()) Fail("", "must be an object");
    }
    // The check for unknown names waits for the destructor because only then has every reader had
    // its turn. A new member must therefore be looked up through Find while this object lives,
    // even if its value is not used, or recipes that have it are refused.
    ~Members() {
        if (!object_.IsObject()) return;
        for (size_t i = 0; i < object_.Size(); ++i) {
            const std::string key(object_.Key(i));
            if (!known_.contains(key)) Fail(key, "is not a member of this kind of object");
        }
    }

    // The member of that name; absent (Present() false) when there is none.
    View Find(const std::string& key) {
        // The name is noted whether or not the member exists.
        known_.insert(key);
        return object_.IsObject() ? object_.Find(key) : View();
    }

    // An absent member leaves `out` as it was, so the default in the synthesiser's structure
    // stands. The same goes for a wrong type, which is reported as well. Integer, Bool and Choice
    // follow the same rule.
    void Number(const std::string& key, float& out) {
        if (const View value = Find(key); value.Present()) {
            if (value.IsNumber())
                out = static_cast<float>(value.Number());
            else
                Fail(key, "must be a number");
        }
    }
    void Integer(const std::string& key, int& out) {
        if (const View value = Find(key); value.Present()) {
            // The range is checked before narrowing to int, so 3000000000 is reported, not wrapped
            // to a negative number.
            if (const auto whole = value.IsInteger() ? value.Int() : std::nullopt;
                whole && *whole >= INT32_MIN && *whole <= INT32_MAX)
                out = static_cast<int>(*whole);
            else
                Fail(key, "must be a whole number");
        }
    }
    void Bool(const std::string& key, bool& out) {
        if (const View value = Find(key); value.Present()) {
            if (value.IsBool())
                out = value.Bool();
            else
                Fail(key, "must be true or false");
        }
    }
    // A value that is not a text and a text that is not in the list end in the same message, which
    // lists the names allowed, as in "must be one of exponential, linear".
    template <class E>
    void Choice(const std::string& key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
        const View value = Find(key);
        if (!value.Present()) return;
        if (value.IsString())
            for (const auto& [name, choice] : names)
                if (value.String() == name) {
                    out = choice;
                    return;
                }
        std::string allowed;
        for (const auto& [name, choice] : names)
            allowed += (allowed.empty() ? "" : ", ") + std::string(name);
        Fail(key, "must be one of " + allowed);
    }
    std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    // An empty key means the object itself. A message reads like "a.json: tracks[0].echo.mix: must
    // be a number", with "(top)" in place of the path for the outermost object.
    void Fail(const std::string& key, const std::string& what) {
        errors_.push_back(
            fmt::format("{}: {}: {}", file_, key.empty() ? (path_.empty() ? "(top)" : path_) : Path(key), what));
    }
    std::vector<std::string>& Errors() { return errors_; }
    const std::string& File() const { return file_; }

private:
    View object_;
    std::string path_;
    std::vector<std::string>& errors_;
    const std::string& file_;
    std::set<std::string> known_;
};

void ReadEnvelope(Members& parent, Envelope& envelope) {
    const View value = parent.Find("envelope");
    if (!value.Present()) return;
    // This wrapper ends with the function, so unknown names inside the envelope are reported on
    // return. The filter and the echo work the same way.
    Members members(value, parent.Path("envelope"), parent.Errors(), parent.File());
    members.Number("attack", envelope.Attack);
    members.Number("decay", envelope.Decay);
    members.Number("sustain", envelope.Sustain);
    members.Number("release", envelope.Release);
}

void ReadFilter(Members& parent, Filter& filter) {
    const View value = parent.Find("filter");
    if (!value.Present()) return;
    Members members(value, parent.Path("filter"), parent.Errors(), parent.File());
    members.Choice(
        "type", filter.Kind,
        {{"lowpass", FilterKind::LowPass}, {"highpass", FilterKind::HighPass}, {"bandpass", FilterKind::BandPass}});
    members.Number("cutoff", filter.Cutoff);
    float to = 0;
    // The end cutoff is assigned only when the recipe gives one; writing it regardless would set
    // it to 0 for filters that have none.
    if (members.Find("cutoffTo").Present()) {
        members.Number("cutoffTo", to);
        filter.CutoffTo = to;
    }
    members.Number("resonance", filter.Resonance);
}

void ReadEcho(Members& parent, Echo& echo) {
    const View value = parent.Find("echo");
    if (!value.Present()) return;
    Members members(value, parent.Path("echo"), parent.Errors(), parent.File());
    members.Number("delay", echo.Delay);
    members.Number("feedback", echo.Feedback);
    members.Number("mix", echo.Mix);
}

// Takes the caller's wrapper instead of making one, since a layer keeps its tone's members in the
// same object as its own freq, note, start and length. A second wrapper over that object would
// report those as unknown.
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
    if (const View arpeggio = members.Find("arpeggio"); arpeggio.Present()) {
        if (!arpeggio.IsArray())
            members.Fail("arpeggio", "must be a list of semitone offsets");
        else
            for (size_t i = 0; i < arpeggio.Size(); ++i) {
                // Each element that is not a number adds its own message, and the rest are still
                // read.
                if (const View step = arpeggio.At(i); step.IsNumber())
                    tone.Arpeggio.push_back(static_cast<float>(step.Number()));
                else
                    members.Fail("arpeggio", "must hold numbers only");
            }
    }
    members.Number("arpeggioStep", tone.ArpeggioStep);
    members.Bool("arpeggioLoops", tone.ArpeggioLoops);
    if (const View vibrato = members.Find("vibrato"); vibrato.Present()) {
        Members inner(vibrato, members.Path("vibrato"), members.Errors(), members.File());
        inner.Number("rate", tone.VibratoRate);
        inner.Number("depth", tone.VibratoDepth);
    }
    ReadEnvelope(members, tone.Envelope);
    ReadFilter(members, tone.Filter);
    // The seed passes through int because Integer reads nothing else. It starts from the present
    // value, so an absent member changes nothing, and -1 ends up as 4294967295.
    int seed = static_cast<int>(tone.Seed);
    members.Integer("seed", seed);
    tone.Seed = static_cast<std::uint32_t>(seed);
}

// `path` is already complete here; the parent lends only its error list and file name.
Layer ReadLayer(View value, const std::string& path, Members& parent) {
    Layer layer;
    Members members(value, path, parent.Errors(), parent.File());
    ReadTone(members, layer.Tone);
    members.Number("freq", layer.Frequency);
    // Read after freq, so the note wins when a recipe gives both.
    if (const View note = members.Find("note"); note.Present()) {
        const auto number = note.IsString() ? NoteNumber(std::string(note.String())) : std::nullopt;
        if (number)
            layer.Frequency = NoteFrequency(*number);
        else
            members.Fail("note", "must be a note name such as \"A4\" or \"C#5\"");
    }
    members.Number("start", layer.Start);
    members.Number("length", layer.Length);
    return layer;
}

// Unlike most members the pattern is required. It may be one text or a list of texts, which are
// joined and parsed as one.
std::vector<Step> ReadPattern(Members& members) {
    const View value = members.Find("pattern");
    if (!value.Present()) {
        members.Fail("pattern", "is missing");
        return {};
    }
    std::string text;
    if (value.IsString()) {
        text = value.String();
    } else if (value.IsArray()) {
        for (size_t i = 0; i < value.Size(); ++i) {
            // The space keeps the end of one text from running into the start of the next: "A4"
            // and "C5" become "A4 C5 ", not "A4C5".
            if (const View bar = value.At(i); bar.IsString())
                text += std::string(bar.String()) + " ";
            else
                members.Fail("pattern", "must be a text or a list of texts");
        }
    } else {
        members.Fail("pattern", "must be a text or a list of texts");
    }
    // Still reached after a wrong type, with whatever text was gathered; the error already noted
    // keeps the recipe from being returned.
    return ParsePattern(text);
}

Music ReadMusic(Members& top) {
    Music music;
    top.Number("tempo", music.Tempo);
    top.Integer("stepsPerBeat", music.StepsPerBeat);
    const View tracks = top.Find("tracks");
    // Only the presence of "tracks" led here, so its type still has to be checked.
    if (!tracks.IsArray()) {
        top.Fail("tracks", "must be a list");
        return music;
    }
    for (std::size_t i = 0; i < tracks.Size(); ++i) {
        const std::string path = fmt::format("tracks[{}]", i);
        // Lives for one pass of the loop, so a track's unknown members are reported before the
        // next track is read.
        Members members(tracks.At(i), path, top.Errors(), top.File());
        Track track;
        members.Find("name"); // for the reader of the recipe only
        if (const View instrument = members.Find("instrument"); instrument.Present()) {
            Members inner(instrument, path + ".instrument", top.Errors(), top.File());
            ReadTone(inner, track.Instrument);
        }
        // The keys here are free names chosen by the recipe, so the map itself gets no wrapper,
        // which would report each of them as unknown. Every value is read as a full layer.
        if (const View hits = members.Find("hits"); hits.Present()) {
            if (!hits.IsObject())
                members.Fail("hits", "must map hit names to sounds");
            else
                for (size_t h = 0; h < hits.Size(); ++h) {
                    const std::string name(hits.Key(h));
                    track.Hits.emplace(name, ReadLayer(hits.At(h), path + ".hits." + name, members));
                }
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
    ReadEcho(top, effect.Echo);
    const View layers = top.Find("layers");
    // An absent member is not an array either, so a recipe with neither layers nor tracks gets
    // this message, which mentions both.
    if (!layers.IsArray()) {
        top.Fail("layers", "must be a list of layers (or give \"tracks\" for music)");
        return effect;
    }
    for (std::size_t i = 0; i < layers.Size(); ++i)
        effect.Layers.push_back(ReadLayer(layers.At(i), fmt::format("layers[{}]", i), top));
    return effect;
}

} // namespace

// `errors` must be empty on entry, since anything in it at the end, even from before the call,
// means no recipe. Broken JSON is the only problem that returns early.
std::optional<Recipe> ReadRecipe(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    engine::json::Value document;
    if (const auto status = engine::json::Parse(text, document, file); !status) {
        errors.push_back(file + ": not valid JSON: " + status.Message());
        return std::nullopt;
    }
    Recipe recipe;
    {
        // The inner block matters: `top` must be destroyed before the error list is tested below,
        // because its destructor adds the unknown top-level members. Without the block a misspelt
        // name would be reported too late to refuse the recipe.
        Members top(document.Read(), "", errors, file);
        top.Integer("sampleRate", recipe.SampleRate);
        top.Find("about"); // a line for the people who edit the recipe
        // The choice also decides which names are known: "layers" or "echo" at the top of a recipe
        // with tracks is reported as unknown.
        if (top.Find("tracks").Present())
            recipe.Sound = ReadMusic(top);
        else
            recipe.Sound = ReadEffect(top);
        // The kind sets how loud the sound is made; there is no gain to set by hand.
        const View kind = top.Find("kind");
        const std::optional<float> target = kind.IsString() ? LoudnessTarget(kind.String()) : std::nullopt;
        const bool music = std::holds_alternative<engine::synth::Music>(recipe.Sound);
        // The first test also guards the second, as a target exists only if kind is a text. Then
        // the kind must fit the sound: "tap" is refused for music and "music" for an effect. The
        // message lists only what fits, so an effect is offered "sting, action, tap, tick".
        if (!target || (kind.String() == "music") != music) {
            std::string allowed;
            for (const LoudnessKind& each : LoudnessKinds)
                if ((each.Name == "music") == music) allowed += (allowed.empty() ? "" : ", ") + std::string(each.Name);
            top.Fail("kind", "must be one of " + allowed);
        } else {
            // Both music and effects have a Loudness, so one generic lambda sets it for either.
            std::visit([&](auto& sound) { sound.Loudness = target; }, recipe.Sound);
        }
    }
    // Runs even when errors were found, so that one attempt shows as many problems as possible.
    for (const auto& problem : Validate(recipe))
        errors.push_back(file + ": " + problem);
    if (!errors.empty()) return std::nullopt;
    return recipe;
}

} // namespace synthtool
