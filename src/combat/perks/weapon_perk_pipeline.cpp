/*
 * Resolves weapon perk codes to values and turns them into battle effects: stat modifiers, damage
 * multipliers, bleeds, ricochets and extra shots. A code passes a beneficiary check and a player
 * look-up, and a value of 0 means that the perk has no effect. Counters are kept per player in
 * BattleStates, while battle bonuses that must come off again are recorded per weapon in trackers.
 * Turn starts, hits, crits and turn ends change the counters, and the end of a battle resets them
 * and removes the tracked bonuses. Code that adds a tracked bonus must update its tracker in the
 * same step, or the reset cannot find it.
 */
#include "combat/perks/weapon_perk_pipeline.h"

#include <algorithm>
#include <cmath>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/model/weapon_pool_system.h"
#include "combat/battle/battle_instance.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/group_unit.h"
#include "combat/battle/main_player_squad.h"
#include "combat/effects/status_effect_controller.h"
#include "combat/log/player_stat_talent_log.h"
#include "combat/perks/weapon_combat_math.h"
#include "combat/perks/weapon_perk_codes.h"
#include "combat/perks/weapon_target_helper.h"
#include "combat/skills/skill_execution_context.h"
#include "combat/units/agent.h"
#include "combat/weapons/equipment_weapon.h"
#include "combat/weapons/weapon.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/seeded_random.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "rooms/roguelike/player_roguelike_buff.h"
#include "rooms/roguelike/power_up_config.h"

namespace marlow {

namespace {
// At most two decimals, without trailing zeros: 12.5, 3, 0.33.
std::string UpToTwoDecimals(float value) { return engine::Format("{0:0.##}", value); }

namespace Code = WeaponPerkCode;

// v taken to the nearest whole number, halves to the even neighbour.
int Nearest(float value) { return static_cast<int>(std::nearbyint(static_cast<double>(value))); }

// A missing unit or a unit without stats counts as dead, so callers can use the stats of any unit
// that passes.
bool IsDead(UnitBase* unit) { return !unit || !unit->Stats || unit->Stats->isDead; }

} // namespace

// ---- the tracker

float WeaponModifierTracker::Get(Weapon* weapon) const {
    // The map is keyed by address, so the stored reference is tested too: an entry whose reference
    // is empty reads as 0 instead of giving its old amount to whatever now has that address.
    auto found = entries_.find(weapon);
    return found != entries_.end() && found->second.first ? found->second.second : 0;
}

// Replaces the former amount and does not add to it. Callers that accumulate must pass the new
// total.
void WeaponModifierTracker::Set(Weapon& weapon, float amount) {
    entries_[&weapon] = {engine::Ref<Weapon>(weapon), amount};
}

// Reads and forgets in one step, so a second call returns 0. That lets several clean-up paths run
// over the same weapon without removing a bonus twice. A null weapon finds no entry and also gives
// 0.
float WeaponModifierTracker::Take(Weapon* weapon) {
    auto found = entries_.find(weapon);
    if (found == entries_.end()) return 0;
    const float amount = found->second.first ? found->second.second : 0;
    entries_.erase(found);
    return amount;
}

// Moves the matching entries out and returns them, so the caller can change weapons without
// walking the live map. Entries with an empty reference are dropped on the way and not returned.
// Each erase returns the next position, which is why the loop header has no increment.
std::vector<std::pair<Weapon*, float>> WeaponModifierTracker::TakeWhere(const std::function<bool(Weapon&)>& pick) {
    std::vector<std::pair<Weapon*, float>> taken;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Weapon* weapon = it->second.first.Get();
        if (!weapon) {
            it = entries_.erase(it);
            continue;
        }
        if (!pick(*weapon)) {
            ++it;
            continue;
        }
        taken.emplace_back(weapon, it->second.second);
        it = entries_.erase(it);
    }
    return taken;
}

// ---- the resolver

void WeaponPerkResolver::EnsurePerkConfigCache() {
    // The cache holds raw pointers into this catalogue, so it has to be rebuilt when another
    // catalogue takes its place.
    const auto& catalogue = ConfigManager::PowerUpConfig();
    // Built once for the document the game loaded; a document put in its place (by a test) gets its own.
    if (_perkConfigCacheBuilt && _perkConfigCacheSource == catalogue.get()) return;
    PerkConfigCache.clear();
    _perkConfigCacheSource = catalogue.get();
    _perkConfigCacheBuilt = true;
    // A missing catalogue leaves an empty cache marked as built. It is rebuilt once a catalogue is
    // present, because the source pointer then differs.
    if (!catalogue) return;
    // When two power-ups name the same perk code, try_emplace keeps the first one met and ignores
    // the other.
    for (const auto& [id, config] : *catalogue)
        if (config && config->HasWeaponPerk()) PerkConfigCache.try_emplace(config->WeaponPerkCodeName, config.get());
}

const PowerUpConfig* WeaponPerkResolver::GetPerkConfig(std::string_view codeName) {
    if (codeName.empty()) return nullptr;
    EnsurePerkConfigCache();
    auto found = PerkConfigCache.find(codeName);
    return found != PerkConfigCache.end() ? found->second : nullptr;
}

