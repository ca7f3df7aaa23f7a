/*
 * Builds the progression record from the player model's effective stats, talents and equipped
 * gear, and hands it to Firebase. Both play entry points take one path: find the model, fill the
 * record in BuildData, send it; without a model nothing goes out. The power score can also be
 * asked for alone, from a model or from two stat values. The level-achieved report goes through
 * KSSDK instead and needs no player model. Nothing is kept between calls.
 */
#include "telemetry/trackers/player_progression_tracker.h"

#include <cmath>

#include "combat/stats/stat.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "progression/talents/talents_stat_wrapper.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/analytics/tracking_records.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {
namespace {

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

} // namespace

void PlayerProgressionTracker::TrackMainMenuPlay() { TrackPlay(); }

PlayerProgressionData PlayerProgressionTracker::BuildData(PlayerModel& playerModel) {
    BaseStats& stats = playerModel.GetEffectivePlayerStats();
    const float atk = stats.Damage.GetMaxValue();
    const float hp = stats.Health.GetMaxValue();
    const auto& talents = playerModel.StatTalents.GetPlayerStatModifiers();
    const float talentHp = GetValue(&talents, StatType::Health);
    const float talentDmg = GetValue(&talents, StatType::Damage);
    // What the tree gives before anything is bought (its level 0, the character's base stats) belongs to neither the
    // talents nor the gear. That entry carries several stats by design, so it is looked up without the one-buff check.
    const StatIncreasePerLevel* base = nullptr;
    // The result is not checked because base starts as null: if no entry is found and it stays
    // null, GetValue turns it into 0 and the whole non-talent share counts as gear.
    TalentsStatWrapper::Instance().TryGetLevelConfig(playerModel.StatTalents.talentTreeId, 0, base);
    const float baseHp = GetValue(base ? &base->statIncreases : nullptr, StatType::Health);
    const float baseDmg = GetValue(base ? &base->statIncreases : nullptr, StatType::Damage);
    PlayerProgressionData data;
    data.Level = TrackingParams::GetCurrentLevel();
    data.PlayMode = TrackingParams::GetPlayMode();
    data.PowerScore = GetPowerScore(atk, hp);
    // The stored count plus one, so a count of 0 is reported as attempt 1.
    // RunAnalyticsTracker::SetTotals takes the same count without adding one.
    data.AttemptIndex = playerModel.playerData.PlayCountSinceLastCampaignLevelChange + 1;
    data.TalentTreeHp = RoundEven(talentHp);
    data.TalentTreeDmg = RoundEven(talentDmg);
    // Gear is what remains of the effective stat: with 500 health, 120 from talents and 200 base,
    // gear gets 180. The subtraction runs on unrounded values and rounds once, so the rounded
    // parts need not add up exactly to the rounded total.
    data.GearHp = RoundEven(hp - talentHp - baseHp);
    data.GearDmg = RoundEven(atk - talentDmg - baseDmg);
    const EquippedGear& equipped = playerModel.playerData.EquippedItems;
    data.WeaponLevel = GetEquippedSlotLevel(equipped, EquipmentType::Weapon);
    data.ArmorLevel = GetEquippedSlotLevel(equipped, EquipmentType::Armor);
    data.ArtifactLevel = GetEquippedSlotLevel(equipped, EquipmentType::Artifact);
    data.HelmetLevel = GetEquippedSlotLevel(equipped, EquipmentType::Helmet);
    data.GlovesLevel = GetEquippedSlotLevel(equipped, EquipmentType::Gloves);
    data.BootsLevel = GetEquippedSlotLevel(equipped, EquipmentType::Boots);
    data.TotalPlaytime = FirebaseManager::GetTotalPlaytimeSeconds();
    // Adds to the counters already in the record, so it must run just once for each record.
    CountEquippedGear(equipped, data);
    return data;
}

int32_t PlayerProgressionTracker::GetEquippedSlotLevel(const EquippedGear& equipment, EquipmentType type) {
    const auto it = equipment.find(type);
    // A slot can be absent from the map or present with a null item; both count as empty. The
    // level itself is asked for by slot type, not read from the item, so this check is what keeps
    // an upgraded but empty slot at 0.
    if (it == equipment.end() || !it->second) return 0;
    return GearSlotUpgradeService::GetSlotLevel(type);
}

void PlayerProgressionTracker::CountEquippedGear(const EquippedGear& equipment, PlayerProgressionData& data) {
    for (const auto& [type, item] : equipment) {
        if (!item) continue;
        const ItemConfig* config = item->ConfigItem();
        if (config && config->SpecialItem) {
            ++data.SGearEquipped;
            // Skips the rarity switch, so a special item is counted once and its rarity does not
            // show in the record.
            continue;
        }
        switch (item->Rarity()) {
        case Rarity::Common:
            ++data.CommonGearEquipped;
            break;
        case Rarity::Uncommon:
            ++data.UncommonGearEquipped;
            break;
        case Rarity::Rare:
            ++data.RareGearEquipped;
            break;
        case Rarity::Epic:
            ++data.EpicGearEquipped;
            break;
        case Rarity::EpicPlus1:
            ++data.Epic1GearEquipped;
            break;
        case Rarity::EpicPlus2:
            ++data.Epic2GearEquipped;
            break;
        case Rarity::Legendary:
            ++data.LegendaryGearEquipped;
            break;
        case Rarity::LegendaryPlus1:
            ++data.Legendary1GearEquipped;
            break;
        case Rarity::LegendaryPlus2:
            ++data.Legendary2GearEquipped;
            break;
        case Rarity::LegendaryPlus3:
            ++data.Legendary3GearEquipped;
            break;
        default:
            break;
        }
    }
}

float PlayerProgressionTracker::GetValue(const tsl::ordered_map<StatType, float>* modifiers, StatType statType) {
    // A null table reads as all zeros, which lets BuildData pass a missing base entry without a
    // branch of its own.
    if (!modifiers) return 0;
    const auto it = modifiers->find(statType);
    return it == modifiers->end() ? 0.0f : it->second;
}

void PlayerProgressionTracker::TrackPlay() {
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    if (!model) return;
    FirebaseManager::PlayerProgressionEvent(BuildData(*model));
}

int64_t PlayerProgressionTracker::GetPowerScore(const PlayerModel* playerModel) {
    if (!playerModel) return 0;
    // The cast only drops const for the call; the stats are just read here.
    BaseStats& stats = const_cast<PlayerModel*>(playerModel)->GetEffectivePlayerStats();
    return GetPowerScore(stats.Damage.GetMaxValue(), stats.Health.GetMaxValue());
}

int64_t PlayerProgressionTracker::GetPowerScore(float atk, float hp) {
    // Each factor is rounded and widened before multiplying: 10.5 attack and 100.4 health give 10
    // * 100 = 1000. The 64-bit product matters because 100000 * 100000 no longer fits in 32 bits.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(atk))) *
           static_cast<int64_t>(std::nearbyint(static_cast<double>(hp)));
}

void LevelAchievedTracker::Send(int finishedLevel) {
    using KestrelSDK::Public::KSSDK;
    // Without an SDK instance the report is dropped, not queued for later.
    if (!KSSDK::Instance()) return;
    KSSDK::LogEvent("af_level_achieved", KSSDK::Params{{"level", static_cast<int32_t>(finishedLevel)}},
                    KestrelSDK::Public::Common::KSEvent::ProviderType::AppsFlyer);
}

} // namespace marlow
