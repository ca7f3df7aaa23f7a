/*
 * Turns the game's daily mission document into the library's configuration: ToModuleConfig copies
 * the point limits, passes both milestone lists through ToModuleMilestones, which converts entry
 * by entry, and copies the missions by value.
 */
#include "dailylibs/adapters/daily_mission_game_config.h"

#include "engine/json/record.h"

namespace marlow {

using namespace MW::DailyMissions;

std::shared_ptr<RewardMissionDaily> DailyMissionMilestoneConfig::ToModuleMilestone() const {
    if (!Reward) return nullptr;
    auto milestone = std::make_shared<RewardMissionDaily>();
    milestone->Point = Point;
    // Rarity::None becomes an empty frame name, not the name of the enum value.
    milestone->Frame = DisplayTier == Rarity::None ? std::string() : std::string(engine::EnumName(DisplayTier));
    auto reward = std::make_shared<MissionRewardData>();
    reward->Type = Reward->RewardType == RewardType::Chest ? MissionRewardData::TYPE_CHEST : 0;
    reward->CodeName = Reward->GetDisplayCode();
    reward->Quantity = double(Reward->RewardValue);
    reward->IconName = DisplayIconId;
    // A copy of the whole game reward travels along, so that the granter and the reward view can
    // cast it back to RewardData instead of rebuilding it from CodeName.
    reward->UserData = *Reward;
    milestone->RewardType = std::move(reward);
    return milestone;
}

std::vector<std::shared_ptr<RewardMissionDaily>> DailyMissionGameConfig::ToModuleMilestones(
    const std::vector<std::shared_ptr<DailyMissionMilestoneConfig>>& milestones) {
    std::vector<std::shared_ptr<RewardMissionDaily>> result;
    for (const auto& milestone : milestones)
        if (milestone)
            if (auto converted = milestone->ToModuleMilestone()) result.push_back(std::move(converted));
    return result;
}

std::shared_ptr<DailyMissionConfig> DailyMissionGameConfig::ToModuleConfig() const {
    auto config = std::make_shared<DailyMissionConfig>();
    config->MaxPointDaily = MaxPointDaily;
    config->rewardDaily = ToModuleMilestones(RewardsDaily);
    config->MaxPointWeekly = MaxPointWeekly;
    config->rewardWeekly = ToModuleMilestones(RewardsWeekly);
    // Null missions are skipped, so positions in the library's list can differ from those in the
    // document.
    for (const auto& mission : Missions)
        if (mission) config->listMissionDaily.push_back(*mission);
    return config;
}

} // namespace marlow
