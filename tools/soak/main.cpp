// The soak tool: `soak kills N` and `soak damage N` (see soak.h), with --seed S, --stages early,mid,late,
// --max-kill-frame F, --jobs J and --work-dir DIR.
#include <fmt/format.h>

#include <charconv>
#include <string_view>
#include <vector>

#include "soak/soak.h"

namespace {

// Succeeds only when the number takes up the whole text: "12" passes, while "12x", " 12" and an
// empty text fail. A negative number fails for an unsigned value such as the seed. A failed call
// may still have written the leading digits, so the caller must give up on false, not use the
// value.
bool Whole(std::string_view text, auto& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int Usage() {
    fmt::print(stderr,
               "Usage: soak kills|damage ROUNDS [--seed S] [--stages early,mid,late] [--max-kill-frame F] "
               "[--jobs J] [--work-dir DIR]\n"
               "  kills   the game killed at a random frame and started again, ROUNDS times (--jobs: that many\n"
               "          profiles played side by side)\n"
               "  damage  the game started on a damaged save, preferences or remote patch, ROUNDS times\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() < 2) return Usage();
    soak::SoakOptions options;
    if (!Whole(arguments[1], options.Rounds) || options.Rounds <= 0) return Usage();
    // Options come in pairs of name and value: the inner ++i takes the value, so a name standing
    // last gets the usage text.
    for (size_t i = 2; i < arguments.size(); ++i) {
        const std::string_view name = arguments[i];
        if (i + 1 >= arguments.size()) return Usage();
        const std::string_view value = arguments[++i];
        if (name == "--seed") {
            if (!Whole(value, options.Seed)) return Usage();
        } else if (name == "--max-kill-frame") {
            if (!Whole(value, options.MaxKillFrame) || options.MaxKillFrame <= 0) return Usage();
        } else if (name == "--jobs") {
            if (!Whole(value, options.Jobs) || options.Jobs <= 0) return Usage();
        } else if (name == "--work-dir") {
            options.WorkFolder = value;
        } else if (name == "--stages") {
            // The list replaces the default stages instead of adding to them.
            options.Stages.clear();
            // Without a further comma find gives npos, which min turns into the text's end. For
            // "early,mid" the cuts are at 5 and 9, and from = 10 then ends the loop.
            for (size_t from = 0; from <= value.size();) {
                const size_t comma = std::min(value.find(',', from), value.size());
                options.Stages.emplace_back(value.substr(from, comma - from));
                from = comma + 1;
            }
        } else {
            return Usage();
        }
    }
    // The mode is looked at last, so a bad option is refused before any soak starts.
    if (arguments[0] == "kills") return soak::RunKills(options);
    if (arguments[0] == "damage") return soak::RunDamage(options);
    return Usage();
}
