// Applying a picked card, the progress of each power-up and the trace lines of the offers.
#include <algorithm>

#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "combat/log/player_stat_talent_log.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "map/room_map.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/player_roguelike_buff.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// Marks the damage bonus that ApplyWeaponRoguelikeModifier works out from a weapon's level, apart
// from the plain stat modifier that it adds as well.
constexpr const char* MergedWeaponTag = "Roguelike_MergedWeapon";

std::string JoinInts(const std::vector<int>& values) {
    std::string joined;
    for (int value : values) {
        if (!joined.empty()) joined += ',';
        joined += std::to_string(value);
    }
    return joined;
}

// Whatever is not the gold cell maps to Attack, so callers must pass one of the two bag cell
// types; ApplyTierEffect does so through its case labels.
SkillCellBuffType SkillCellTypeOf(PowerUpType type) {
    return type == PowerUpType::Buff_BagCellGold ? SkillCellBuffType::Gold : SkillCellBuffType::Attack;
}

} // namespace

// ---- progress

int RoguelikeSystem::GetCurrentLevelPowerUp(const std::string& id) const {
    // An id outside the pool and a pooled id without picks both read 0. ApplyPowerUp and
    // RecordTier need to tell them apart, so they search the map themselves.
    auto found = _powerUpDatas.find(id);
    return found == _powerUpDatas.end() ? 0 : found->second;
}

std::vector<RewardPowerUp> RoguelikeSystem::GetListPowerUpUsed() const {
    std::vector<RewardPowerUp> used;
    for (const auto& [id, stack] : _powerUpDatas)
        if (stack >= 1) used.push_back({id, stack, 0});
    return used;
}

// The list keeps pick order and may hold a tier twice when cards can reappear. The other progress
// queries build on this method rather than on the raw maps.
std::vector<int> RoguelikeSystem::GetEffectiveAppliedTiers(const std::string& id) const {
    if (auto found = _powerUpAppliedTiers.find(id); found != _powerUpAppliedTiers.end() && !found->second.empty())
        return found->second;
    // A stack without a list (older checkpoints): 1, 2, ... capped at the tier count.
    const int stack = GetCurrentLevelPowerUp(id);
    const int tiers = GetPowerUpMaxTierCount(id);
    std::vector<int> synthetic;
    // With a stack of 5 and 3 tiers this gives 1, 2, 3, 3, 3, so the list is as long as the stack.
    // Without a known tier count the numbers run on uncapped.
    for (int i = 1; i <= stack; ++i)
        synthetic.push_back(tiers > 0 ? std::min(i, tiers) : i);
    return synthetic;
}

// A tier picked twice contributes its record twice, so adding up the values counts both picks.
// Tiers whose lookup finds nothing are left out, and the result can then be shorter than the
// applied list.
std::vector<const PowerUpPerlevel*> RoguelikeSystem::CollectAppliedPerlevels(const std::string& id) const {
    std::vector<const PowerUpPerlevel*> records;
    for (int tier : GetEffectiveAppliedTiers(id))
        if (const PowerUpPerlevel* record = GetPowerUpPerlevelConfig(id, tier)) records.push_back(record);
    return records;
}

// The latest pick decides, not the highest: after picks 1, 2, 1 the lookup uses tier 1, while
// GetHighestAppliedTierLevel answers 2.
const PowerUpPerlevel* RoguelikeSystem::GetPowerUpConfigApplied(const std::string& id) const {
    const std::vector<int> tiers = GetEffectiveAppliedTiers(id);
    return tiers.empty() ? nullptr : GetPowerUpPerlevelConfig(id, tiers.back());
}

int RoguelikeSystem::GetHighestAppliedTierLevel(const std::string& id) const {
    const std::vector<int> tiers = GetEffectiveAppliedTiers(id);
    return tiers.empty() ? 0 : *std::max_element(tiers.begin(), tiers.end());
}

int RoguelikeSystem::GetHighestOwnedConfigIndex0Based(const std::string& id) const {
    // The chain: how far the applied list runs 1, 2, 3, ... from its start, in pick order.
    const std::vector<int> tiers = GetEffectiveAppliedTiers(id);
    // -1 stands for no chain, either because nothing was picked or because the first pick was not
    // tier 1. Picks 1, 2, 1 give 1: the third entry would have to be 3 to carry the chain on.
    int chain = -1;
    for (size_t i = 0; i < tiers.size() && tiers[i] == static_cast<int>(i) + 1; ++i)
        chain = static_cast<int>(i);
    return chain;
}

