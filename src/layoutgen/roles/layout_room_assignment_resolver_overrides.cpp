// Authored enemies and loot laid over the rolled tables, and the run's questions about authored enemy rooms.
#include <algorithm>
#include <optional>

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "campaign/model/room_reward_weapon_resolver.h"
#include "engine/core/log.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"
#include "layoutgen/model/room_def.h"
#include "layoutgen/roles/layout_room_assignment_resolver.h"
#include "rooms/rescue/rescue_room_setup.h"
#include "run/game_play_manager.h"

namespace marlow {

namespace {

using Resolver = LayoutRoomAssignmentResolver;
using Rules = LayoutRoomGameplayRules;

// An authored level is also the reward's rarity, kept to the bag's tiers.
constexpr int MinAuthoredRarity = 1;
// Upper end of the clamp in ApplyAuthoredLootOverridesOnPooledReward. It limits the rarity only:
// an authored level of 7 stays level 7 and gets rarity 5.
constexpr int MaxAuthoredRarity = 5;

bool IsTier1(const BuildingLayoutRoomGameplayConfig& gameplay, int32_t roomId) {
    return Rules::IsTier1Room(&gameplay, roomId);
}

// Folds a missing map and an unlisted room into one empty result. Callers test for presence, not
// for the number, so a room at depth 0 still counts as having a known depth.
std::optional<int32_t> DepthOf(const RoomDepthById* depths, int32_t roomId) {
    if (!depths) return std::nullopt;
    auto found = depths->find(roomId);
    if (found == depths->end()) return std::nullopt;
    return found->second;
}

} // namespace

// Assigning through the index operator also creates a missing entry, so each event room ends with
// an explicit empty list. There is no role check here, unlike for NoEncounterRooms.
void Resolver::ClearEnemiesForEventRooms(const BuildingLayoutRoomGameplayConfig& gameplay, RoomEnemiesById& enemies) {
    for (const LayoutEventRoomRef& entry : gameplay.EventRooms)
        enemies[entry.RoomId] = {};
}

// Runs before the authored enemy entries are applied, so a heal room with such an entry and no
// Tier 1 role still gets its authored enemies.
void Resolver::ClearEnemiesForHealRooms(const BuildingLayoutRoomGameplayConfig& gameplay, RoomEnemiesById& enemies) {
    for (const LayoutRoomHealConfig& entry : gameplay.HealRooms)
        enemies[entry.RoomId] = {};
}

// Event rooms lose their rolled loot before the authored loot is laid on. Clearing afterwards
// would wipe the authored rewards as well.
void Resolver::ClearRewardsForEventRooms(const BuildingLayoutRoomGameplayConfig& gameplay, RoomRewardsById& rewards) {
    for (const LayoutEventRoomRef& entry : gameplay.EventRooms)
        rewards[entry.RoomId] = {};
}

void Resolver::ClearRewardsForHealRooms(const BuildingLayoutRoomGameplayConfig& gameplay, RoomRewardsById& rewards) {
    for (const LayoutRoomHealConfig& entry : gameplay.HealRooms)
        rewards[entry.RoomId] = {};
}

// Closing step of both override passes, so that nothing written earlier survives in a room whose
// role forbids it. Each pass hands in its own table and null for the other, which is why the two
// pointers are tested separately.
void Resolver::FinalizeTier1ExclusiveRooms(const BuildingLayoutRoomGameplayConfig& gameplay, RoomEnemiesById* enemies,
                                           RoomRewardsById* rewards) {
    std::vector<int> tier1;
    Rules::CollectTier1RoomIds(&gameplay, tier1);
    for (int id : tier1) {
        Rules::Tier1Role role = Rules::GetTier1Role(&gameplay, id);
        // Boss rooms keep their enemies: the boss stands there.
        if (enemies && (role == Rules::Tier1Role::Spawn || role == Rules::Tier1Role::Trader)) (*enemies)[id] = {};
        if (rewards && Rules::ClearsProceduralLoot(&gameplay, id)) (*rewards)[id] = {};
    }
}

// Tries three sources in order: the enemies listed in the entry, the pool entry it points to, and
// a seeded roll for the room's depth. The first that applies ends the search, so a pool index has
// no effect beside custom enemies.
std::vector<EnemyInfo> Resolver::ResolveEnemyList(const LayoutRoomEnemyConfig& cfg,
                                                  const PoolGenEnemyConfig* enemyConfig,
                                                  const RoomDepthById* roomGraphDepthById, int32_t roomId,
                                                  int32_t seed) {
    if (!cfg.CustomEnemies.empty()) return RoomEnemyGenerator::CloneEnemyList(cfg.CustomEnemies);
    // The sign is tested before the cast to size_t. A negative index, or one past the end of the
    // pool, falls through to the depth roll.
    if (enemyConfig && cfg.EnemyPoolEntryIndex >= 0 &&
        static_cast<size_t>(cfg.EnemyPoolEntryIndex) < enemyConfig->listGenEnemy.size())
        return RoomEnemyGenerator::CloneEnemyList(
            enemyConfig->listGenEnemy[static_cast<size_t>(cfg.EnemyPoolEntryIndex)].listEnemy);
    if (auto depth = DepthOf(roomGraphDepthById, roomId)) {
        // The generator is made anew for each room from room id, map seed and salt, so the result
        // does not depend on the order in which rooms are handled. Room 5 with seed 12 gives 5 ^
        // 12 = 9, and with the salt 0x3c6ef37b. The mixing is done on unsigned values and cast
        // back once.
        SeededRandom rng(
            static_cast<int32_t>(static_cast<uint32_t>(roomId) ^ static_cast<uint32_t>(seed) ^ EnemyListSeedSalt));
        return RoomEnemyGenerator::ForceEnemyListForDepth(enemyConfig, *depth, &rng);
    }
    // With no custom list, no valid pool index and no known depth, the room ends up without
    // enemies.
    return {};
}

// Works in layers, where a later one overwrites an earlier: clear the rooms without encounters,
// event and heal rooms, force the rescue rooms, write the authored entries, then enforce the Tier
// 1 roles. Moving the clearing down would erase authored enemies.
void Resolver::ApplyAuthoredEnemyOverrides(const std::vector<RoomDef>* rooms,
                                           const BuildingLayoutRoomGameplayConfig* gameplay,
                                           RoomEnemiesById* enemiesByRoomId, const PoolGenEnemyConfig* enemyConfig,
                                           const RoomDepthById* roomGraphDepthById, int32_t seed,
                                           const std::vector<int32_t>* rescueRoomIds) {
    if (!gameplay || !rooms || !enemiesByRoomId) return;
    RoomEnemiesById& enemies = *enemiesByRoomId;
    for (const LayoutRoomIdRef& entry : gameplay->NoEncounterRooms)
        if (!IsTier1(*gameplay, entry.RoomId)) enemies[entry.RoomId] = {};
    ClearEnemiesForEventRooms(*gameplay, enemies);
    ClearEnemiesForHealRooms(*gameplay, enemies);
    // Comes after the clearing, so what is forced into a rescue room stays even if that room is
    // also listed under NoEncounterRooms. Tier 1 rooms and rooms of unknown depth are passed over.
    if (rescueRoomIds)
        for (int32_t id : *rescueRoomIds)
            if (!IsTier1(*gameplay, id) && DepthOf(roomGraphDepthById, id))
                RescueRoomSetup::ForceEnemiesForRescueRoom(id, roomGraphDepthById, enemyConfig, seed, &enemies);
    for (const auto& present : gameplay->EnemyConfigs) {
        if (!present) continue;
        const LayoutRoomEnemyConfig& entry = *present;
        Rules::Tier1Role role = Rules::GetTier1Role(gameplay, entry.RoomId);
        // A room without a Tier 1 role takes any entry, a boss room only one that carries the boss
        // flag. An unflagged entry for the boss room is ignored and cannot replace the boss. If
        // two accepted entries name the same room, the later one wins.
        if (role == Rules::Tier1Role::None || (role == Rules::Tier1Role::Boss && entry.IsBossRoom))
            enemies[entry.RoomId] = ResolveEnemyList(entry, enemyConfig, roomGraphDepthById, entry.RoomId, seed);
    }
    FinalizeTier1ExclusiveRooms(*gameplay, &enemies, nullptr);
}

// A missing room list or an unknown id counts as "not an exit", the same answer as for an ordinary
// room.
bool Resolver::IsExitRoom(const std::vector<RoomDef>* rooms, int32_t roomId) {
    if (!rooms) return false;
    auto found = std::find_if(rooms->begin(), rooms->end(), [&](const RoomDef& room) { return room.Id == roomId; });
    return found != rooms->end() && found->IsExit;
}

// Always yields a usable number for the roll: the known depth, else the fallback distance from the
// reward configuration, else 1.
int Resolver::ResolveRoomDepthForLootRoll(int32_t roomId, const RoomDepthById* roomGraphDepthById,
                                          const RoomRewardMergedConfig* rewardConfig) {
    if (auto depth = DepthOf(roomGraphDepthById, roomId)) return *depth;
    return rewardConfig ? RoomRewardGenerator::GetFallbackDistanceWhenUnreachableFromExit(*rewardConfig) : 1;
}

// Empty slots are left out before the draw, so each filled slot is equally represented. When there
// is no candidate it returns before touching rng, and later rolls from that generator are
// unaffected.
std::optional<RewardData> Resolver::RollRandomZoneWeapon(const std::vector<std::string>* zoneWeapons,
                                                         SeededRandom* rng) {
    if (!zoneWeapons || !rng) return std::nullopt;
    std::vector<std::string> candidates;
    // Bounded by the slot count and by the list's real length, so a short list is not read past
    // its end.
    for (size_t slot = 0;
         slot < static_cast<size_t>(RoomRewardWeaponResolver::ZoneWeaponSlotCount) && slot < zoneWeapons->size();
         ++slot)
        if (!(*zoneWeapons)[slot].empty()) candidates.push_back((*zoneWeapons)[slot]);
    if (candidates.empty()) return std::nullopt;
    RewardData reward;
    reward.RewardType = RewardType::Pickable;
    // The draw indexes the candidates, not the slots: with the first and third slot filled, index
    // 1 is the weapon of the third.
    reward.CodeReward = candidates[static_cast<size_t>(rng->Next(static_cast<int32_t>(candidates.size())))];
    reward.Rarity = Rarity::None;
    reward.RewardValue = 1;
    // Starting values only; ApplyAuthoredLootOverridesOnPooledReward may replace value, level and
    // rarity afterwards.
    reward.Level = 1;
    return reward;
}

// Serves as the filter of the RandomValuable roll. Slot placeholders are refused first because
// they stand for a weapon and are not item ids to look up.
bool Resolver::IsValuableNonWeaponCode(std::string_view codeReward, const std::vector<std::string>* zoneWeapons) {
    if (codeReward.empty() || RoomRewardWeaponResolver::IsWeaponSlotPlaceholder(codeReward)) return false;
    std::string baseId;
    int32_t level = 1;
    BattleBagItemData::TrySplitConfigKey(codeReward, baseId, level);
    // Compares with both the base id and the full code, so a weapon is recognised whether the zone
    // list holds it with or without its level part.
    if (zoneWeapons && std::any_of(zoneWeapons->begin(), zoneWeapons->end(),
                                   [&](const std::string& weapon) { return weapon == baseId || weapon == codeReward; }))
        return false;
    // Looks up the level 1 definition first and the bare id second, so items are judged by their
    // base form whatever level the code names. An item found under neither id is not valuable.
    const BattleBagItemSO* definition = BattleBagItemSO::GetFromID(baseId + "_1");
    if (!definition) definition = BattleBagItemSO::GetFromID(baseId);
    return definition && !(definition->Attack() > 0) && definition->CoinValue() > 0 && !definition->IsRoomKey() &&
           !definition->Chest() && !definition->IsCoinValueBoostSource();
}

// An empty result means nothing fitted; ResolveLootRoomRewards then warns and drops the entry. The
// room depth matters to the two pool modes, while the weapon mode ignores it.
std::optional<RewardData> Resolver::RollRandomModeReward(LayoutLootRandomMode mode, int roomDepth,
                                                         const RoomRewardMergedConfig* rewardConfig, SeededRandom* rng,
                                                         const std::vector<std::string>* zoneWeapons) {
    switch (mode) {
    case LayoutLootRandomMode::RandomPickable:
        return RoomRewardGenerator::RollOnePickableForRoomDepth(roomDepth, rewardConfig, rng);
    case LayoutLootRandomMode::RandomValuable:
        return RoomRewardGenerator::RollOnePickableForRoomDepth(
            roomDepth, rewardConfig, rng,
            [zoneWeapons](std::string_view code) { return IsValuableNonWeaponCode(code, zoneWeapons); });
    case LayoutLootRandomMode::RandomWeapon:
        return RollRandomZoneWeapon(zoneWeapons, rng);
    default:
        return std::nullopt;
    }
}

// Zero or less in an authored field means "keep what was rolled". Level and rarity change
// together: authored level 3 with value 0 sets level 3 and rarity 3 and leaves the rolled value
// alone.
void Resolver::ApplyAuthoredLootOverridesOnPooledReward(const RewardData& authored, RewardData& rolled) {
    if (authored.Level > 0) {
        rolled.Level = authored.Level;
        rolled.Rarity = static_cast<Rarity>(std::clamp(authored.Level, MinAuthoredRarity, MaxAuthoredRarity));
    }
    if (authored.RewardValue > 0) rolled.RewardValue = authored.RewardValue;
}

// Turns authored entries into concrete rewards, by random mode, by named item or by a free pool
// roll. Entries that yield nothing are dropped, so the result can be shorter than the input. All
// rolls draw from the one shared rng in list order, so adding or moving a rolled entry can change
// the rewards after it, in later rooms too.
std::vector<RewardData> Resolver::ResolveLootRoomRewards(const std::vector<RewardData>* authored,
                                                         const RoomRewardMergedConfig* rewardConfig, int32_t roomId,
                                                         const RoomDepthById* roomGraphDepthById,
                                                         const std::vector<RoomDef>* rooms, SeededRandom* rng,
                                                         const std::vector<std::string>* zoneWeapons) {
    std::vector<RewardData> resolved;
    if (!authored || authored->empty()) return resolved;
    const int depth = ResolveRoomDepthForLootRoll(roomId, roomGraphDepthById, rewardConfig);
    const bool isExit = IsExitRoom(rooms, roomId);
    for (const RewardData& entry : *authored) {
        // The mode is parsed before the test for a named code, as a random code would otherwise be
        // taken for an item's name.
        LayoutLootRandomMode mode = LayoutLootRandomCodes::Parse(entry.CodeReward);
        if (mode != LayoutLootRandomMode::None) {
            std::optional<RewardData> rolled = RollRandomModeReward(mode, depth, rewardConfig, rng, zoneWeapons);
            if (!rolled) {
                engine::Log::Warning("[LayoutRoomAssignmentResolver] Room {}: no candidate for loot '{}'.", roomId,
                                     entry.CodeReward);
                continue;
            }
            ApplyAuthoredLootOverridesOnPooledReward(entry, *rolled);
            resolved.push_back(std::move(*rolled));
        } else if (!entry.CodeReward.empty()) {
            // A weapon slot becomes the run's weapon there; a slot without one is skipped (the resolver warns).
            if (auto weapon = RoomRewardWeaponResolver::ResolveAuthoredReward(&entry, zoneWeapons))
                resolved.push_back(std::move(*weapon));
        } else {
            // An entry without a code leaves the choice of item to the pool. This is the one
            // branch where it matters whether the room is an exit. A failed roll is dropped
            // without a warning.
            std::optional<RewardData> rolled =
                RoomRewardGenerator::RollOneRewardForRoomDepth(depth, isExit, rewardConfig, rng);
            if (!rolled) continue;
            ApplyAuthoredLootOverridesOnPooledReward(entry, *rolled);
            resolved.push_back(std::move(*rolled));
        }
    }
    return resolved;
}

// Event and heal rooms are cleared first, authored loot is laid on next, and the Tier 1 rule has
// the last word.
void Resolver::ApplyAuthoredLootOverrides(const BuildingLayoutRoomGameplayConfig* gameplay,
                                          RoomRewardsById* rewardsByRoomId, const RoomRewardMergedConfig* rewardConfig,
                                          SeededRandom* rng, const std::vector<std::string>* zoneWeapons,
                                          const RoomDepthById* roomGraphDepthById, const std::vector<RoomDef>* rooms) {
    if (!gameplay || !rewardsByRoomId) return;
    ClearRewardsForEventRooms(*gameplay, *rewardsByRoomId);
    ClearRewardsForHealRooms(*gameplay, *rewardsByRoomId);
    for (const auto& present : gameplay->LootConfigs) {
        if (!present) continue;
        const LayoutRoomLootConfig& entry = *present;
        // An entry with no rewards is passed over before anything is written, so it does not empty
        // the room's rolled loot.
        if (entry.Rewards.empty() || Rules::BlocksAuthoredLoot(gameplay, entry.RoomId)) continue;
        std::vector<RewardData> resolved = ResolveLootRoomRewards(&entry.Rewards, rewardConfig, entry.RoomId,
                                                                  roomGraphDepthById, rooms, rng, zoneWeapons);
        RoomRewardGenerator::SetFixedRewards(rewardsByRoomId, entry.RoomId, &resolved);
    }
    FinalizeTier1ExclusiveRooms(*gameplay, nullptr, rewardsByRoomId);
}

// Applies the same tests as ApplyAuthoredLootOverrides, an entry with rewards in a room that does
// not block them, so both agree on which rooms are authored. Change them together. An entry counts
// even if its rolls later yield nothing.
bool Resolver::HasAuthoredLootForRoom(const BuildingLayoutRoomGameplayConfig* gameplay, int32_t roomId) {
    if (!gameplay || roomId < 0 || Rules::BlocksAuthoredLoot(gameplay, roomId)) return false;
    return std::any_of(gameplay->LootConfigs.begin(), gameplay->LootConfigs.end(),
                       [&](const auto& entry) { return entry && entry->RoomId == roomId && !entry->Rewards.empty(); });
}

// Without a layout no room has authored loot, so the whole list comes back in its order.
std::vector<int32_t> Resolver::CollectRescueRoomIdsForPoolLoot(const std::vector<int32_t>& rescueRoomIds,
                                                               const BuildingLayoutRoomGameplayConfig* gameplay) {
    std::vector<int32_t> ids;
    for (int32_t id : rescueRoomIds)
        if (!HasAuthoredLootForRoom(gameplay, id)) ids.push_back(id);
    return ids;
}

float Resolver::ResolveLayoutEnemyStatScale(const LayoutRoomEnemyConfig* cfg, const RunEnemyStatMultipliers* gpm) {
    // Without a room entry the plain enemy multiplier applies. Without run multipliers the result
    // is 1, even if the entry has a ManualMultiple of its own.
    if (!cfg || !gpm) return gpm ? gpm->RunEnemyMultipleStat : 1.0f;
    float multiple = cfg->ManualMultiple > 0 ? cfg->ManualMultiple : 1.0f;
    // The room's factor and the run's factor multiply: a boss room with 1.5 in a run with boss
    // multiplier 2 gives 3, and with -1 it gives 1 * 2 = 2.
    return multiple * (cfg->IsBossRoom ? gpm->RunBossMultipleStat : gpm->RunEnemyMultipleStat);
}

bool Resolver::TryResolveLayoutEnemyStatScale(const BuildingLayoutRoomGameplayConfig* gameplay, int32_t roomId,
                                              const RunEnemyStatMultipliers* gpm, float& statScale, bool& isBossRoom) {
    // Both outputs are reset before the first return, so after a false result they read 0 and
    // false and not the caller's old values. That 0 is no scale to apply; check the return value
    // first.
    statScale = 0;
    isBossRoom = false;
    if (!gameplay || !gpm) return false;
    const LayoutRoomEnemyConfig* cfg = Rules::FindEnemyConfig(gameplay, roomId);
    if (!cfg) return false;
    // The fallback to 1 itself happens in ResolveLayoutEnemyStatScale, which stays quiet; the
    // warning appears only on this path.
    if (!(cfg->ManualMultiple > 0))
        engine::Log::Warning("[LayoutRoomAssignmentResolver] Room {} ManualMultiple must be > 0; using 1 for runtime "
                             "spawn.",
                             roomId);
    isBossRoom = cfg->IsBossRoom;
    statScale = ResolveLayoutEnemyStatScale(cfg, gpm);
    return true;
}

bool Resolver::TryGetRoomPowerMultiplier(const BuildingLayoutRoomGameplayConfig* gameplay, int32_t roomId,
                                         float& powerMultiplier, bool& isBossPower) {
    const GamePlayManager* run = GamePlayManager::Instance();
    // The multipliers are copied into a local, so the pointer passed on is valid just for this
    // call. With no run the optional stays empty, the pointer is null, and the call below returns
    // false.
    std::optional<RunEnemyStatMultipliers> multipliers;
    if (run) multipliers = RunEnemyStatMultipliers{run->RunEnemyMultipleStat, run->RunBossMultipleStat};
    return TryResolveLayoutEnemyStatScale(gameplay, roomId, multipliers ? &*multipliers : nullptr, powerMultiplier,
                                          isBossPower);
}

// The return value tells "no override" from "override of zero". A negative FixedBattleExp becomes
// 0 and still returns true, so -20 means a battle that gives no experience.
bool Resolver::TryGetFixedBattleExp(const BuildingLayoutRoomGameplayConfig* gameplay, int32_t roomId, int& exp) {
    exp = 0;
    const LayoutRoomEnemyConfig* cfg = Rules::FindEnemyConfig(gameplay, roomId);
    if (!cfg || !cfg->OverrideBattleExp) return false;
    exp = std::max(0, cfg->FixedBattleExp);
    return true;
}

} // namespace marlow
