/*
 * Translates between bottom tabs and feature ids. The reverse lookup runs the forward switch over
 * a fixed list of tabs, so a new tab must be added to both places to be found in both directions.
 */
#include "progression/features/game_feature_ids.h"

namespace marlow {

std::string_view TabFeatureMapping::GetFeatureId(TabButtonEnum tabType) {
    switch (tabType) {
    case TabButtonEnum::Shop:
        return GameFeatureIds::Shop;
    case TabButtonEnum::Equipment:
        return GameFeatureIds::Equipment;
    case TabButtonEnum::Main:
        return GameFeatureIds::Main;
    case TabButtonEnum::Talent:
        return GameFeatureIds::TalentTree;
    case TabButtonEnum::LeaderBoard:
        return GameFeatureIds::LeaderBoard;
    }
    // A tab value without a case gets an empty view.
    return {};
}

// An empty id is refused first, so it can't match a tab that has no id.
std::optional<TabButtonEnum> TabFeatureMapping::GetTabForFeature(std::string_view featureId) {
    for (TabButtonEnum tab : {TabButtonEnum::Shop, TabButtonEnum::Equipment, TabButtonEnum::Main, TabButtonEnum::Talent,
                              TabButtonEnum::LeaderBoard})
        if (!featureId.empty() && GetFeatureId(tab) == featureId) return tab;
    return std::nullopt;
}

} // namespace marlow
