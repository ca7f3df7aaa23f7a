// A current profile with a small campaign of its own: Chapter_Apartment (3 levels) and Chapter_Hospital (2 levels),
// generated 6 x 6 buildings, the player standing on the first level.
#pragma once

#include <memory>

#include "../progression/current_profile.h"
#include "campaign/model/campaign_config.h"
#include "foundation/config/config_manager.h"

namespace marlow::testing {

// The members do the work in declaration order: the profile comes first, then the new config, then
// the config in force is remembered, and only after that does the constructor body install the new
// one. Moving previous below that step would lose the config to restore.
struct SmallCampaign {
    CurrentProfile profile;
    std::shared_ptr<CampaignConfig> campaign = std::make_shared<CampaignConfig>();
    std::shared_ptr<CampaignConfig> previous = ConfigManager::CampaignConfig();

    SmallCampaign() {
        AddChapter("Chapter_Apartment", ThemeType::Apartment, 3, 1);
        AddChapter("Chapter_Hospital", ThemeType::Hospital, 2, 2);
        campaign->InitialChapterId = "Chapter_Apartment";
        // The chapters are normalised before they are installed and before StandOn asks them for a
        // global level index.
        campaign->NormalizeAfterLoad();
        ConfigManager::SetCampaignConfig(campaign);
        StandOn("Chapter_Apartment", 1);
    }
    ~SmallCampaign() { ConfigManager::SetCampaignConfig(previous); }
    // A copy would restore the previous config a second time when it is destroyed.
    SmallCampaign(const SmallCampaign&) = delete;
    SmallCampaign& operator=(const SmallCampaign&) = delete;

    // Levels are keyed by their number as text, starting at "1". An unknown chapter or number
    // throws from at() instead of adding an empty level.
    CampaignLevel& Level(const std::string& chapter, int n) {
        return campaign->Chapters.at(chapter).Levels.at(std::to_string(n));
    }
    // The reached maximum only rises: standing on an earlier level moves the current position and
    // leaves the three maximum fields as they were.
    void StandOn(const std::string& chapter, int level) {
        PlayerData& data = profile.Data();
        data.CurrentChapterId = chapter;
        data.CurrentLevelInChapter = level;
        data.CurrentCampaignLevel = campaign->ToGlobalLevelIndex(chapter, level);
        if (data.CurrentCampaignLevel > data.MaxCampaignLevelReached) {
            data.MaxChapterIdReached = chapter;
            data.MaxLevelInChapterReached = level;
            data.MaxCampaignLevelReached = data.CurrentCampaignLevel;
        }
    }

private:
    void AddChapter(const std::string& id, ThemeType theme, int levels, int order) {
        CampaignChapter chapter;
        chapter.SortOrder = order;
        for (int n = 1; n <= levels; ++n) {
            CampaignLevel level;
            level.ThemeType = theme;
            chapter.Levels[std::to_string(n)] = level;
        }
        campaign->Chapters[id] = chapter;
    }
};

} // namespace marlow::testing
