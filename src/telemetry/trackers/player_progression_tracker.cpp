#include "telemetry/trackers/player_progression_tracker.h"

#include <cmath>

#include "combat/stats/stat.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/analytics/tracking_records.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {
namespace {

int32_t RoundEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

float ModifierOf(const tsl::ordered_map<StatType, float>& modifiers, StatType type) {
    const auto it = modifiers.find(type);
    return it == modifiers.end() ? 0.0f : it->second;
}

PlayerProgressionData BuildData(PlayerModel& model) {
    BaseStats& stats = model.GetEffectivePlayerStats();
    const float atk = stats.Damage.GetMaxValue();
    const float hp = stats.Health.GetMaxValue();
    const auto& talents = model.StatTalents.GetPlayerStatModifiers();
    const float talentHp = ModifierOf(talents, StatType::Health);
    const float talentDmg = ModifierOf(talents, StatType::Damage);
    // TODO(progression): baseHp and baseDmg from the talent tree's stat increases at level 0.
    const float baseHp = 0, baseDmg = 0;
    PlayerProgressionData data;
    data.Level = TrackingParams::GetCurrentLevel();
    data.PlayMode = TrackingParams::GetPlayMode();
    data.PowerScore = PlayerProgressionTracker::GetPowerScore(atk, hp);
    data.AttemptIndex = model.playerData.PlayCountSinceLastCampaignLevelChange + 1;
    data.TalentTreeHp = RoundEven(talentHp);
    data.TalentTreeDmg = RoundEven(talentDmg);
    data.GearHp = RoundEven(hp - talentHp - baseHp);
    data.GearDmg = RoundEven(atk - talentDmg - baseDmg);
    // TODO(items): the equipment slots' upgrade levels and the equipped gear counts by rarity once the player's
    // equipment exists.
    data.TotalPlaytime = FirebaseManager::GetTotalPlaytimeSeconds();
    return data;
}

} // namespace

void PlayerProgressionTracker::TrackMainMenuPlay() { TrackPlay(); }

void PlayerProgressionTracker::TrackPlay() {
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    if (!model) return;
    FirebaseManager::PlayerProgressionEvent(BuildData(*model));
}

int64_t PlayerProgressionTracker::GetPowerScore(const PlayerModel* playerModel) {
    if (!playerModel) return 0;
    BaseStats& stats = const_cast<PlayerModel*>(playerModel)->GetEffectivePlayerStats();
    return GetPowerScore(stats.Damage.GetMaxValue(), stats.Health.GetMaxValue());
}

int64_t PlayerProgressionTracker::GetPowerScore(float atk, float hp) {
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(atk))) *
           static_cast<int64_t>(std::nearbyint(static_cast<double>(hp)));
}

void LevelAchievedTracker::Send(int finishedLevel) {
    using KestrelSDK::Public::KSSDK;
    if (!KSSDK::Instance()) return;
    KSSDK::LogEvent("af_level_achieved", KSSDK::Params{{"level", static_cast<int32_t>(finishedLevel)}},
                    KestrelSDK::Public::Common::KSEvent::ProviderType::AppsFlyer);
}

} // namespace marlow