// Compares resolved inventory ids, not the raw item ids. Every missing piece, from the bag manager
// to the grid, counts as not having the weapon.
bool WeaponPerkResolver::PlayerHasWeaponInBag(GroupUnit* player, std::string_view weaponInventoryId) {
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    if (!player || weaponInventoryId.empty() || !bags) return false;
    BattleBagGridRef grid = bags->GetGridForPlayer(player);
    if (!grid) return false;
    return std::any_of(grid->Data().items.begin(), grid->Data().items.end(), [&](const BattleBagItemRef& item) {
        return item && WeaponInventoryIdHelper::ResolveInventoryId(item->itemId) == weaponInventoryId;
    });
}

// Returns the player's raw value without asking whether a given weapon benefits and without
// logging. Callers that act on a weapon need PerkBeneficiaryMatchesWeapon as well, or one of the
// ForWeapon variants.
float WeaponPerkResolver::GetPerkValue(GroupUnit* player, std::string_view codeName) {
    // The player's roguelike state answers through the lookup its run sets.
    if (!player || codeName.empty() || !_playerPerkLookup) return 0;
    return _playerPerkLookup(*player, codeName);
}

float WeaponPerkResolver::GetPerkValue(const SkillExecutionContext* context, std::string_view codeName) {
    if (!context) return 0;
    // A value in the context's override table wins over the player's own, even when it is 0. Codes
    // missing from the table fall through to the player.
    if (context->OverridePerkValues) {
        auto found = context->OverridePerkValues->find(std::string(codeName));
        if (found != context->OverridePerkValues->end()) return found->second;
    }
    return GetPerkValue(TryGetPlayerInstance(context->Weapon.Get()), codeName);
}

// Decides only whether the perk may reach this weapon, not whether the player has it. The
// all-attacker perks are answered first, so neither a config nor the equipment proxy rule can
// exclude a weapon from them.
bool WeaponPerkResolver::PerkBeneficiaryMatchesWeapon(Weapon* weapon, std::string_view codeName) {
    if (!weapon || codeName.empty()) return false;
    if (WeaponPerkBeneficiaryDefaults::IsAllWeaponBeneficiaryPerk(codeName)) return true;
    // A code without a power-up benefits every weapon.
    const PowerUpConfig* config = GetPerkConfig(codeName);
    if (!config) return true;
    // An equipment proxy gets a configured perk only if roguelike effects are enabled for
    // equipment weapons, and it must still pass the beneficiary test below.
    if (weapon->IsEquipmentProxy() && !EquipmentWeaponCombat::RoguelikeAppliesToEquipmentWeapon()) return false;
    return config->AppliesToBeneficiary(weapon->UnitID);
}

// Each look-up that passes the beneficiary check is reported to the log, including those that end
// in 0 (applied=false). Asking for the same perk twice therefore reports it twice.
float WeaponPerkResolver::GetPerkValueForWeapon(Weapon* weapon, std::string_view codeName) {
    if (!PerkBeneficiaryMatchesWeapon(weapon, codeName)) return 0;
    GroupUnit* player = TryGetPlayerInstance(weapon);
    const float value = GetPerkValue(player, codeName);
    // The log itself keeps only the run's main player.
    PlayerStatTalentLog::LogRoguelikePerkActivation(player, std::string(codeName), GetPerkConfig(codeName), weapon,
                                                    value > 0, value);
    return value;
}

float WeaponPerkResolver::GetPerkValueForWeapon(const SkillExecutionContext* context, std::string_view codeName) {
    // The beneficiary check comes before the override, so an override can change a perk's strength
    // but cannot extend it to a weapon that does not benefit.
    if (!context || !PerkBeneficiaryMatchesWeapon(context->Weapon.Get(), codeName)) return 0;
    if (context->OverridePerkValues) {
        auto found = context->OverridePerkValues->find(std::string(codeName));
        if (found != context->OverridePerkValues->end()) return found->second;
    }
    return GetPerkValueForWeapon(context->Weapon.Get(), codeName);
}

// Handles weapons and agents as attackers. An agent gets a value only for the all-attacker perks;
// for any other perk the source must be a weapon that benefits.
float WeaponPerkResolver::GetPerkValueForAttacker(UnitBase* source, std::string_view codeName) {
    if (codeName.empty() || !source) return 0;
    if (WeaponPerkBeneficiaryDefaults::IsAllWeaponBeneficiaryPerk(codeName)) {
        GroupUnit* player = ResolvePlayerFromAttacker(source);
        if (!player) return 0;
        const float value = GetPerkValue(player, codeName);
        // A weapon's look-up goes to the stat and talent log, as a weapon's own perk does.
        if (auto* weapon = dynamic_cast<Weapon*>(source))
            PlayerStatTalentLog::LogRoguelikePerkActivation(player, std::string(codeName), GetPerkConfig(codeName),
                                                            weapon, value > 0, value);
        return value;
    }
    if (auto* weapon = dynamic_cast<Weapon*>(source)) return GetPerkValueForWeapon(weapon, codeName);
    return 0;
}

std::string WeaponPerkResolver::GetPerkBeneficiariesScope(std::string_view codeName) {
    const PowerUpConfig* config = GetPerkConfig(codeName);
    if (!config) return {};
    // The formatted beneficiary list is preferred, and the TargetBuff text serves when that list
    // is empty.
    if (std::string scope = config->FormatBeneficiaryScope(); !scope.empty()) return scope;
    return config->TargetBuff;
}

