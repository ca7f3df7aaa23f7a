/*
 * Binds one mission code to the card's widgets and carries out the claim. SetData stores the code
 * and wires the button, and UpdateUI then reads everything afresh from the mission manager,
 * keeping no copy of progress or tier. While enabled, the card redraws on changes of the manager
 * and of the player statistics. A claim gathers all it needs for the flying reward first, because
 * claiming frees the mission's slot and can get this very card destroyed.
 */
#include "progression/missions/view/ui_mission_card.h"

#include <map>

#include "battlebag/battle_bag_item_so.h"
#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "items/game_resource_type.h"
#include "progression/missions/mission_config.h"
#include "progression/missions/mission_manager.h"
#include "progression/missions/view/mission_reward_icon.h"
#include "progression/stats/player_statistics.h"
#include "ui/effects/collect_fly_fx_system.h"
#include "ui/effects/reward_fly_hold.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

constexpr const char* ClaimWord = "Claim";

} // namespace

void UI_MissionCard::Build(engine::Node& root) {
    auto& card = root.Add<UI_MissionCard>();
    card.parts = mission_card_views::Build(root);
    // The claim button's word is the card's own, whatever the language.
    kit::Unkeyed(card.parts.TextBtn);
}

// The flag pairs each Add with one Remove, so a repeated enable or disable never doubles or loses
// a subscription.
void UI_MissionCard::OnEnable() {
    if (_subscribed) return;
    _subscribed = true;
    MissionManager::Instance().OnUpdate.Add(*this, &UI_MissionCard::UpdateUI);
    PlayerStatistics::Instance().OnUpdate.Add(*this, &UI_MissionCard::UpdateUI);
}

void UI_MissionCard::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    MissionManager::Instance().OnUpdate.Remove(*this, &UI_MissionCard::UpdateUI);
    PlayerStatistics::Instance().OnUpdate.Remove(*this, &UI_MissionCard::UpdateUI);
}

// May be called again with another code. The old listeners go first, since a second one would run
// the claim twice for one press.
void UI_MissionCard::SetData(const std::string& code) {
    _code = code;
    if (parts.ButtonClaim) {
        parts.ButtonClaim->OnClick.RemoveAllListeners();
        parts.ButtonClaim->OnClick.Add(*this, &UI_MissionCard::OnClaimMission);
        // The claim sounds its own chime.
        kit::TakesOwnSound(*parts.ButtonClaim);
    }
    UpdateUI();
}

void UI_MissionCard::UpdateUI() {
    const MissionManager& missions = MissionManager::Instance();
    const MissionInfo tier = missions.GetMissionInfo(_code);
    const int progress = missions.GetProgressMission(_code);
    if (parts.MissionName) parts.MissionName->SetText(missions.GetMissionDisplayName(_code));
    if (parts.TextBtn) parts.TextBtn->SetText(ClaimWord);
    if (parts.TextProgress) parts.TextProgress->SetText(engine::Format("{0}/{1}", progress, tier.RequireValue));
    if (parts.ProgressBar) parts.ProgressBar->SetValue(missions.GetProgressNormalized(_code));
    // Progress isn't capped, so 12 counted against a required 10 reads "12/10" and is done. The
    // bar's own value stays within 0 to 1.
    const bool done = progress >= tier.RequireValue;
    if (parts.ButtonClaim) {
        parts.ButtonClaim->SetInteractable(done);
        kit::SetStyle(*parts.ButtonClaim, done ? kit::Green : kit::Grey);
    }
    if (parts.BGMissionCard)
        parts.BGMissionCard->Sprite = done ? parts.SpriteBGCompleteMissionCard : parts.SpriteBGIncompleteMissionCard;
    // The completed row and the progress bar occupy the same spot, so they are switched in
    // opposite directions from the same flag.
    if (parts.SliderCompleteMissionCard) parts.SliderCompleteMissionCard->SetActive(done);
    if (parts.ProgressBar) parts.ProgressBar->GetNode().SetActive(!done);
    UpdateAvatar();
    UpdateRewardIcon();
}