// The -1 of an unstarted chain becomes index 0, the first tier. The result is not checked against
// the catalogue: with all of 3 tiers picked in order it is 3, one past the last index.
int RoguelikeSystem::GetNextOfferConfigIndex0Based(const std::string& id) const {
    return GetHighestOwnedConfigIndex0Based(id) + 1;
}

int RoguelikeSystem::GetConsecutiveAppliedConfigCount(const std::string& id) const {
    const int chain = GetHighestOwnedConfigIndex0Based(id);
    return chain < 0 ? 0 : chain + 1;
}

// Eligibility follows the chain of picks, not the raw stack. Each power-up belongs to a single
// pool rarity, and asking with another one gives an empty list.
std::vector<int> RoguelikeSystem::GetEligibleLevels(const std::string& id, const PowerUpConfig& config,
                                                    Rarity rarity) const {
    const int tierCount = static_cast<int>(config.powerUpPerlevelConfigs.size());
    if (tierCount == 0 || rarity != config.ResolvePoolRarity()) return {};
    const int chain = GetHighestOwnedConfigIndex0Based(id);
    // Until the chain has begun, tier 1 is the sole offer, whatever the reappear settings say.
    if (chain < 0) return {1};
    std::vector<int> levels;
    // Levels count from 1 and the vector from 0, and an entry may be null, so both the range and
    // the pointer are tested before a level is used.
    auto exists = [&](int level) {
        return level >= 1 && level <= tierCount && config.powerUpPerlevelConfigs[static_cast<size_t>(level - 1)];
    };
    // Owned tiers come back only if the power-up allows it and the tier itself does too. Chain 1
    // means tiers 1 and 2 are owned, so the loop tries levels 1 and 2.
    if (config.CanReappear) {
        for (int level = 1; level <= chain + 1; ++level)
            if (exists(level) && config.ResolveTierCanReappear(*config.powerUpPerlevelConfigs[size_t(level - 1)]))
                levels.push_back(level);
    }
    // The chain is a zero-based index, so chain + 1 is the highest owned level and chain + 2 the
    // next one: chain 1 leads to level 3. Adding it last keeps the list ascending. When there is
    // no next tier and nothing may reappear, the list is empty and the power-up drops out of the
    // offers.
    if (exists(chain + 2)) levels.push_back(chain + 2);
    return levels;
}

// Passing the config's own pool rarity makes the rarity test in GetEligibleLevels succeed, so the
// answer depends on the tiers and the progress alone.
bool RoguelikeSystem::IsEligibleOfferLevel(const std::string& id, const PowerUpConfig* config, int tier) const {
    if (!config || !GetPowerUpPerlevelConfig(id, tier)) return false;
    const std::vector<int> levels = GetEligibleLevels(id, *config, config->ResolvePoolRarity());
    return std::find(levels.begin(), levels.end(), tier) != levels.end();
}

// Counts distinct ids, not picks, and looks at recorded tier lists only. A stack without a list is
// not counted here, though GetListPowerUpUsed does report it.
int RoguelikeSystem::GetPickedPowerUpCount() const {
    return static_cast<int>(std::count_if(_powerUpAppliedTiers.begin(), _powerUpAppliedTiers.end(),
                                          [](const auto& entry) { return !entry.second.empty(); }));
}

// Replaces whatever the caller's vector held, so one buffer can be reused between calls.
void RoguelikeSystem::CollectPickedPowerUpIds(std::vector<std::string>& results) const {
    results.clear();
    for (const auto& [id, tiers] : _powerUpAppliedTiers)
        if (!tiers.empty()) results.push_back(id);
}

// ---- application