// Reduces the scope to a single weapon id: the first entry of a comma-separated list, with
// surrounding blanks removed. " a , b" gives "a". An empty scope or "all" in any letter case names
// no single weapon and gives an empty string.
std::string WeaponPerkResolver::GetPerkTargetWeaponId(std::string_view codeName) {
    std::string scope = GetPerkBeneficiariesScope(codeName);
    std::string lowered = scope;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scope.empty() || lowered == "all") return {};
    std::string first = scope.substr(0, scope.find(','));
    const auto begin = first.find_first_not_of(" \t\n\r\f\v");
    const auto end = first.find_last_not_of(" \t\n\r\f\v");
    return begin == std::string::npos ? std::string() : first.substr(begin, end - begin + 1);
}

GroupUnit* WeaponPerkResolver::TryGetPlayerInstance(Weapon* weapon) {
    auto* agent = weapon ? dynamic_cast<Agent*>(weapon->Owner()) : nullptr;
    return agent ? agent->PlayerInstanceOwner() : nullptr;
}

// A weapon is resolved through its owning agent, an agent directly. Other units have no player
// here.
GroupUnit* WeaponPerkResolver::ResolvePlayerFromAttacker(UnitBase* source) {
    if (auto* weapon = dynamic_cast<Weapon*>(source)) return TryGetPlayerInstance(weapon);
    if (auto* agent = dynamic_cast<Agent*>(source)) return agent->PlayerInstanceOwner();
    return nullptr;
}

// ---- players, states, trackers

GroupUnit* WeaponPerkPipeline::ResolvePlayerFromSource(UnitBase* source) {
    return WeaponPerkResolver::ResolvePlayerFromAttacker(source);
}

GroupUnit* WeaponPerkPipeline::GetPlayerFromUnit(UnitBase* unit) {
    return WeaponPerkResolver::ResolvePlayerFromAttacker(unit);
}

// The index operator creates a fresh state on first use, so the result is null only for a null
// player.
WeaponPerkBattleState* WeaponPerkPipeline::GetBattleState(GroupUnit* player) {
    return player ? &BattleStates[player] : nullptr;
}

// A state supplied by the context takes precedence, so an execution that brings its own leaves the
// player's counters untouched in code that goes through this overload.
WeaponPerkBattleState* WeaponPerkPipeline::GetBattleState(const SkillExecutionContext& context) {
    if (context.PerkBattleState) return context.PerkBattleState;
    return GetBattleState(WeaponPerkResolver::TryGetPlayerInstance(context.Weapon.Get()));
}

// A player's agent and weapons can all be participants, so the search keeps each player once, in
// order of first appearance. Without it, per-player steps would run several times.
std::vector<GroupUnit*> WeaponPerkPipeline::CollectPlayers(BattleInstance& battle) {
    std::vector<GroupUnit*> players;
    for (const auto& participant : battle.Participants)
        if (GroupUnit* player = GetPlayerFromUnit(participant.Get()))
            if (std::find(players.begin(), players.end(), player) == players.end()) players.push_back(player);
    return players;
}

// Forgets the states and records but leaves the modifiers on the weapons. While weapons still
// carry bonuses, ResetForPlayer has to run first, as the amounts to remove are lost afterwards.
void WeaponPerkPipeline::ClearAll() {
    BattleStates.clear();
    EnvEnemyScalingApplied.Clear();
    BatSpeedPumpApplied.Clear();
    BatDualCritApplied.Clear();
    WeaponAttackCarryOver::AbsorbDamageApplied.Clear();
    WeaponAttackCarryOver::HitSpeedApplied.Clear();
}

void WeaponPerkPipeline::ApplyWeaponModifier(Weapon* weapon, WeaponModifierTracker& tracker, StatType statType,
                                             float newValue, const std::string& logReason, float previousTotal) {
    if (!weapon) return;
    // A negative previous total means that the caller does not know it, and the tracker supplies
    // it.
    if (previousTotal < 0) previousTotal = tracker.Get(weapon);
    if (statType == StatType::CritChance) {
        weapon->ReplaceCritChanceBattleModifier(previousTotal, newValue, logReason);
    } else if (statType == StatType::DamagePercent) {
        weapon->ReplaceDamagePercentBattleModifier(previousTotal, newValue, logReason);
    } else {
        if (previousTotal > 0) weapon->RemoveModifier(statType, previousTotal);
        if (newValue > 0) weapon->AddModifier(statType, newValue);
    }
    tracker.Set(*weapon, newValue);
}

void WeaponPerkPipeline::ClearWeaponSpeedPercentModifier(Weapon* weapon, WeaponModifierTracker& tracker,
                                                         const std::string& logReason) {
    // The record is taken even if the removal below cannot happen, so it does not outlive this
    // call.
    const float amount = tracker.Take(weapon);
    if (!(amount > 0) || !weapon) return;
    // An empty reason selects the silent path, which takes the amount straight off the stat.
    // ApplyWeaponSpeedPercentModifier uses it because the new total is announced right after.
    if (!logReason.empty())
        weapon->RemoveSpeedAttackPercentModifier(amount, logReason);
    else if (Stat* stat = weapon->GetStat(StatType::SpeedAttackPercent))
        stat->RemoveModifier(amount);
}

// The old total comes off before the new one goes on, so the weapon carries one bonus from this
// tracker at a time. A new value of 0 or less just removes the old bonus and leaves nothing
// tracked.
void WeaponPerkPipeline::ApplyWeaponSpeedPercentModifier(Weapon* weapon, WeaponModifierTracker& tracker, float newValue,
                                                         const std::string& logReason) {
    if (!weapon) return;
    ClearWeaponSpeedPercentModifier(weapon, tracker, "");
    if (newValue > 0) {
        weapon->ApplySpeedAttackPercentModifier(newValue, logReason);
        tracker.Set(*weapon, newValue);
    }
}

