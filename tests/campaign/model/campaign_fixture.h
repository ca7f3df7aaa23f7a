// A game manager with a fresh profile, and a small campaign of our own in place of the shipped one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "campaign/model/campaign_config.h"
#include "campaign/model/weapon_inventory_config.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"

namespace marlow::testing {

// Chapters of the given level counts (0: no level entries), in that order.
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

class CampaignFixture : public ::testing::Test {
protected:
    CampaignFixture() {
        engine::World::RegisterScene("CampaignTest",
                                     [](engine::Scene& scene) { scene.CreateNode("GameManager").Add<GameManager>(); });
        world.LoadScene("CampaignTest");
        model = GameManager::Instance()->PlayerModel();
        data = &model->playerData;
        previousCampaign = ConfigManager::CampaignConfig();
        previousWeapons = ConfigManager::WeaponInventoryConfig();
    }
    ~CampaignFixture() override {
        ConfigManager::SetCampaignConfig(previousCampaign);
        ConfigManager::SetWeaponInventoryConfig(previousWeapons);
    }

    CampaignConfig& Use(std::shared_ptr<CampaignConfig> campaign) {
        ConfigManager::SetCampaignConfig(campaign);
        return *campaign;
    }
    void Place(std::string chapterId, int level) {
        data->CurrentChapterId = data->MaxChapterIdReached = std::move(chapterId);
        data->CurrentLevelInChapter = data->MaxLevelInChapterReached = level;
        data->MaxCampaignLevelReached = 0;
    }

    engine::World world;
    PlayerModel* model = nullptr;
    PlayerData* data = nullptr;
    std::shared_ptr<CampaignConfig> previousCampaign;
    std::shared_ptr<WeaponInventoryConfig> previousWeapons;
};

} // namespace marlow::testing
