/*
 * Both public lookups start from the layout's entry for the room id, and each applies its manual
 * values only when the entry's own flag is set. The pool filter then has a fixed default, while
 * the level roll tries the zone's weights before its default. Nothing is kept between calls, so a
 * result depends on the arguments alone.
 */
#include "rooms/eventrooms/gift/gift_room_layout_rules.h"

#include "rooms/config/special_room_mechanics_config.h"

namespace marlow {

namespace {

// The first entry with a matching id wins. The pointer aims into GiftRooms, so it holds only while
// that list is unchanged.
const LayoutGiftRoomConfig* FindEntry(const BuildingLayoutRoomGameplayConfig* layoutGameplay, int layoutRoomId) {
    if (!layoutGameplay || layoutRoomId < 0) return nullptr;
    for (const LayoutGiftRoomConfig& entry : layoutGameplay->GiftRooms)
        if (entry.RoomId == layoutRoomId) return &entry;
    return nullptr;
}

} // namespace

GiftRoomOfferPoolFilter GiftRoomLayoutRules::ResolvePoolFilter(const BuildingLayoutRoomGameplayConfig* layoutGameplay,
                                                               int layoutRoomId) {
    const LayoutGiftRoomConfig* entry = FindEntry(layoutGameplay, layoutRoomId);
    return entry && entry->UseManualPoolFilter ? entry->PoolFilter : GiftRoomOfferPoolFilter::LevelPickableAll;
}

// Negative entries are skipped, not subtracted: {-5, 1} sums to 1 and counts as usable.
bool GiftRoomLayoutRules::HasPositiveWeightSum(const std::vector<float>& weights) {
    float sum = 0;
    for (float weight : weights)
        if (weight > 0) sum += weight;
    return sum > 0;
}

GiftRoomItemLevelRollSettings
GiftRoomLayoutRules::ResolveManualLayoutLevelRoll(const std::optional<std::vector<float>>& weights) {
    GiftRoomItemLevelRollSettings settings;
    if (!weights || weights->empty()) {
        settings.Mode = GiftRoomItemLevelRollMode::ManualUniformLevel1ToMax;
    } else if (HasPositiveWeightSum(*weights)) {
        settings.Mode = GiftRoomItemLevelRollMode::Weighted;
        settings.Weights = *weights;
    } else {
        // Weights {0, 0, 0} end here with a tier count of 3, so levels 1 to 3 are equally likely.
        settings.Mode = GiftRoomItemLevelRollMode::ManualUniformLevel1ToTierCount;
        settings.ManualTierCount = static_cast<int>(weights->size());
    }
    return settings;
}

GiftRoomItemLevelRollSettings
GiftRoomLayoutRules::ResolveLevelRollSettings(const BuildingLayoutRoomGameplayConfig* layoutGameplay, int layoutRoomId,
                                              const GiftRoomMechanicConfig* zoneGiftRoom) {
    // A manual entry decides alone: even without weights of its own it returns here, and the zone
    // is not asked.
    if (const LayoutGiftRoomConfig* entry = FindEntry(layoutGameplay, layoutRoomId);
        entry && entry->UseManualLevelWeights)
        return ResolveManualLayoutLevelRoll(entry->ItemLevelWeights);
    // Unlike the layout's weights, zone weights without a positive entry are ignored altogether,
    // and their count sets no cap.
    if (zoneGiftRoom && zoneGiftRoom->ItemLevelWeights && !zoneGiftRoom->ItemLevelWeights->empty() &&
        HasPositiveWeightSum(*zoneGiftRoom->ItemLevelWeights)) {
        GiftRoomItemLevelRollSettings settings;
        settings.Mode = GiftRoomItemLevelRollMode::Weighted;
        settings.Weights = zoneGiftRoom->ItemLevelWeights;
        return settings;
    }
    return GiftRoomItemLevelRollSettings::DefaultUniformLevel2ToMax();
}

} // namespace marlow