void WeaponPerkPipeline::ClearEnvEnemyScalingOnWeapon(Weapon* weapon, float tracked, const std::string& logReason) {
    if (!weapon) return;
    // Never more than what was added, nor than the weapon now has.
    const float amount = std::min(tracked, weapon->GetMaxStat(StatType::DamagePercent));
    if (amount > 0) weapon->RemoveDamagePercentModifier(amount, logReason);
}

// Takes the player's entries out of the tracker and removes each amount by the route it was added
// through. The order of the tests matters: usePercentageStat overrides the stat type, and
// removeDamagePercentAdditive must be tested before the plain damage case, which caps the removal
// at the weapon's present value.
void WeaponPerkPipeline::ClearWeaponModifiersForPlayer(GroupUnit* player, WeaponModifierTracker& tracker,
                                                       StatType statType, bool usePercentageStat,
                                                       const std::string& logReason, bool removeDamagePercentAdditive) {
    auto ofPlayer = [player](Weapon& weapon) { return WeaponPerkResolver::TryGetPlayerInstance(&weapon) == player; };
    for (auto [weapon, amount] : tracker.TakeWhere(ofPlayer)) {
        if (!(amount > 0)) continue;
        if (usePercentageStat)
            weapon->RemoveSpeedAttackPercentModifier(amount, logReason);
        else if (removeDamagePercentAdditive && statType == StatType::DamagePercent)
            weapon->RemoveDamagePercentModifier(amount, logReason);
        else if (statType == StatType::DamagePercent)
            ClearEnvEnemyScalingOnWeapon(weapon, amount, logReason);
        else if (statType == StatType::CritChance)
            weapon->ReplaceCritChanceBattleModifier(amount, 0, logReason);
        else
            weapon->RemoveModifier(statType, amount);
    }
}

// ---- the battle

void WeaponPerkPipeline::OnBattleStarted(BattleInstance& battle) {
    // Scaling must be in place before the first action. The loop after it creates each player's
    // state up front through GetBattleState.
    RefreshEnvEnemyScalingForBattle(battle);
    for (GroupUnit* player : CollectPlayers(battle))
        GetBattleState(player);
}

void WeaponPerkPipeline::OnTurnStarted(BattleInstance& /*battle*/, UnitBase* actor) {
    WeaponPerkBattleState* state = GetBattleState(GetPlayerFromUnit(actor));
    if (!state) return;
    // Clears the count for the acting player whatever weapon acts, so hits left over from an
    // attack that was not finalized do not count towards the next one.
    state->HitsThisAttack = 0;
    Weapon* weapon = EquipmentWeaponCombat::ResolveActingWeapon(actor);
    // The crit flag is cleared only when the acting weapon benefits from the perk. OnTurnEnded
    // makes the same test before it reads the flag.
    if (WeaponPerkResolver::PerkBeneficiaryMatchesWeapon(weapon, Code::FailCritPump)) state->BatCritThisTurn = false;
}

// A turn without a crit adds one perk value to the stacks and reapplies the whole sum. With a
// value of 0.1, two such turns in a row give 0.1 and then 0.2. A crit empties the stacks in
// OnCritDealt.
void WeaponPerkPipeline::OnTurnEnded(BattleInstance& /*battle*/, UnitBase* actor) {
    Weapon* weapon = EquipmentWeaponCombat::ResolveActingWeapon(actor);
    if (!WeaponPerkResolver::PerkBeneficiaryMatchesWeapon(weapon, Code::FailCritPump)) return;
    GroupUnit* player = GetPlayerFromUnit(actor);
    WeaponPerkBattleState* state = GetBattleState(player);
    if (!state) return;
    const float value = WeaponPerkResolver::GetPerkValue(player, Code::FailCritPump);
    if (value > 0 && !state->BatCritThisTurn) {
        state->BatSpeedPumpStacks += value;
        ApplyWeaponSpeedPercentModifier(weapon, BatSpeedPumpApplied, state->BatSpeedPumpStacks, "BatFailCritPump");
    }
}

int WeaponPerkPipeline::GetMaxCritChainShots(Weapon* weapon) {
    const float value = WeaponPerkResolver::GetPerkValueForWeapon(weapon, Code::PistolCritChainShot);
    if (value <= 0) return 0;
    // An active perk grants at least one shot, even when rounding gives 0. A value of 0.4 gives 1,
    // 2.5 gives 2 and 3.5 gives 4.
    const int shots = Nearest(value);
    return shots < 2 ? 1 : shots;
}

// Cleans up in two passes: by player, which reaches tracked weapons outside the participant list,
// then by participating weapon, which reaches those that no longer resolve to a collected player.
// Take empties each record, so a weapon met in both passes loses its bonus once.
void WeaponPerkPipeline::OnBattleEnded(BattleInstance& battle) {
    RefreshEnvEnemyScalingForBattle(battle);
    for (GroupUnit* player : CollectPlayers(battle))
        ResetForPlayer(player);
    for (const auto& participant : battle.Participants)
        if (auto* weapon = dynamic_cast<Weapon*>(participant.Get())) ResetBattleModifiersOnWeapon(weapon);
}

