// The switches and settings of the special rooms of a run: rescues, the key and lock pair, the five event-room kinds
// and heal rooms. The campaign document holds one master copy of each record and a table of the levels at which each
// feature unlocks; every run's map settings get private copies, and the features read only those.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "campaign/model/ranking_type.h"
#include "engine/json/record.h"

namespace engine::json {
class Reader;
class Writer;
} // namespace engine::json

namespace marlow {

struct RescueMechanicConfig {
    bool Enabled = false;
    // Least graph depth from the spawn room of a rescue room.
    int32_t MinRoomDepth = 0;
    // Upper bound of the procedural rescue rooms.
    int32_t MaxRescueRooms = 3;
    // Chance, 0 to 1, that a level gets rescue rooms at all.
    float RescueRateInLevel = 1;
    // Multiplies the number of rewards rolled for a rescue room.
    float RewardCountMultiplier = 1;
    RECORD(Enabled, MinRoomDepth, MaxRescueRooms, RescueRateInLevel, RewardCountMultiplier)

    bool IsEnabled() const { return Enabled; }
    RescueMechanicConfig Copy() const { return *this; }
};

struct KeyLockRoomMechanicConfig {
    bool Enabled = false;
    // Depth window of the key room, counted from the spawn room.
    int32_t MinKeyRoomDepthFromSpawn = 3;
    int32_t MaxKeyRoomDepthFromSpawn = 5;
    // Hop window of the lock room, counted from the key room.
    int32_t MinLockRoomDepthFromKey = 2;
    int32_t MaxLockRoomDepthFromKey = 4;
    bool ShowRoomIcons = true;
    // Bag item code of the key; empty means "RoomKey".
    std::string KeyItemCode = "RoomKey";
    RECORD(Enabled, MinKeyRoomDepthFromSpawn, MaxKeyRoomDepthFromSpawn, MinLockRoomDepthFromKey,
           MaxLockRoomDepthFromKey, ShowRoomIcons, KeyItemCode)

    bool IsEnabled() const { return Enabled; }
    KeyLockRoomMechanicConfig Copy() const { return *this; }
};

// The depth pair of an event-room kind takes part in no placement (event rooms stand only where a layout puts them);
// it is carried so documents keep it.
struct MerchantRoomMechanicConfig {
    bool Enabled = false;
    int32_t MinRoomDepthFromSpawn = 3;
    int32_t MaxRoomDepthFromSpawn = 5;
    bool ShowRoomIcons = true;
    // Coin-value boost the merchant grants, in percent. A campaign run always takes the global default instead.
    int32_t CoinBoostPercent = 20;
    RECORD(Enabled, MinRoomDepthFromSpawn, MaxRoomDepthFromSpawn, ShowRoomIcons, CoinBoostPercent)

    bool IsEnabled() const { return Enabled; }
    MerchantRoomMechanicConfig Copy() const { return *this; }
};

struct FreeSkillRoomMechanicConfig {
    bool Enabled = false;
    int32_t MinRoomDepthFromSpawn = 3;
    int32_t MaxRoomDepthFromSpawn = 5;
    bool ShowRoomIcons = true;
    RECORD(Enabled, MinRoomDepthFromSpawn, MaxRoomDepthFromSpawn, ShowRoomIcons)

    bool IsEnabled() const { return Enabled; }
    FreeSkillRoomMechanicConfig Copy() const { return *this; }
};

struct TradeOffRoomMechanicConfig {
    bool Enabled = false;
    int32_t MinRoomDepthFromSpawn = 3;
    int32_t MaxRoomDepthFromSpawn = 5;
    bool ShowRoomIcons = true;
    // The HP cost, 0 to 1, taken off the health-percent stat: 0.2 is minus 20 %.
    float HpCostPercent = 0.2f;
    // The offered skill is a Legendary offer drawn by weight from the player's eligible offers.
    bool UseRandomEpicSkill = true;
    // When the skill is not random: the power-up to offer (it must have an epic tier).
    std::optional<std::string> ManualPowerUpId;
    // 0 picks the next eligible epic tier of the manual power-up; at least 0.
    int32_t ManualSkillLevel = 0;
    RECORD(Enabled, MinRoomDepthFromSpawn, MaxRoomDepthFromSpawn, ShowRoomIcons, HpCostPercent, UseRandomEpicSkill,
           ManualPowerUpId, ManualSkillLevel)

    bool IsEnabled() const { return Enabled; }
    TradeOffRoomMechanicConfig Copy() const { return *this; }
};

struct WeaponStoreRoomMechanicConfig {
    bool Enabled = false;
    int32_t MinRoomDepthFromSpawn = 3;
    int32_t MaxRoomDepthFromSpawn = 5;
    bool ShowRoomIcons = true;
    // Damage percent added to the buffed weapon and taken from the debuffed one: 20 is 20 %.
    int32_t BuffDamagePercent = 20;
    int32_t DebuffDamagePercent = 20;
    RECORD(Enabled, MinRoomDepthFromSpawn, MaxRoomDepthFromSpawn, ShowRoomIcons, BuffDamagePercent, DebuffDamagePercent)

