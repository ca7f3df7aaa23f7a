// The ids of the features that the campaign opens step by step. Any id the campaign document lists works the same
// way (chapter pack ids and side-mode unlock keys too); these are the ones the code names.
#pragma once

#include <optional>
#include <string_view>

#include "campaign/ui/tab_button_enum.h"

namespace marlow {

struct GameFeatureIds {
    static constexpr std::string_view Shop = "Shop";
    static constexpr std::string_view Equipment = "Equipment";
    static constexpr std::string_view Main = "Main";
    static constexpr std::string_view TalentTree = "TalentTree";
    static constexpr std::string_view LeaderBoard = "LeaderBoard";
    static constexpr std::string_view ChapterReward = "ChapterReward";
    static constexpr std::string_view AFK = "AFK";
    static constexpr std::string_view IAARogueLike = "IAA_RogueLike";
    static constexpr std::string_view IAAEndGameClaimX2 = "IAA_EndGameClaimX2";
    static constexpr std::string_view IAAExpandBag = "IAA_ExpandBag";
    static constexpr std::string_view IAAMysteryBox = "IAA_MysteryBox";
    static constexpr std::string_view RewardBluePrint = "RewardBluePrint";
    static constexpr std::string_view DailyReward = "DailyReward";
    static constexpr std::string_view DailyMission = "DailyMission";
    static constexpr std::string_view GrowthFund = "GrowthFund";
    static constexpr std::string_view SevenDayChallenge = "SevenDayChallenge";
    static constexpr std::string_view Collection = "Collection";
    static constexpr std::string_view SideMode = "SideMode";
    static constexpr std::string_view StarterPack = "StarterPack";
    static constexpr std::string_view PremiumCard = "PremiumCard";
};

// The bottom tabs and the feature ids that open them.
struct TabFeatureMapping {
    // Empty for a tab without an id.
    static std::string_view GetFeatureId(TabButtonEnum tabType);
    static std::optional<TabButtonEnum> GetTabForFeature(std::string_view featureId);
};

} // namespace marlow
