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

// The home screen's red dots of the two features follow their libraries while the screen listens.
namespace DailyLibsHome {
bool DailyRewardDot();
bool SevenDayChallengeDot();
void Subscribe(HUDMainGame& home);
void Unsubscribe(HUDMainGame& home);
// Moves the daily reward subscription to the library's current service when it was made anew.
void Resubscribe(HUDMainGame& home);
} // namespace DailyLibsHome

} // namespace marlow