    bool IsEnabled() const { return Enabled; }
    WeaponStoreRoomMechanicConfig Copy() const { return *this; }
};

struct GiftRoomMechanicConfig {
    bool Enabled = false;
    int32_t MinRoomDepthFromSpawn = 3;
    int32_t MaxRoomDepthFromSpawn = 5;
    bool ShowRoomIcons = true;
    // Entry k (from 0) is the weight of gift item level k + 1; used when the layout gives the room none.
    std::optional<std::vector<float>> ItemLevelWeights = std::vector<float>{0, 50, 30, 15, 5};
    RECORD(Enabled, MinRoomDepthFromSpawn, MaxRoomDepthFromSpawn, ShowRoomIcons, ItemLevelWeights)

    bool IsEnabled() const { return Enabled; }
    GiftRoomMechanicConfig Copy() const { return *this; }
};

struct HealRoomMechanicConfig {
    bool Enabled = false;
    // The heal as a fraction of maximum HP, 0 to 1.
    float HealPercentOfMaxHp = 0.25f;
    // Building-clock minutes that a rest costs, at least 0.
    int32_t RestDurationMinutes = 30;
    RECORD(Enabled, HealPercentOfMaxHp, RestDurationMinutes)

    bool IsEnabled() const { return Enabled; }
    HealRoomMechanicConfig Copy() const { return *this; }
};

// The master copy in the campaign document; every sub-record starts with its defaults.
struct SpecialRoomMechanicsConfig {
    RescueMechanicConfig Rescue;
    KeyLockRoomMechanicConfig KeyLockRoom;
    MerchantRoomMechanicConfig MerchantRoom;
    FreeSkillRoomMechanicConfig FreeSkillRoom;
    TradeOffRoomMechanicConfig TradeOffRoom;
    WeaponStoreRoomMechanicConfig WeaponStoreRoom;
    GiftRoomMechanicConfig GiftRoom;
    HealRoomMechanicConfig HealRoom;
    RECORD(Rescue, KeyLockRoom, MerchantRoom, FreeSkillRoom, TradeOffRoom, WeaponStoreRoom, GiftRoom, HealRoom)
};

// The ids of the unlock table, one per feature.
namespace SpecialRoomMechanicIds {
inline constexpr std::string_view Rescue = "Rescue";
inline constexpr std::string_view KeyLockRoom = "KeyLockRoom";
inline constexpr std::string_view MerchantRoom = "MerchantRoom";
inline constexpr std::string_view FreeSkillRoom = "FreeSkillRoom";
inline constexpr std::string_view TradeOffRoom = "TradeOffRoom";
inline constexpr std::string_view WeaponStoreRoom = "WeaponStoreRoom";
inline constexpr std::string_view GiftRoom = "GiftRoom";
inline constexpr std::string_view HealRoom = "HealRoom";
// In the order in which a level's copies are formed.
inline constexpr std::string_view All[] = {Rescue,       KeyLockRoom,     MerchantRoom, FreeSkillRoom,
                                           TradeOffRoom, WeaponStoreRoom, GiftRoom,     HealRoom};
} // namespace SpecialRoomMechanicIds

// One row of the unlock table: the feature is on from the 1-based global campaign level UnlockLevel.
struct SpecialRoomMechanicUnlockDef {
    std::string MechanicId;
    int32_t UnlockLevel = 1;

    // The older rank form of UnlockLevel: the rank is the level minus one, kept to Rank_0..Rank_11.
    RankingType UnlockRank() const;
    void SetUnlockRank(RankingType rank);
};
// Read in document order, so that of "UnlockLevel" and "UnlockRank" the later one wins; written as UnlockLevel.
void JsonRead(const engine::json::Reader& in, SpecialRoomMechanicUnlockDef& out);
void JsonWrite(engine::json::Writer out, const SpecialRoomMechanicUnlockDef& value);

struct MerchantRoomGlobalDefaults {
    int32_t CoinBoostPercent = 20;
    RECORD(CoinBoostPercent)
};

struct ZoneGlobalDefaults {
    MerchantRoomGlobalDefaults MerchantRoom;
    // Building-shape name to a size multiplier; a missing shape or a value of 0 or less means 1.
    tsl::ordered_map<std::string, float> BuildingShapeSizeMultipliers;
    RECORD(MerchantRoom, BuildingShapeSizeMultipliers)

    float GetBuildingShapeSizeMultiplier(std::string_view shapeName) const;
};

// A level's own rescue overrides; -1 keeps the mechanic's value.
struct LevelRescueProceduralConfig {
    int32_t MaxRescueRooms = -1;
    int32_t MinRoomDepth = -1;
    RECORD(MaxRescueRooms, MinRoomDepth)

    void ApplyTo(RescueMechanicConfig* target) const;
};

} // namespace marlow