void UI_MissionCard::UpdateAvatar() {
    if (!parts.Avatar) return;
    const MissionConfig* config = MissionManager::Instance().GetMissionConfig(_code);
    const BattleBagItemSO* item = config ? BattleBagItemSO::GetMissionRelatedItem(config->TriggerID) : nullptr;
    auto& rect = engine::ui::RectTransform::Of(parts.Avatar->GetNode());
    if (item && !item->Icon().empty()) {
        // The picture is fetched at the node's size first, and the item's own presentation is
        // applied to the rect afterwards.
        mission_card_views::SetPicture(parts.Avatar, item->Icon());
        item->ApplyIconPresentation(&rect);
        return;
    }
    // An earlier item may have left its presentation on this rect, which would distort the default
    // icon, so it is reset before the picture is set.
    BattleBagItemSO::ResetIconPresentation(&rect);
    mission_card_views::SetPicture(parts.Avatar, parts.DefaultMissionIcon);
}

void UI_MissionCard::UpdateRewardIcon() {
    const std::vector<RewardData> rewards = MissionManager::Instance().GetRewardMission(_code);
    // Points into the local list above, which has to live until the icon path has been resolved.
    const RewardData* shown = mission_reward_icon::SelectDisplayReward(rewards);
    mission_card_views::SetPicture(parts.RewardIcon, shown ? mission_reward_icon::GetRewardIconSprite(*shown) : "");
}

void UI_MissionCard::OnClaimMission() {
    MissionManager& missions = MissionManager::Instance();
    // Checked again at the press, so that an unfinished mission makes no sound; the manager still
    // has the last word in ClaimMission.
    if (_code.empty() || !missions.CheckDoneMission(_code)) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_MissionClaim);
    // The gold of the first gold reward's code, summed, is what flies to the bar.
    const std::vector<RewardData> rewards = missions.GetRewardMission(_code);
    std::string flyCode;
    float flyAmount = 0;
    // Only one currency flies. With Gold 100, Coin 5 and Gold 50 the code is Gold and the amount
    // 150; the Coin is granted by the claim but not shown flying.
    for (const RewardData& reward : rewards) {
        if (!mission_reward_icon::IsGoldReward(reward)) continue;
        if (flyCode.empty()) flyCode = reward.CodeReward;
        if (reward.CodeReward == flyCode) flyAmount += reward.RewardValue;
    }
    const std::optional<GameResourceType> parsed =
        flyCode.empty() ? std::nullopt : engine::ParseEnum<GameResourceType>(flyCode);
    // Needs a code that names a known resource and a visible reward icon to start from; otherwise
    // the claim goes ahead without the effect.
    const bool flies = parsed && parts.RewardIcon && parts.RewardIcon->GetNode().ActiveInHierarchy();
    const GameResourceType flyType = parsed.value_or(GameResourceType{});
    // The summed reward's own picture flies, whatever the card shows (a chest's, for a chest beside the gold).
    const RewardData flyReward{.RewardType = RewardType::Resource, .CodeReward = flyCode, .RewardValue = flyAmount};
    const engine::render::Region icon =
        flies ? kit::Picture(mission_reward_icon::GetRewardIconSprite(flyReward),
                             engine::ui::RectTransform::Of(parts.RewardIcon->GetNode()).SizeDelta())
              : engine::render::Region{};
    engine::Node& startNode = parts.RewardIcon ? parts.RewardIcon->GetNode() : GetNode();
    const auto corners = engine::ui::RectTransform::Of(startNode).WorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the node in
    // world space.
    const glm::vec3 start = (corners[0] + corners[2]) * 0.5f;
    // The claim raises the manager's update, on which the popup destroys its cards. From here on
    // only locals are used, not the card's parts.
    if (!missions.ClaimMission(_code)) return;
    if (!flies) return;
    const std::map<GameResourceType, float> deltas{{flyType, flyAmount}};
    // Taken after the claim, when the grant has been made, and handed to the flight along with the
    // same type and amount.
    auto hold = RewardFlyHold::HoldGrantedDeltas(&deltas);
    UI_CollectFlyFXSystem::FlyResource(icon, start, nullptr, flyType, flyAmount, hold);
}

} // namespace marlow
