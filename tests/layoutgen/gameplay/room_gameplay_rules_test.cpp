/*
 * Covers the authored gameplay settings of a building's rooms and the rules that read them. One
 * half copies, parses and range-checks the configuration itself. The other fills the separate room
 * lists by hand and asks what a room id amounts to: its main role, how its loot is treated, which
 * conflicts are reported and which labels are shown. A room has no record of its own; its meaning
 * comes from the lists that name its id, so a test builds a conflict by putting one id into two
 * lists.
 */
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"

namespace {

using namespace marlow;
using Rules = LayoutRoomGameplayRules;
using Role = Rules::Tier1Role;

// A plain entry puts enemies in the room without giving it a tier-1 role; the boss flag is what
// does that.
LayoutRoomEnemyConfig Enemy(int roomId, bool boss = false) {
    LayoutRoomEnemyConfig entry;
    entry.RoomId = roomId;
    entry.IsBossRoom = boss;
    return entry;
}

// A single resource reward is enough to make the room count as having authored loot.
LayoutRoomLootConfig Loot(int roomId, std::string code = "Coin") {
    LayoutRoomLootConfig entry;
    entry.RoomId = roomId;
    entry.Rewards.push_back(RewardData{RewardType::Resource, std::move(code)});
    return entry;
}

// The source is filled with values outside their ranges; they are corrected in the clone, not when
// they are added.
TEST(RoomGameplayConfig, CloneBringsValuesIntoRangeAndSharesNothing) {
    BuildingLayoutRoomGameplayConfig source;
    source.HealRooms.push_back({1, 1.5f, -4});
    LayoutTradeOffRoomConfig tradeOff;
    tradeOff.HpCostPercent = 3;
    tradeOff.ManualSkillLevel = -2;
    source.TradeOffRooms.push_back(tradeOff);
    LayoutWeaponStoreRoomConfig store;
    store.BuffSwingPercent = -5;
    source.WeaponStoreRooms.push_back(store);
    LayoutRoomEnemyConfig enemy = Enemy(2);
    enemy.ManualMultiple = -2;
    source.EnemyConfigs.push_back(enemy);
    source.LootConfigs.push_back(Loot(3));

    BuildingLayoutRoomGameplayConfig clone = source.Clone();
    // The fractions 1.5 and 3 are cut to 1, and the negative duration, skill level and swing
    // become 0.
    EXPECT_FLOAT_EQ(clone.HealRooms[0].HealPercentOfMaxHp, 1);
    EXPECT_EQ(clone.HealRooms[0].RestDurationMinutes, 0);
    EXPECT_FLOAT_EQ(clone.TradeOffRooms[0].HpCostPercent, 1);
    EXPECT_EQ(clone.TradeOffRooms[0].ManualSkillLevel, 0);
    EXPECT_EQ(clone.WeaponStoreRooms[0].BuffSwingPercent, 0);
    // A negative multiple turns into the neutral factor 1, not 0 as the other negative values do.
    EXPECT_FLOAT_EQ(clone.EnemyConfigs[0]->ManualMultiple, 1);

    // Enemy and loot entries sit behind handles, so copying the handles alone would let this edit
    // reach the source. The clone has to copy the entries themselves.
    clone.LootConfigs[0]->Rewards[0].CodeReward = "Gem";
    EXPECT_EQ(source.LootConfigs[0]->Rewards[0].CodeReward, "Coin");
    // Cloning leaves the source as authored, even where a value is out of range.
    EXPECT_FLOAT_EQ(source.HealRooms[0].HealPercentOfMaxHp, 1.5f);
}

TEST(RoomGameplayConfig, AuthoredContentAndLootCodes) {
    BuildingLayoutRoomGameplayConfig config;
    EXPECT_FALSE(config.HasAnyAuthoredContent());
    // One entry in one list is enough to count as authored content.
    config.NoEncounterRooms.push_back({4});
    EXPECT_TRUE(config.HasAnyAuthoredContent());

    // Codes are matched with their exact case; a text that matches none gives None.
    EXPECT_EQ(LayoutLootRandomCodes::Parse("@RandomWeapon"), LayoutLootRandomMode::RandomWeapon);
    EXPECT_EQ(LayoutLootRandomCodes::Parse("@randomweapon"), LayoutLootRandomMode::None);
    EXPECT_EQ(LayoutLootRandomCodes::ToCode(LayoutLootRandomMode::RandomValuable), "@RandomValuable");
    EXPECT_EQ(LayoutLootRandomCodes::ToCode(static_cast<LayoutLootRandomMode>(9)), "");
}

TEST(RoomGameplayConfig, ReadsAnAuthoredDocument) {
    BuildingLayoutRoomGameplayConfig config;
    // Enumerations are written by name, and keys left out keep the defaults of the types.
    auto status = engine::json::Populate(config, R"({
        "PlayerSpawnRooms": [{"RoomId": 0}],
        "EventRooms": [{"RoomId": 3, "Type": "GiftRoom"}],
        "EnemyConfigs": [{"RoomId": 5, "IsBossRoom": true, "CustomEnemies": [{"nameID": "Enemy_Boss", "number": 1}]}],
        "RoomVisualConfigs": [{"RoomId": 2, "HasManualCategory": true, "Category": "Heal"}]
    })");
    ASSERT_TRUE(status) << status.Message();
    EXPECT_EQ(config.EventRooms[0].Type, TypeEventRoom::GiftRoom);
    // The document does not mention the multiple, so this is the default of 1.
    EXPECT_FLOAT_EQ(config.EnemyConfigs[0]->ManualMultiple, 1);
    EXPECT_EQ(config.EnemyConfigs[0]->CustomEnemies[0].nameID, "Enemy_Boss");
    EXPECT_EQ(config.RoomVisualConfigs[0]->Category, RoomVisualCategory::Heal);
}

