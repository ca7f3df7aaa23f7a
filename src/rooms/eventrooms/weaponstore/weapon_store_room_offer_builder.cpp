/*
 * Builds the weapon store's offer from the level's weapons and the room's layout entry.
 * HasEligiblePool answers whether an offer is possible, and TryBuildOffer makes one; both start
 * from the same distinct weapon list and minimum count. The room's pick mode selects how the pair
 * is found, with a random pair when the room has no entry. The percents are settled separately,
 * once the pair is known.
 */
#include "rooms/eventrooms/weaponstore/weapon_store_room_offer_builder.h"

#include <algorithm>

#include "campaign/model/map_info.h"
#include "campaign/model/weapon_pool_system.h"
#include "engine/core/random.h"
#include "rooms/eventrooms/weaponstore/weapon_store_room_damage_state.h"
#include "run/player_instance.h"

namespace marlow {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Both keys name different weapons of the level.
bool ManualKeysValid(const LayoutWeaponStoreRoomConfig* entry, const std::vector<std::string>& candidates,
                     std::string& buff, std::string& debuff) {
    if (!entry) return false;
    // The keys are normalized before they are compared, so "Rifle_1" and "Rifle_2" count as one
    // weapon and are refused as a pair. buff and debuff are written even when the result is false,
    // so callers must not use them then.
    buff = WeaponStoreRoomDamageState::NormalizeWeaponKey(entry->BuffWeaponKey);
    debuff = WeaponStoreRoomDamageState::NormalizeWeaponKey(entry->DebuffWeaponKey);
    return !buff.empty() && !debuff.empty() && buff != debuff && Contains(candidates, buff) &&
           Contains(candidates, debuff);
}

// One draw decides which of the two gains.
void AssignRandomBuffDebuff(WeaponStoreRoomOffer& offer) {
    // A single value serves both lines; two separate draws could give both roles to one weapon. At
    // 0.3, A gains and B loses; at 0.5 it is the other way round.
    const float v = engine::Random::Value();
    offer.BuffWeaponId = v < 0.5f ? offer.WeaponAId : offer.WeaponBId;
    offer.DebuffWeaponId = v < 0.5f ? offer.WeaponBId : offer.WeaponAId;
}

// Up to two of the level's weapons that the bag holds, then any others of the level.
bool PickPreferringBag(const std::vector<std::string>& candidates, PlayerInstance* player,
                       WeaponStoreRoomOffer& offer) {
    // Without a player this list stays empty, and both weapons come from the level's pool.
    std::vector<std::string> inBag;
    for (const std::string& id : candidates)
        if (player && WeaponInventoryIdHelper::IsInPlayerBag(player, id) && !Contains(inBag, id)) inBag.push_back(id);
    std::vector<std::string> drawn;
    while (drawn.size() < 2 && !inBag.empty()) {
        const int index = engine::Random::Range(0, static_cast<int>(inBag.size()));
        drawn.push_back(inBag[static_cast<size_t>(index)]);
        // Removing the drawn weapon keeps the second draw from repeating it.
        inBag.erase(inBag.begin() + index);
    }
    // Runs only when the bag gave fewer than two. With one bag weapon, that weapon is A and the
    // fill becomes B; which of them gains is still random.
    while (drawn.size() < 2) {
        std::vector<std::string> rest;
        for (const std::string& id : candidates)
            if (!Contains(drawn, id)) rest.push_back(id);
        // Reached only when the candidates hold fewer than two different weapons, which
        // TryBuildOffer has already ruled out.
        if (rest.empty()) return false;
        drawn.push_back(rest[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rest.size())))]);
    }
    offer.WeaponAId = drawn[0];
    offer.WeaponBId = drawn[1];
    AssignRandomBuffDebuff(offer);
    return true;
}

// Needs at least two candidates without repeats; the MinCandidates check in TryBuildOffer and
// CollectDistinctWeapons see to that.
void PickRandomPair(const std::vector<std::string>& candidates, WeaponStoreRoomOffer& offer) {
    const int n = static_cast<int>(candidates.size());
    const int i = engine::Random::Range(0, n);
    int j = engine::Random::Range(0, n - 1);
    // j is drawn from one place fewer and moved past i, so the two differ without a redraw. With n
    // = 4 and i = 1, j is drawn from 0 to 2: 0 stays, 1 becomes 2 and 2 becomes 3.
    if (j >= i) ++j;
    offer.WeaponAId = candidates[static_cast<size_t>(i)];
    offer.WeaponBId = candidates[static_cast<size_t>(j)];
    AssignRandomBuffDebuff(offer);
}

} // namespace

bool WeaponStoreRoomLayoutRules::TryGetRoomConfig(const BuildingLayoutRoomGameplayConfig* layoutGameplay,
                                                  int layoutRoomId, const LayoutWeaponStoreRoomConfig*& config) {
    config = nullptr;
    if (!layoutGameplay || layoutRoomId < 0) return false;
    for (const LayoutWeaponStoreRoomConfig& entry : layoutGameplay->WeaponStoreRooms)
        if (entry.RoomId == layoutRoomId) {
            // Points into the layout's own list, so the entry is valid only while that list lives
            // and stays unchanged.
            config = &entry;
            return true;
        }
    return false;
}

