// The level backdrops (named in map/templates/map_template_paths.h) and their pieces, registered under their
// resource paths.
#pragma once

#include <string_view>

namespace marlow {

// The pieces of each backdrop (ground left, right and bottom) live under this folder, by the backdrop's id.
inline constexpr std::string_view LevelMapPiecesFolder = "Prefab/LevelMapPieces/";

void RegisterLevelMapTemplates();

} // namespace marlow
