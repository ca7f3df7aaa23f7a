// The playtest tool: plays the real game offscreen from a script (or standard input) and fails loudly.
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

#include "playtest/options.h"
#include "playtest/session.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = playtest::ParseOptions(arguments, error);
    if (!options) {
        fmt::print(stderr, "playtest: {}\n", error);
        return 2;
    }
    if (options->Game.ShowHelp) {
        fmt::print("{}", playtest::Usage("playtest"));
        return 0;
    }
    std::ifstream file;
    if (!options->Script.empty()) {
        file.open(options->Script);
        if (!file) {
            fmt::print(stderr, "playtest: cannot read {}\n", options->Script.string());
            return 2;
        }
    }
    // Offscreen unless the caller chose a driver (a real window is handy when looking at a script run).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);

    std::vector<playtest::Command> setUp;
    if (file.is_open()) {
        // The set-up lines at the head of the script, read ahead; the script is then read from its start.
        std::string line;
        for (int number = 1; std::getline(file, line); ++number) {
            std::string lineError;
            const auto command = playtest::ParseLine(line, number, lineError);
            if (!command) {
                if (lineError.empty()) continue;
                break;
            }
            if (command->Kind == playtest::CommandKind::Seed) {
                if (!options->SeedGiven) options->Seed = static_cast<uint64_t>(command->Count);
                continue;
            }
            if (command->Kind != playtest::CommandKind::WriteFile && command->Kind != playtest::CommandKind::Resource)
                break;
            setUp.push_back(*command);
        }
        file.clear();
        file.seekg(0);
    }
    playtest::Session session(*options);
    session.SetUp(std::move(setUp));
    if (!session.Start(error)) {
        fmt::print(stderr, "playtest: {}\n", error);
        return 1;
    }
    return session.Run(options->Script.empty() ? std::cin : file,
                       options->Script.empty() ? "stdin" : options->Script.string());
}