TEST(RoomGameplayRules, Tier1RolesFollowTheirPrecedence) {
    BuildingLayoutRoomGameplayConfig config;
    // Room ids here also number the cases: 1 has two roles, 2 is a trader without a type, 3 is a
    // boss, and 4 has ordinary enemies.
    config.PlayerSpawnRooms.push_back({1});
    config.EnemyConfigs.push_back(Enemy(1, true)); // spawn and boss: spawn wins
    config.EventRooms.push_back({2, TypeEventRoom::None});
    config.EnemyConfigs.push_back(Enemy(3, true));
    config.EnemyConfigs.push_back(Enemy(4));

    const struct {
        // The expected count tells a real conflict from a single role: room 1 resolves to Spawn,
        // yet two roles are counted, which validation needs to know.
        int Room;
        Role Expected;
        int Count;
    } cases[] = {
        {1, Role::Spawn, 2}, {2, Role::Trader, 1}, {3, Role::Boss, 1}, {4, Role::None, 0}, {-1, Role::None, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Rules::GetTier1Role(&config, c.Room), c.Expected) << c.Room;
        EXPECT_EQ(Rules::CountTier1Roles(&config, c.Room), c.Count) << c.Room;
    }
    // A missing configuration reads as a building without roles.
    EXPECT_EQ(Rules::GetTier1Role(nullptr, 1), Role::None);
    TypeEventRoom type;
    // The room is still a trader for the role rules; it is only the look-up of the event type that
    // fails.
    EXPECT_FALSE(Rules::TryGetEventRoomType(&config, 2, type)); // a trader without a kind

    // Only the heal list's membership test takes a negative id as it stands; its look-up does not.
    config.HealRooms.push_back({-2, 0.25f, 30});
    EXPECT_TRUE(Rules::ContainsHealRoom(&config, -2));
    EXPECT_EQ(Rules::FindHealRoomConfig(&config, -2), nullptr);
}

TEST(RoomGameplayRules, LootOfTier1Rooms) {
    BuildingLayoutRoomGameplayConfig config;
    config.PlayerSpawnRooms.push_back({0});
    config.EventRooms.push_back({1, TypeEventRoom::MerchantRoom});
    config.EnemyConfigs.push_back(Enemy(2, true));
    config.EnemyConfigs.push_back(Enemy(3, true));
    config.LootConfigs.push_back(Loot(3));

    // Spawn and trader rooms refuse authored loot, whereas a boss room may carry it.
    EXPECT_TRUE(Rules::BlocksAuthoredLoot(&config, 0));
    EXPECT_TRUE(Rules::BlocksAuthoredLoot(&config, 1));
    EXPECT_FALSE(Rules::BlocksAuthoredLoot(&config, 3));
    EXPECT_TRUE(Rules::ClearsProceduralLoot(&config, 2));  // a boss room without loot
    EXPECT_FALSE(Rules::ClearsProceduralLoot(&config, 3)); // keeps its authored loot
    // Room 7 is in no list, so its rolled loot stays.
    EXPECT_FALSE(Rules::ClearsProceduralLoot(&config, 7));
}

