// Enemies dress for the building they stand in: each theme may name a skin that enemy figures put on.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class RigPlayer;
class RigDefinition;
} // namespace engine

namespace marlow {

class EnemyThemeSkinHelper {
public:
    // The current map's theme skin; false without a map, a theme document or a skin name.
    static bool TryGetActiveEnemySpineSkinName(std::string& skinName);
    // Puts the skin (trimmed) on the figure; false for a missing figure or rig, a blank name or a skin the rig
    // lacks, which leaves the figure as it was.
    static bool TryApplySkinByName(engine::RigPlayer* animation, std::string_view skinName);
    static bool SkeletonHasSkin(const engine::RigDefinition* data, std::string_view skinName);
};

} // namespace marlow