LayoutWeaponStoreWeaponPickMode
WeaponStoreRoomLayoutRules::ResolveWeaponPickMode(const BuildingLayoutRoomGameplayConfig* layoutGameplay,
                                                  int layoutRoomId) {
    const LayoutWeaponStoreRoomConfig* entry = nullptr;
    return TryGetRoomConfig(layoutGameplay, layoutRoomId, entry)
               ? entry->WeaponPickMode
               : LayoutWeaponStoreWeaponPickMode::RandomBothFromLevelPool;
}

// Keeps the first of each repeated id, so "A", "", "B", "A" gives "A", "B". Each id is searched
// for in the result, which suits short weapon lists.
std::vector<std::string> WeaponStoreRoomOfferBuilder::CollectDistinctWeapons(const std::vector<std::string>& pool) {
    std::vector<std::string> distinct;
    for (const std::string& id : pool)
        if (!id.empty() && !Contains(distinct, id)) distinct.push_back(id);
    return distinct;
}

// The player plays no part, since a bag with too few weapons is filled up from the level and can't
// make an offer fail.
bool WeaponStoreRoomOfferBuilder::HasEligiblePool(const MapInfo* mapInfo, PlayerInstance* /*player*/,
                                                  const BuildingLayoutRoomGameplayConfig* layoutGameplay,
                                                  int layoutRoomId) {
    if (!mapInfo) return false;
    const std::vector<std::string> candidates = CollectDistinctWeapons(mapInfo->GetResolvedLevelWeaponIds());
    // Counted after repeats are removed: a pool that lists one weapon three times is not enough.
    if (candidates.size() < MinCandidates) return false;
    if (WeaponStoreRoomLayoutRules::ResolveWeaponPickMode(layoutGameplay, layoutRoomId) !=
        LayoutWeaponStoreWeaponPickMode::ManualWeaponKeys)
        return true;
    const LayoutWeaponStoreRoomConfig* entry = nullptr;
    // The result can be ignored: without an entry the pointer stays null, and ManualKeysValid
    // refuses null.
    WeaponStoreRoomLayoutRules::TryGetRoomConfig(layoutGameplay, layoutRoomId, entry);
    std::string buff, debuff;
    return ManualKeysValid(entry, candidates, buff, debuff);
}

void WeaponStoreRoomOfferBuilder::ResolveSwingPercents(const MapInfo* mapInfo, const LayoutWeaponStoreRoomConfig* entry,
                                                       int& buff, int& debuff) {
    // The default applies only without a mapInfo; a level's negative percent becomes 0, not the
    // default. With level values of 20 and -5 and a room entry of 30 and 0, the result is a buff
    // of 30 and a debuff of 0.
    const int levelBuff = mapInfo ? std::max(mapInfo->WeaponStoreRoom.BuffDamagePercent, 0) : DefaultSwingPercent;
    const int levelDebuff = mapInfo ? std::max(mapInfo->WeaponStoreRoom.DebuffDamagePercent, 0) : DefaultSwingPercent;
    buff = levelBuff;
    debuff = levelDebuff;
    if (!entry) return;
    // A room's own swing counts only when it is positive; zero or less leaves the level's.
    if (entry->BuffSwingPercent > 0) buff = entry->BuffSwingPercent;
    // Buff and debuff are overridden independently, so a room may set one and take the other from
    // the level.
    if (entry->DebuffSwingPercent > 0) debuff = entry->DebuffSwingPercent;
}

bool WeaponStoreRoomOfferBuilder::TryBuildOffer(const MapInfo* mapInfo, PlayerInstance* player,
                                                const BuildingLayoutRoomGameplayConfig* layoutGameplay,
                                                int layoutRoomId, WeaponStoreRoomOffer& offer) {
    // Cleared first, so a failed call leaves an empty offer rather than the previous one.
    offer = {};
    if (!mapInfo) return false;
    const std::vector<std::string> candidates = CollectDistinctWeapons(mapInfo->GetResolvedLevelWeaponIds());
    if (candidates.size() < MinCandidates) return false;
    const LayoutWeaponStoreRoomConfig* entry = nullptr;
    WeaponStoreRoomLayoutRules::TryGetRoomConfig(layoutGameplay, layoutRoomId, entry);
    // Filled apart from the caller's offer, because a refused manual pair may already have written
    // its ids.
    WeaponStoreRoomOffer built;
    switch (WeaponStoreRoomLayoutRules::ResolveWeaponPickMode(layoutGameplay, layoutRoomId)) {
    case LayoutWeaponStoreWeaponPickMode::PreferBagThenFillFromLevelPool:
        if (!PickPreferringBag(candidates, player, built)) return false;
        break;
    case LayoutWeaponStoreWeaponPickMode::ManualWeaponKeys:
        if (!ManualKeysValid(entry, candidates, built.BuffWeaponId, built.DebuffWeaponId)) return false;
        // Manual rooms always show the gaining weapon in the first slot; the other modes leave the
        // side to chance.
        built.WeaponAId = built.BuffWeaponId;
        built.WeaponBId = built.DebuffWeaponId;
        break;
    // Takes RandomBothFromLevelPool, which is also the mode of a room without a layout entry.
    default:
        PickRandomPair(candidates, built);
        break;
    }
    // A null entry is fine here and leaves the level's percents. Either percent may end up 0, and
    // the offer still stands; ApplySwing then skips that side.
    ResolveSwingPercents(mapInfo, entry, built.BuffMagnitudePercent, built.DebuffMagnitudePercent);
    offer = built;
    return true;
}

} // namespace marlow
