#include <fmt/format.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "playtest/options.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = playtest::ParseOptions(arguments, error);
    if (!options) {
        fmt::print(stderr, "playtest: {}\n", error);
        return 2;
    }
    if (options->ShowHelp) {
        fmt::print("{}", playtest::Usage("playtest"));
        return 0;
    }
    return 0;
}
