// Every sound the build rendered plays as loud as its kind should: each lands within its kind's band, the stings
// above every tap and tick, and the music under every effect.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/loudness.h"
#include "engine/audio/wav.h"
#include "engine/json/json.h"
#include "platform/resource_store.h"
#include "synth/loudness_targets.h"

namespace {

// One rendered sound: the path is the recipe's without its extension, the kind is the word the
// recipe gives, and the loudness is in LUFS.
struct Measured {
    std::string Path;
    std::string Kind;
    double Loudness;
};

// Pairs each sound recipe with the .wav beside it and measures the decoded samples. A recipe that
// fails a step is reported and left out of the result, so one bad sound does not hide the others.
std::vector<Measured> MeasureEverySound() {
    const platform::ResourceStore& store = platform::ResourceStore::Main();
    std::vector<Measured> sounds;
    for (const std::string& recipe : store.List("sounds", {".json"})) {
        // Cuts the five characters of ".json", so "sounds/a.json" becomes "sounds/a" and the .wav
        // name can be built from it.
        const std::string path = recipe.substr(0, recipe.size() - 5);
        engine::json::Value document;
        const auto text = store.ReadText(recipe);
        EXPECT_TRUE(text && engine::json::Parse(*text, document, recipe)) << recipe;
        const engine::json::View kind = document.Read().Find("kind");
        EXPECT_TRUE(kind.IsString()) << recipe << " says no kind";
        const auto wav = store.ReadBytes(path + ".wav");
        EXPECT_TRUE(wav) << path << ".wav was not rendered";
        // EXPECT_TRUE reports without stopping, so this guard keeps the dereferences below from
        // running on a missing file or kind.
        if (!wav || !kind.IsString()) continue;
        std::string error;
        const auto pcm = engine::DecodeWav(*wav, error);
        EXPECT_TRUE(pcm) << path << ": " << error;
        if (pcm) sounds.push_back({path, std::string(kind.String()), engine::audio::Loudness(*pcm)});
    }
    return sounds;
}

TEST(SoundLoudness, EveryRenderedSoundIsWithinItsKindsBand) {
    const std::vector<Measured> sounds = MeasureEverySound();
    // A floor on the count, since the loop below would pass on an empty list.
    ASSERT_GE(sounds.size(), 78u) << "every effect and the music";
    for (const Measured& sound : sounds) {
        const std::optional<float> target = synthtool::LoudnessTarget(sound.Kind);
        // Fatal, because the target is dereferenced on the next line.
        ASSERT_TRUE(target) << sound.Path << ": no kind " << sound.Kind;
        EXPECT_NEAR(sound.Loudness, *target, synthtool::LoudnessBand)
            << sound.Path << " (" << sound.Kind << ") plays at " << sound.Loudness << " LUFS";
    }
}

TEST(SoundLoudness, StingsOutsoundTapsAndTicksAndTheMusicSitsUnderEveryEffect) {
    std::map<std::string, std::pair<double, double>> range; // quietest and loudest of each kind
    for (const Measured& sound : MeasureEverySound()) {
        // The first sound of a kind sets both ends of its range. For later ones try_emplace leaves
        // the entry alone and returns it, and the two lines below widen it.
        auto [place, added] = range.try_emplace(sound.Kind, sound.Loudness, sound.Loudness);
        place->second.first = std::min(place->second.first, sound.Loudness);
        place->second.second = std::max(place->second.second, sound.Loudness);
    }
    // The comparisons use operator[], which would insert a range of 0 to 0 for an absent kind, so
    // presence is settled first.
    for (const char* kind : {"sting", "action", "tap", "tick", "music"})
        ASSERT_TRUE(range.contains(kind)) << kind;
    EXPECT_GT(range["sting"].first, range["tap"].second) << "the quietest sting against the loudest tap";
    EXPECT_GT(range["sting"].first, range["tick"].second);
    EXPECT_GT(range["tap"].first, range["tick"].second);
    // The margin is one whole unit: if the loudest music measured -24, the quietest sound of each
    // of these kinds would have to measure above -23.
    for (const char* kind : {"sting", "action", "tap", "tick"})
        EXPECT_GT(range[kind].first, range["music"].second + 1.0) << "the music under every " << kind;
}

} // namespace
