// Laying a checkpoint back over a freshly built map and freshly spawned squads.
#include <cmath>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_manager.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/agent.h"
#include "engine/core/log.h"
#include "foundation/player/game_resource.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "items/reward_data.h"
#include "map/ai/ai_controller.h"
#include "map/room_map.h"
#include "rooms/rescue/rescue_npc_controller.h"
#include "rooms/rescue/rescue_run_state.h"
#include "rooms/roguelike/player_roguelike_buff.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/save/in_progress_run_save_system.h"

namespace marlow {

namespace {

// Modifier sums closer than this are the same sum: float rounding must not add a stray modifier.
constexpr float ModifierTolerance = 1e-5f;

// Writes the value without telling anyone; NotifyResource does that as a separate step.
void SetResourceValue(const std::shared_ptr<GameResource>& resource, float value) {
    if (resource) resource->Value = value;
}

void NotifyResource(const std::shared_ptr<GameResource>& resource) {
    if (resource) resource->SetChanged();
}

// std::map is walked in key order, so the result is ordered by id, not by when each entry was
// gained.
template <class Map>
auto ToOrdered(const Map& saved) {
    tsl::ordered_map<std::string, typename Map::mapped_type> result;
    for (const auto& [key, value] : saved)
        result[key] = value;
    return result;
}

} // namespace

// Values that count as not set are skipped and leave the room as it was built. The block for a
// resolved rescue must stay last, because it overrides what the earlier lines set.
void InProgressRunSaveSystem::OverlayRoom(RoomMap* room, const RoomRunSaveData& data, GamePlayManager* gpm) {
    if (!room) return;
    room->SetIsVisited(data.IsVisited);
    room->SetRunRewards(&data.Rewards);
    // The pointer is never null here, so a room whose enemies are gone hands over an empty list
    // rather than no list.
    room->SetRunEnemies(&data.Enemies);
    room->rewardExpCache = data.RewardExpCache;
    room->SetRescueRoom(data.IsRescueRoom);
    room->SetHealRoom(data.IsHealRoom);
    room->SetRescuePreviewSpawned(data.RescuePreviewSpawned);
    room->SetRescueEncounterResolved(data.RescueEncounterResolved);
    room->SetStrandedRescueEncounter(data.IsStrandedRescueEncounter);
    room->SetHasKeyLootPending(data.HasKeyLootPending);
    // Works one way: a saved false does not clear a mark the room already has.
    if (data.HasLayoutEnemiesSpawned) room->MarkLayoutEnemiesSpawned();
    if (data.LayoutEnemyStatScale > 0) room->SetLayoutEnemyStatScale(data.LayoutEnemyStatScale);
    // With difficulty None the saved loss percent is not applied either.
    if (data.BattleDifficulty != RoomBattleDifficulty::None)
        room->SetBattleDifficulty(data.BattleDifficulty, data.BattleDifficultyTargetHpLossPercent);
    if (data.IsMilestoneTimeRespawnEncounter) room->SetMilestoneTimeRespawnEncounterActive(true);
    // A finished rescue must not show its survivor or enemies again. The preview flag may just
    // have been set to true above, so it is switched off here, after that line.
    if (data.RescueEncounterResolved) {
        room->SetRescuePreviewSpawned(false);
        if (RescueNpcController* survivor = RescueRunState::GetNpcForRoom(room)) survivor->Teardown();
        if (gpm) gpm->DespawnEnemyGroupsInRoomPublic(room);
    }
}

// The order matters. Bag items come back before the first weapon sync, power-ups before the skill
// cells, and squad health after the steps that can change stats. RestoreSquadHealth adds only what
// is missing from the current modifiers, so a step that added Health after it would count twice.
// Without a player or a manager nothing is restored.
void InProgressRunSaveSystem::RestorePlayerProgress(PlayerInstance* player, const PlayerRunSaveData& data,
                                                    GamePlayManager* gpm) {
    if (!player || !gpm) return;
    player->RestoreRunProgress(data.TurnCount, data.RescueMilestoneIndex);
    // An empty saved name keeps the name the squad was spawned with.
    if (!data.DisplayName.empty()) player->SetDisplayName(data.DisplayName);
    // All three are set before any is told, so that whoever hears of one reads the others restored too.
    SetResourceValue(player->TotalGold, data.Gold);
    SetResourceValue(player->TotalGem, data.Gem);
    SetResourceValue(player->TotalShard, data.Shard);
    NotifyResource(player->TotalGold);
    NotifyResource(player->TotalGem);
    NotifyResource(player->TotalShard);
    if (auto* bot = dynamic_cast<AIController*>(player)) {
        bot->SetTurnInitMove(data.TurnInitMove);
        bot->SetHasMoved(data.HasMoved);
    }
    RestoreVisitedRooms(player, data, gpm);
    // An id that matches no room leaves the player's current room unchanged.
    if (RoomMap* current = gpm->FindRoomByLayoutId(data.CurrentRoomId)) {
        player->AssignVisitedRoomMap(current);
        player->SetCurrRoom(current);
    }
    RestoreBagItems(player, data);
    player->SyncWeaponsFromBattleBagData();
    if (RoguelikeSystem* roguelike = player->Roguelike()) {
        // Tiers win over stacks when both were saved; applying both would give the same power-ups
        // twice.
        if (!data.PowerUpAppliedTiers.empty()) {
            tsl::ordered_map<std::string, std::vector<int>> tiers;
            for (const auto& [id, list] : data.PowerUpAppliedTiers)
                tiers[id] = std::vector<int>(list.begin(), list.end());
            roguelike->ReapplySavedPowerUpAppliedTiers(tiers);
        } else {
            roguelike->ReapplySavedPowerUpStacks(ToOrdered(data.PowerUpStacks));
        }
        // Out-of-range values are raised to the lowest valid ones: level 0 with -5 XP becomes
        // level 1 with 0 XP.
        roguelike->RestoreLevelAndXp(std::max(data.BattleLevel, 1), std::max(data.BattleXp, 0.0f));
        roguelike->RestoreAdsUsed(data.RoguelikeRerollAdsUsed, data.RoguelikeGetAllAdsUsed);
        // A granted count of -1 is passed on as it is, so a grant not yet made still reads that
        // way.
        roguelike->FreeReroll.Restore(data.FreeRerollGranted, data.FreeRerollUsed);
        roguelike->FreeGetAll.Restore(data.FreeGetAllGranted, data.FreeGetAllUsed);
        roguelike->FreeExpandBag.Restore(data.FreeExpandBagGranted, data.FreeExpandBagUsed);
    }
    // Replaces the whole cell list, so it comes after the power-ups: the saved cells then stand
    // over whatever reapplying did to them.
    RestoreSkillCells(player, data);
    // The second sync lets the weapons pick up the skill cells just restored; the first one ran
    // before they were back.
    player->SyncWeaponsFromBattleBagData();
    RestoreMerchantBoosts(player, data);
    RestoreWeaponStoreDamage(player, data);
    GearSkillBuffPipeline::RestoreStacks(player, data.GearDmgStackCount, data.GearCritDmgStackCount);
    // Restoring the flags refreshes the low-health buffs.
    PlayerRoguelikeBuffPipeline::RestoreFlags(player, data.RoguelikeBuffs ? &*data.RoguelikeBuffs : nullptr);
    RestoreSquadHealth(player, data);
    // One call for each saved survivor; a count of 0 or less makes none.
    for (int i = 0; i < data.HiddenSurvivorCount; ++i)
        RescueRunState::AddHiddenSurvivor(player);
}

// Clearing first keeps the saved percents from landing on top of boosts the player already has.
void InProgressRunSaveSystem::RestoreMerchantBoosts(PlayerInstance* player, const PlayerRunSaveData& data) {
    if (!player) return;
    player->ClearMerchantItemBoosts();
    for (const auto& [itemId, percent] : data.MerchantBoostPercents)
        player->ApplyMerchantItemBoost(itemId, percent);
}

void InProgressRunSaveSystem::RestoreWeaponStoreDamage(PlayerInstance* player, const PlayerRunSaveData& data) {
    if (player) player->RestoreWeaponStoreDamagePercents(&data.WeaponStoreDamagePercents);
}

// Rooms are assigned in the saved order, and an id the map does not know is skipped.
void InProgressRunSaveSystem::RestoreVisitedRooms(PlayerInstance* player, const PlayerRunSaveData& data,
                                                  GamePlayManager* gpm) {
    if (!player || !gpm) return;
    for (int32_t id : data.VisitedRoomIds)
        if (RoomMap* room = gpm->FindRoomByLayoutId(id)) player->AssignVisitedRoomMap(room);
}

// The bag gets its shape back before any item is placed, since a cell opened by an upgrade has to
// exist when TryPlace is asked for it. An item that does not fit is logged and left out, and the
// loop goes on with the rest.
void InProgressRunSaveSystem::RestoreBagItems(PlayerInstance* player, const PlayerRunSaveData& data) {
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    if (!bags || !player) return;
    BattleBagGridRef grid = bags->GetOrCreateGrid(player);
    if (!grid) return;
    RestoreBagUpgradeState(*grid, data);
    grid->ClearAllItems();
    for (const BattleBagItemSaveData& saved : data.BagItems) {
        if (saved.ItemId.empty()) continue;
        auto item = std::make_shared<BattleBagItemData>(saved.ItemId, saved.GridPosition, saved.Rotation, saved.Level);
        // Without a saved uid the item keeps the one it was created with.
        if (!saved.Uid.empty()) item->uid = saved.Uid;
        // The item gets its own copy, so it does not depend on the checkpoint record staying
        // alive.
        if (saved.RewardData) item->rewardData = std::make_shared<RewardData>(*saved.RewardData);
        item->isReward = saved.IsReward;
        if (!grid->TryPlace(item))
            engine::Log::Warning("[InProgressRun] Failed to restore bag item '{}' at ({}, {}).", saved.ItemId,
                                 saved.GridPosition.x, saved.GridPosition.y);
    }
}

// Writes straight into the grid's own data through the reference. A base size of 0 or less keeps
// the current one, while the origin is always overwritten.
void InProgressRunSaveSystem::RestoreBagUpgradeState(BattleBagGrid& grid, const PlayerRunSaveData& data) {
    BattleBagData& bag = grid.Data();
    if (data.BagBaseWidth > 0) bag.baseWidth = data.BagBaseWidth;
    if (data.BagBaseHeight > 0) bag.baseHeight = data.BagBaseHeight;
    bag.baseOrigin = data.BagBaseOrigin;
    // Without enabled cells both lists are passed as null, so saved bonus cells are not used on
    // their own.
    if (!data.BagEnabledCells.empty())
        grid.RestoreUpgradeState(data.BagUpgradeLevel, &data.BagEnabledCells, &data.BagBonusCells);
    else
        grid.RestoreUpgradeState(data.BagUpgradeLevel, nullptr, nullptr);
}

// The map is rebuilt after the list is replaced and before OnGridChanged is raised, so listeners
// do not see the new list with the old map.
void InProgressRunSaveSystem::RestoreSkillCells(PlayerInstance* player, const PlayerRunSaveData& data) {
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    if (!bags || !player) return;
    BattleBagGridRef grid = bags->GetGridForPlayer(player);
    if (!grid) return;
    grid->Data().skillCellBuffs = data.SkillCellBuffs;
    grid->RebuildSkillCellBuffMap();
    grid->OnGridChanged.Raise();
}

void InProgressRunSaveSystem::RestoreSquadHealth(PlayerInstance* player, const PlayerRunSaveData& data) {
    if (!player) return;
    const auto& units = player->ListUnits();
    // A checkpoint without a squad list restores only the leader's current health. A saved value
    // of 0 or less leaves the leader's health as spawned.
    if (data.SquadHealth.empty()) {
        UnitBase* leader = player->Leader();
        if (leader && leader->Stats && data.CurrentHp > 0) leader->Stats->Health.SetCurrentValue(data.CurrentHp);
        return;
    }
    // Stops at the shorter list: with four saved entries and three units the fourth entry is
    // ignored, and with more units than entries the extra units keep their spawned health.
    const size_t count = std::min(data.SquadHealth.size(), units.size());
    for (size_t i = 0; i < count; ++i) {
        auto* agent = dynamic_cast<Agent*>(units[i].Get());
        if (!agent || !agent->Stats) continue;
        Stat& health = agent->Stats->Health;
        const SquadMemberHealthSaveData& entry = data.SquadHealth[i];
        ApplySavedHealthModifier(agent, health, entry, data.SquadHealthSaveVersion);
        // Version 0 has no percent value. Its default 0 would read as a real total, so a unit now
        // at 0.2 would get a modifier of -0.2.
        if (data.SquadHealthSaveVersion > 0) ApplySavedHealthPercentModifier(agent, entry.HealthPercentModifier);
        // Set after both modifiers, so that the saved health is the last value written.
        if (entry.CurrentHp > 0) health.SetCurrentValue(entry.CurrentHp);
    }
}

// Adds only the difference to the saved total, because a freshly spawned unit already carries
// modifiers of its own.
void InProgressRunSaveSystem::ApplySavedHealthModifier(Agent* agent, Stat& health,
                                                       const SquadMemberHealthSaveData& saved, int saveVersion) {
    const float delta = ResolveHealthModifierDelta(saved.HealthModifier, saved.TalentHealthModifier,
                                                   health.GetModifier(), GetTalentHealthModifier(agent), saveVersion);
    if (std::fabs(delta) > ModifierTolerance) health.AddModifier(delta);
}

// Works like the flat modifier but without a talent share: a saved 0.3 against a current 0.1 adds
// 0.2. The percentage part is not touched when the totals already agree.
void InProgressRunSaveSystem::ApplySavedHealthPercentModifier(Agent* agent, float savedTotalModifier) {
    if (!agent || !agent->Stats) return;
    Stat& health = agent->Stats->Health;
    const float current = health.HasPercentageStat() ? health.PercentageStat().GetModifier() : 0.0f;
    const float delta = savedTotalModifier - current;
    if (std::fabs(delta) > ModifierTolerance) health.PercentageStat().AddModifier(delta);
}

// Swaps the talent share of the saved total for today's. With saved total 120, saved talent 20,
// current total 50 and current talent 35, version 2 wants 120 - 20 + 35 = 135 and returns 85.
// Version 1 wants 120 and returns 70. The result is negative when the unit already has more than
// wanted.
float InProgressRunSaveSystem::ResolveHealthModifierDelta(float savedTotal, float savedTalent, float currentTotal,
                                                          float currentTalent, int saveVersion) {
    // Older forms did not know the talent share: their total is taken as it stands.
    const float wanted = saveVersion < 2 ? savedTotal : savedTotal - savedTalent + currentTalent;
    return wanted - currentTotal;
}

// Reads back the words from ResolveKeyCarrierKind. Empty means no carrier, and any text other than
// "Main" or "Boss" gives the AI instance.
GroupUnit* InProgressRunSaveSystem::ResolveKeyCarrier(const std::string& kind, GamePlayManager* gpm) {
    if (kind.empty() || !gpm) return nullptr;
    if (kind == "Main") return gpm->MainPlayer();
    if (kind == "Boss") return gpm->BossInstance();
    return gpm->AIInstance();
}

} // namespace marlow
