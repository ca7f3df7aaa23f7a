// A small campaign of our own for tests, in place of the shipped one.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "campaign/model/campaign_config.h"

namespace marlow::testing {

// Chapters of the given level counts (0: no level entries), in that order; the first is the initial chapter.
inline std::shared_ptr<CampaignConfig> SmallCampaign(std::vector<std::pair<std::string, int>> chapters) {
    auto campaign = std::make_shared<CampaignConfig>();
    int order = 1;
    for (const auto& [id, levels] : chapters) {
        CampaignChapter chapter;
        chapter.SortOrder = order++;
        for (int level = 1; level <= levels; ++level)
            chapter.Levels[std::to_string(level)] = CampaignLevel{};
        campaign->Chapters[id] = chapter;
    }
    campaign->InitialChapterId = chapters.empty() ? "" : chapters.front().first;
    campaign->NormalizeAfterLoad();
    return campaign;
}

} // namespace marlow::testing
