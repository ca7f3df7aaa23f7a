// Documents and a start-up sequence for profile tests: a small campaign, a chest table with key codes, and the
// load order the game manager follows (save system, player model, first-launch test, restore, set-up).
#pragma once

#include <filesystem>
#include <memory>

#include "campaign/model/campaign_config.h"
#include "foundation/config/config_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/player/profile_documents.h"
#include "foundation/save/saving_system.h"
#include "items/energy/energy_config.h"
#include "offers/chests/chest_config.h"

#include "support/small_campaign.h"

namespace marlow::testing {

// Installs the documents for one test and removes them again.
struct Documents {
    Documents() {
        ProfileDocuments::SetCampaign(SmallCampaign({{"Chapter_A", 3}, {"Chapter_B", 2}}));
        auto chests = std::make_shared<ChestConfigTable>();
        (*chests)["chest_gear"].KeyResourceCode = "ChestKey";
        (*chests)["chest_epic"].KeyResourceCode = "ChestKey_Epic";
        (*chests)["chest_free"] = ChestConfig{};
        ProfileDocuments::SetChests(chests);
        previousGame = ConfigManager::GameConfig();
        auto game = std::make_shared<GameConfig>();
        game->CoinDefault = StartingCoins;
        game->GemDefault = StartingGems;
        ConfigManager::SetGameConfig(game);
    }
    ~Documents() {
        ProfileDocuments::SetCampaign(nullptr);
        ProfileDocuments::SetChests(nullptr);
        ProfileDocuments::SetEnergy(nullptr);
        ConfigManager::SetGameConfig(previousGame);
    }
    static constexpr int StartingCoins = 777;
    static constexpr int StartingGems = 5;
    std::shared_ptr<GameConfig> previousGame;
};

// One launch of the game as far as the profile goes.
struct Launch {
    SavingSystem saving;
    PlayerModel model{saving};
    bool isFirstLaunch = false;

    Launch() {
        isFirstLaunch = !std::filesystem::exists(SavingSystem::GetGameSavePath());
        saving.RestoreState(saving.LoadFile());
        // An unreadable file was set aside: the game starts from these fresh modules as on a first launch.
        if (saving.SetAsideFile()) isFirstLaunch = true;
        model.EnsureCampaignInitialized(isFirstLaunch);
        model.LoadData();
    }
    PlayerData& Data() { return model.playerData; }
};

} // namespace marlow::testing