TEST(RoomGameplayRules, ValidateReportsConflictsForAuthoring) {
    BuildingLayoutRoomGameplayConfig config;
    config.PlayerSpawnRooms.push_back({1});
    config.EnemyConfigs.push_back(Enemy(1, true));
    config.EventRooms.push_back({2, TypeEventRoom::MerchantRoom});
    // Two tier-2 tags on one trader room must end in a single message that names both.
    config.RescueRooms.push_back({2});
    config.NoEncounterRooms.push_back({2});
    config.EnemyConfigs.push_back(Enemy(3, true));
    config.LootConfigs.push_back(Loot(3));
    // There is no lock room anywhere, so this key would open nothing.
    config.KeyRooms.push_back({6});

    std::vector<std::string> errors;
    Rules::Validate(&config, &errors);
    // ASSERT guards the indexing below.
    ASSERT_EQ(errors.size(), 3u);
    // The expected text has to match byte for byte, accents included.
    EXPECT_EQ(errors[0], "KeyRooms: Room 6 được gán Key nhưng thiếu LockRooms — thêm một phòng Lock (LockRooms) để "
                         "mechanic khóa/mở hoạt động.");
    // The bracket lists the roles there are, not those of this room: room 1 is spawn and boss but
    // no trader.
    EXPECT_EQ(errors[1], "Room 1 has multiple tier-1 roles (Spawn, Trader, Boss); only one is allowed.");
    EXPECT_EQ(errors[2], "Room 2 is tier-1 (Trader) and cannot combine with tier-2 tags: Rescue, NoEncounter.");
    // Room 3, a boss room with loot, is accepted.
}

TEST(RoomGameplayRules, PreviewLabels) {
    BuildingLayoutRoomGameplayConfig config;
    config.EventRooms.push_back({1, TypeEventRoom::MerchantRoom});
    config.EventRooms.push_back({2, TypeEventRoom::None});
    config.EnemyConfigs.push_back(Enemy(3, true));
    config.LootConfigs.push_back(Loot(3));
    config.RescueRooms.push_back({4});
    config.EnemyConfigs.push_back(Enemy(4));
    config.LootConfigs.push_back(Loot(4));

    const struct {
        int Room;
        bool Exit;
        std::vector<std::string> Labels;
    } cases[] = {
        {1, false, {"Event:MerchantRoom"}},
        {2, false, {"Trader"}},
        {3, false, {"Boss", "Loot"}},
        {4, true, {"Rescue", "Enemy", "Loot", "Exit"}},
        {-2, true, {}},
    };
    // One vector serves all the cases, so the call must clear it first; otherwise the stale entry
    // or the labels of the previous room would show up.
    std::vector<std::string> labels{"stale"};
    for (const auto& c : cases) {
        // A boss room shows Boss in place of Enemy, and a negative id yields no labels, even when
        // it is marked as an exit.
        Rules::CollectPreviewLabels(&config, c.Room, c.Exit, labels);
        EXPECT_EQ(labels, c.Labels) << c.Room;
    }
}

TEST(RoomGameplayRules, ReferencedRoomsInOrderOfFirstAppearance) {
    BuildingLayoutRoomGameplayConfig config;
    config.LootConfigs.push_back(Loot(9));
    config.NoEncounterRooms.push_back({5});
    config.RescueRooms.push_back({5});
    config.HealRooms.push_back({7, 0.25f, 30});
    config.PlayerSpawnRooms.push_back({-1});
    config.GiftRooms.push_back({});
    config.GiftRooms.back().RoomId = 11; // gift entries do not count
    // Room 9 was added first but comes last, so the order is not that in which the entries were
    // added. Room 5 is in two lists and appears once, and the negative id is dropped.
    EXPECT_EQ(Rules::CollectReferencedRoomIds(&config), (std::vector<int>{5, 7, 9}));
}

} // namespace
