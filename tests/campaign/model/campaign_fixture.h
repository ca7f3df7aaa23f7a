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

#include "support/small_campaign.h"

namespace marlow::testing {

// Loads a scene holding only a GameManager, points model and data at its player, and notes the two
// installed configs so that the destructor can put them back; without that, one test's campaign
// would carry over into the next.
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

    // Installs the campaign before returning it, so edits through the reference reach the live
    // config. The campaign must not be null, as it is dereferenced here.
    CampaignConfig& Use(std::shared_ptr<CampaignConfig> campaign) {
        ConfigManager::SetCampaignConfig(campaign);
        return *campaign;
    }
    // Current and furthest position become the same, and the stored index drops to 0 so that it
    // cannot raise the reach by itself.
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
