// A recipe says what kind of sound it is, and its kind sets how loud the build makes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "synth/loudness_targets.h"
#include "synth/recipe_reader.h"

namespace {

// Reads recipes given as text and checks both outcomes: a good one carries the loudness
// LoudnessTarget gives for its kind, a bad one yields no result and a first error naming the
// member at fault.
const char* const Tap = R"({"kind": "tap", "layers": [{"length": 0.05}]})";

TEST(RecipeReader, TheKindSetsTheLoudnessOfAnEffectAndOfTheMusic) {
    std::vector<std::string> errors;
    const auto effect = synthtool::ReadRecipe(Tap, "tap.json", errors);
    ASSERT_TRUE(effect) << (errors.empty() ? "" : errors.front());
    // std::get throws if Sound holds another alternative, so this also checks that layers make an
    // Effect.
    EXPECT_EQ(std::get<engine::synth::Effect>(effect->Sound).Loudness, synthtool::LoudnessTarget("tap"));
    const auto music =
        synthtool::ReadRecipe(R"({"kind": "music", "tracks": [{"pattern": "C4 . . ."}]})", "music.json", errors);
    ASSERT_TRUE(music) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(std::get<engine::synth::Music>(music->Sound).Loudness, synthtool::LoudnessTarget("music"));
}

TEST(RecipeReader, ARecipeWithoutAKindOfItsOwnOrWithAHandSetGainIsRefusedNamingTheMember) {
    // The kinds allowed depend on the body: "music" is refused beside layers, and "tap" beside
    // tracks.
    const struct {
        const char* Recipe;
        // Matched as a substring of the first error, so a shortened text leaves the list of kinds
        // unchecked.
        const char* Said;
    } cases[] = {
        {R"({"layers": [{"length": 0.05}]})", "kind: must be one of sting, action, tap, tick"},
        {R"({"kind": "loud", "layers": [{"length": 0.05}]})", "kind: must be one of"},
        {R"({"kind": "music", "layers": [{"length": 0.05}]})", "kind: must be one of"},
        {R"({"kind": "tap", "tracks": [{"pattern": "C4"}]})", "kind: must be one of music"},
        {R"({"kind": "tap", "gain": 0.5, "layers": [{"length": 0.05}]})", "gain: is not a member"},
    };
    for (const auto& each : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(synthtool::ReadRecipe(each.Recipe, "bad.json", errors)) << each.Recipe;
        // Stops the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty()) << each.Recipe;
        EXPECT_NE(errors.front().find(each.Said), std::string::npos) << errors.front();
    }
}

} // namespace
