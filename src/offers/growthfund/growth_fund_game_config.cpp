/*
 * Finds the game's fund rewards and their icon keys, and ties the save module to its surroundings:
 * construction registers it with a save system if one is given, and destruction tells
 * GrowthFundGameManager to let go of it.
 */
#include "offers/growthfund/growth_fund_game_config.h"

#include "foundation/save/saving_system.h"
#include "offers/growthfund/growth_fund_game_manager.h"

namespace marlow {

std::string GrowthFundRewardGameConfig::GetIconKey() const {
    if (!DisplayIconId.empty()) return DisplayIconId;
    return Reward ? Reward->GetDisplayCode() : std::string();
}

const GrowthFundRewardGameConfig* GrowthFundGameConfig::GetReward(int lineIndex, int rewardIndex) const {
    if (lineIndex < 0 || lineIndex >= static_cast<int>(Lines.size()) || !Lines[lineIndex]) return nullptr;
    const auto& rewards = Lines[lineIndex]->Rewards;
    // HandleRewardClaimed passes -1 for a reward it could not locate, so a negative index must
    // give null.
    if (rewardIndex < 0 || rewardIndex >= static_cast<int>(rewards.size())) return nullptr;
    return rewards[rewardIndex].get();
}

GrowthFundSaveData::GrowthFundSaveData(SavingSystem* saveSystem) {
    if (saveSystem) saveSystem->AddSaveAble(*this);
}

GrowthFundSaveData::~GrowthFundSaveData() { GrowthFundGameManager::OnSaveDataGone(this); }

} // namespace marlow
