// What one room and one squad of a running run put into the checkpoint.
#include <algorithm>
#include <cctype>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_manager.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/agent.h"
#include "combat/units/player.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/game_resource.h"
#include "foundation/player/player_model.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "items/reward_data.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "map/room_map.h"
#include "rooms/rescue/rescue_run_state.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/player_roguelike_buff.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/save/in_progress_run_save_system.h"

namespace marlow {

namespace {

// Copies the live state of a room or a squad into plain records that hold no pointers back into
// the scene. CaptureRoom and CapturePlayer stand apart from each other. CapturePlayer fills one
// record in stages, handing it by reference to CaptureSquadHealth, CaptureBag and
// StripCloneSuffix. A part that is missing, such as the bag or the roguelike system, leaves its
// fields at their defaults, and the restore side is written to read those defaults.
// GetTalentHealthModifier is also called on restore, to compare the talent share then and now.
constexpr std::string_view CloneSuffix = "(Clone)";

// A missing resource is saved as 0, the same as an empty balance.
float ValueOf(const std::shared_ptr<GameResource>& resource) { return resource ? resource->Value : 0.0f; }

// The result points into the unit's own Stats, so it must not outlive the unit. Null covers both a
// missing unit and a unit without stats.
Stat* HealthOf(UnitBase* unit) { return unit && unit->Stats ? &unit->Stats->Health : nullptr; }

// A stat without a percentage part counts as modifier 0, the same reading
// ApplySavedHealthPercentModifier uses when it works out its difference.
float HealthPercentModifierOf(Stat& health) {
    return health.HasPercentageStat() ? health.PercentageStat().GetModifier() : 0.0f;
}

} // namespace

// A null room gives a record of defaults, LayoutRoomId 0 included, where CapturePlayer gives
// nullopt for a null player.
RoomRunSaveData InProgressRunSaveSystem::CaptureRoom(RoomMap* room) {
    RoomRunSaveData data;
    if (!room) return data;
    data.LayoutRoomId = room->LayoutRoomId;
    data.IsVisited = room->IsVisited;
    data.HasLayoutEnemiesSpawned = room->HasLayoutEnemiesSpawned();
    data.IsMilestoneTimeRespawnEncounter = room->IsMilestoneTimeRespawnEncounter();
    data.LayoutEnemyStatScale = room->LayoutEnemyStatScaleForSave();
    data.BattleDifficulty = room->BattleDifficulty;
    data.BattleDifficultyTargetHpLossPercent = room->BattleDifficultyTargetHpLossPercent;
    data.IsRescueRoom = room->IsRescueRoom;
    data.IsHealRoom = room->IsHealRoom;
    data.RescuePreviewSpawned = room->RescuePreviewSpawned;
    data.RescueEncounterResolved = room->RescueEncounterResolved;
    data.IsStrandedRescueEncounter = room->IsStrandedRescueEncounter;
    data.HasKeyLootPending = room->HasKeyLootPending;
    data.RewardExpCache = room->rewardExpCache;
    // Rewards are copied by value and null entries are left out, so the saved list can be shorter
    // than the room's own.
    for (const auto& reward : room->RoomRunRewards())
        if (reward) data.Rewards.push_back(*reward);
    // Enemies that were out on the map and are gone (a rival beat them) stay gone: the resumed room keeps no roll.
    const bool spawnedAndGone = room->HasLayoutEnemiesSpawned() && !room->RoomHasLivingEnemyGroup();
    // With three rolled enemies, a room that has not spawned them saves all three, and so does one
    // where a group still lives; a spawned room with no living group saves none.
    if (!spawnedAndGone)
        for (const EnemyInfo& enemy : room->RoomRunEnemies())
            data.Enemies.push_back(enemy);
    return data;
}

// A squad without a leader is still saved, with an empty UnitId and CurrentHp 0.
std::optional<PlayerRunSaveData> InProgressRunSaveSystem::CapturePlayer(PlayerInstance* player) {
    if (!player) return std::nullopt;
    PlayerRunSaveData data;
    UnitBase* leader = player->Leader();
    // The node name can carry the clone suffix, which StripCloneSuffix removes at the end.
    if (leader) data.UnitId = leader->GetNode().Name();
    data.DisplayName = player->DisplayName();
    data.CurrentRoomId = player->CurrRoom() ? player->CurrRoom()->LayoutRoomId : -1;
    data.TurnCount = player->CurrentTurnCount;
    data.RescueMilestoneIndex = player->RescueMilestoneIndex;
    data.Gold = ValueOf(player->TotalGold);
    data.Gem = ValueOf(player->TotalGem);
    data.Shard = ValueOf(player->TotalShard);
    data.HiddenSurvivorCount = RescueRunState::PeekHiddenSurvivors(player);
    // The leader's health is kept beside the squad list because RestoreSquadHealth falls back on
    // it when that list is empty.
    if (Stat* health = HealthOf(leader)) data.CurrentHp = health->CurrentValue();
    CaptureSquadHealth(player, data);
    for (const auto& room : player->VisitedNodeMaps())
        if (room) data.VisitedRoomIds.push_back(room->LayoutRoomId);
    // For a player that is not an AIController the record keeps 0 and false, and restore makes the
    // same type check before using them.
    if (const auto* bot = dynamic_cast<const AIController*>(player)) {
        data.TurnInitMove = bot->TurnInitMove;
        data.HasMoved = bot->HasMoved();
    }
    // Without a roguelike system the record stays at level 1 with the free grants at -1.
    if (RoguelikeSystem* roguelike = player->Roguelike()) {
        if (const LevelInBattle* level = roguelike->levelInBattle()) {
            data.BattleLevel = level->CurrentLevel;
            data.BattleXp = level->CurrentXP;
        }
        // Stacks and tiers are both saved, but restore uses the stacks only when no tiers were
        // saved.
        for (const auto& [id, stack] : roguelike->CopyPowerUpStacks())
            data.PowerUpStacks[id] = stack;
        for (const auto& [id, tiers] : roguelike->CopyPowerUpAppliedTiers())
            data.PowerUpAppliedTiers[id] = std::vector<int32_t>(tiers.begin(), tiers.end());
        data.RoguelikeRerollAdsUsed = roguelike->RoguelikeRerollAdsUsed();
        data.RoguelikeGetAllAdsUsed = roguelike->RoguelikeGetAllAdsUsed();
        data.FreeRerollGranted = roguelike->FreeReroll.Granted;
        data.FreeRerollUsed = roguelike->FreeReroll.Used;
        data.FreeGetAllGranted = roguelike->FreeGetAll.Granted;
        data.FreeGetAllUsed = roguelike->FreeGetAll.Used;
        data.FreeExpandBagGranted = roguelike->FreeExpandBag.Granted;
        data.FreeExpandBagUsed = roguelike->FreeExpandBag.Used;
    }
    data.MerchantBoostPercents = player->CopyMerchantBoostPercents();
    data.WeaponStoreDamagePercents = player->CopyWeaponStoreDamagePercents();
    if (const GearSkillBuffState* gear = GearSkillBuffPipeline::GetState(player)) {
        data.GearDmgStackCount = gear->DmgStackCount;
        data.GearCritDmgStackCount = gear->CritDmgStackCount;
    }
    // The four values go into a fresh state instead of copying the live one whole, so its other
    // fields stay at their defaults.
    if (const PlayerRoguelikeBuffState* buffs = PlayerRoguelikeBuffPipeline::GetState(player)) {
        PlayerRoguelikeBuffState flags;
        flags.LowHpFirstLifestealTriggered = buffs->LowHpFirstLifestealTriggered;
        flags.LifestealHitsRemaining = buffs->LifestealHitsRemaining;
        flags.LifestealPercentPerHit = buffs->LifestealPercentPerHit;
        flags.FirstDeathReviveUsed = buffs->FirstDeathReviveUsed;
        data.RoguelikeBuffs = flags;
    }
    CaptureBag(player, data);
    StripCloneSuffix(data);
    return data;
}

// The list is cleared first, so capturing twice into one record does not double it. The version is
// stamped even when no unit has health to save.
void InProgressRunSaveSystem::CaptureSquadHealth(PlayerInstance* player, PlayerRunSaveData& data) {
    if (!player) return;
    data.SquadHealth.clear();
    data.SquadHealthSaveVersion = PlayerRunSaveData::CurrentSquadHealthSaveVersion;
    // Entries carry no unit id: RestoreSquadHealth pairs them with units by position, so the order
    // of ListUnits matters.
    for (const auto& unit : player->ListUnits()) {
        auto* agent = dynamic_cast<Agent*>(unit.Get());
        Stat* health = HealthOf(agent);
        if (!health) continue;
        SquadMemberHealthSaveData entry;
        entry.HealthModifier = health->GetModifier();
        entry.TalentHealthModifier = GetTalentHealthModifier(agent);
        entry.HealthPercentModifier = HealthPercentModifierOf(*health);
        entry.CurrentHp = health->CurrentValue();
        data.SquadHealth.push_back(entry);
    }
}

// Without a manager, a player or bag data, BagItems stays empty and the base sizes stay 0, which
// restore takes as not set.
void InProgressRunSaveSystem::CaptureBag(PlayerInstance* player, PlayerRunSaveData& data) {
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    if (!bags || !player) return;
    std::shared_ptr<BattleBagData> bag = bags->GetBagDataForPlayer(player);
    if (!bag) return;
    for (const auto& item : bag->items) {
        if (!item) continue;
        BattleBagItemSaveData entry;
        entry.Uid = item->uid;
        entry.ItemId = item->itemId;
        entry.Level = item->level;
        entry.GridPosition = item->gridPosition;
        entry.Rotation = item->rotation;
        // An item without reward data leaves the field unset, so restore can tell it from an item
        // with default reward data.
        if (item->rewardData) entry.RewardData = *item->rewardData;
        entry.IsReward = item->isReward;
        data.BagItems.push_back(std::move(entry));
    }
    // The bag's shape is saved with its items because restore needs it back before it can place
    // them.
    data.SkillCellBuffs = bag->skillCellBuffs;
    data.BagBaseWidth = bag->baseWidth;
    data.BagBaseHeight = bag->baseHeight;
    data.BagUpgradeLevel = bag->upgradeLevel;
    data.BagBaseOrigin = bag->baseOrigin;
    data.BagEnabledCells = bag->enabledCells;
    data.BagBonusCells = bag->bonusCells;
}

// Removes one suffix, then trims both ends: "Hero (Clone)" is cut to "Hero " and trimmed to
// "Hero". "Hero(Clone)(Clone)" becomes "Hero(Clone)". A name without the suffix is left as it is,
// blanks included.
void InProgressRunSaveSystem::StripCloneSuffix(PlayerRunSaveData& data) {
    std::string& id = data.UnitId;
    if (id.empty() || !id.ends_with(CloneSuffix)) return;
    id.resize(id.size() - CloneSuffix.size());
    // std::isspace is undefined for negative values, which a plain char can hold, hence the
    // unsigned char.
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!id.empty() && isBlank(static_cast<unsigned char>(id.back())))
        id.pop_back();
    const auto first =
        std::find_if_not(id.begin(), id.end(), [&](char c) { return isBlank(static_cast<unsigned char>(c)); });
    id.erase(id.begin(), first);
}

// ResolveKeyCarrier turns these words back into a carrier, so both must change together. The main
// player is matched by pointer and the boss by type; whatever remains is "Bot".
std::string InProgressRunSaveSystem::ResolveKeyCarrierKind(GroupUnit* carrier, GamePlayManager* gpm) {
    if (!carrier || !gpm) return {};
    if (carrier == gpm->MainPlayer()) return "Main";
    if (dynamic_cast<BossController*>(carrier)) return "Boss";
    return "Bot";
}

// Reads the profile as it is now, not as it was when the unit spawned. Agents other than Player
// give 0, as does a missing model or one with no Health talent.
float InProgressRunSaveSystem::GetTalentHealthModifier(Agent* agent) {
    if (!dynamic_cast<Player*>(agent)) return 0;
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    if (!model) return 0;
    const auto& modifiers = model->StatTalents.GetPlayerStatModifiers();
    const auto found = modifiers.find(StatType::Health);
    return found == modifiers.end() ? 0.0f : found->second;
}

} // namespace marlow
