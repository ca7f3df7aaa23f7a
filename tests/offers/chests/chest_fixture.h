// The game's own main scene with a profile behind it, for the chest tests: small chest tables of the test's own,
// frames to run, and the popup and slot bar as the player sees them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../foundation/config/config_test_support.h"
#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/startup/startup_scenes.h"
#include "offers/chests/chest_config.h"
#include "platform/resource_store.h"
#include "support/first_run.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow::chesttest {

inline RewardData Coins(float amount) {
    return {.RewardType = RewardType::Resource, .CodeReward = "Coin", .RewardValue = amount};
}

inline RewardData Gear(std::string code, Rarity rarity = Rarity::None) {
    return {.RewardType = RewardType::Item, .CodeReward = std::move(code), .Rarity = rarity};
}

inline RewardData ChestReward(std::string id) { return {.RewardType = RewardType::Chest, .CodeReward = std::move(id)}; }

// A chest that always gives the same rewards, whatever the rank.
inline ChestConfig FixedChest(std::vector<RewardData> rewards) {
    ChestConfig chest;
    auto& list = chest.RankRewardListConfigs["Lv1"];
    for (RewardData& reward : rewards)
        list.emplace_back(std::move(reward));
    return chest;
}

class ChestScene : public ::testing::Test {
protected:
    ChestScene() {
        testsupport::SaveFirstRunWon();
        RegisterStartupScenes();
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        events.Attach(world);
        ui.Attach(world, &events);
    }
    void SetUp() override {
        ASSERT_TRUE(world.LoadScene(MainSceneName));
        ASSERT_NE(GameManager::Instance(), nullptr);
        Run(0.5); // the first frame marks the game initialised
        ASSERT_NE(Model(), nullptr);
    }
    // Replaces the shipped chest table.
    void UseChests(ChestConfigTable table) {
        chests_ = std::make_shared<ChestConfigTable>(std::move(table));
        ConfigManager::SetChestConfigs(chests_);
    }
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            world.Frame(1.0 / 60, false);
    }
    // Saves, then starts the main scene again from the save file, as after the app was killed.
    void Restart() {
        GameManager::Instance()->SaveGameNow();
        ASSERT_TRUE(world.LoadScene(MainSceneName));
        if (chests_) ConfigManager::SetChestConfigs(chests_); // the new scene read the shipped table
        Run(0.5);
    }
    PlayerModel* Model() const { return GameManager::Instance() ? GameManager::Instance()->PlayerModel() : nullptr; }
    PlayerData& Data() const { return Model()->playerData; }
    float CoinsHeld() const { return Model()->GetResourceValue(GameResourceType::Coin); }

    std::shared_ptr<ChestConfigTable> chests_;
    testsupport::RemoteScope remoteScope;
    engine::World world;
    engine::input::EventSystem events;
    engine::ui::UiSystem ui;
};

} // namespace marlow::chesttest
