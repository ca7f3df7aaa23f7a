/*
 * Works on a throwaway BaseStats: configured values become its bases, bonuses from several sources
 * are added as modifiers, and the final maxima are read back, so the live weapon and profile stats
 * are only read. Compute drives this and settles the player once, so that every later step asks
 * the same one. ComputeForItem wraps it for a concrete bag item and lets a skill cell rework the
 * finished attack. The display getters are thin calls into these two. The class holds no state, so
 * each call repeats the whole calculation.
 */
#include "battlebag/battle_bag_weapon_stat_preview.h"

#include <algorithm>
#include <cmath>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_skill_cell_buff.h"
#include "battlebag/view/popup_battle_bag.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "campaign/model/weapon_pool_system.h"
#include "combat/stats/approximately.h"
#include "combat/stats/stat.h"
#include "combat/weapons/weapon.h"
#include "engine/core/format.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config_manager.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// The last stat type of the enumeration; every type up to it is walked.
constexpr int LastStatType = int(StatType::ShieldGainPercent);

// Null while there is no GameManager; the steps that read the profile then add nothing.
PlayerModel* Profile() {
    GameManager* game = GameManager::Instance();
    return game ? game->PlayerModel() : nullptr;
}

// A given player without a leader also falls through to the run's main player, so the result may
// be another player's leader, or null when no run or leader exists.
UnitBase* LeaderOf(PlayerInstance* player) {
    if (player && player->Leader()) return player->Leader();
    GamePlayManager* run = GamePlayManager::Instance();
    PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    return main ? main->Leader() : nullptr;
}

// A type for which the stat set has no Stat is dropped silently, so callers can pass on whatever
// type a config names.
void AddModifier(BaseStats& stats, StatType type, float value) {
    if (Stat* stat = stats.GetStat(type)) stat->AddModifier(value);
}

} // namespace

// A null definition gives an empty id. The roguelike, gear and weapon-store steps all look up
// their bonuses by this id.
std::string BattleBagWeaponStatPreview::ResolveWeaponId(const BattleBagItemSO* cfg) {
    return cfg ? WeaponInventoryIdHelper::ResolveInventoryId(cfg->ConfigId()) : std::string();
}

// A popup counts only while it is showing and has an owner; otherwise the search moves on. The
// pick popup is asked before the bag popup, so its owner wins when both are open. The result is
// null when there is no run either, and callers have to cope with that.
PlayerInstance* BattleBagWeaponStatPreview::ResolvePlayer(PlayerInstance* player) {
    if (player) return player;
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance()) {
        if (auto* pick = popups->GetHUD<PopupBattleBagPick>(); pick && pick->IsShowing() && pick->RewardOwner())
            return pick->RewardOwner();
        if (auto* bag = popups->GetHUD<PopupBattleBag>(); bag && bag->IsShowing() && bag->ViewOwner())
            return bag->ViewOwner();
    }
    GamePlayManager* run = GamePlayManager::Instance();
    return run ? run->MainPlayer() : nullptr;
}

// Needs a non-null cfg, which Compute guarantees through its early return. The player may be null,
// since LeaderOf has its own fallback.
void BattleBagWeaponStatPreview::BuildPreviewStats(BaseStats& stats, const BattleBagItemSO* cfg,
                                                   PlayerInstance* player) {
    // Each profile stat is collapsed to its final value and enters the preview as one modifier, so
    // a profile stat that works out at 0.2 adds 0.2 here, however many parts it was built from.
    if (PlayerModel* profile = Profile()) {
        BaseStats& weapon = profile->WeaponStats();
        // The walk starts at 1, leaving out the type with value 0. A stat type added to the
        // enumeration after LastStatType is not carried over until that constant is moved.
        for (int type = 1; type <= LastStatType; ++type)
            if (Stat* stat = weapon.GetStat(StatType(type))) AddModifier(stats, StatType(type), stat->GetMaxValue());
    }
    // Only the attack is scaled by the leader; the attack speed goes in as configured.
    stats.Damage.SetBaseValue(WeaponOwnerDamageScaling::ScaleConfigAttack(cfg->attack, LeaderOf(player)));
    stats.SpeedAttack.SetBaseValue(cfg->attackSpeed);
}