void WeaponPerkPipeline::ResetForPlayer(GroupUnit* player) {
    if (!player) return;
    // Looks the state up with find, because going through GetBattleState would create one just to
    // reset it.
    if (auto found = BattleStates.find(player); found != BattleStates.end()) found->second.Reset();
    ClearWeaponModifiersForPlayer(player, BatSpeedPumpApplied, StatType::SpeedAttackPercent, true, "BattleEnd_Reset",
                                  false);
    WeaponAttackCarryOver::ClearForPlayer(player);
    ClearWeaponModifiersForPlayer(player, EnvEnemyScalingApplied, StatType::DamagePercent, false,
                                  "ShotgunEnemyScaling_Reset", false);
    ClearWeaponModifiersForPlayer(player, BatDualCritApplied, StatType::CritChance, false, "BattleEnd_Reset", false);
}

// Clears the four trackers for one weapon without needing its player. The player's counters are
// not touched; ResetForPlayer handles those.
void WeaponPerkPipeline::ResetBattleModifiersOnWeapon(Weapon* weapon) {
    if (!weapon) return;
    WeaponAttackCarryOver::ClearOnWeapon(weapon);
    if (const float amount = EnvEnemyScalingApplied.Take(weapon); amount > 0) {
        if (amount > 0) ClearEnvEnemyScalingOnWeapon(weapon, amount, "ShotgunEnemyScaling_Reset");
    }
    if (const float amount = BatDualCritApplied.Take(weapon); amount > 0) {
        if (amount > 0) weapon->ReplaceCritChanceBattleModifier(amount, 0, "BattleEnd_Reset");
    }
    if (const float amount = BatSpeedPumpApplied.Take(weapon); amount > 0) {
        if (amount > 0) weapon->RemoveSpeedAttackPercentModifier(amount, "BattleEnd_Reset");
    }
}

// ---- enemy-count scaling

int WeaponPerkPipeline::CountLivingEnemies(BattleInstance& battle, GroupUnit* player) {
    UnitBase* leader = player ? player->Leader() : nullptr;
    if (battle.Participants.empty() || !leader) return 0;
    int count = 0;
    for (const auto& participant : battle.Participants) {
        UnitBase* unit = participant.Get();
        // Weapons can be participants too and are skipped, so an enemy agent with three weapons
        // counts as one enemy.
        if (IsDead(unit) || dynamic_cast<Weapon*>(unit)) continue;
        if (unit->TeamID != leader->TeamID) ++count;
    }
    return count;
}

std::vector<Weapon*> WeaponPerkPipeline::GetPlayerWeaponsForPerk(GroupUnit* player, BattleInstance& battle,
                                                                 std::string_view codeName) {
    std::vector<Weapon*> weapons;
    // The perk must name a weapon. A scope that is empty or "all" gives no id, and the list stays
    // empty.
    const std::string targetId = WeaponPerkResolver::GetPerkTargetWeaponId(codeName);
    if (targetId.empty() || !player) return weapons;
    if (auto* agent = dynamic_cast<Agent*>(player->Leader())) {
        for (const auto& weapon : agent->GetListWeapons())
            if (weapon && weapon->UnitID == targetId) weapons.push_back(weapon.Get());
        // The equipment proxy is considered separately from the weapon list and must also pass the
        // beneficiary check, which can refuse proxies altogether.
        if (Weapon* proxy = agent->EquipmentWeaponProxy();
            proxy && proxy->UnitID == targetId && WeaponPerkResolver::PerkBeneficiaryMatchesWeapon(proxy, codeName))
            weapons.push_back(proxy);
        return weapons;
    }
    // Reached when the leader is not an Agent and so has no weapon list; the battle's participants
    // are searched instead.
    for (const auto& participant : battle.Participants)
        if (auto* weapon = dynamic_cast<Weapon*>(participant.Get());
            weapon && weapon->UnitID == targetId && WeaponPerkResolver::TryGetPlayerInstance(weapon) == player)
            weapons.push_back(weapon);
    return weapons;
}

// The bonus is the new total for each weapon and not an addition, so repeated refreshes do not
// pile up.
void WeaponPerkPipeline::ApplyEnemyScalingToPlayerShotguns(GroupUnit* player, BattleInstance& battle, float bonus) {
    for (Weapon* weapon : GetPlayerWeaponsForPerk(player, battle, Code::EnvEnemyScaling))
        ApplyWeaponModifier(weapon, EnvEnemyScalingApplied, StatType::DamagePercent, bonus, "ShotgunEnemyScaling",
                            EnvEnemyScalingApplied.Get(weapon));
}

void WeaponPerkPipeline::RefreshEnvEnemyScalingForBattle(BattleInstance& battle) {
    for (GroupUnit* player : CollectPlayers(battle)) {
        const float value = WeaponPerkResolver::GetPerkValue(player, Code::EnvEnemyScaling);
        // With a value of 0.1 and three living enemies the total is 0.3, and after one dies the
        // next refresh replaces it with 0.2. No living enemies gives a total of 0, which takes the
        // former bonus off.
        if (value > 0)
            ApplyEnemyScalingToPlayerShotguns(player, battle,
                                              value * static_cast<float>(CountLivingEnemies(battle, player)));
    }
}

