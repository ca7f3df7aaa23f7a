// The collection: a tier of a bag item becomes found the first time the player's bag holds it in a run, and a found
// tier can be claimed once for its gems. Records finds, answers tier states, performs claims and announces changes.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "progression/collection/collection_config.h"

namespace marlow {

class BattleBagData;
class CollectionSaveData;

class CollectionManager {
public:
    static constexpr int TierCount = CollectionConfig::TierCount;

    // Raised after every change of found or claimed tiers.
    static engine::Event<>& OnChanged();

    // The player model's module; null without a player model.
    static CollectionSaveData* SaveData();
    // The loaded catalogue; null before the documents are read.
    static const CollectionConfig* Config();
    static const std::vector<CollectionConfig::ItemEntry>& GetItems(CollectionItemCategory category);

    static bool IsFound(std::string_view code, int tier);
    static bool IsClaimed(std::string_view code, int tier);
    static CollectionTierState GetTierState(std::string_view code, int tier);
    static bool HasClaimable(CollectionItemCategory category);
    static bool HasClaimable();

    // Records every item of the bag that is not a loot offer still lying in it; saves once when something was new.
    static void RecordBag(const BattleBagData* bag);
    // One tier of a configured item; false when it was known already or is not collectable.
    static bool RecordFound(std::string_view code, int tier, bool save);
    // Claims a found tier for its gems (granted and saved); false, with nothing granted, unless it is claimable.
    static bool TryClaim(std::string_view code, int tier, int& gem);
    static void NotifyChangedAndSave();
};

} // namespace marlow
