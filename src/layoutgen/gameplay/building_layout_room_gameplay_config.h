// The authored roles of a building's rooms: spawn, rescue, heal, trade-off, weapon store, gift, event, key, lock and
// no-encounter rooms, authored enemies and loot, and forced icon categories. An authored layout carries one; a
// generated layout carries none until the role resolver needs one for its boss. Lists are searched front to back and
// the first entry for a room id is the one that counts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "items/reward_data.h"
#include "layoutgen/gameplay/enemy_info.h"
#include "rooms/eventrooms/type_event_room.h"

namespace marlow {

struct BuildingLayoutSO;

struct LayoutRoomIdRef {
    int32_t RoomId = 0;
    RECORD(RoomId)
};

struct LayoutEventRoomRef {
    int32_t RoomId = 0;
    TypeEventRoom Type = TypeEventRoom::None;
    RECORD(RoomId, Type)
};

struct LayoutRoomEnemyConfig {
    int32_t RoomId = 0;
    // The boss room: its battle is fought against this entry's enemies like any room's.
    bool IsBossRoom = false;
    // Index into the level's enemy pool, used when CustomEnemies is empty; below 0 for none.
    int32_t EnemyPoolEntryIndex = -1;
    std::vector<EnemyInfo> CustomEnemies;
    // An enemy's stat is its base stat x the run's enemy or boss multiplier x this; must be above 0.
    float ManualMultiple = 1;
    // Winning the room's battle gives FixedBattleExp instead of the experience from the hit points lost.
    bool OverrideBattleExp = false;
    int32_t FixedBattleExp = 0;
    RECORD(RoomId, IsBossRoom, EnemyPoolEntryIndex, CustomEnemies, ManualMultiple, OverrideBattleExp, FixedBattleExp)
};

struct LayoutRoomLootConfig {
    int32_t RoomId = 0;
    // A reward whose code is a loot random code is rolled at run start.
    std::vector<RewardData> Rewards;
    RECORD(RoomId, Rewards)
};

// A rest stop set by hand.
struct LayoutRoomHealConfig {
    int32_t RoomId = 0;
    // Fraction of maximum HP added when the squad rests: 0.25 is +25 %.
    float HealPercentOfMaxHp = 0.25f;
    // Building-clock minutes the rest consumes.
    int32_t RestDurationMinutes = 30;
    RECORD(RoomId, HealPercentOfMaxHp, RestDurationMinutes)
};

enum class GiftRoomOfferPoolFilter : int32_t {
    LevelPickableAll = 0,
    WeaponsOnly = 1,
    ValuableOnly = 2,
};
ENUM_NAMES(GiftRoomOfferPoolFilter, LevelPickableAll, WeaponsOnly, ValuableOnly)

struct LayoutGiftRoomConfig {
    int32_t RoomId = 0;
    // When set the room's three offers are drawn with PoolFilter, else from every pickable of the level pool.
    bool UseManualPoolFilter = false;
    GiftRoomOfferPoolFilter PoolFilter = GiftRoomOfferPoolFilter::LevelPickableAll;
    // When set the offered tiers are rolled from ItemLevelWeights, else the zone's gift settings apply.
    bool UseManualLevelWeights = false;
    // Entry i is the weight of tier i + 1; only tiers with a weight above 0 can come, tiers beyond the array never.
    std::optional<std::vector<float>> ItemLevelWeights = std::vector<float>{0, 50, 30, 15, 5};
    RECORD(RoomId, UseManualPoolFilter, PoolFilter, UseManualLevelWeights, ItemLevelWeights)
};

struct LayoutTradeOffRoomConfig {
    int32_t RoomId = 0;
    // When not set the zone's trade-off defaults apply and the members below are ignored.
    bool OverrideZoneDefaults = false;
    // The HP cost as a negative maximum-HP percentage: 0.2 is -20 %.
    float HpCostPercent = 0.2f;
    // The offered skill is rolled at the first visit.
    bool UseRandomEpicSkill = true;
    std::optional<std::string> ManualPowerUpId;
    // 0 is the next eligible tier of the manual power-up, any other value that tier.
    int32_t ManualSkillLevel = 0;
    RECORD(RoomId, OverrideZoneDefaults, HpCostPercent, UseRandomEpicSkill, ManualPowerUpId, ManualSkillLevel)
};

enum class LayoutWeaponStoreWeaponPickMode : int32_t {
    RandomBothFromLevelPool = 0,
    ManualWeaponKeys = 1,
    PreferBagThenFillFromLevelPool = 2,
};
ENUM_NAMES(LayoutWeaponStoreWeaponPickMode, RandomBothFromLevelPool, ManualWeaponKeys, PreferBagThenFillFromLevelPool)

struct LayoutWeaponStoreRoomConfig {
    int32_t RoomId = 0;
    LayoutWeaponStoreWeaponPickMode WeaponPickMode = LayoutWeaponStoreWeaponPickMode::RandomBothFromLevelPool;
    // Weapon inventory ids that receive the damage buff and the damage debuff.
    std::string BuffWeaponKey;
    std::string DebuffWeaponKey;
    // Damage percentages; 0 takes the zone's weapon-store defaults.
    int32_t BuffSwingPercent = 0;
    int32_t DebuffSwingPercent = 0;
    RECORD(RoomId, WeaponPickMode, BuffWeaponKey, DebuffWeaponKey, BuffSwingPercent, DebuffSwingPercent)
};

// The icon a room shows on the map before it is visited.
enum class RoomVisualCategory : int32_t {
    None = 0,
    Reward = 1,
    Threat = 2,
    Boss = 3,
    Random = 4,
    NoEncounter = 5,
    Heal = 6,
    Event = 7,
    Exit = 8,
};
ENUM_NAMES(RoomVisualCategory, None, Reward, Threat, Boss, Random, NoEncounter, Heal, Event, Exit)

struct LayoutRoomVisualConfig {
    // Negative ids are ignored.
    int32_t RoomId = 0;
    // When set, Category replaces the category resolved automatically.
    bool HasManualCategory = false;
    RoomVisualCategory Category = RoomVisualCategory::None;
    // For a rescue room: show its content before the room is visited.
    bool ShowRescuePreview = false;
    RECORD(RoomId, HasManualCategory, Category, ShowRescuePreview)
};

enum class LayoutLootRandomMode : int32_t {
    None = 0,
    RandomPickable = 1,
    RandomWeapon = 2,
    RandomValuable = 3,
};
ENUM_NAMES(LayoutLootRandomMode, None, RandomPickable, RandomWeapon, RandomValuable)

// The loot codes an authored reward may carry to be rolled at run start instead of given as written.
struct LayoutLootRandomCodes {
    static constexpr std::string_view RandomPickable = "@RandomPickable";
    static constexpr std::string_view RandomWeapon = "@RandomWeapon";
    static constexpr std::string_view RandomValuable = "@RandomValuable";

