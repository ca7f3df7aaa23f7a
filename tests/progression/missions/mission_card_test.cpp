// The rank missions' popup in the game's own main scene: a finished card shows its whole count and its reward and
// nothing more, and a finger on its claim pays the tier once, flies the coins' own picture to the bar and puts the
// newly drawn mission in its place; switched off, the feature draws nothing and its popup stays shut.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/config/config_manager.h"
#include "platform/data_folder.h"
#include "platform/resource_store.h"
#include "progression/missions/mission_config.h"
#include "progression/missions/mission_manager.h"
#include "progression/missions/mission_rank_config.h"
#include "progression/missions/view/mission_reward_icon.h"
#include "progression/missions/view/popup_mission.h"
#include "progression/missions/view/ui_mission_card.h"
#include "progression/stats/player_statistics.h"
#include "support/main_scene_fixture.h"
#include "ui/effects/collect_fly_fx_system.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/widgets.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {
namespace {

// Moves its arguments into a mission with exactly one tier, so the code that names it is the id
// followed by "_1": Mission("Kills", ...) is reached as "Kills_1". The {0} of the name stands for
// the required value, so 10 reads "Do it 10 times" on the card.
std::shared_ptr<MissionConfig> Mission(std::string id, std::string trigger, int required,
                                       std::vector<RewardData> rewards) {
    auto mission = std::make_shared<MissionConfig>();
    mission->MissionID = std::move(id);
    mission->MissionName = "Do it {0} times";
    mission->TriggerID = std::move(trigger);
    MissionInfo tier;
    tier.RequireValue = required;
    tier.Rewards = std::move(rewards);
    mission->MissionInfors.push_back(std::move(tier));
    return mission;
}

// Gives an empty string when the image has no sprite key, so comparing against a non-empty path
// fails the check instead of dereferencing null.
std::string PicturePath(const engine::ui::Image& image) {
    return image.Sprite.Key ? image.Sprite.Key->Path : std::string();
}

// Walks the tree depth first, the given node included, and appends to the list without clearing
// it. A node already being destroyed is skipped, though its children are still visited. The
// pointers are borrowed and hold only while those nodes live.
void CollectNamed(engine::Node& node, std::string_view name, std::vector<engine::Node*>& found) {
    if (node.Name() == name && !node.IsDestroying()) found.push_back(&node);
    for (size_t i = 0; i < node.ChildCount(); ++i)
        CollectNamed(node.Child(i), name, found);
}

// The shipped resources with the feature's switch of the test's own in front of them.
class FeatureSwitched {
public:
    // Keeps the current store by value, writes the switch file into a folder of the test's own and
    // installs a store whose first root is that folder, with the old roots after it, so everything
    // else is still found where it was.
    explicit FeatureSwitched(bool enabled) : saved_(platform::ResourceStore::Main()) {
        const auto front = platform::DataFolder::Path() / "switched" / "Configs";
        std::filesystem::create_directories(front);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the new store can read it.
        std::ofstream(front / "MissionRankFeatureConfig.json")
            << (enabled ? R"({"enabled": true})" : R"({"enabled": false})");
        // The root is the parent "switched", not "Configs" itself, so the file lies at
        // Configs/MissionRankFeatureConfig.json below the root.
        std::vector<std::filesystem::path> roots{front.parent_path()};
        for (const auto& root : saved_.Roots())
            roots.push_back(root);
        platform::ResourceStore::SetMain(platform::ResourceStore(roots));
        // A switch read earlier in the process would otherwise stay cached and hide the file just
        // written.
        MissionRankFeatureConfig::ResetCache();
    }
    // The store goes back first and the cache is dropped after it, so the next read of the switch
    // comes from the restored roots.
    ~FeatureSwitched() {
        platform::ResourceStore::SetMain(saved_);
        MissionRankFeatureConfig::ResetCache();
    }

private:
    platform::ResourceStore saved_;
};

// Puts missions and pools of its own into the running main scene and fills the three slots by
// hand, so that each test knows which card stands where. The configs are process-wide, which is
// why the ones found at the start are kept and put back.
class RankMissionCards : public testsupport::MainSceneFixture {
protected:
    void SetUp() override {
        // A fatal assertion only leaves the function it stands in; the macro makes SetUp stop too,
        // so nothing below runs without a scene.
        ASSERT_NO_FATAL_FAILURE(OpenMainScene(true));
        Run(1.0);
        // Has to be read before the setters below replace them; the shared pointers also keep the
        // old configs alive in the meantime.
        previousMissions = ConfigManager::MissionConfigs();
        previousPools = ConfigManager::MissionRankConfig();
        auto missions = std::make_shared<ConfigDict<MissionConfig>>();
        // A chest beside two coin rewards: the card shows the chest, the coins are what flies.
        (*missions)["Kills"] =
            Mission("Kills", "KillEnemy", 10,
                    {RewardData{.RewardType = RewardType::Chest, .CodeReward = "CHEST_1", .RewardValue = 1},
                     RewardData{.RewardType = RewardType::Resource, .CodeReward = "Coin", .RewardValue = 50},
                     RewardData{.RewardType = RewardType::Resource, .CodeReward = "Coin", .RewardValue = 25}});
        // These three count wins, not kills, so the kills that finish "Kills_1" do not move them.
        for (const char* id : {"Wins", "Runs", "Bosses"})
            (*missions)[id] =
                Mission(id, "Win_Times", 5,
                        {RewardData{.RewardType = RewardType::Resource, .CodeReward = "Coin", .RewardValue = 10}});
        ConfigManager::SetMissionConfigs(missions);
        auto pools = std::make_shared<MissionRankConfig>();
        // The same list for each tier from 0 to 11, so the campaign position of the profile does
        // not matter. Four codes for three slots leave just "Bosses_1" for a refill.
        for (int tier = 0; tier <= 11; ++tier)
            pools->PoolMissionRanks[static_cast<RankingType>(tier)] = {"Kills_1", "Wins_1", "Runs_1", "Bosses_1"};
        ConfigManager::SetMissionRankConfig(pools);
        // Only the test's missions in the slots.
        model->playerData.MissionData.clear();
        // AssignMission refuses a taken slot and a code that is already assigned, so both the
        // slots and the saved states are emptied before the calls below.
        model->playerData.MissionIDActives = {std::nullopt, std::nullopt, std::nullopt};
        // Assigned by hand and not drawn, because the tests rely on this order: kills in slot 0,
        // wins in 1, runs in 2.
        ASSERT_TRUE(MissionManager::Instance().AssignMission("Kills_1", 0));
        ASSERT_TRUE(MissionManager::Instance().AssignMission("Wins_1", 1));
        ASSERT_TRUE(MissionManager::Instance().AssignMission("Runs_1", 2));
    }
    void TearDown() override {
        ConfigManager::SetMissionConfigs(previousMissions);
        ConfigManager::SetMissionRankConfig(previousPools);
    }

