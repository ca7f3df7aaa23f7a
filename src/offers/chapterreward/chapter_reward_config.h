// The chapter reward track: one reward bag per configured campaign level, claimable once that level was won.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "items/reward_data.h"

namespace marlow {

struct ChapterRewardEntry {
    // The key of the entry's claimed mark; "entry_<position>" when the document gives none.
    std::string Id;
    std::string ChapterId;
    // The level in the chapter (from 1) whose win makes the entry claimable.
    int32_t Level = 1;
    // Older forms of the level; LevelFrom fills a missing Level, LevelTo follows Level.
    int32_t LevelFrom = 1;
    int32_t LevelTo = 1;
    // Kept for the document; no rule reads it (1 to 100).
    int32_t RequiredBuildingPercent = 50;
    // Item-icon key of the bag picture.
    std::string BagIconId;
    std::vector<RewardData> Rewards;
    RECORD(Id, ChapterId, Level, LevelFrom, LevelTo, RequiredBuildingPercent, BagIconId, Rewards)

    // The campaign's chapter-level label ("1-3"), else the localized "common_level".
    std::string GetLevelLabel() const;
    std::string GetLevelRangeLabel() const { return GetLevelLabel(); }
    std::string GetClaimConditionLabel() const { return GetLevelLabel(); }
};

struct ChapterRewardConfig {
    // Document order; a null entry stays in place and every rule skips it.
    std::vector<std::shared_ptr<ChapterRewardEntry>> Entries;
    RECORD(Entries)

    void NormalizeAfterLoad();
};

} // namespace marlow