std::optional<RewardPowerUp> RoguelikeSystem::CoalesceOfferForCurrentProgress(const RewardPowerUp& offer) const {
    if (offer.powerUpID.empty()) return std::nullopt;
    const PowerUpConfig* config = GetPowerUPConfig(offer.powerUpID);
    if (!config) return std::nullopt;
    // An offer goes stale when another pick of the same power-up is applied after it was dealt.
    // One that still fits the progress passes through unchanged.
    if (IsEligibleOfferLevel(offer.powerUpID, config, offer.level)) return offer;
    const std::vector<int> levels = GetEligibleLevels(offer.powerUpID, *config, GetOfferRarity(offer));
    if (levels.empty()) return std::nullopt;
    // The largest eligible level not above the offered one, else the smallest.
    int chosen = levels.front();
    // With levels 1 and 3 eligible, an offer of 2 becomes 1 and an offer of 5 becomes 3. With only
    // 3 eligible, an offer of 2 becomes 3, the starting value.
    for (int level : levels)
        if (level <= offer.level) chosen = std::max(chosen, level);
    return RewardPowerUp{offer.powerUpID, chosen, offer.weight};
}

// False means that no eligible tier was found and nothing changed. True means that one was handed
// to ApplyPowerUp, which still runs its own checks on the owner and the pool.
bool RoguelikeSystem::TryApplyRoguelikeOffer(const RewardPowerUp& offer) {
    const std::optional<RewardPowerUp> coalesced = CoalesceOfferForCurrentProgress(offer);
    if (!coalesced) {
        engine::Log::Warning("[Roguelike] Skipped apply: no eligible tier for {} level {}.", offer.powerUpID,
                             offer.level);
        return false;
    }
    ApplyPowerUp(*coalesced, false);
    return true;
}

// Changes both progress maps together or neither of them. The id must already have a stack entry,
// as this method does not add one.
bool RoguelikeSystem::RecordTier(const std::string& id, const PowerUpConfig& config, int tier) {
    auto stack = _powerUpDatas.find(id);
    if (stack == _powerUpDatas.end() || !IsEligibleOfferLevel(id, &config, tier)) return false;
    // The list is created here on the first pick. Doing it after the eligibility test keeps a
    // refused tier from leaving an empty entry behind.
    auto& applied = _powerUpAppliedTiers[id];
    applied.push_back(tier);
    // The stack count is taken from the list length so that the two maps agree. The ordered map
    // exposes its values as const through the iterator, hence value() for the write.
    stack.value() = static_cast<int>(applied.size());
    return true;
}

// The restore flag holds back only the analytics event. Stats, the choice log, the panel refresh
// and OnPowerUpApplied run for restored picks too.
void RoguelikeSystem::ApplyPowerUp(const RewardPowerUp& offer, bool fromSaveRestore) {
    const PowerUpConfig* config = GetPowerUPConfig(offer.powerUpID);
    PlayerInstance* owner = Owner();
    if (!config || !owner || _powerUpDatas.find(offer.powerUpID) == _powerUpDatas.end()) return;
    // Levels below 1 count as the first tier, so an offer with level 0 is applied as tier 1.
    const int tier = std::max(offer.level, 1);
    // Recording comes before the effect: a refused tier then touches no stats and raises no event,
    // and code reached from ApplyTierEffect that asks for the progress already sees this pick.
    if (!RecordTier(offer.powerUpID, *config, tier)) return;
    const PowerUpPerlevel* record = GetPowerUpPerlevelConfig(offer.powerUpID, tier);
    const float value = record ? record->value : 0;
    ApplyTierEffect(*config, value);
    const RewardPowerUp applied{offer.powerUpID, tier, offer.weight};
    PlayerStatTalentLog::LogRoguelikeChoiceApplied(owner, &applied);
    // The refresh is optional: without a popup manager the pick is applied just the same.
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance()) {
        // The info panel of a bag shown for this player follows the pick.
        if (auto* pick = popups->GetHUD<PopupBattleBagPick>();
            pick && pick->IsShowing() && pick->OwnerOrMainPlayer() == owner && pick->GridView())
            pick->GridView()->RefreshDragInfoIfVisible();
        if (auto* bag = popups->GetHUD<PopupBattleBag>();
            bag && bag->IsShowing() && bag->ViewOwner() == owner && bag->GridView())
            bag->GridView()->RefreshDragInfoIfVisible();
    }
    // The event reports the current stack count, so it has to follow RecordTier. Picks by other
    // players and restored picks send nothing.
    if (!fromSaveRestore && IsMainOwner()) SendSkillUpgradeEvent(offer.powerUpID);
    // Raised last, so that listeners find the tier recorded, its effect applied and open panels
    // refreshed.
    OnPowerUpApplied.Raise();
}