    // Searches the popup afresh on each call, since a claim changes which cards exist, and leaves
    // out those on their way to destruction. The popup has to have been opened before, as its HUD
    // is dereferenced unchecked.
    std::vector<UI_MissionCard*> Cards() {
        std::vector<UI_MissionCard*> cards, shown;
        PopupManagerHUD::Instance()->GetHUD(PopupMission::HudName)->GetNode().GetAllInChildren(cards, false);
        for (UI_MissionCard* card : cards)
            if (!card->GetNode().IsDestroying()) shown.push_back(card);
        return shown;
    }
    // Null when no live card shows the code, so callers assert on the result before using it.
    UI_MissionCard* Card(std::string_view code) {
        for (UI_MissionCard* card : Cards())
            if (card->Code() == code) return card;
        return nullptr;
    }
    // A finger on the button: the press and the release in one frame, and the frame after it.
    void Tap(const engine::ui::Button& button) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and
        // (300, 100) give (200, 70).
        const auto corners = engine::ui::RectTransform::Of(button.GetNode()).WorldCorners();
        const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        events.GetInput().PointerDown(engine::input::MousePointerId, at);
        events.GetInput().PointerUp(engine::input::MousePointerId, at);
        world.Frame(1.0 / 60, false);
        world.Frame(1.0 / 60, false);
    }

    std::shared_ptr<ConfigDict<MissionConfig>> previousMissions;
    std::shared_ptr<MissionRankConfig> previousPools;
};

