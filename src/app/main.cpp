// The game: parses the command line, opens the window and plays until the window closes.
#include <fmt/format.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/app_options.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = marlow::ParseAppOptions(arguments, error);
    if (!options) {
        fmt::print(stderr, "marlow: {}\n", error);
        return 2;
    }
    if (options->ShowHelp) {
        fmt::print("{}", marlow::AppUsage("marlow"));
        return 0;
    }
    marlow::App app({.DataDir = options->DataDir, .DevScene = options->DevScene});
    if (!app.Start(error)) {
        fmt::print(stderr, "marlow: {}\n", error);
        return 1;
    }
    return app.Run();
}
