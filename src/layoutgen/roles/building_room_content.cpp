/*
 * Fills one content object step by step, each step reading what the earlier ones left in it. Loot
 * and enemies are rolled by depth first, then the map info learns which features the layout needs,
 * and then the roles are resolved and rewrite parts of the rolled maps. Icons and difficulties
 * come after those rewrites because they are worked out from the finished maps. Separate
 * generators, derived from the one map seed, keep the steps from shifting each other's draws. The
 * warning helpers only log and change nothing in the content.
 */
#include "layoutgen/roles/building_room_content.h"

#include <algorithm>

#include "campaign/model/map_info.h"
#include "engine/core/log.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"
#include "layoutgen/model/room_def.h"

namespace marlow {

namespace {

// The XOR is done on unsigned values so that a salt with its top bit set works too. For one seed,
// two different salts always give two different results.
int32_t Salted(int32_t seed, uint32_t salt) { return static_cast<int32_t>(static_cast<uint32_t>(seed) ^ salt); }

void WarnAboutRescueWithoutRooms(const MapInfo& mapInfo, const LayoutRoomAssignmentResolver::Assignments& assignments) {
    if (mapInfo.IsRescueNpcMechanicEnabled() && assignments.RescueRoomIds.empty())
        engine::Log::Warning("[RescueRoomSetup] Zone has MinRoomDepth={} but no qualifying room was found.",
                             mapInfo.Rescue.MinRoomDepth);
}

// An authored key without its lock (or the other way round) leaves the feature off for the run, as does a building in
// which no pair qualifies.
void WarnAboutKeyLockRooms(const MapInfo& mapInfo, const LayoutRoomAssignmentResolver::Assignments& assignments,
                           bool hasAdjacency) {
    // With the feature switched off, even a half-authored pair goes unreported.
    if (!mapInfo.IsLockKeyMechanicEnabled()) return;
    const int key = assignments.KeyRoomId;
    const int lock = assignments.LockRoomId;
    if (assignments.SkipProceduralKeyLockGeneration) {
        // A key in room 4 with lock -1 logs the first message and the reverse logs the second;
        // with both ids set, or both negative, this branch stays silent.
        if (key >= 0 && lock < 0)
            engine::Log::Warning("[LockKeyRoomSetup] KeyRooms gán Room {} nhưng thiếu LockRooms — thêm một phòng Lock "
                                 "(LockRooms) để mechanic khóa/mở hoạt động.",
                                 key);
        else if (lock >= 0 && key < 0)
            engine::Log::Warning("[LockKeyRoomSetup] LockRooms gán Room {} nhưng thiếu KeyRooms — thêm một phòng Key "
                                 "(KeyRooms) để mechanic khóa/mở hoạt động.",
                                 lock);
    } else if (key < 0 && lock < 0 && hasAdjacency) {
        // This is reached only when both ids are negative and a room graph was given; a building
        // without a graph gets no message.
        engine::Log::Warning(
            "[LockKeyRoomSetup] Zone has KeyLockRoom.Enabled but no qualifying key/lock room pair was found.");
    }
}

// Event rooms stand only where a layout puts them, so a switched-on kind may find none; the run goes on without it.
void WarnAboutEventRoomsWithoutRooms(const MapInfo& mapInfo,
                                     const LayoutRoomAssignmentResolver::Assignments& assignments) {
    // An entry of the right kind but with a negative room id does not count as a room.
    auto hasRoomOf = [&](TypeEventRoom type) {
        return std::any_of(assignments.EventRooms.begin(), assignments.EventRooms.end(),
                           [&](const LayoutEventRoomRef& entry) { return entry.RoomId >= 0 && entry.Type == type; });
    };
    // Each row ties a feature's switch to the room kind it needs and to its message. The rows are
    // logged in this order, and a kind without a row here is not reported.
    const struct {
        bool Enabled;
        TypeEventRoom Type;
        const char* Warning;
    } kinds[] = {
        {mapInfo.IsMerchantRoomMechanicEnabled(), TypeEventRoom::MerchantRoom,
         "[MerchantRoomSetup] Zone has MerchantRoom.Enabled but no qualifying room was found."},
        {mapInfo.IsFreeSkillRoomMechanicEnabled(), TypeEventRoom::FreeSkillRoom,
         "[FreeSkillRoomSetup] Zone has FreeSkillRoom.Enabled but no qualifying room was found."},
        {mapInfo.IsTradeOffRoomMechanicEnabled(), TypeEventRoom::TradeOffRoom,
         "[TradeOffRoomSetup] Zone has TradeOffRoom.Enabled but no qualifying room was found."},
        {mapInfo.IsWeaponStoreRoomMechanicEnabled(), TypeEventRoom::WeaponStoreRoom,
         "[WeaponStoreRoomSetup] Zone has WeaponStoreRoom.Enabled but no qualifying room was found."},
        {mapInfo.IsGiftRoomMechanicEnabled(), TypeEventRoom::GiftRoom,
         "[GiftRoomSetup] Zone has GiftRoom.Enabled but no qualifying room was found."},
    };
    // The message is passed as an argument and not as the format string, so braces in it would not
    // be read as placeholders.
    for (const auto& kind : kinds)
        if (kind.Enabled && !hasRoomOf(kind.Type)) engine::Log::Warning("{}", kind.Warning);
}

} // namespace

BuildingRoomContent BuildingRoomContent::Roll(const std::vector<RoomDef>& rooms,
                                              const std::vector<CellConnection>& connections, int width, int height,
                                              int32_t spawnRoomId, const RoomDepthById& depthByRoomId,
                                              const LayoutRoomAssignmentResolver::Adjacency* adjacency,
                                              std::shared_ptr<BuildingLayoutRoomGameplayConfig> gameplay,
                                              MapInfo& mapInfo, const RoomRewardMergedConfig* rewardConfig,
                                              const PoolGenEnemyConfig* enemyConfig,
                                              const std::vector<std::string>& zoneWeapons, int32_t seed) {
    // The configuration is moved into the content here and the parameter is empty afterwards, so
    // the later steps have to use the content's own Gameplay.
    BuildingRoomContent content = RollLootAndEnemies(rooms, connections, width, height, depthByRoomId,
                                                     std::move(gameplay), rewardConfig, enemyConfig, seed);
    // This has to come before the roles are assigned, because that step asks the map info which
    // features are enabled.
    content.EnableAuthoredMechanics(mapInfo);
    content.AssignRoles(rooms, connections, width, height, spawnRoomId, depthByRoomId, adjacency, mapInfo, rewardConfig,
                        enemyConfig, zoneWeapons, seed);
    return content;
}

BuildingRoomContent BuildingRoomContent::RollLootAndEnemies(const std::vector<RoomDef>& rooms,
                                                            const std::vector<CellConnection>& connections, int width,
                                                            int height, const RoomDepthById& depthByRoomId,
                                                            std::shared_ptr<BuildingLayoutRoomGameplayConfig> gameplay,
                                                            const RoomRewardMergedConfig* rewardConfig,
                                                            const PoolGenEnemyConfig* enemyConfig, int32_t seed) {
    BuildingRoomContent content;
    // Stored before the rolls because both read the configuration through the content; moving it
    // later would hand them null.
    content.Gameplay = std::move(gameplay);
    // Loot and enemies each draw from their own generator on the map seed.
    SeededRandom rewardRng(seed);
    // The multiplier is 1 for all rooms here; the zone's rescue multiplier is applied later, when
    // the rescue rooms are rolled again.
    content.RewardsByRoomId = RoomRewardGenerator::RollRewards(rooms, connections, width, height, rewardConfig,
                                                               &rewardRng, &depthByRoomId, content.Gameplay.get(), 1);
    // A fresh generator on the same seed means that a change in the number of loot draws cannot
    // alter the enemy groups.
    SeededRandom enemyRng(seed);
    content.EnemiesByRoomId = RoomEnemyGenerator::RollEnemies(&rooms, connections, width, height, enemyConfig,
                                                              &enemyRng, &depthByRoomId, content.Gameplay.get());
    return content;
}

// The content itself stays unchanged; the effect is on the caller's map info, which therefore has
// to be the same object that is later given to AssignRoles.
void BuildingRoomContent::EnableAuthoredMechanics(MapInfo& mapInfo) const {
    LayoutRoomAssignmentResolver::EnsureAuthoredMechanicsEnabled(Gameplay.get(), &mapInfo);
}

void BuildingRoomContent::AssignRoles(const std::vector<RoomDef>& rooms, const std::vector<CellConnection>& connections,
                                      int width, int height, int32_t spawnRoomId, const RoomDepthById& depthByRoomId,
                                      const LayoutRoomAssignmentResolver::Adjacency* adjacency, MapInfo& mapInfo,
                                      const RoomRewardMergedConfig* rewardConfig, const PoolGenEnemyConfig* enemyConfig,
                                      const std::vector<std::string>& zoneWeapons, int32_t seed) {
    using Resolver = LayoutRoomAssignmentResolver;
    // The steps below take the rescue, event, key, lock and spawn rooms from this result, so it
    // has to be resolved first.
    Assignments = Resolver::ResolveSpecialRooms(&rooms, Gameplay.get(), &depthByRoomId, adjacency, &mapInfo, seed);
    // A procedural boss needs a configuration to be written into, so one is made when the layout
    // brought none. When there is one already, the boss entry goes into that object, which the
    // caller may still share.
    if (!Gameplay && Assignments.ProceduralBossEnemy) Gameplay = std::make_shared<BuildingLayoutRoomGameplayConfig>();
    Resolver::ApplyProceduralBossToGameplay(&Assignments, Gameplay.get());
    // Runs after the boss entry has been written, so that this pass is given a configuration that
    // already contains it, and works on the enemy groups rolled earlier.
    Resolver::ApplyAuthoredEnemyOverrides(&rooms, Gameplay.get(), &EnemiesByRoomId, enemyConfig, &depthByRoomId, seed,
                                          &Assignments.RescueRoomIds);
    // Authored loot draws from its own salted generator, so its draws do not depend on how many
    // the room rolls used.
    SeededRandom lootRng(Salted(seed, Resolver::LootSeedSalt));
    Resolver::ApplyAuthoredLootOverrides(Gameplay.get(), &RewardsByRoomId, rewardConfig, &lootRng, &zoneWeapons,
                                         &depthByRoomId, &rooms);
    WarnAboutRescueWithoutRooms(mapInfo, Assignments);

    std::vector<int32_t> rescueForPoolLoot =
        Resolver::CollectRescueRoomIdsForPoolLoot(Assignments.RescueRoomIds, Gameplay.get());
    // With the feature off or no room collected, the loot stays as the steps above left it.
    // Otherwise the new lists replace it, including any authored loot laid on those rooms, so
    // swapping this with the authored pass would change which of the two wins.
    if (!rescueForPoolLoot.empty() && mapInfo.IsRescueNpcMechanicEnabled()) {
        SeededRandom rescueRng(Salted(seed, RescueRewardSeedSalt));
        // The depths given here are those of the first roll; what differs is the salted generator
        // and the zone's count multiplier.
        RoomRewardGenerator::OverwriteRescueRoomRewards(&RewardsByRoomId, &rescueForPoolLoot, rooms, connections, width,
                                                        height, rewardConfig, mapInfo.RescueRewardCountMultiplier(),
                                                        &rescueRng, &depthByRoomId, Gameplay.get());
    }
    WarnAboutKeyLockRooms(mapInfo, Assignments, adjacency != nullptr);

    // Entries of no kind are no event rooms.
    std::vector<int32_t> eventRoomIds;
    // An entry for room 4 of kind None is skipped, and so is a merchant entry with room id -1. A
    // room listed twice is added twice.
    for (const LayoutEventRoomRef& entry : Assignments.EventRooms)
        if (entry.RoomId >= 0 && entry.Type != TypeEventRoom::None) eventRoomIds.push_back(entry.RoomId);
    // The icons are worked out from the loot and enemy maps, so this has to follow the last change
    // to either; run earlier, it would see loot that the rescue roll then replaces.
    VisualSetupByRoomId = RoomVisualCategoryResolver::BuildSetupByRoomId(
        &rooms, Gameplay.get(), &RewardsByRoomId, &EnemiesByRoomId, &Assignments.RescueRoomIds, &eventRoomIds);
    // An assigned room 7 wins over a spawnRoomId of 2, while an assigned -1 leaves 2. Room 0
    // counts as assigned, hence the comparison with zero and not a test for non-zero.
    const int32_t playerSpawnRoomId = Assignments.PlayerSpawnRoomId >= 0 ? Assignments.PlayerSpawnRoomId : spawnRoomId;
    // Uses the enemy groups after the boss and authored entries were applied, and receives the
    // plain map seed, not a salted one.
    DifficultyByRoomId = RoomBattleDifficultyScaler::RollRoomDifficulties(
        &rooms, Gameplay.get(), &EnemiesByRoomId, &eventRoomIds, playerSpawnRoomId, enemyConfig, seed);
    WarnAboutEventRoomsWithoutRooms(mapInfo, Assignments);
}

} // namespace marlow