// Relies on ApplyPowerUp having checked the owner. Cards with a mechanic or a perk ignore the
// value here and pass only the owner on; the plain stat cards use it directly.
void RoguelikeSystem::ApplyTierEffect(const PowerUpConfig& config, float value) {
    PlayerInstance* owner = Owner();
    switch (config.PowerUpType) {
    case PowerUpType::Buff_Player:
        if (config.HasPlayerRoguelikeMechanic())
            PlayerRoguelikeBuffPipeline::OnPowerUpApplied(owner);
        else
            owner->BuffStat(config.statType, value);
        break;
    case PowerUpType::Buff_Weapon:
        if (config.HasWeaponPerk()) {
            // The perk attaches to every weapon the combat side spawns from the bag.
            owner->SyncWeaponsFromBattleBagData();
            // The cast yields null when there is no leader or it is not an Agent, and the refresh
            // is then skipped. It runs after the sync so that it works on the weapons just brought
            // over from the bag.
            if (auto* leader = dynamic_cast<Agent*>(owner->Leader())) leader->RefreshEquipmentWeaponRoguelike();
            WeaponPerkPipeline::RefreshEnvEnemyScalingForActiveBattle(owner);
        } else if (config.TargetBuff.empty()) {
            // An empty target names no particular weapon, so the stat goes to all of them.
            owner->BuffAllWeapon(config.statType, value);
        } else {
            owner->BuffWeapon(config.TargetBuff, config.statType, value);
        }
        break;
    case PowerUpType::Buff_PlayerAndWeapon:
        if (config.HasPlayerRoguelikeMechanic())
            PlayerRoguelikeBuffPipeline::OnPowerUpApplied(owner);
        else
            owner->BuffPlayerAndWeapon(config.statType, value, config.TargetBuff);
        break;
    case PowerUpType::Buff_BagCellGold:
    case PowerUpType::Buff_BagCellAttack: {
        BattleBagManager* bag = BattleBagManager::ExistingInstance();
        if (!bag) break;
        // Dropped before the attempt: if the bag refuses the card, the cell of an earlier one must
        // not be revealed in its place.
        _hasLastBagSkillReveal = false;
        BagCell cell;
        bool isNew = false;
        const SkillCellBuffType type = SkillCellTypeOf(config.PowerUpType);
        if (bag->ApplyBagSkillCellPowerUp(owner, type, value, cell, isNew)) {
            // The cell, the new-cell mark and the type belong together and count only while the
            // flag set below them is true.
            _lastBagSkillRevealCell = cell;
            _lastBagSkillRevealIsNewCell = isNew;
            _lastBagSkillRevealType = type;
            _hasLastBagSkillReveal = true;
        }
        break;
    }
    default:
        break;
    }
}

void RoguelikeSystem::SendSkillUpgradeEvent(const std::string& id) const {
    PlayerInstance* owner = Owner();
    RoomMap* room = owner ? owner->CurrRoom() : nullptr;
    FirebaseManager::RoguelikeSkillUpgradeEvent(TrackingParams::GetRunLevel(), id, GetCurrentLevelPowerUp(id),
                                                room ? room->LayoutRoomId : -1, RunAnalyticsTracker::GetRoomType(room),
                                                RunAnalyticsTracker::GetRoomCount(room), TrackingParams::GetPlayMode());
}

// Shows the cell stored by the latest bag cell card, even if cards of other kinds were picked
// since. The stored reveal is not used up by the call.
bool RoguelikeSystem::TryShowBagSkillCellRevealForLastPick() {
    BattleBagManager* bag = BattleBagManager::ExistingInstance();
    if (!bag || !_hasLastBagSkillReveal || !IsMainOwner()) return false;
    return bag->ShowSkillCellRevealPopup(Owner(), _lastBagSkillRevealCell, _lastBagSkillRevealType,
                                         _lastBagSkillRevealIsNewCell);
}

void RoguelikeSystem::ApplyWeaponRoguelikeModifier(Weapon* weapon, const PowerUpConfig* config, float value) {
    if (!weapon || !config) return;
    // The bonus grows with each level above the first: level 4 with a value of 5 gives 15, and
    // level 1 gives none. The plain modifier after it is added for every stat type, this one
    // included.
    if (config->statType == StatType::DamagePercentWhenMerged && weapon->Level() > 1)
        weapon->ApplyDamagePercentModifier(static_cast<float>(weapon->Level() - 1) * value, MergedWeaponTag);
    weapon->AddModifier(config->statType, value);
}