// Refreshes each running battle as a whole, so other players in it are recalculated too. The given
// player only has to exist.
void WeaponPerkPipeline::RefreshEnvEnemyScalingForActiveBattle(GroupUnit* player) {
    BattleTurnBaseManager* manager = BattleTurnBaseManager::Instance();
    if (!player || !manager) return;
    // A copy: a refresh changes no battle list, but the list must not be walked by reference across stat events.
    auto battles = manager->ActiveBattles();
    for (const auto& battle : battles)
        if (battle && battle->IsRunning()) RefreshEnvEnemyScalingForBattle(*battle);
}

// ---- attacks

void WeaponPerkPipeline::PrepareWeaponAttack(Weapon* weapon) { WeaponAttackCarryOver::PrepareAttack(weapon); }

int WeaponPerkPipeline::GetBurstShotBonus(const SkillExecutionContext& context) {
    const float value = WeaponPerkResolver::GetPerkValueForWeapon(&context, Code::SprayCountUp);
    return value > 0 ? Nearest(value) : 0;
}

// The first shot, at index 0, keeps its normal damage, and each later shot gains one more perk
// value. At 0.1 the third shot, index 2, gets 1.2. Bursts of fewer than two shots do not ramp.
float WeaponPerkPipeline::GetBurstRampMultiplier(const SkillExecutionContext& context) {
    const float value = WeaponPerkResolver::GetPerkValueForWeapon(&context, Code::SprayRampUp);
    if (value <= 0 || context.BurstShotTotal < 2) return 1;
    return 1 + value * static_cast<float>(context.BurstShotIndex);
}

// Scales the splash share relative to its base: a base of 0.4 with a perk value of 0.5 gives 0.6,
// not 0.9.
float WeaponPerkPipeline::GetSplashSecondaryMultiplier(const SkillExecutionContext& context, float baseSecondary) {
    const float value = WeaponPerkResolver::GetPerkValueForWeapon(&context, Code::SplashAmplify);
    return value <= 0 ? baseSecondary : (1 + value) * baseSecondary;
}

void WeaponPerkPipeline::ApplyCritSpeedOnCrit(SkillExecutionContext& context) {
    Weapon* weapon = context.Weapon.Get();
    const float value = WeaponPerkResolver::GetPerkValueForWeapon(&context, Code::PistolCritSpeedOnCrit);
    if (weapon && value > 0) weapon->AddBattleCritSpeedBonus(value);
}

void WeaponPerkPipeline::OnCritDealt(SkillExecutionContext& context) {
    // These two apply to any crit, so they stand before the early return that concerns only the
    // FailCritPump perk.
    ApplyCritSpeedOnCrit(context);
    GearSkillBuffPipeline::OnCritDealt(context);
    Weapon* weapon = context.Weapon.Get();
    if (!WeaponPerkResolver::PerkBeneficiaryMatchesWeapon(weapon, Code::FailCritPump)) return;
    WeaponPerkBattleState* state = GetBattleState(context);
    // The context can supply a state even when the weapon has no player, so the player is tested
    // separately.
    if (!state || !WeaponPerkResolver::TryGetPlayerInstance(weapon)) return;
    // Set even with no stacks to clear, because OnTurnEnded reads it to decide whether the turn
    // counts as one without a crit.
    state->BatCritThisTurn = true;
    if (state->BatSpeedPumpStacks > 0) {
        state->BatSpeedPumpStacks = 0;
        ClearWeaponSpeedPercentModifier(weapon, BatSpeedPumpApplied, "BatFailCritPump_Reset");
    }
}

// A chance of 1 or more succeeds without drawing a number. With a context generator a number is
// drawn even when the chance is 0 or below, so moving the tests would shift the later draws of
// that generator.
bool WeaponPerkPipeline::RollChance(const SkillExecutionContext* context, float chance) {
    if (chance >= 1) return true;
    if (context && context->Rng) return context->Rng->NextDouble() < chance;
    if (chance <= 0) return false;
    return engine::Random::Value() <= std::min(chance, 1.0f);
}

// The caller must pass a target that has Stats. The chance is rolled before the status effects are
// looked at, so the draw is used up even if the target cannot hold any.
void WeaponPerkPipeline::ApplySmgBleedOnHit(SkillExecutionContext& context, UnitBase* target, float dealtDamage) {
    const float chance = WeaponPerkResolver::GetPerkValueForWeapon(&context, Code::HitBleedApply);
    if (chance <= 0 || !RollChance(&context, chance) || !target->Stats->StatusEffects) return;
    Weapon* weapon = context.Weapon.Get();
    // The bleed scales with the damage really dealt, and BLEED_BASE_BOOST raises its strength at
    // the moment it is applied.
    target->Stats->StatusEffects->ApplyBlood(dealtDamage * HitBleedShare * GetBleedPotencyMultiplier(weapon),
                                             HitBleedTurns, true, weapon);
}

