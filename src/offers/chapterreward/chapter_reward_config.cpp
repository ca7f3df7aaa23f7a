/*
 * Labels reward entries by their campaign level and repairs loaded ones, so that level, percent
 * and id can be relied on.
 */
#include "offers/chapterreward/chapter_reward_config.h"

#include <algorithm>

#include "campaign/model/campaign_config.h"
#include "engine/core/format.h"
#include "foundation/config/config_manager.h"
#include "foundation/localization/localization_manager.h"

namespace marlow {

namespace {
constexpr int MaxBuildingPercent = 100;
}

std::string ChapterRewardEntry::GetLevelLabel() const {
    if (const auto& campaign = ConfigManager::CampaignConfig(); campaign && !ChapterId.empty())
        return campaign->FormatChapterLevelLabel(ChapterId, Level);
    return Loc::F("common_level", Level);
}

void ChapterRewardConfig::NormalizeAfterLoad() {
    for (size_t i = 0; i < Entries.size(); ++i) {
        ChapterRewardEntry* entry = Entries[i].get();
        if (!entry) continue;
        // Must come before LevelFrom is overwritten below. Level 0 with LevelFrom 4 becomes 4;
        // with LevelFrom -2 it becomes 1.
        if (entry->Level < 1) entry->Level = std::max(entry->LevelFrom, 1);
        entry->LevelFrom = entry->LevelTo = entry->Level;
        entry->RequiredBuildingPercent = std::min(entry->RequiredBuildingPercent, MaxBuildingPercent);
        if (entry->RequiredBuildingPercent < 2) entry->RequiredBuildingPercent = 1;
        // Null entries count towards the position. Claims are stored under this id, so moving an
        // entry without its own id gives it another entry's claimed mark.
        if (entry->Id.empty()) entry->Id = engine::Format("entry_{0}", static_cast<int>(i));
    }
}

} // namespace marlow
