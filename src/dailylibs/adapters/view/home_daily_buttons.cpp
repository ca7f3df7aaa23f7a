#include <memory>

#include "campaign/home/hud_main_game.h"
#include "campaign/home/view/home_views.h"
#include "dailylibs/adapters/daily_reward_manager.h"
#include "dailylibs/adapters/seven_day_challenge_game_manager.h"
#include "dailylibs/adapters/view/daily_lib_views.h"
#include "dailylibs/dailyreward/daily_reward.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

namespace {

// The service the home screen listens to; the library may make a new one.
std::weak_ptr<MW::DailyRewards::DailyRewardService> listenedService;

} // namespace

void BuildDailyLibButtons(engine::Node& leftColumn, engine::Node& rightColumn, HUDMainGame& home) {
    HomeFeatureButton daily = BuildHomeFeatureButton(leftColumn, "DailyRewardButton", "icons/features/daily_reward.svg",
                                                     "home_feature_daily", false);
    home.dailyRewardButton = engine::Ref<engine::ui::Button>(daily.Button);
    home.dailyRewardRoot = engine::Ref<engine::Node>(daily.Root);
    home.dailyRewardNotiIconView = engine::Ref<NotiIconView>(daily.Dot);
    HomeFeatureButton challenge = BuildHomeFeatureButton(
        rightColumn, "SevenDayChallengeButton", "icons/features/seven_day.svg", "home_feature_seven_day", false);
    home.sevenDayChallengeButton = engine::Ref<engine::ui::Button>(challenge.Button);
    home.sevenDayChallengeRoot = engine::Ref<engine::Node>(challenge.Root);
    home.sevenDayChallengeNotiIconView = engine::Ref<NotiIconView>(challenge.Dot);
}

namespace DailyLibsHome {

// A locked feature hides its whole button root, dot included: the dots themselves test no feature.
bool DailyRewardDot() { return DailyRewardManager::IsReadyToClaim(); }

bool SevenDayChallengeDot() { return SevenDayChallengeGameManager::HasClaimable(); }

void Subscribe(HUDMainGame& home) {
    SevenDayChallengeGameManager::OnChanged.Remove(home, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    SevenDayChallengeGameManager::OnChanged.Add(home, &HUDMainGame::RefreshMetaFeatureNotiIcons);
}

void Unsubscribe(HUDMainGame& home) {
    SevenDayChallengeGameManager::OnChanged.Remove(home, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    if (auto service = listenedService.lock())
        service->OnStateChanged.Remove(home, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    listenedService.reset();
}

void Resubscribe(HUDMainGame& home) {
    const std::shared_ptr<MW::DailyRewards::DailyRewardService>& current = MW::DailyRewards::DailyReward::Service;
    auto old = listenedService.lock();
    if (old == current) return;
    if (old) old->OnStateChanged.Remove(home, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    if (current) {
        current->OnStateChanged.Remove(home, &HUDMainGame::RefreshMetaFeatureNotiIcons);
        current->OnStateChanged.Add(home, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    }
    listenedService = current;
}

} // namespace DailyLibsHome

} // namespace marlow