TEST_F(RankMissionCards, AFinishedCardShowsItsWholeCountAndItsClaimFliesTheCoinsAndBringsTheNextMission) {
    // The statistic can only be added to, so the difference is added to land on 12 whatever the
    // profile held: with 3 kills already there, 9 are added. 12 lies above the required 10 on
    // purpose, to tell an uncut count from one capped at 10.
    PlayerStatistics::AddStatistic(PlayerStatistics::KillEnemy, 12 - PlayerStatistics::GetStatistic("KillEnemy"));
    ASSERT_NE(PopupMission::Open(), nullptr);
    Run(0.6);
    ASSERT_EQ(Cards().size(), 3u);
    UI_MissionCard* kills = Card("Kills_1");
    ASSERT_NE(kills, nullptr);
    EXPECT_EQ(kills->parts.MissionName->Text(), "Do it 10 times");
    EXPECT_EQ(kills->parts.TextProgress->Text(), "12/10") << "the count is not cut at the required value";
    EXPECT_FALSE(kills->parts.ProgressBar->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(kills->parts.SliderCompleteMissionCard->ActiveInHierarchy());
    ASSERT_TRUE(kills->parts.ButtonClaim->Interactable());
    const std::string chestPicture = mission_reward_icon::ResolveChestIcon("CHEST_1");
    const std::string coinPicture = SpriteStoreConfig::GetItemIcon("Coin");
    ASSERT_FALSE(chestPicture.empty());
    // Were the two pictures the same, the icon checks below could not tell the chest from the
    // coins. An empty path is ruled out above, because PicturePath gives one for a missing sprite
    // as well.
    ASSERT_NE(chestPicture, coinPicture);
    EXPECT_EQ(PicturePath(*kills->parts.RewardIcon), chestPicture) << "a chest is shown before gold";
    // The card shows no amount, glow or dot of its own.
    EXPECT_FALSE(kills->parts.GlowReadyToClaim->ActiveInHierarchy());
    EXPECT_FALSE(kills->parts.notiIcon->ActiveInHierarchy());
    std::vector<engine::ui::Label*> labels;
    kills->GetNode().GetAllInChildren(labels, false);
    // An amount would be written like "x50"; no label anywhere on the card may start that way.
    for (const engine::ui::Label* label : labels)
        EXPECT_FALSE(label->Text().starts_with("x")) << label->Text();
    UI_MissionCard* wins = Card("Wins_1");
    ASSERT_NE(wins, nullptr);
    EXPECT_FALSE(wins->parts.ButtonClaim->Interactable());

    const float coins = model->GetResourceValue(GameResourceType::Coin);
    Tap(*kills->parts.ButtonClaim);
    // The chest pays coins of its own as it opens.
    const float paid = model->GetResourceValue(GameResourceType::Coin);
    // The two coin rewards make 50 + 25 = 75. The chest adds an amount the test does not fix,
    // hence a lower bound here and the exact balance kept in paid for the last check.
    EXPECT_GE(paid, coins + 75);
    std::vector<engine::Node*> flying;
    ASSERT_NE(UI_CollectFlyFXSystem::DefaultLayer(), nullptr);
    // Looked up straight after the tap, before more time runs, while the icons are still in
    // flight.
    CollectNamed(UI_CollectFlyFXSystem::DefaultLayer()->GetNode(), "CollectFlyIcon", flying);
    ASSERT_FALSE(flying.empty()) << "the summed coins fly to the bar";
    for (engine::Node* icon : flying)
        EXPECT_EQ(PicturePath(*icon->Get<engine::ui::Image>()), coinPicture)
            << "the coins' own picture, not the chest's";

    // The claimed code keeps its state, and the one code left in the pool takes its slot and its card.
    EXPECT_TRUE(model->playerData.MissionData.contains("Kills_1"));
    EXPECT_EQ(model->playerData.MissionIDActives[0], "Bosses_1");
    std::vector<std::string> codes;
    for (UI_MissionCard* card : Cards())
        codes.push_back(card->Code());
    // The cards follow the slots, so the new mission has to stand first and not at the end of the
    // row.
    EXPECT_EQ(codes, (std::vector<std::string>{"Bosses_1", "Wins_1", "Runs_1"}));
    // Leaves time for the flight to end. The coins were paid at the claim, so their arrival at the
    // bar must not add to the balance.
    Run(2.0);
    EXPECT_FLOAT_EQ(model->GetResourceValue(GameResourceType::Coin), paid) << "paid once";
}

TEST_F(RankMissionCards, SwitchedOffTheMissionsStayAsTheyAreAndThePopupDoesNotOpen) {
    // Two slots, the first empty, the second holding a mission that the pool no longer lists.
    model->playerData.MissionIDActives = {std::nullopt, "Wins_1"};
    // Without a saved state "Kills_1" could be drawn again, and the pool below lists nothing else.
    // An enabled feature would thus have work in each respect: a slot to fill, a third slot to add
    // and "Wins_1" to drop.
    model->playerData.MissionData.erase("Kills_1");
    auto pools = std::make_shared<MissionRankConfig>();
    for (int tier = 0; tier <= 11; ++tier)
        pools->PoolMissionRanks[static_cast<RankingType>(tier)] = {"Kills_1"};
    ConfigManager::SetMissionRankConfig(pools);
    // A copy and not a reference, so it still shows the old slots if one of the calls below
    // changes them.
    const std::vector<std::optional<std::string>> before = model->playerData.MissionIDActives;
    // Named so that it lives to the end of the test; an unnamed temporary would restore the switch
    // at the end of this very line.
    FeatureSwitched off(false);
    MissionManager::Instance().InitAfterLoad();
    MissionManager::Instance().EnsureActiveMissionsFromRankPool();
    MissionManager::Instance().ValidateMissionRank();
    EXPECT_EQ(model->playerData.MissionIDActives, before) << "nothing drawn, padded or dropped";
    bool done = false;
    // The flag is read with no frame in between, so the callback has to run inside Open itself.
    EXPECT_EQ(PopupMission::Open([&] { done = true; }), nullptr);
    EXPECT_TRUE(done) << "only the completion callback runs";
    // As long as the first test waits for its cards, so a popup that merely opens late would be
    // noticed too.
    Run(0.6);
    EXPECT_FALSE(PopupManagerHUD::Instance()->IsHUDShowing(PopupMission::HudName));
}

} // namespace
} // namespace marlow
