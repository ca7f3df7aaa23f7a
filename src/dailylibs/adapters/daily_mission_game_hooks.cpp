/*
 * Connects the daily mission library to the game's save data, rewards, icons, texts, reward cards
 * and collect effects. A claim arrives in Grant, which reports it, turns the library's reward into
 * game rewards and hands them out as tracked earnings. Grant and the reward view both look for the
 * RewardData that the config adapter placed in UserData; Grant can do without it by going through
 * the code name, the view cannot.
 */
#include "dailylibs/adapters/daily_mission_game_hooks.h"

#include <vector>

#include "dailylibs/adapters/daily_mission_game_save_data.h"
#include "dailylibs/adapters/daily_reward_card.h"
#include "dailylibs/dailymission/daily_mission_service.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/atlas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "items/rewards/module_reward_resolver.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/active_day_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "ui/effects/collect_fly_fx_system.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

using namespace MW::DailyMissions;

// ---- storage

std::string DailyMissionGameStorage::Load(const std::string& key) {
    // Missing save data and an unknown key both read as an empty string, so the caller cannot tell
    // them apart.
    if (!saveData_) return {};
    auto found = saveData_->Values.find(key);
    return found == saveData_->Values.end() ? std::string() : found->second;
}

void DailyMissionGameStorage::Save(const std::string& key, const std::string& json) {
    // Changes only the map in memory and replaces any earlier value of the key. Without save data
    // the value is dropped silently.
    if (saveData_) saveData_->Values[key] = json;
}

// ---- granter

const char* DailyMissionGameGranter::TrackName(MissionTrackType track) {
    return track == MissionTrackType::Weekly ? "weekly" : "daily";
}

const char* DailyMissionGameGranter::EarnSource(MissionTrackType track) {
    return track == MissionTrackType::Weekly ? "weekly_mission" : "daily_mission";
}

// Used for the claim event only. No service, a negative index or one past the last milestone gives
// 0 points; the negative check must come before the cast to size_t, which would turn -1 into a
// huge number.
int DailyMissionGameGranter::GetMilestonePoint(MissionTrackType track, int milestoneIndex) {
    DailyMissionService* service = DailyMission::Service();
    if (!service || milestoneIndex < 0) return 0;
    const auto& rewards = service->GetTrack(track).Rewards();
    return size_t(milestoneIndex) < rewards.size() ? rewards[size_t(milestoneIndex)].Point : 0;
}

void DailyMissionGameGranter::Grant(MissionTrackType track, int milestoneIndex, const MissionRewardData* reward) {
    // Sent before the reward is converted, so the event counts claims and says nothing about
    // whether the grant succeeded.
    FirebaseManager::DailyMissionMilestoneClaimEvent(TrackName(track), GetMilestonePoint(track, milestoneIndex),
                                                     ActiveDayTracker::ActiveDay(), TrackingParams::GetCurrentLevel());
    std::vector<RewardData> rewards;
    bool converted = false;
    if (reward) {
        // The pointer form of any_cast gives null on another type instead of throwing, which leads
        // to the lookup by code name. In both cases the amount comes from Quantity.
        if (const auto* game = std::any_cast<RewardData>(&reward->UserData))
            converted = ModuleRewardResolver::TryAddGameReward(game, reward->Quantity, rewards);
        else
            converted =
                ModuleRewardResolver::TryAddGameRewards(reward->CodeName, reward->Quantity, reward->IsChest(), rewards);
    }
    // A null reward ends here too, since converted stays false. That is why the log line after the
    // grant can use reward without another check.
    if (!converted) {
        engine::Log::Warning("[DailyMission] {} #{}: unsupported reward {}", engine::EnumName(track), milestoneIndex,
                             reward ? reward->CodeName : std::string());
        return;
    }
    // Filled in by the callback, so that success is logged only when the resolver reports that it
    // granted something.
    bool granted = false;
    EconomyTracker::RunEarn(EarnSource(track), [&] {
        granted = ModuleRewardResolver::GrantAndShow(rewards, "[DailyMission]", nullptr, {});
    });
    if (granted)
        engine::Log::Info("[DailyMission] Claimed {} #{}: {} x{}", engine::EnumName(track), milestoneIndex,
                          reward->CodeName, reward->Quantity);
}

// ---- icons, texts, cards, flights

Sprite DailyMissionGameIconProvider::GetIcon(const std::string& iconKey) {
    // The game's own picture has priority; the provider in own_ is asked only when the resolver
    // knows no path for the key.
    if (std::string path = ModuleRewardResolver::GetIcon(iconKey); !path.empty())
        return engine::render::PictureStore::Main().Get(path, {IconSize, IconSize});
    return own_.GetIcon(iconKey);
}

const std::map<std::string, std::string, std::less<>>& DailyMissionGameLocalizer::KeyMap() {
    static const std::map<std::string, std::string, std::less<>> map = {
        {"POPUP_DM_TITLE", "daily_mission_title"},
        {"POPUP_DM_TITLE_DAILYTASK", "daily_mission_title_daily_task"},
        {"POPUP_DM_COUNTDOWN", "daily_mission_countdown"},
        {"POPUP_DM_DAILY_TITLE", "daily_mission_daily_title"},
        {"POPUP_DM_WEEKLY_TITLE", "daily_mission_weekly_title"},
        {"POPUP_DM_GO", "daily_mission_go"},
        {"POPUP_DM_CLAIM", "daily_mission_claim"},
        {"POPUP_DM_DONE", "common_done"},
    };
    return map;
}

std::string DailyMissionGameLocalizer::Get(const std::string& key) {
    if (key.empty()) return key;
    auto mapped = KeyMap().find(key);
    // A key without a mapping is looked up unchanged, so game keys work here as well:
    // "POPUP_DM_DONE" becomes "common_done", while "common_done" stays as it is.
    return Loc::Get(mapped == KeyMap().end() ? key : mapped->second);
}

bool DailyMissionGameRewardView::Bind(engine::Node* view, const RewardMissionDaily& milestone) {
    const MissionRewardData* reward = milestone.RewardType.get();
    const auto* game = reward ? std::any_cast<RewardData>(&reward->UserData) : nullptr;
    // Without game data the view is left untouched and false tells the caller that nothing was
    // bound.
    if (!game) return false;
    return DailyRewardCard::Bind(view, game, reward->Quantity, milestone.Frame, reward->IconName);
}

bool DailyMissionGameFlyHandler::Play(const MissionPointFlyRequest& request) {
    CollectFlyRequest fly;
    fly.Icon = request.Icon;
    fly.WorldStart = request.WorldStart;
    fly.Target = request.Target;
    // The layer is optional, and the null check is needed because RectTransform::Of takes a node
    // by reference.
    fly.Layer = request.Layer ? &engine::ui::RectTransform::Of(*request.Layer) : nullptr;
    fly.Count = request.Count;
    fly.IconSize = request.IconSize;
    fly.PunchTarget = request.PunchTarget;
    fly.OnFirstArrived = request.OnFirstArrived;
    return UI_CollectFlyFXSystem::Play(fly).Valid();
}

} // namespace marlow