void WeaponPerkPipeline::ApplySmgRicochet(SkillExecutionContext& context, UnitBase* target, const StatAttack& attack,
                                          float dealtDamage) {
    const float share = WeaponPerkResolver::GetPerkValueForWeapon(&context, Code::RicochetTrigger);
    Weapon* weapon = context.Weapon.Get();
    if (share <= 0 || !context.Battle || !weapon) return;
    UnitBase* other = WeaponTargetHelper::PickRandomEnemy(context.Battle, weapon, context.Rng, target);
    if (!other) return;
    // A copy keeps the other properties of the original hit. Only the damage and the source
    // change: a share of 0.5 of 40 dealt damage bounces for 20.
    StatAttack bounce = attack;
    bounce.Damage = share * dealtDamage;
    bounce.Source = engine::Ref<UnitBase>(*weapon);
    // RegisterHit is not called here for the bounce. Calling it would count another hit for the
    // attack and could start a further ricochet.
    other->Stats->TakeDamage(bounce);
    // RegisterHit checks only its own target for death, so a kill by the bounce has to be reported
    // here.
    if (other->Stats->isDead) {
        PlayerRoguelikeBuffPipeline::OnWeaponTargetKilled(context, other);
        GearSkillBuffPipeline::OnWeaponTargetKilled(context, other);
    }
}

void WeaponPerkPipeline::RegisterHit(SkillExecutionContext& context, UnitBase* target, const StatAttack& attack,
                                     float dealtDamage) {
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // damage.
    if (!target || !(dealtDamage > 0)) return;
    if (context.Weapon) WeaponAttackCarryOver::RegisterHit(context, GetBattleState(context));
    // Bleed and ricochet come before the death check, so they also happen on a killing hit, and
    // kill handlers run after the hit handlers.
    ApplySmgBleedOnHit(context, target, dealtDamage);
    ApplySmgRicochet(context, target, attack, dealtDamage);
    PlayerRoguelikeBuffPipeline::OnWeaponHitDealt(context, dealtDamage);
    GearSkillBuffPipeline::OnWeaponHitDealt(context, attack, dealtDamage);
    if (target->Stats->isDead) {
        PlayerRoguelikeBuffPipeline::OnWeaponTargetKilled(context, target);
        GearSkillBuffPipeline::OnWeaponTargetKilled(context, target);
    }
}

void WeaponPerkPipeline::FinalizeAttack(SkillExecutionContext& context) {
    WeaponAttackCarryOver::FinalizeAttack(context, GetBattleState(context));
}

// ---- status effects

void WeaponPerkPipeline::OnCritStunCombo(SkillExecutionContext& context) {
    Weapon* weapon = context.Weapon.Get();
    const float value = WeaponPerkResolver::GetPerkValueForWeapon(&context, Code::DualChanceBoost);
    WeaponPerkBattleState* state = GetBattleState(context);
    if (!weapon || value <= 0 || !state) return;
    // The stacks are kept per player and the new total replaces the weapon's former bonus: at
    // 0.05, the third combo brings the crit chance bonus to 0.15.
    state->BatDualCritStacks += value;
    ApplyWeaponModifier(weapon, BatDualCritApplied, StatType::CritChance, state->BatDualCritStacks,
                        "BatDualCrit_OnCritStun", BatDualCritApplied.Get(weapon));
}

float WeaponPerkPipeline::GetBleedPotencyMultiplier(Weapon* weapon) {
    if (!weapon) return 1;
    return 1 + WeaponPerkResolver::GetPerkValueForWeapon(weapon, Code::BleedBaseBoost);
}

bool WeaponPerkPipeline::CanBleedTickCrit(Weapon* weapon) {
    return WeaponPerkResolver::GetPerkValueForWeapon(weapon, Code::BleedAllowCrit) > 0;
}

// The same perk value both permits bleed crits and adds to their chance. The floor of 0 keeps a
// negative value from lowering the weapon's own crit chance.
float WeaponPerkPipeline::GetBleedCritChanceBonus(Weapon* weapon) {
    return std::max(0.0f, WeaponPerkResolver::GetPerkValueForWeapon(weapon, Code::BleedAllowCrit));
}

// Looks the bonus up when the stun is applied. GetTaggedStunPunishBonus later reads the bonus
// stored on the effect.
float WeaponPerkPipeline::ResolveStunPunishOnApply(Weapon* sourceWeapon) {
    return sourceWeapon ? WeaponPerkResolver::GetPerkValueForAttacker(sourceWeapon, Code::StunPunish) : 0;
}

// Joins two conditions in one answer: the weapon has a player and its bleeds may crit.
// ModifyBleedTickDamage uses it only as yes or no.
GroupUnit* WeaponPerkPipeline::ResolveBleedCritPlayer(Weapon* weapon) {
    if (!weapon) return nullptr;
    GroupUnit* player = WeaponPerkResolver::TryGetPlayerInstance(weapon);
    return player && CanBleedTickCrit(weapon) ? player : nullptr;
}

int WeaponPerkPipeline::CountActiveBleeds(UnitBase* target) {
    if (!target || !target->Stats || !target->Stats->StatusEffects) return 0;
    return target->Stats->StatusEffects->CountActiveBloodStacks();
}

// Returns 0, not 1, when there is no bleed or no perk. Callers must test for a value above 0
// before multiplying, or the damage would vanish.
float WeaponPerkPipeline::GetBleedCritExecuteMultiplier(Weapon* sourceWeapon, UnitBase* target) {
    if (CountActiveBleeds(target) == 0) return 0;
    return WeaponPerkResolver::GetPerkValueForAttacker(sourceWeapon, Code::BleedCritExecute);
}

