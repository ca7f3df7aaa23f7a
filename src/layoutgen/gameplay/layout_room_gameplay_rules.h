// What a room-gameplay configuration implies for a room: its exclusive tier-1 role (spawn, trader or boss), its
// tier-2 tags, whether it loses its rolled loot or enemies, the lookups of its entries, and the messages and labels
// that authoring shows. A room with a tier-1 role takes no tier-2 tag, except that a boss room may carry loot.
#pragma once

#include <string>
#include <vector>

#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"

namespace marlow {

class LayoutRoomGameplayRules {
public:
    enum class Tier1Role : int32_t { None = 0, Spawn = 1, Trader = 2, Boss = 3 };

    // Spawn before Trader (any event entry, whatever its type) before Boss.
    static Tier1Role GetTier1Role(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId);
    static bool IsTier1Room(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId) {
        return GetTier1Role(gameplay, roomId) != Tier1Role::None;
    }
    // How many of the three tier-1 memberships hold, 0 to 3.
    static int CountTier1Roles(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId);

    static bool ContainsRoomId(const std::vector<LayoutRoomIdRef>& list, int roomId);
    static bool ContainsEventRoom(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId);
    static bool IsBossRoom(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId);
    static bool ContainsHealRoom(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId);
    // The first event entry of the room; true when its type is not None.
    static bool TryGetEventRoomType(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId, TypeEventRoom& type);

    // The first entry of the room, or null.
    static const LayoutRoomEnemyConfig* FindEnemyConfig(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId);
    static const LayoutRoomLootConfig* FindLootConfig(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId);
    static const LayoutRoomHealConfig* FindHealRoomConfig(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId);

    // Spawn and trader rooms take no authored loot.
    static bool BlocksAuthoredLoot(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId);
    // Spawn and trader rooms, and boss rooms without a loot entry, lose their rolled loot.
    static bool ClearsProceduralLoot(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId);

    // Every id >= 0 named by the spawn, rescue, heal, event, key, lock, no-encounter, enemy and loot lists, in order
    // of first appearance.
    static std::vector<int> CollectReferencedRoomIds(const BuildingLayoutRoomGameplayConfig* gameplay);
    static void CollectTier1RoomIds(const BuildingLayoutRoomGameplayConfig* gameplay, std::vector<int>& target);
    static void CollectHealRoomIds(const BuildingLayoutRoomGameplayConfig* gameplay, std::vector<int>& target);
    static void CollectEventRoomIds(const BuildingLayoutRoomGameplayConfig* gameplay, std::vector<int>& target);
    // "Rescue", "Heal", "Key", "Lock", "NoEncounter", "Enemy", "Loot", in that order, as they apply.
    static std::vector<std::string> CollectTier2TagNames(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId);
    static std::string Tier1DisplayName(Tier1Role role);

    // Role conflicts for authoring; messages are appended, nothing is repaired.
    static void Validate(const BuildingLayoutRoomGameplayConfig* gameplay, std::vector<std::string>* errors);
    static void ValidateKeyLockPair(const BuildingLayoutRoomGameplayConfig* gameplay, std::vector<std::string>* errors);
    static void ValidateRoom(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId,
                             std::vector<std::string>* errors);

    // The labels an authoring view shows on a room; `labels` is emptied first.
    static void CollectPreviewLabels(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId, bool isExit,
                                     std::vector<std::string>& labels);
};
ENUM_NAMES(LayoutRoomGameplayRules::Tier1Role, None, Spawn, Trader, Boss)

} // namespace marlow
