// Renders a sound recipe into a WAV file. The build runs it for every recipe under data/sounds.
//     synth RECIPE.json OUT.wav
#include <cstdio>
#include <filesystem>

#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "platform/atomic_file.h"
#include "recipe_reader.h"

int main(int argc, char** argv) {
    // Wrong usage exits with 2, a failure to read, understand or write with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: synth RECIPE.json OUT.wav\n");
        return 2;
    }
    const std::filesystem::path recipePath = argv[1];
    const std::filesystem::path outPath = argv[2];
    const auto text = platform::ReadFile(recipePath);
    if (!text) {
        std::fprintf(stderr, "synth: cannot read %s\n", recipePath.c_str());
        return 1;
    }
    std::vector<std::string> errors;
    auto recipe = synthtool::ReadRecipe(*text, recipePath.string(), errors);
    if (!recipe) {
        for (const auto& error : errors)
            std::fprintf(stderr, "synth: %s\n", error.c_str());
        return 1;
    }
    // The reader leaves the name unset, so it comes from the file: data/sounds/tap.json is named
    // "tap".
    recipe->Name = recipePath.stem().string();
    const auto rendered = engine::synth::Render(*recipe);
    std::error_code error;
    // The error code overload does not throw on a file system error, such as for the empty parent
    // of a bare file name. The code is not looked at, because a folder that is really missing
    // makes the write below fail.
    std::filesystem::create_directories(outPath.parent_path(), error);
    if (!platform::WriteFileAtomic(outPath, engine::EncodeWav(rendered.Samples, rendered.SampleRate))) return 1;
    return 0;
}
