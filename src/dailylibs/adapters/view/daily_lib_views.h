// The templates of the daily libraries' screens as the game draws them.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

class HUDMainGame;

// "MW_DailyReward/Prefabs/PopupDailyReward".
void RegisterDailyRewardViews();
// "HUD/PopupSevenDayChallenge".
void RegisterSevenDayChallengeViews();

// The home screen's daily reward and seven-day challenge buttons, in its two feature columns.
void BuildDailyLibButtons(engine::Node& leftColumn, engine::Node& rightColumn, HUDMainGame& home);

} // namespace marlow