void BattleBagWeaponStatPreview::ApplyTalentWeaponBuffs(BaseStats& stats) {
    PlayerModel* profile = Profile();
    if (!profile) return;
    for (const auto& [type, value] : profile->StatTalents.GetWeaponStatModifiers())
        AddModifier(stats, type, value);
}

// Walks the power-ups the player has used and keeps those whose config exists and applies to this
// weapon. Weapon buffs add one modifier per applied tier, while perk power-ups add a single summed
// one. Without a player or a roguelike system nothing is added.
void BattleBagWeaponStatPreview::ApplyRoguelikeWeaponBuffs(BaseStats& stats, const BattleBagItemSO* cfg, int itemLevel,
                                                           PlayerInstance* player) {
    RoguelikeSystem* roguelike = player ? player->Roguelike() : nullptr;
    if (!roguelike) return;
    const std::string weaponId = ResolveWeaponId(cfg);
    for (const RewardPowerUp& used : roguelike->GetListPowerUpUsed()) {
        const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(used.powerUpID);
        if (!config || !config->AppliesToWeapon(weaponId)) continue;
        const auto tiers = roguelike->CollectAppliedPerlevels(used.powerUpID);
        if (config->PowerUpType == PowerUpType::Buff_Weapon ||
            config->PowerUpType == PowerUpType::Buff_PlayerAndWeapon) {
            for (const PowerUpPerlevel* tier : tiers) {
                // A merge bonus counts once per level above the first: with a tier value of 0.1, a
                // level 3 item gets 0.1 x 2 = 0.2 on DamagePercent, and a level 1 item gets none.
                // The plain value is still added to the power-up's own stat type below.
                if (itemLevel >= 2 && config->statType == StatType::DamagePercentWhenMerged)
                    AddModifier(stats, StatType::DamagePercent, tier->value * float(itemLevel - 1));
                AddModifier(stats, config->statType, tier->value);
            }
        } else if (!config->WeaponPerkCodeName.empty() && config->statType != StatType::NONE) {
            // Tiers are totalled first and added only when the total is above 0: 0.1 and 0.05 give
            // one modifier of 0.15, while a total of zero or less changes nothing. The weapon buff
            // branch has no such check and passes negative values on.
            float sum = 0;
            for (const PowerUpPerlevel* tier : tiers)
                sum += tier->value;
            if (sum > 0) AddModifier(stats, config->statType, sum);
        }
    }
}

// Takes the modifiers of equipped gear that target this weapon's inventory id, so the gear must
// name the same id that ResolveWeaponId returns.
void BattleBagWeaponStatPreview::ApplyGearWeaponBuffs(BaseStats& stats, const BattleBagItemSO* cfg) {
    for (const auto& [type, value] : ItemConfigManager::GetEquippedWeaponTargetStatModifiers(ResolveWeaponId(cfg)))
        AddModifier(stats, type, value);
}

void BattleBagWeaponStatPreview::ApplyWeaponStoreBuffs(BaseStats& stats, const BattleBagItemSO* cfg,
                                                       PlayerInstance* player) {
    if (!player || !cfg) return;
    // As in the fight, debuffs past 100 % leave the weapon at no damage, never below.
    const float fraction = std::max(-1.0f, player->GetWeaponStoreDamagePercentFraction(ResolveWeaponId(cfg)));
    if (!combat::Approximately(fraction, 0)) AddModifier(stats, StatType::DamagePercent, fraction);
}

