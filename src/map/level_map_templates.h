// The level backdrops (named in map/templates/map_template_paths.h) and their pieces, registered under their
// resource paths.
#pragma once

#include <string_view>

namespace marlow {

// The backdrop's pieces, registered on their own so that the backdrop can copy them into extra strips and fills.
inline constexpr std::string_view LevelMapGroundLeftTemplate = "Prefab/LevelMapPieces/GroundLeft";
inline constexpr std::string_view LevelMapGroundRightTemplate = "Prefab/LevelMapPieces/GroundRight";
inline constexpr std::string_view LevelMapGroundBottomTemplate = "Prefab/LevelMapPieces/GroundBottom";

void RegisterLevelMapTemplates();

} // namespace marlow