// Rolls a crit for one bleed tick. Base 10 with crit chance 0.2 and bonus 0.3 needs a draw of at
// most 0.5; crit damage 2 then gives 20, and an execute value of 1.5 gives 30. With crit damage
// unset, the default of 1.5 applies and gives 15 before execute.
float WeaponPerkPipeline::ModifyBleedTickDamage(float baseDamage, Weapon* sourceWeapon, UnitBase* target,
                                                bool& isCrit) {
    // Set first so that each early return reports a normal tick, whatever the caller's variable
    // held.
    isCrit = false;
    if (baseDamage <= 0 || !ResolveBleedCritPlayer(sourceWeapon)) return baseDamage;
    const float chance = sourceWeapon->GetMaxStat(StatType::CritChance) + GetBleedCritChanceBonus(sourceWeapon);
    if (chance <= 0 || engine::Random::Value() > std::min(chance, 1.0f)) return baseDamage;
    isCrit = true;
    float damage =
        baseDamage * WeaponCombatMath::ToCritDamageMultiplier(sourceWeapon->GetMaxStat(StatType::CritDamage));
    if (target)
        if (const float execute = GetBleedCritExecuteMultiplier(sourceWeapon, target); execute > 0) damage *= execute;
    return damage;
}

// ---- damage intake

bool WeaponPerkPipeline::TargetHasActiveBleed(UnitBase* target) { return CountActiveBleeds(target) > 0; }

float WeaponPerkPipeline::GetBleedVulnerabilityMultiplier(UnitBase* source, UnitBase* target) {
    return 1 + SumBleedPerkForAttacker(source, target, Code::BleedVulnerability);
}

float WeaponPerkPipeline::GetPreCalculateMultiplier(const SkillExecutionContext& context, UnitBase* target) {
    return GetBleedVulnerabilityMultiplier(context.Weapon.Get(), target);
}

// Takes the strongest bonus among the active stuns and does not add them up: 0.2 and 0.5 give 0.5.
// Expired stuns are ignored.
float WeaponPerkPipeline::GetTaggedStunPunishBonus(UnitBase* target) {
    float bonus = 0;
    if (target && target->Stats && target->Stats->StatusEffects)
        for (const auto& effect : target->Stats->StatusEffects->Effects())
            if (effect.Type == StatusEffectType::Stun && effect.RemainingTurns > 0)
                bonus = std::max(bonus, effect.StunPunishBonus);
    return bonus;
}

// Grows with the number of bleeds on the target: 0.1 with three active bleeds gives 0.3, which
// GetBleedVulnerabilityMultiplier turns into 1.3. Without a bleed the sum is 0 and the multiplier
// stays at 1.
float WeaponPerkPipeline::SumBleedPerkForAttacker(UnitBase* source, UnitBase* target, std::string_view codeName) {
    const float value = WeaponPerkResolver::GetPerkValueForAttacker(source, codeName);
    if (value <= 0) return 0;
    return value * static_cast<float>(CountActiveBleeds(target));
}

// Takes no attacker: the bonus sits on the stun itself, so a hit from any source on the stunned
// target gains it.
float WeaponPerkPipeline::GetStunPunishMultiplier(UnitBase* target) {
    const float bonus = GetTaggedStunPunishBonus(target);
    return bonus > 0 ? 1 + bonus : 1;
}

// The modifiers multiply one another. 100 damage against two bleeds at 0.1 becomes 120, a crit
// with an execute value of 1.5 makes it 180, and a stun bonus of 0.2 ends at 216.
float WeaponPerkPipeline::ApplyTargetDamageModifiers(UnitBase* source, UnitBase* target, float damage, bool isCrit) {
    if (damage <= 0 || !target) return damage;
    float result = damage * GetBleedVulnerabilityMultiplier(source, target);
    if (isCrit) {
        const float execute = WeaponPerkResolver::GetPerkValueForAttacker(source, Code::BleedCritExecute);
        if (execute > 0 && TargetHasActiveBleed(target)) result *= execute;
    }
    result *= GetStunPunishMultiplier(target);
    // Only weapons have a log entry to write, and a difference of 0.001 or less is treated as
    // unchanged, so unmodified hits add no line.
    if (auto* weapon = dynamic_cast<Weapon*>(source); weapon && std::abs(result - damage) > 0.001f)
        PlayerStatTalentLog::LogRoguelikeBuffStatApplication(weapon, "target_damage_modifiers", target,
                                                             "damage " + UpToTwoDecimals(damage) + "->" +
                                                                 UpToTwoDecimals(result) +
                                                                 (isCrit ? " (crit, bleed/stun modifiers)" : ""));
    return result;
}

void WeaponPerkPipeline::OnOwnerDamaged(Agent* agent, float dealtDamage) {
    WeaponAttackCarryOver::OnOwnerDamaged(agent, dealtDamage);
}

// ---- weapons

void WeaponPerkPipeline::ApplyStatModifiersToWeapon(Weapon* weapon, GroupUnit* player) {
    if (!weapon || !player) return;
    // The two crit damage perks are separate and add up when a weapon benefits from both.
    for (std::string_view code : {Code::CritDmgBoost, Code::PistolCritDmgBoost}) {
        const float value = WeaponPerkResolver::GetPerkValue(player, code);
        if (value > 0 && WeaponPerkResolver::PerkBeneficiaryMatchesWeapon(weapon, code))
            weapon->AddModifier(StatType::CritDamage, value);
    }
    const float chance = WeaponPerkResolver::GetPerkValue(player, Code::PistolCritChanceBoost);
    if (chance > 0 && WeaponPerkResolver::PerkBeneficiaryMatchesWeapon(weapon, Code::PistolCritChanceBoost))
        weapon->AddModifier(StatType::CritChance, chance);
}

} // namespace marlow
