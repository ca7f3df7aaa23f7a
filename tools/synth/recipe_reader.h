// Reads a sound recipe (JSON) into the synthesiser's description of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/synth.h"

namespace synthtool {

// The recipe, or nothing with every problem in `errors`, each naming the file and the member.
std::optional<engine::synth::Recipe> ReadRecipe(std::string_view text, const std::string& file,
                                                std::vector<std::string>& errors);

} // namespace synthtool