void BattleBagWeaponStatPreview::Compute(const BattleBagItemSO* cfg, int itemLevel, PlayerInstance* player,
                                         float& attack, float& attackSpeed) {
    // A null definition leaves both at 0 and so ends at the return below; past that point cfg is
    // known to be non-null.
    attack = cfg ? cfg->attack : 0;
    attackSpeed = cfg ? cfg->attackSpeed : 0;
    if (attack <= 0 && attackSpeed <= 0) return;
    // Has to come before the steps below: the roguelike and weapon-store steps add nothing for a
    // null player and do not search for one themselves.
    player = ResolvePlayer(player);
    BaseStats stats;
    BuildPreviewStats(stats, cfg, player);
    ApplyTalentWeaponBuffs(stats);
    ApplyRoguelikeWeaponBuffs(stats, cfg, itemLevel, player);
    ApplyGearWeaponBuffs(stats, cfg);
    ApplyWeaponStoreBuffs(stats, cfg, player);
    // Values are read only after every source has been added. A configured value of 0 or less
    // stays as it is, so a weapon with attack 20 and speed 0 gets its attack raised but never
    // gains a speed from bonuses.
    if (attack > 0) attack = stats.Damage.GetMaxValue();
    if (attackSpeed > 0) attackSpeed = stats.SpeedAttack.GetMaxValue();
}

bool BattleBagWeaponStatPreview::TryResolveSkillCellAnchor(const BattleBagItemData* data, const BattleBagGrid* grid,
                                                           std::optional<BagCell> previewAnchor, int previewRotation,
                                                           BagCell& anchor, int& rotation) {
    // The preview anchor wins without being checked against the grid, so it can be a place where
    // the item does not lie yet.
    if (previewAnchor) {
        anchor = *previewAnchor;
        rotation = previewRotation;
        return true;
    }
    // The item's own position counts only if the grid knows its uid; an item outside the grid has
    // no meaningful cell there. Position and rotation are then read from `data`, not from the
    // grid's record. When this fails too, the outputs are left untouched.
    if (data && grid && !data->uid.empty() && grid->GetItemData(data->uid)) {
        anchor = data->gridPosition;
        rotation = data->rotation;
        return true;
    }
    return false;
}

void BattleBagWeaponStatPreview::ComputeForItem(const BattleBagItemData* data, const BattleBagGrid* grid,
                                                std::optional<BagCell> previewAnchor, int previewRotation,
                                                PlayerInstance* player, float& attack, float& attackSpeed) {
    attack = 0;
    attackSpeed = 0;
    const BattleBagItemSO* cfg = data ? data->Config() : nullptr;
    if (!cfg) return;
    Compute(cfg, data->level, player, attack, attackSpeed);
    BagCell anchor;
    int rotation = 0;
    // The skill cell takes the finished attack as its input, so this must follow Compute. It is
    // skipped for items that are not bag weapons, for an attack of 0 or less and when no anchor is
    // found; the speed is never changed here.
    if (grid && attack > 0 && BattleBagSkillCellBuff::IsBagWeapon(data) &&
        TryResolveSkillCellAnchor(data, grid, previewAnchor, previewRotation, anchor, rotation))
        attack = BattleBagSkillCellBuff::GetPreviewAttack(grid, data, anchor, rotation, attack);
}

// Runs the full computation and drops the speed. Where both numbers are needed, one call to
// Compute yields them together.
float BattleBagWeaponStatPreview::GetDisplayAttack(const BattleBagItemSO* cfg, int itemLevel, PlayerInstance* player) {
    float attack = 0, speed = 0;
    Compute(cfg, itemLevel, player, attack, speed);
    return attack;
}

float BattleBagWeaponStatPreview::GetDisplayAttackSpeed(const BattleBagItemSO* cfg, int itemLevel,
                                                        PlayerInstance* player) {
    float attack = 0, speed = 0;
    Compute(cfg, itemLevel, player, attack, speed);
    return speed;
}

float BattleBagWeaponStatPreview::GetDisplayAttackForItem(const BattleBagItemData* data, const BattleBagGrid* grid,
                                                          std::optional<BagCell> previewAnchor, int previewRotation,
                                                          PlayerInstance* player) {
    float attack = 0, speed = 0;
    ComputeForItem(data, grid, previewAnchor, previewRotation, player, attack, speed);
    return attack;
}

std::string BattleBagWeaponStatPreview::FormatDisplaySpeed(float attackSpeed) {
    return engine::FormatValue(attackSpeed * 100, "0.##");
}

} // namespace marlow
