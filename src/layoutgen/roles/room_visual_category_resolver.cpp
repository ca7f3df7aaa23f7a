/*
 * Builds a table from room id to map icon settings, pushes one such setting into a room, and maps
 * categories to sprite names. Building first indexes the authored configs and the rescue ids, then
 * visits each room: a manual category is taken as it is, and other rooms go through a fixed chain
 * of content checks. The input containers are optional pointers, and a missing one counts as
 * having no entries. Nothing is kept between calls.
 */
#include "layoutgen/roles/room_visual_category_resolver.h"

#include <algorithm>
#include <set>

#include "engine/core/random.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"
#include "layoutgen/model/room_def.h"
#include "map/room_map.h"

namespace marlow {

namespace {

using Rules = LayoutRoomGameplayRules;

// The checks run from strongest to weakest and the first match decides. A rescue, event, heal or
// trader room gives Random even if it is also a boss room or holds enemies, and a room with both
// enemies and rewards is judged by its enemies. Moving a check changes the icons of rooms that
// match several.
RoomVisualCategory ResolveAutoCategory(int32_t roomId, const BuildingLayoutRoomGameplayConfig* gameplay,
                                       const std::map<int32_t, std::vector<RewardData>>* rewardsByRoomId,
                                       const std::map<int32_t, std::vector<EnemyInfo>>* enemiesByRoomId,
                                       const std::set<int32_t>& rescueIds, const std::vector<int32_t>* eventRoomIds) {
    bool isEvent = eventRoomIds && std::find(eventRoomIds->begin(), eventRoomIds->end(), roomId) != eventRoomIds->end();
    if (rescueIds.contains(roomId) || isEvent || Rules::ContainsHealRoom(gameplay, roomId) ||
        Rules::GetTier1Role(gameplay, roomId) == Rules::Tier1Role::Trader)
        return RoomVisualCategory::Random;
    if (Rules::IsBossRoom(gameplay, roomId)) return RoomVisualCategory::Boss;
    if (enemiesByRoomId) {
        auto enemies = enemiesByRoomId->find(roomId);
        // The upper bound is exclusive, so the draw is one of 0 to 4 and only 0 shows Threat.
        if (enemies != enemiesByRoomId->end() && !enemies->second.empty())
            return engine::Random::Range(0, RoomVisualCategoryResolver::ThreatOdds) == 0 ? RoomVisualCategory::Threat
                                                                                         : RoomVisualCategory::Random;
    }
    if (rewardsByRoomId) {
        auto rewards = rewardsByRoomId->find(roomId);
        if (rewards != rewardsByRoomId->end() && !rewards->second.empty()) return RoomVisualCategory::NoEncounter;
    }
    return RoomVisualCategory::None;
}

} // namespace

std::map<int32_t, RoomVisualCategoryResolver::RoomVisualSetup> RoomVisualCategoryResolver::BuildSetupByRoomId(
    const std::vector<RoomDef>* rooms, const BuildingLayoutRoomGameplayConfig* gameplay,
    const std::map<int32_t, std::vector<RewardData>>* rewardsByRoomId,
    const std::map<int32_t, std::vector<EnemyInfo>>* enemiesByRoomId, const std::vector<int32_t>* rescueRoomIds,
    const std::vector<int32_t>* eventRoomIds) {
    std::map<int32_t, RoomVisualSetup> setups;
    if (!rooms) return setups;
    // Holds pointers into the gameplay config, so the config must stay unchanged while the rooms
    // are visited. If two entries share a room id, the later one wins; negative ids are skipped.
    std::map<int32_t, const LayoutRoomVisualConfig*> authored;
    if (gameplay)
        for (const auto& entry : gameplay->RoomVisualConfigs)
            if (entry && entry->RoomId >= 0) authored[entry->RoomId] = &*entry;
    std::set<int32_t> rescueIds;
    if (rescueRoomIds)
        for (int32_t id : *rescueRoomIds)
            if (id >= 0) rescueIds.insert(id);

    for (const RoomDef& room : *rooms) {
        RoomVisualSetup setup;
        auto found = authored.find(room.Id);
        if (found != authored.end()) {
            // Copied before the manual check, so the rescue preview flag also reaches rooms whose
            // category is worked out automatically.
            setup.ShowRescuePreview = found->second->ShowRescuePreview;
            if (found->second->HasManualCategory) {
                setup.Category = found->second->Category;
                setup.IsManualCategory = true;
                // Leaving early also skips the random draw, so a manual category is the same on
                // every build.
                setups[room.Id] = setup;
                continue;
            }
        }
        setup.Category =
            ResolveAutoCategory(room.Id, gameplay, rewardsByRoomId, enemiesByRoomId, rescueIds, eventRoomIds);
        setups[room.Id] = setup;
    }
    return setups;
}

void RoomVisualCategoryResolver::ApplyToRoomMap(RoomMap* room, const RoomVisualSetup& setup) {
    if (!room) return;
    room->SetVisualCategory(setup.Category, setup.IsManualCategory);
    room->SetRescueContentVisibleBeforeVisit(setup.ShowRescuePreview);
}

std::optional<std::string> RoomVisualCategoryResolver::GetEmoticonSpriteName(RoomVisualCategory category) {
    switch (category) {
    case RoomVisualCategory::Reward:
        return "reward";
    case RoomVisualCategory::Threat:
        return "threat";
    case RoomVisualCategory::Random:
    // Both share one sprite, so an enemy room that drew Random looks the same as a room that holds
    // only rewards.
    case RoomVisualCategory::NoEncounter:
        return "NoEncounter";
    case RoomVisualCategory::Heal:
        return "heal";
    case RoomVisualCategory::Event:
        return "event";
    case RoomVisualCategory::Exit:
        return "exit";
    default:
        return std::nullopt;
    }
}

} // namespace marlow
