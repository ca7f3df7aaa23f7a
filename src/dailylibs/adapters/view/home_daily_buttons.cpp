/*
 * Puts the daily reward button in the home screen's left column and the seven-day challenge button
 * in the right one. Each is built by the shared feature button builder, and its button, root and
 * dot are then stored in the home screen's own fields. No click handler is added here, so the home
 * screen works through those references.
 */
#include "campaign/home/hud_main_game.h"
#include "campaign/home/view/home_views.h"
#include "dailylibs/adapters/view/daily_lib_views.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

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

} // namespace marlow