// ---- trace lines

std::string RoguelikeSystem::DescribeAppliedProgress(const std::string& id) const {
    if (auto found = _powerUpAppliedTiers.find(id); found != _powerUpAppliedTiers.end() && !found->second.empty())
        return "applied=[" + JoinInts(found->second) + "]";
    // SYNTH marks tiers derived from the stack instead of recorded picks. A stack of 3 with 2
    // tiers prints effective=[1,2,2].
    const int stack = GetCurrentLevelPowerUp(id);
    if (stack < 1) return "applied=[]";
    return "applied=SYNTH(stack=" + std::to_string(stack) + ") effective=[" + JoinInts(GetEffectiveAppliedTiers(id)) +
           "]";
}

// Builds the whole offer list of the rarity and filters it by id, so an id from another pool
// prints []. The log calls this once per card.
std::string RoguelikeSystem::DescribeEligiblePoolLevelsForSkill(const std::string& id, Rarity rarity) const {
    std::vector<int> levels;
    for (const RewardPowerUp& offer : GetEligibleOffersForRarity(rarity))
        if (offer.powerUpID == id) levels.push_back(offer.level);
    std::sort(levels.begin(), levels.end());
    return "[" + JoinInts(levels) + "]";
}

void RoguelikeSystem::LogRoguelikePickedOffers(const std::string& source, Rarity rolledRarity,
                                               const std::vector<RewardPowerUp>* picked, int eligiblePoolSize) const {
    const std::string rarity = engine::EnumName(rolledRarity);
    // A null list means that there was nothing to deal. An empty list is logged differently, as
    // shown=0.
    if (!picked) {
        engine::Log::Info("[RoguelikePick] {} | rolledRarity={} | no offers", source, rarity);
        return;
    }
    std::string text = fmt::format("[RoguelikePick] {} | rolledRarity={} | shown={}", source, rarity, picked->size());
    // A negative size tells that the caller has no figure for the pool, and the field is left out.
    if (eligiblePoolSize >= 0) text += fmt::format(" | eligiblePool={}", eligiblePoolSize);
    text += '\n';
    int number = 0;
    for (const RewardPowerUp& offer : *picked) {
        ++number;
        const PowerUpConfig* config = GetPowerUPConfig(offer.powerUpID);
        const int configIndex = std::max(offer.level - 1, 0);
        const int tiers = GetPowerUpMaxTierCount(offer.powerUpID);
        // Capped for display: level 5 of 3 tiers shows 3/3, while a level below 1 or an id without
        // tiers shows 0.
        const int stars = offer.level < 1 || tiers < 1 ? 0 : std::min(offer.level, tiers);
        const int chain = GetHighestOwnedConfigIndex0Based(offer.powerUpID);
        text +=
            fmt::format("  card{}: id={} configIndex={} level={} ", number, offer.powerUpID, configIndex, offer.level);
        text += fmt::format("tierRarity={} starsUI={}/{} highestOwned={} nextPoolIndex={} ",
                            engine::EnumName(GetOfferTierRarity(offer)), stars, tiers, chain, chain + 1);
        text += engine::Format("stack={0} CanReappear={1} ", GetCurrentLevelPowerUp(offer.powerUpID),
                               config && config->CanReappear);
        text += "poolLevels=" + DescribeEligiblePoolLevelsForSkill(offer.powerUpID, rolledRarity);
        text += " progress=" + DescribeAppliedProgress(offer.powerUpID);
        // Compares with the progress at the time of the call, so the log belongs before the pick
        // is applied. Once tier 1 is recorded the chain is 0 and the next index 1, and the same
        // card, with index 0, would be flagged. Reappearing cards are exempt because they may
        // repeat owned tiers.
        if (config && !config->CanReappear && configIndex != chain + 1)
            text += " | WARN offer index not equal to nextPoolIndex";
        text += '\n';
    }
    // All cards go out in one entry, which keeps their lines together in the log.
    engine::Log::Info(text);
}

} // namespace marlow
