// The weapon store's offer: two different weapons of the level, one to gain damage and one to lose it, picked at
// random, from the bag first, or as the layout names them; the percents come from the layout's room entry, else from
// the level.
#pragma once

#include <string>
#include <vector>

#include "engine/json/record.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"

namespace marlow {

class PlayerInstance;
struct MapInfo;

struct WeaponStoreRoomOffer {
    // Shown in the first and the second slot.
    std::string WeaponAId;
    std::string WeaponBId;
    // One of A and B each.
    std::string BuffWeaponId;
    std::string DebuffWeaponId;
    int32_t BuffMagnitudePercent = 0;
    // A positive number: the loss.
    int32_t DebuffMagnitudePercent = 0;
    RECORD(WeaponAId, WeaponBId, BuffWeaponId, DebuffWeaponId, BuffMagnitudePercent, DebuffMagnitudePercent)
    bool operator==(const WeaponStoreRoomOffer&) const = default;
};

class WeaponStoreRoomLayoutRules {
public:
    // The first entry for the room; false without entries or for an id below 0.
    static bool TryGetRoomConfig(const BuildingLayoutRoomGameplayConfig* layoutGameplay, int layoutRoomId,
                                 const LayoutWeaponStoreRoomConfig*& config);
    static LayoutWeaponStoreWeaponPickMode ResolveWeaponPickMode(const BuildingLayoutRoomGameplayConfig* layoutGameplay,
                                                                 int layoutRoomId);
};

class WeaponStoreRoomOfferBuilder {
public:
    static constexpr int DefaultSwingPercent = 20;
    // Every offer names two different weapons.
    static constexpr size_t MinCandidates = 2;

    static bool HasEligiblePool(const MapInfo* mapInfo, PlayerInstance* player,
                                const BuildingLayoutRoomGameplayConfig* layoutGameplay, int layoutRoomId);
    static bool HasEligiblePool(const MapInfo* mapInfo) { return HasEligiblePool(mapInfo, nullptr, nullptr, -1); }
    static bool TryBuildOffer(const MapInfo* mapInfo, PlayerInstance* player,
                              const BuildingLayoutRoomGameplayConfig* layoutGameplay, int layoutRoomId,
                              WeaponStoreRoomOffer& offer);
    static bool TryBuildOffer(const MapInfo* mapInfo, WeaponStoreRoomOffer& offer) {
        return TryBuildOffer(mapInfo, nullptr, nullptr, -1, offer);
    }
    // The level's weapons in order, without empty ids or repeats.
    static std::vector<std::string> CollectDistinctWeapons(const std::vector<std::string>& pool);
    // The buff and debuff percents, each at least 0: the layout entry's where it sets them, else the level's.
    static void ResolveSwingPercents(const MapInfo* mapInfo, const LayoutWeaponStoreRoomConfig* entry, int& buff,
                                     int& debuff);
};

} // namespace marlow
