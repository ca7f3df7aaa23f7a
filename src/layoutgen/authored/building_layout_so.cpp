/*
 * Turns an authored building into a runtime BuildingLayout, checks it and answers authoring
 * queries about it. ToRuntime is the centre: it unpacks the cell mask, copies the gameplay roles
 * through CopyFrom and builds a new layout on every call, from which validation and the graph
 * queries start. When the size makes that impossible it returns null, which its callers here turn
 * into a single message or an empty result. Validation gathers messages instead of stopping at the
 * first problem, and it leaves the asset unchanged.
 */
#include "layoutgen/authored/building_layout_so.h"

#include <algorithm>

#include <fmt/format.h>

#include <limits>
#include <set>

#include "layoutgen/gameplay/layout_room_gameplay_rules.h"
#include "layoutgen/graph/room_connection_graph.h"
#include "layoutgen/model/building_layout.h"

namespace marlow {

std::shared_ptr<const CellMask> BuildingLayoutSO::GetValidCells() const {
    // The sizes are tested before the length because a negative one cast to size_t would become a
    // huge number. Null here stands for a layout without a mask, not for a failure.
    if (!ValidCellsFlat || Width < 1 || Height < 1) return nullptr;
    const auto& flat = *ValidCellsFlat;
    if (flat.size() != static_cast<size_t>(Width) * static_cast<size_t>(Height)) return nullptr;
    auto mask = std::make_shared<CellMask>(Width, Height);
    // Column-major order, which must match SetValidCells: with Height 8, column 2 row 3 is read
    // from entry 2 × 8 + 3 = 19.
    for (int32_t col = 0; col < Width; ++col)
        for (int32_t row = 0; row < Height; ++row)
            mask->Set(col, row,
                      flat[static_cast<size_t>(col) * static_cast<size_t>(Height) + static_cast<size_t>(row)]);
    return mask;
}

// Stores the mask at the asset's own Width and Height, whatever size the mask has. Cells the mask
// does not contain are stored as invalid, and cells of the mask beyond the grid are dropped. Set
// the size first: changing it afterwards can make the stored length wrong, and GetValidCells then
// ignores the mask.
void BuildingLayoutSO::SetValidCells(const CellMask* mask) {
    if (!mask) {
        ValidCellsFlat.reset();
        return;
    }
    // Clamping to 0 keeps a negative size from turning into a huge allocation; the loops below
    // then do not run and an empty list is stored.
    std::vector<bool> flat(static_cast<size_t>(std::max(Width, 0)) * static_cast<size_t>(std::max(Height, 0)));
    for (int32_t col = 0; col < Width; ++col)
        for (int32_t row = 0; row < Height; ++row)
            flat[static_cast<size_t>(col) * static_cast<size_t>(Height) + static_cast<size_t>(row)] =
                mask->Contains(col, row) && mask->At(col, row);
    ValidCellsFlat = std::move(flat);
}

std::shared_ptr<BuildingLayout> BuildingLayoutSO::ToRuntime() const {
    // A grid without cells cannot be built; the caller treats the asset as unusable instead of failing mid-build.
    if (Width < 1 || Height < 1) return nullptr;
    return std::make_shared<BuildingLayout>(Width, Height, GetValidCells(), Rooms, Connections, UnderGroundHeight,
                                            BuildingLayoutRoomGameplayConfig::CopyFrom(this));
}

std::vector<std::string> BuildingLayoutSO::ValidateLayout(bool requireNeighborCellsOnly) const {
    const std::shared_ptr<BuildingLayout> layout = ToRuntime();
    // An unbuildable size is reported alone; the gameplay checks are not reached until it is
    // corrected.
    if (!layout) return {"Width and height must be positive."};
    std::vector<std::string> messages = layout->Validate(requireNeighborCellsOnly, true);
    // The range-for keeps the returned temporary alive for the whole loop, so its strings can be
    // moved out.
    for (std::string& message : ValidateRoomGameplay())
        messages.push_back(std::move(message));
    return messages;
}

namespace {

// The checks shared by the four lists of configured event rooms: room id, repeats, then the list's own checks.
template <class Entry, class Check>
void CheckEntries(const std::vector<std::optional<Entry>>& entries, std::string_view label,
                  const std::set<int32_t>& roomIds, std::vector<std::string>& messages, Check check) {
    std::set<int32_t> seen;
    for (size_t i = 0; i < entries.size(); ++i) {
        // A null entry is reported and skipped here, so the list's own check always receives a
        // real entry. The index still counts nulls and matches the position in the document.
        if (!entries[i]) {
            messages.push_back(fmt::format("{}[{}]: entry is null.", label, i));
            continue;
        }
        const Entry& entry = *entries[i];
        if (!roomIds.contains(entry.RoomId))
            messages.push_back(fmt::format("{}[{}]: RoomId {} is not in Rooms list.", label, i, entry.RoomId));
        // Negative ids are left out of the repeat check, so several unset rooms sharing -1 are not
        // also called duplicates. An id listed three times is reported twice, once for each
        // repeat.
        if (entry.RoomId >= 0 && !seen.insert(entry.RoomId).second)
            messages.push_back(fmt::format("{}: duplicate RoomId {}.", label, entry.RoomId));
        check(i, entry);
    }
}

void CheckIdList(const std::vector<LayoutRoomIdRef>& list, std::string_view label, int32_t maximum,
                 const std::set<int32_t>& roomIds, std::vector<std::string>& messages) {
    // The size is widened to a signed 64-bit value so that it compares correctly with the signed
    // maximum. Going over the maximum does not end the check: the ids of all entries are still
    // looked up.
    if (static_cast<int64_t>(list.size()) > maximum)
        messages.push_back(fmt::format("{} has {} entries; at most {} allowed.", label, list.size(), maximum));
    for (size_t i = 0; i < list.size(); ++i)
        if (!roomIds.contains(list[i].RoomId))
            messages.push_back(fmt::format("{}[{}]: RoomId {} is not in Rooms list.", label, i, list[i].RoomId));
}

} // namespace

// Checks the authored lists themselves, nulls included, and then passes a copy to the shared
// gameplay rules. Messages come out in the order of the blocks below.
std::vector<std::string> BuildingLayoutSO::ValidateRoomGameplay() const {
    std::vector<std::string> messages;
    std::set<int32_t> roomIds;
    for (const RoomDef& room : Rooms)
        roomIds.insert(room.Id);
    constexpr int32_t Unlimited = std::numeric_limits<int32_t>::max();

    CheckIdList(PlayerSpawnRooms, "PlayerSpawnRooms", 1, roomIds, messages);

    // These entries cannot be null and need a type, so they have their own loop, with the same
    // repeat rule as CheckEntries.
    std::set<int32_t> seenEvents;
    for (size_t i = 0; i < EventRooms.size(); ++i) {
        const LayoutEventRoomRef& entry = EventRooms[i];
        if (!roomIds.contains(entry.RoomId))
            messages.push_back(fmt::format("EventRooms[{}]: RoomId {} is not in Rooms list.", i, entry.RoomId));
        if (entry.Type == TypeEventRoom::None)
            messages.push_back(fmt::format("EventRooms[{}]: Type is required (cannot be None).", i));
        if (entry.RoomId >= 0 && !seenEvents.insert(entry.RoomId).second)
            messages.push_back(fmt::format("EventRooms: duplicate RoomId {}.", entry.RoomId));
    }

    CheckIdList(KeyRooms, "KeyRooms", 1, roomIds, messages);
    CheckIdList(LockRooms, "LockRooms", 1, roomIds, messages);
    CheckIdList(RescueRooms, "RescueRooms", Unlimited, roomIds, messages);

    // Requires the room to have the matching event type. The result of TryGetEventRoomType can be
    // ignored because it always writes the type, and a room without an entry gets None, which
    // differs from each type wanted below. Only the room's first entry counts: listed as GiftRoom
    // and then as TradeOffRoom, it passes for GiftRooms and is reported for TradeOffRooms.
    const auto needsEvent = [&](std::string_view label, size_t i, int32_t roomId, TypeEventRoom wanted) {
        TypeEventRoom type = TypeEventRoom::None;
        TryGetEventRoomType(EventRooms, roomId, type);
        if (type != wanted)
            messages.push_back(fmt::format("{}[{}] room {}: must have EventRooms entry with Type {}.", label, i, roomId,
                                           engine::EnumName(wanted)));
    };
    CheckEntries(HealRooms, "HealRooms", roomIds, messages, [&](size_t i, const LayoutRoomHealConfig& heal) {
        if (heal.RestDurationMinutes < 0)
            messages.push_back(fmt::format("HealRooms[{}] room {}: RestDurationMinutes must be >= 0.", i, heal.RoomId));
    });
    CheckEntries(TradeOffRooms, "TradeOffRooms", roomIds, messages, [&](size_t i, const LayoutTradeOffRoomConfig& t) {
        // The cost and skill are checked only when they override the zone's defaults; the event
        // type below is required either way. The cost is a fraction, so 0.25 passes and 25 is
        // reported. An absent ManualPowerUpId counts the same as an empty one.
        if (t.OverrideZoneDefaults) {
            if (t.HpCostPercent < 0 || t.HpCostPercent > 1)
                messages.push_back(fmt::format("TradeOffRooms[{}] room {}: HpCostPercent must be 0..1.", i, t.RoomId));
            if (!t.UseRandomEpicSkill && t.ManualPowerUpId.value_or("").empty())
                messages.push_back(fmt::format(
                    "TradeOffRooms[{}] room {}: set ManualPowerUpId or enable UseRandomEpicSkill.", i, t.RoomId));
        }
        needsEvent("TradeOffRooms", i, t.RoomId, TypeEventRoom::TradeOffRoom);
    });
    CheckEntries(WeaponStoreRooms, "WeaponStoreRooms", roomIds, messages,
                 [&](size_t i, const LayoutWeaponStoreRoomConfig& store) {
                     // The keys matter only in manual mode. They are compared only once both are
                     // set, so two empty keys give the "set" message and not the "must differ"
                     // one.
                     if (store.WeaponPickMode == LayoutWeaponStoreWeaponPickMode::ManualWeaponKeys) {
                         if (store.BuffWeaponKey.empty() || store.DebuffWeaponKey.empty())
                             messages.push_back(fmt::format("WeaponStoreRooms[{}] room {}: set BuffWeaponKey and "
                                                            "DebuffWeaponKey for ManualWeaponKeys.",
                                                            i, store.RoomId));
                         else if (store.BuffWeaponKey == store.DebuffWeaponKey)
                             messages.push_back(fmt::format(
                                 "WeaponStoreRooms[{}] room {}: BuffWeaponKey and DebuffWeaponKey must differ.", i,
                                 store.RoomId));
                     }
                     needsEvent("WeaponStoreRooms", i, store.RoomId, TypeEventRoom::WeaponStoreRoom);
                 });
    CheckEntries(GiftRooms, "GiftRooms", roomIds, messages, [&](size_t i, const LayoutGiftRoomConfig& gift) {
        needsEvent("GiftRooms", i, gift.RoomId, TypeEventRoom::GiftRoom);
    });

    CheckIdList(NoEncounterRooms, "NoEncounterRooms", Unlimited, roomIds, messages);

    int32_t bossRooms = 0;
    for (size_t i = 0; i < EnemyConfigs.size(); ++i) {
        // Unlike in CheckEntries, an absent entry here, or in the loot loop below, is passed over
        // without a message.
        if (!EnemyConfigs[i]) continue;
        const LayoutRoomEnemyConfig& enemy = *EnemyConfigs[i];
        if (!roomIds.contains(enemy.RoomId))
            messages.push_back(fmt::format("EnemyConfigs[{}]: RoomId {} is not in Rooms list.", i, enemy.RoomId));
        // Either source of enemies is enough, and 0 is a valid pool index; only a negative index
        // with no custom enemies is reported.
        if (enemy.CustomEnemies.empty() && enemy.EnemyPoolEntryIndex < 0)
            messages.push_back(fmt::format("EnemyConfigs[{}] room {}: set CustomEnemies or EnemyPoolEntryIndex >= 0.",
                                           i, enemy.RoomId));
        if (enemy.ManualMultiple <= 0)
            messages.push_back(fmt::format("EnemyConfigs[{}] room {}: ManualMultiple must be > 0.", i, enemy.RoomId));
        if (enemy.IsBossRoom) ++bossRooms;
    }
    // Worded as a recommendation, but it joins the same list as the other messages, so a caller
    // that expects an empty list sees it as a problem too.
    if (bossRooms > 1)
        messages.push_back(
            fmt::format("EnemyConfigs has {} boss rooms; at most one IsBossRoom is recommended.", bossRooms));

    for (size_t i = 0; i < LootConfigs.size(); ++i) {
        if (!LootConfigs[i]) continue;
        const LayoutRoomLootConfig& loot = *LootConfigs[i];
        if (!roomIds.contains(loot.RoomId))
            messages.push_back(fmt::format("LootConfigs[{}]: RoomId {} is not in Rooms list.", i, loot.RoomId));
        if (loot.Rewards.empty())
            messages.push_back(fmt::format("LootConfigs[{}] room {}: add at least one reward.", i, loot.RoomId));
    }

    // The rules see the copy, where null entries of the four configured event lists are gone, so
    // positions in those lists can differ from the ones used in the messages above.
    const auto gameplay = BuildingLayoutRoomGameplayConfig::CopyFrom(this);
    LayoutRoomGameplayRules::Validate(gameplay.get(), &messages);
    return messages;
}

std::map<int32_t, std::vector<int32_t>> BuildingLayoutSO::BuildRoomAdjacency() const {
    const auto layout = ToRuntime();
    return layout ? layout->BuildRoomAdjacency(true) : RoomAdjacency{};
}

// Measures hops from the first spawn room only. The result is empty when there is no spawn room or
// the layout cannot be built. The adjacency is requested with the opposite flag from
// BuildRoomAdjacency, so that method is not a drop-in replacement here.
std::map<int32_t, int32_t> BuildingLayoutSO::BuildRoomDepthFromSpawn() const {
    const auto layout = ToRuntime();
    if (PlayerSpawnRooms.empty() || !layout) return {};
    return RoomConnectionGraph::BuildHopDistancesFrom(PlayerSpawnRooms.front().RoomId,
                                                      layout->BuildRoomAdjacency(false));
}

bool BuildingLayoutSO::TryFindRoomPath(int32_t startRoomId, int32_t goalRoomId, std::vector<int32_t>& path) const {
    // For a layout that cannot be built, the search runs on an empty adjacency.
    return RoomConnectionGraph::TryFindPath(startRoomId, goalRoomId, BuildRoomAdjacency(), path);
}

std::vector<int32_t> BuildingLayoutSO::GetExitRoomIds() const {
    std::vector<int32_t> ids;
    for (const RoomDef& room : Rooms)
        if (room.IsExit) ids.push_back(room.Id);
    return ids;
}

// The first match ends the search even when its type is None: for room 4 listed as None and then
// as GiftRoom, the result is None and false. The output is written on every path, so callers need
// not set it beforehand.
bool BuildingLayoutSO::TryGetEventRoomType(const std::vector<LayoutEventRoomRef>& eventRooms, int32_t roomId,
                                           TypeEventRoom& type) {
    for (const LayoutEventRoomRef& entry : eventRooms)
        if (entry.RoomId == roomId) {
            type = entry.Type;
            return type != TypeEventRoom::None;
        }
    type = TypeEventRoom::None;
    return false;
}

void BuildingLayoutSO::CollectPreviewLabels(const BuildingLayoutSO* asset, int32_t roomId, bool isExit,
                                            std::vector<std::string>& labels) {
    if (!asset) {
        labels.clear();
        return;
    }
    // Labels are collected from the same kind of copy the runtime layout receives, so null entries
    // of the event lists do not show up in them.
    const auto gameplay = BuildingLayoutRoomGameplayConfig::CopyFrom(asset);
    LayoutRoomGameplayRules::CollectPreviewLabels(gameplay.get(), roomId, isExit, labels);
}

namespace {

// The present entries, in order: the run never acts on an absent one.
template <class Entry>
std::vector<Entry> PresentEntries(const std::vector<std::optional<Entry>>& entries) {
    // Closes the gaps: a list of A, null, B becomes A, B, and B moves from index 2 to 1. Code that
    // uses the result must find entries by room id, not by the authored position.
    std::vector<Entry> present;
    for (const auto& entry : entries)
        if (entry) present.push_back(*entry);
    return present;
}

} // namespace

// Gathers the asset's role lists into a separate config; a null source gives null. A role list
// added to the asset must be added here as well, or neither the runtime layout nor the shared
// rules will see it.
std::shared_ptr<BuildingLayoutRoomGameplayConfig>
BuildingLayoutRoomGameplayConfig::CopyFrom(const BuildingLayoutSO* source) {
    if (!source) return nullptr;
    BuildingLayoutRoomGameplayConfig lists;
    lists.PlayerSpawnRooms = source->PlayerSpawnRooms;
    lists.RescueRooms = source->RescueRooms;
    lists.HealRooms = PresentEntries(source->HealRooms);
    lists.TradeOffRooms = PresentEntries(source->TradeOffRooms);
    lists.WeaponStoreRooms = PresentEntries(source->WeaponStoreRooms);
    lists.GiftRooms = PresentEntries(source->GiftRooms);
    lists.EventRooms = source->EventRooms;
    lists.KeyRooms = source->KeyRooms;
    lists.LockRooms = source->LockRooms;
    lists.NoEncounterRooms = source->NoEncounterRooms;
    // Absent enemy, loot and visual entries keep their place; the four event lists drop theirs.
    lists.EnemyConfigs = source->EnemyConfigs;
    lists.LootConfigs = source->LootConfigs;
    lists.RoomVisualConfigs = source->RoomVisualConfigs;
    return std::make_shared<BuildingLayoutRoomGameplayConfig>(lists.Clone());
}

} // namespace marlow