    // Exact, case-sensitive; anything else is None.
    static LayoutLootRandomMode Parse(std::string_view codeReward);
    // The code of a random mode, empty for any other value.
    static std::string ToCode(LayoutLootRandomMode mode);
    static bool IsRandomCode(std::string_view codeReward) { return Parse(codeReward) != LayoutLootRandomMode::None; }
};

struct BuildingLayoutRoomGameplayConfig {
    std::vector<LayoutRoomIdRef> PlayerSpawnRooms;
    std::vector<LayoutRoomIdRef> RescueRooms;
    std::vector<LayoutRoomHealConfig> HealRooms;
    std::vector<LayoutTradeOffRoomConfig> TradeOffRooms;
    std::vector<LayoutWeaponStoreRoomConfig> WeaponStoreRooms;
    std::vector<LayoutGiftRoomConfig> GiftRooms;
    std::vector<LayoutEventRoomRef> EventRooms;
    std::vector<LayoutRoomIdRef> KeyRooms;
    std::vector<LayoutRoomIdRef> LockRooms;
    std::vector<LayoutRoomIdRef> NoEncounterRooms;
    // An entry of these three lists may be absent (null in the document): it keeps its place and is never acted on.
    std::vector<std::optional<LayoutRoomEnemyConfig>> EnemyConfigs;
    std::vector<std::optional<LayoutRoomLootConfig>> LootConfigs;
    std::vector<std::optional<LayoutRoomVisualConfig>> RoomVisualConfigs;
    RECORD(PlayerSpawnRooms, RescueRooms, HealRooms, TradeOffRooms, WeaponStoreRooms, GiftRooms, EventRooms, KeyRooms,
           LockRooms, NoEncounterRooms, EnemyConfigs, LootConfigs, RoomVisualConfigs)

    bool HasAnyAuthoredContent() const;
    // A copy that shares nothing with this one, with the values that must stay in range brought into it: heal and
    // trade-off fractions kept to 0..1, negative minutes, levels and swings raised to 0, a ManualMultiple of 0 or
    // less made 1. Absent enemy, loot and visual entries stay absent at their place.
    BuildingLayoutRoomGameplayConfig Clone() const;
    // A configuration from an authored asset's lists, through Clone; null without an asset.
    static std::shared_ptr<BuildingLayoutRoomGameplayConfig> CopyFrom(const BuildingLayoutSO* source);
};

} // namespace marlow
