// The three ends of a run in the real run controller: extraction, defeat and the win once the boss room is cleared,
// each reaching the result popup, whose exits pay the pending coins exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "../../sidemodes/side_mode_fixture.h"
#include "../view/run_screen_fixture.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag.h"
#include "campaign/home/hud_main_game.h"
#include "campaign/matching/view/popup_matching_player.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/session/campaign_session_system.h"
#include "campaign/session/chapter_player_statistics.h"
#include "combat/battle/battle_instance.h"
#include "engine/anim/clip.h"
#include "engine/core/format.h"
#include "engine/json/json.h"
#include "engine/render/atlas.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/number_format.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/spawn.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/save/saving_system.h"
#include "foundation/sound/sound_manager.h"
#include "items/game_resource_type.h"
#include "items/view/ui_card_item.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "layoutgen/model/building_layout.h"
#include "map/ai/ai_controller.h"
#include "map/map_manager.h"
#include "offers/chests/battle_chest_slot_manager.h"
#include "platform/device.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "progression/afk/view/item_reward_afk_ui.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/stats/player_statistics.h"
#include "run/boss_room/boss_room_run_state.h"
#include "run/end/run_end_granted_rewards.h"
#include "run/templates/run_effect_templates.h"
#include "run/view/hud_battle.h"
#include "run/view/popup_game_result.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/farm_gold/farm_gold_run.h"
#include "sidemodes/farm_gold/view/farm_gold_hud.h"
#include "sidemodes/run/side_mode_play_flow.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "sidemodes/view/side_mode_views.h"
#include "telemetry/analytics/firebase_manager.h"
#include "ui/effects/small_effects.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_yes_no.h"

namespace marlow {
namespace {

class RunEnd : public testing::RunScreenFixture {
protected:
    RunEnd() : RunEnd(std::string()) {}
    // A level naming a boss has the map pick a boss room when the layout authors none.
    explicit RunEnd(std::string bossUnitId) {
        BattleBagItemSO::ReloadFromResources();
        RegisterGameResultViews();
        data->Energy = 100;
        auto mapInfo = std::make_shared<MapInfo>();
        mapInfo->SizeBagWidth = 5;
        mapInfo->SizeBagHeight = 4;
        mapInfo->BossUnitId = std::move(bossUnitId);
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        main = run->MainPlayer();
    }
    ~RunEnd() override { RunEndGrantedRewards::Reset(); }

    // A collectable worth coins in the main player's bag; returns what the run end will pay for the bag.
    int PackSkateboard() {
        BattleBagManager* bags = BattleBagManager::ExistingInstance();
        BattleBagGridRef grid = bags->GetGridForPlayer(main);
        bool placed = false;
        for (int y = 0; y < grid->Data().gridHeight && !placed; ++y)
            for (int x = 0; x < grid->Data().gridWidth && !placed; ++x)
                placed = grid->TryPlace(std::make_shared<BattleBagItemData>("Skateboard", BagCell{x, y}, 0, 1));
        EXPECT_TRUE(placed);
        return PopupGameResult::SumCollectableCoinValue(bags, main);
    }
    // The main player's squad loses a fight against a squad of no one: the run's defeat begins.
    void LoseAFight() {
        auto& enemies = world.ActiveScene().CreateNode("Enemies").Add<GroupUnit>();
        BattleInstance battle;
        battle.GroupUnitA = engine::Ref<GroupUnit>(*main);
        battle.GroupUnitB = engine::Ref<GroupUnit>(enemies);
        run->TryNotifyLoseFromBattle(battle, &enemies);
    }
    // Frames until the defeat's bag is on the screen paying out, at most three seconds.
    void WaitForTheBag() {
        for (int i = 0; i < 3 * 60 && !PopupManagerHUD::Instance()->IsHUDShowing(PopupBattleBag::HudName); ++i)
            Frames(1);
    }
    PopupGameResult* Result() {
        auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupGameResult>();
        return popup && popup->IsShowing() ? popup : nullptr;
    }
    PopupGameResult* WaitForResult(double seconds = 6) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !Result(); ++i)
            Frames(1);
        return Result();
    }
    bool PackChest() {
        BattleBagGridRef grid = BattleBagManager::ExistingInstance()->GetGridForPlayer(main);
        for (int y = 0; y < grid->Data().gridHeight; ++y)
            for (int x = 0; x < grid->Data().gridWidth; ++x)
                if (grid->TryPlace(std::make_shared<BattleBagItemData>("Chest_Silver", BagCell{x, y}, 0, 1)))
                    return true;
        return false;
    }
    float Coins() const { return model->GetResourceValue(GameResourceType::Coin); }
    float Blueprints() const {
        float total = 0;
        for (int type = 0; type < 6; ++type)
            total += model->GetBlueprintAmount(static_cast<EquipmentType>(type));
        return total;
    }
    // The run-end blueprints open, and a skateboard collected at the run's end rolls its own for sure.
    static void SkateboardsRollTheirBlueprints() {
        const std::vector<std::string> features{std::string(GameFeatureIds::RewardBluePrint)};
        FeatureUnlockSystem::UnlockFeatures(&features);
        std::vector<std::shared_ptr<BattleBagItemSO>> definitions;
        for (const BattleBagItemSO* shipped : BattleBagItemSO::All()) {
            auto definition = std::make_shared<BattleBagItemSO>(*shipped);
            if (definition->ConfigId() == "Skateboard_1") definition->runEndBlueprintChance = 1;
            definitions.push_back(std::move(definition));
        }
        BattleBagItemSO::UseDefinitions(std::move(definitions));
    }
    // The profile as the save file holds it: the first record in the file that has the member.
    static engine::json::View FindRecordWith(engine::json::View value, std::string_view member) {
        if (value.IsObject() && value.Find(member).Present()) return value;
        for (size_t i = 0; i < value.Size(); ++i)
            if (engine::json::View found = FindRecordWith(value.At(i), member); found.Present()) return found;
        return {};
    }
    static engine::json::Value SaveFile() {
        std::ifstream file(SavingSystem::GetGameSavePath());
        std::stringstream text;
        text << file.rdbuf();
        engine::json::Value value;
        EXPECT_TRUE(engine::json::Parse(text.str(), value));
        return value;
    }
    static bool Interactable(const engine::Ref<engine::ui::Button>& button) { return button && button->Interactable(); }

    PlayerInstance* main = nullptr;
};

TEST_F(RunEnd, ExtractShowsTheRetreatResultWhichPaysTheBagsCoinsOnce) {
    ASSERT_NE(main, nullptr);
    const int worth = PackSkateboard();
    ASSERT_GT(worth, 0);
    const float before = Coins();
    ASSERT_TRUE(run->CanPlayerExtract());
    run->TriggerPlayerExtract();
    EXPECT_TRUE(run->RunEnded());
    EXPECT_FALSE(run->IsPlaying());
    EXPECT_FALSE(run->CanPlayerExtract()) << "an ended run cannot be left twice";

    PopupGameResult* popup = WaitForResult();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ResultUiState(), RunEndResultUiState::SafeRetreat);
    EXPECT_EQ(popup->PendingRunEndCoins(), worth);
    ASSERT_FALSE(popup->LootDisplayEntries().empty());
    EXPECT_EQ(popup->LootDisplayEntries()[0].Reward.CodeReward, "Coin");
    EXPECT_EQ(popup->LootDisplayEntries()[0].Reward.RewardValue, worth);
    EXPECT_TRUE(popup->replayButton->GetNode().ActiveSelf());
    EXPECT_EQ(Coins() - before, worth) << "the coins shown as kept are paid with the result";

    popup->OnBtnHomeClicked();
    EXPECT_EQ(Coins() - before, worth);
    // The first exit locks every exit: a second tap on home, replay or the claim pays nothing and starts nothing.
    EXPECT_FALSE(Interactable(popup->homeButton));
    EXPECT_FALSE(Interactable(popup->replayButton));
    EXPECT_FALSE(Interactable(popup->runEndRewardAdsButton));
    popup->OnBtnHomeClicked();
    popup->OnBtnReplayClicked();
    popup->OnBtnRunEndRewardAdsClicked();
    EXPECT_EQ(Coins() - before, worth);
    EXPECT_FALSE(run->IsPlaying());
}

TEST_F(RunEnd, AnEndedRunDropsItsCheckpointPutsTheBagsChestInSlotOneAndShowsEachLootOnACard) {
    ASSERT_NE(main, nullptr);
    ASSERT_GT(PackSkateboard(), 0);
    ASSERT_TRUE(PackChest());
    engine::json::Value saved;
    ASSERT_TRUE(engine::json::Parse(R"({"ChapterId":"Chapter_Apartment"})", saved));
    data->InProgressRun = saved;
    run->TriggerPlayerExtract();
    EXPECT_TRUE(data->InProgressRun.Read().IsNull()) << "an ended run cannot be continued";

    PopupGameResult* popup = WaitForResult();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 6 * 60; ++i)
        Frames(1);
    const BattleChestSlotData* slot = BattleChestSlotManager::GetSlot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->ChestType, "SILVER");
    EXPECT_EQ(slot->Phase, BattleChestSlotPhase::Stored);
    bool listed = false;
    for (const auto& entry : popup->LootDisplayEntries())
        listed = listed || entry.Reward.CodeReward == "SILVER";
    EXPECT_TRUE(listed) << "the result lists the chest the slots took";

    // The first tile holds the coins on its own card, its amount under it.
    ItemRewardAFKUI* tile = popup->lootSlotTemplate.Get();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->GetNode().ActiveInHierarchy());
    ASSERT_NE(tile->inventoryGearCard.Get(), nullptr);
    EXPECT_TRUE(tile->inventoryGearCard->GetNode().ActiveSelf());
    ASSERT_NE(tile->inventoryGearCard->imageItem.Get(), nullptr);
    EXPECT_TRUE(static_cast<bool>(tile->inventoryGearCard->imageItem->Sprite));
    EXPECT_FALSE(tile->textValue->Text().empty());
}

TEST_F(RunEnd, ExtractDoesNothingWhileItCannotLeave) {
    ASSERT_NE(main, nullptr);
    PopupManagerHUD::Instance()->ShowHUD(PopupYesNo::HudName, false, true, {}, {});
    EXPECT_FALSE(run->CanPlayerExtract()) << "not with a question on screen";
    PopupManagerHUD::Instance()->HideHUD(PopupYesNo::HudName, true);
    EXPECT_TRUE(run->CanPlayerExtract());
    BattleInstance battle;
    run->SetIsPlaying(false);
    run->TriggerPlayerExtract();
    EXPECT_FALSE(run->RunEnded()) << "a run that does not play cannot be left";
}

TEST_F(RunEnd, LosingABattleShowsTheDefeatWithAZeroCoinTile) {
    ASSERT_NE(main, nullptr);
    auto& enemies = world.ActiveScene().CreateNode("Enemies").Add<GroupUnit>();
    BattleInstance battle;
    battle.GroupUnitA = engine::Ref<GroupUnit>(*main);
    battle.GroupUnitB = engine::Ref<GroupUnit>(enemies);
    // The winner is checked first: a won battle ends nothing.
    run->TryNotifyLoseFromBattle(battle, main);
    EXPECT_FALSE(run->RunEnded());
    run->TryNotifyLoseFromBattle(battle, &enemies);
    EXPECT_TRUE(run->RunEnded());

    PopupGameResult* popup = WaitForResult();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ResultUiState(), RunEndResultUiState::RunFailed);
    ASSERT_EQ(popup->LootDisplayEntries().size(), 1u);
    EXPECT_EQ(popup->LootDisplayEntries()[0].Reward.CodeReward, "Coin");
    EXPECT_EQ(popup->LootDisplayEntries()[0].Reward.RewardValue, 0);
    EXPECT_FALSE(popup->runEndRewardAdsButton->GetNode().ActiveSelf());
    // A second end reported meanwhile changes nothing.
    run->TriggerWinGamePlayer();
    EXPECT_EQ(popup->ResultUiState(), RunEndResultUiState::RunFailed);
}

TEST_F(RunEnd, TheDebugWinKeyWinsTheRunOnlyBehindTheDeveloperSwitch) {
    ASSERT_NE(main, nullptr);
    ASSERT_FALSE(PopupManagerHUD::DebugKeysEnabled);
    const auto releaseB = [&] {
        events.GetInput().KeyDown('b');
        Frames(1);
        events.GetInput().KeyUp('b');
        Frames(1);
    };
    releaseB();
    EXPECT_FALSE(run->RunEnded());
    PopupManagerHUD::DebugKeysEnabled = true;
    releaseB();
    PopupManagerHUD::DebugKeysEnabled = false;
    EXPECT_TRUE(run->RunEnded());
}

TEST_F(RunEnd, ClearingTheBossRoomWinsAdvancesTheLevelAndReplayIsOfferedAgain) {
    ASSERT_NE(main, nullptr);
    const int worth = PackSkateboard();
    const int level = data->CurrentLevelInChapter;
    EXPECT_FALSE(run->CanWinGamePlay());
    run->MarkLayoutBossRoomClearedForRun();
    EXPECT_TRUE(run->BossRoomClearedThisRun());
    PopupGameResult* popup = WaitForResult(8);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(run->RunEnded());
    EXPECT_EQ(popup->ResultUiState(), RunEndResultUiState::BossDefeated);
    EXPECT_EQ(data->CurrentLevelInChapter, level + 1);
    EXPECT_EQ(popup->PendingRunEndCoins(), worth);
    // The progress names the level reached.
    EXPECT_EQ(popup->textCampaignProgress->Text(),
              CampaignSystem::Instance().GetProgressDisplayText() + " (<color=green>+1</color>)");
    EXPECT_NE(CampaignSystem::Instance().GetProgressDisplayText(),
              CampaignSystem::Instance().FormatChapterLevelProgressLabel("Chapter_Apartment", level));

    // A side-mode result hides replay on the cached popup; the next campaign result shows it again.
    popup->SetSideModeResult(true, "title", "details");
    EXPECT_FALSE(popup->replayButton->GetNode().ActiveSelf());
    EXPECT_TRUE(popup->RunEndCoinsCommitted()) << "a side-mode result commits nothing on leaving";
    popup->Hide(true);
    Frames(2);
    popup->Show(true);
    EXPECT_TRUE(popup->replayButton->GetNode().ActiveSelf());
}

// Home or a replay from the result: once the next screen stands, the heap's pages that the run and that screen left
// empty go back to the system, as a phone's allocator gives them back.
TEST_F(RunEnd, LeavingTheResultGivesTheHeapsEmptyPagesBackOnceTheNextScreenStands) {
    // Drawn on threads, as the game draws its pictures: the idle ones end as the pages go back.
    engine::render::PictureStore& pictures = engine::render::PictureStore::Main();
    struct WorkersAsBefore {
        engine::render::PictureStore& Store;
        int Threads = Store.Workers();
        ~WorkersAsBefore() { Store.SetWorkers(Threads); }
    } restore{pictures};
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "home");
        main = run->MainPlayer();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(run->CanPlayerExtract());
        run->TriggerPlayerExtract();
        PopupGameResult* popup = WaitForResult();
        ASSERT_NE(popup, nullptr);
        // Threads of their own, started afresh, draw what the next screen shows.
        pictures.SetWorkers(0);
        pictures.SetWorkers(2);
        ASSERT_EQ(pictures.WorkersRunning(), 2);
        const int before = platform::Device::FreePagesReturns();
        const int roomBefore = engine::render::SceneRenderer::FrameRoomGiveBacks();
        Frames(30);
        EXPECT_EQ(platform::Device::FreePagesReturns(), before) << "none while the result shows";
        engine::Ref<engine::Node> squad(main->GetNode());
        replay ? popup->OnBtnReplayClicked() : popup->OnBtnHomeClicked();
        Frames(1);
        // The room the building's frames took for their quads goes with it, before the pages do.
        EXPECT_EQ(engine::render::SceneRenderer::FrameRoomGiveBacks(), roomBefore + 1);
        // A replay takes the squad from its pool again at once.
        if (!replay) EXPECT_FALSE(squad && squad->ActiveInHierarchy()) << "the run's squad is back in its pool";
        EXPECT_EQ(run->IsPlaying(), replay);
        Frames(60);
        EXPECT_EQ(platform::Device::FreePagesReturns(), before) << "the next screen is still being shown";
        int frames = 0;
        for (; frames < 60 && platform::Device::FreePagesReturns() == before; ++frames)
            Frames(1);
        EXPECT_EQ(platform::Device::FreePagesReturns(), before + 1);
        // Those idle end as the pages go back, one still drawing once it is done.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pictures.WorkersRunning() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(pictures.WorkersRunning(), 0) << "the picture threads end as the pages go back";
        Frames(60 - frames);
        Frames(5 * 60);
        EXPECT_EQ(platform::Device::FreePagesReturns(), before + 1) << "once";
        if (!replay) run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    }
}

// Once the next screen stands, the pools keep as many copies as the run just ended had out at once: its building's
// rooms for the next one, and nothing that only an earlier run needed (which over many runs of buildings of every
// shape kept the most rooms of each kind that any building ever had).
TEST_F(RunEnd, AfterARunThePoolsKeepWhatThatRunNeeded) {
    constexpr const char* Crate = "Test/RunEnd/Crate";
    constexpr size_t CratesOfTheFirstRun = 30;
    engine::World::RegisterTemplate(Crate, [](engine::Node&) {});
    std::vector<engine::Node*> crates;
    for (size_t i = 0; i < CratesOfTheFirstRun; ++i)
        crates.push_back(Spawn(Crate, {}));
    for (engine::Node* crate : crates)
        Despawn(*crate);
    // The rooms parked in their pools, every kind together.
    auto parkedRooms = [] {
        size_t parked = 0;
        const engine::Node& pools = PoolManager::Instance().GetNode();
        for (size_t i = 0; i < pools.ChildCount(); ++i)
            if (pools.Child(i).Name().starts_with("Room_")) parked += pools.Child(i).ChildCount();
        return parked;
    };
    // Home from the result, or played again: then at once where the replay button's search ends, with the last
    // run's squad still there.
    auto endRun = [&](bool playAgain) {
        main = run->MainPlayer();
        ASSERT_NE(main, nullptr);
        run->TriggerPlayerExtract();
        PopupGameResult* popup = WaitForResult();
        ASSERT_NE(popup, nullptr);
        if (!playAgain) {
            popup->OnBtnHomeClicked();
            Run(3);
            return;
        }
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
        ASSERT_TRUE(run->IsPlaying());
        Run(0.1);
    };
    auto goHome = [&] { endRun(false); };
    const size_t firstRooms = MapManager::Instance()->AllRoomMaps().size();
    ASSERT_GT(firstRooms, 0u);
    goHome();
    engine::Node* parkedCrates = PoolManager::Instance().GetNode().Find("Crate");
    ASSERT_NE(parkedCrates, nullptr);
    EXPECT_EQ(parkedCrates->ChildCount(), CratesOfTheFirstRun) << "the run that had them out keeps them";
    EXPECT_GE(parkedRooms(), firstRooms);

    run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    const size_t secondRooms = MapManager::Instance()->AllRoomMaps().size();
    ASSERT_GT(secondRooms, 0u);
    goHome();
    EXPECT_EQ(parkedCrates->ChildCount(), 0u) << "the last run had none out";
    EXPECT_GE(parkedRooms(), secondRooms) << "the last building's rooms wait for the next one";
    EXPECT_LE(parkedRooms(), std::max(firstRooms, secondRooms));

    // Played again from the result: the trim comes as the next run starts, for the run just ended alone.
    auto playAgain = [&] { endRun(true); };
    run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    for (engine::Node*& crate : crates)
        crate = Spawn(Crate, {});
    for (engine::Node* crate : crates)
        Despawn(*crate);
    playAgain();
    EXPECT_EQ(parkedCrates->ChildCount(), CratesOfTheFirstRun) << "the run just ended had them out";
    playAgain();
    EXPECT_EQ(parkedCrates->ChildCount(), 0u) << "the run just ended had none out, the one before it all";
}

// The player back home taps Play before the home screen's trim of the pools has come (a second and a half): through
// the search, which builds the building and warms its enemies meanwhile, or straight into the run. The last run's
// trim comes as that preparation begins, so the pools end the next run keeping what it needed, its warmed enemies
// included, and nothing that only the run before it had out.
TEST_F(RunEnd, PlayTappedSoonAfterHomeTrimsThePoolsBeforeTheNextBuildingIsMade) {
    constexpr const char* Crate = "Test/RunEnd/Crate";
    constexpr int Crates = 30;
    engine::World::RegisterTemplate(Crate, [](engine::Node&) {});
    RegisterMatchingViews();
    const auto tap = [&](engine::Node& node) {
        const auto corners = engine::ui::RectTransform::Of(node).WorldCorners();
        const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        events.GetInput().PointerDown(engine::input::MousePointerId, at);
        events.GetInput().PointerUp(engine::input::MousePointerId, at);
        Frames(1);
    };
    const auto extractAndGoHome = [&] {
        main = run->MainPlayer();
        ASSERT_NE(main, nullptr);
        run->TriggerPlayerExtract();
        PopupGameResult* popup = WaitForResult();
        ASSERT_NE(popup, nullptr);
        tap(popup->homeButton->GetNode());
        ASSERT_FALSE(run->IsPlaying());
    };
    // What each pool holds parked, in the order the pools were made.
    const auto parked = [] {
        std::vector<size_t> counts;
        const engine::Node& pools = PoolManager::Instance().GetNode();
        for (size_t i = 0; i < pools.ChildCount(); ++i)
            counts.push_back(pools.Child(i).ChildCount());
        return counts;
    };
    for (const bool search : {true, false}) {
        SCOPED_TRACE(search ? "through the search" : "straight into the run");
        auto config = std::make_shared<MatchingPlayerConfig>(MatchingPlayerModule::Config());
        config->enabled = search;
        // A quick search, whose building is up before the home screen's trim would come.
        config->introCurtainDuration = config->introViewFadeDuration = 0.1f;
        config->mapPreloadMaxMsPerFrame = 1000;
        config->searchDelayMin = config->searchDelayMax = 3;
        MatchingPlayerModule::SetConfig(config);
        if (!run->IsPlaying()) run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
        std::vector<engine::Node*> crates;
        for (int i = 0; i < Crates; ++i)
            crates.push_back(Spawn(Crate, {}));
        for (engine::Node* crate : crates)
            Despawn(*crate);

        ASSERT_NO_FATAL_FAILURE(extractAndGoHome());
        int frames = 1;
        Run(0.2);
        frames += 12;
        const std::vector<size_t> atHome = parked();
        auto* home = ScreenManagerHUD::Instance()->GetHUD<HUDMainGame>();
        ASSERT_TRUE(home && home->IsShowing());
        tap(home->StartBattleButton->GetNode());
        ++frames;
        std::vector<size_t> prepared;
        for (; frames < 8 * 60 && !run->IsPlaying(); ++frames) {
            if (prepared.empty() && run->IsBattleMapPreloaded()) {
                EXPECT_LT(frames, 90) << "the building stands before the home screen's trim would have come";
                prepared = parked();
            }
            Frames(1);
        }
        ASSERT_TRUE(run->IsPlaying());
        if (prepared.empty()) prepared = parked();
        // Played past the moment the home screen's trim would have come.
        Run(2);

        ASSERT_NO_FATAL_FAILURE(extractAndGoHome());
        Run(3);
        const std::vector<size_t> after = parked();
        ASSERT_GE(after.size(), prepared.size());
        EXPECT_EQ(PoolManager::Instance().GetNode().Find("Crate")->ChildCount(), 0u)
            << "only the run before had crates out";
        // The pools that this run's preparation grew (its warmed enemies, parked) keep as much for the next run.
        int grown = 0;
        for (size_t i = 0; i < prepared.size(); ++i) {
            if (prepared[i] <= (i < atHome.size() ? atHome[i] : 0)) continue;
            ++grown;
            EXPECT_GE(after[i], prepared[i]) << PoolManager::Instance().GetNode().Child(i).Name();
        }
        // The first building with a boss room: the search warms its boss.
        if (search) EXPECT_GT(grown, 0);
    }
    MatchingPlayerModule::SetConfig(nullptr);
}

// The Blueprint Farm's own end, here on a campaign building: the loss is settled as it happens and holds on the lose
// sound, then the fragments leave the bag one after another and the result names the stage and the blueprints.
TEST_F(RunEnd, ALostBlueprintFarmSettlesAtOnceHoldsOnItsLossAndSellsItsFragmentsOneByOne) {
    ASSERT_NE(main, nullptr);
    world.ActiveScene().CreateNode("Sound").Add<SoundManager>();
    std::vector<SoundFXID> heard;
    const auto token = SoundManager::OnSoundFXRequested.Add([&](SoundFXID id) { heard.push_back(id); });
    SideModeRunState::Begin({SideModeType::FarmBP, 2}, nullptr);
    PackSkateboard();
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    BattleBagGridRef grid = bags->GetGridForPlayer(main);
    // Worth 1 and 3 with the default tier values.
    int packed = 0;
    for (auto [id, level] : {std::pair{"FragmentWeapon", 1}, std::pair{"FragmentRandom", 2}}) {
        bool placed = false;
        for (int y = 0; y < grid->Data().gridHeight && !placed; ++y)
            for (int x = 0; x < grid->Data().gridWidth && !placed; ++x)
                placed = grid->TryPlace(std::make_shared<BattleBagItemData>(id, BagCell{x, y}, 0, level));
        packed += placed ? 1 : 0;
    }
    ASSERT_EQ(packed, 2);
    auto fragmentsInBag = [&] {
        int count = 0;
        for (const auto& item : bags->GetBagDataForPlayer(main)->items)
            if (item && item->Config() && item->Config()->IsBlueprintFragment()) ++count;
        return count;
    };
    auto blueprints = [&] {
        float total = 0;
        for (int type = 0; type < 6; ++type)
            total += model->GetBlueprintAmount(static_cast<EquipmentType>(type));
        return total;
    };
    const float before = blueprints();

    run->EndSideModeRun(false);
    EXPECT_FLOAT_EQ(blueprints() - before, 4) << "settled as the run ends";
    Frames(1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), SoundFXID::SOUND_FX_Lose), 1);
    Frames(45);
    EXPECT_EQ(fragmentsInBag(), 2) << "the loss is held a second before the sale";
    EXPECT_FALSE(PopupManagerHUD::Instance()->IsHUDShowing(PopupBattleBag::HudName));

    std::vector<int> seen;
    for (int i = 0; i < 6 * 60 && !Result(); ++i) {
        if (seen.empty() || seen.back() != fragmentsInBag()) seen.push_back(fragmentsInBag());
        Frames(1);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0})) << "one fragment at a time";
    EXPECT_FLOAT_EQ(blueprints() - before, 4) << "the sale grants nothing more";
    PopupGameResult* popup = Result();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->messageText->Text(), "<color=#FF0000>DEFEATED!</color>");
    EXPECT_EQ(popup->detailsText->Text(), "Blueprint Farm - Stage 2\n+4 Blueprint");
    EXPECT_FALSE(bags->GetBagDataForPlayer(main)->items.empty()) << "what is not a fragment stays in the bag";
    EXPECT_EQ(PopupGameResult::FarmBPResultTitle(true), "<color=#FFA500>ESCAPED!</color>");
    // The mode's own emblem and line head the result, not a campaign one, nor none at all.
    ASSERT_TRUE(popup->stateBPModeLose && popup->stateBPModeLoseSubtitleText);
    EXPECT_TRUE(popup->stateBPModeLose->ActiveInHierarchy());
    EXPECT_TRUE(popup->stateBPModeLoseSubtitleText->GetNode().ActiveInHierarchy());
    for (const auto* campaign : {&popup->stateRunFailed, &popup->stateBossDefeated, &popup->stateBPModeWin})
        EXPECT_FALSE((*campaign)->ActiveInHierarchy());
    SoundManager::OnSoundFXRequested.Remove(token);
    SideModeRunState::Clear();
}

// How a side-mode run ends and how the game is then ended, in the first frames of the run's end presentation.
struct SideModeRunEnding {
    SideModeType mode;
    bool won;
    bool quit;
};

// A side-mode run with its stage paid for as the start button pays it, on the run controller's building.
class RunEndSideMode : public RunEnd, public ::testing::WithParamInterface<SideModeRunEnding> {
protected:
    static constexpr std::string_view BP = SideModePlayFlow::FarmBPCode;
    static constexpr std::string_view Gold = SideModePlayFlow::FarmGoldCode;

    RunEndSideMode() {
        const std::string catalogue = engine::Format(
            R"({{"{0}": {{"Order": 1, "TicketCost": 1, "LoopStages": true, "Stages": {{"1": {{}}, "2": {{}}}}}},
                 "{1}": {{"Order": 2, "TicketCost": 1, "Stages": {{"1": {{}}}}}}}})",
            BP, Gold);
        const std::string tickets = engine::Format(
            R"({{"SideModeTicket_{0}": {{"SideModeCode": "{0}", "MaxCap": 5, "DailyAmount": 3}},
                 "SideModeTicket_{1}": {{"SideModeCode": "{1}", "MaxCap": 5, "DailyAmount": 3}}}})",
            BP, Gold);
        ConfigManager::SetSideModeConfigs(testing::ParseDocument<ConfigDict<SideModeConfig>>(catalogue));
        ConfigManager::SetSideModeTicketConfigs(testing::ParseDocument<ConfigDict<SideModeTicketConfig>>(tickets));
        FeatureUnlockSystem::PersistUnlockedFeature(GameFeatureIds::SideMode);
        SideModeTicketSystem::Initialize();
        SideModeSystem::Initialize();
        RegisterSideModeViews();
    }
    ~RunEndSideMode() override {
        SideModeRunState::Clear();
        SideModeSystem::Reset();
        SideModeTicketSystem::Reset();
        ConfigManager::SetSideModeConfigs(nullptr);
        ConfigManager::SetSideModeTicketConfigs(nullptr);
    }
    // The stage begun, its ticket spent; its end reports back to the play flow as a started run does.
    int Begin(std::string_view code, SideModeType mode) {
        SideModeTicketSystem::AddTicket(std::string("SideModeTicket_").append(code), 1);
        int stage = 0;
        EXPECT_EQ(SideModeSystem::TryStartStage(code, stage), SideModeStartResult::Success);
        const std::string key(code);
        SideModeRunState::Begin({mode, stage}, [key, stage](std::shared_ptr<SideModeRunResult> result) {
            SideModePlayFlow::OnRunFinished(key, stage, result);
        });
        return stage;
    }
    void PackFragment(const char* id, int level) {
        BattleBagGridRef grid = BattleBagManager::ExistingInstance()->GetGridForPlayer(main);
        bool placed = false;
        for (int y = 0; y < grid->Data().gridHeight && !placed; ++y)
            for (int x = 0; x < grid->Data().gridWidth && !placed; ++x)
                placed = grid->TryPlace(std::make_shared<BattleBagItemData>(id, BagCell{x, y}, 0, level));
        ASSERT_TRUE(placed);
    }
    void LoseTheBattle() {
        auto& enemies = world.ActiveScene().CreateNode("Enemies").Add<GroupUnit>();
        BattleInstance battle;
        battle.GroupUnitA = engine::Ref<GroupUnit>(*main);
        battle.GroupUnitB = engine::Ref<GroupUnit>(enemies);
        run->TryNotifyLoseFromBattle(battle, &enemies);
    }
};

// A side-mode run is settled as it ends, not after the coins fly to the counter, the exit's label, the loss's hold or
// the fragment sale: the game sent to the background (after a lost focus) or quit in the first frames after the end
// has the run's gold or blueprints, its exit loot and the stage played for its ticket in the saved profile, once;
// the presentation then pays nothing more and the result shows what was paid.
TEST_P(RunEndSideMode, ARunEndedThenLeftKeepsItsSettlementOnce) {
    ASSERT_NE(main, nullptr);
    const SideModeRunEnding ending = GetParam();
    const bool gold = ending.mode == SideModeType::FarmGold;
    const std::string_view code = gold ? Gold : BP;
    const int stage = Begin(code, ending.mode);
    ASSERT_EQ(stage, 1);
    const float coins = Coins();
    const float blueprints = Blueprints();
    const float gems = model->GetResourceValue(GameResourceType::Gem);
    int earned = 0;
    if (gold) {
        FarmGoldRun::Prepare(std::make_shared<SideModeFarmGoldConfig>());
        FarmGoldHud::Show(10);
        for (const float hit : {12.25f, 13.5f})
            FarmGoldRun::HandleImmortalDamaged(nullptr, hit, false, {});
        earned = 25;
    } else {
        // Worth 1 and 3 with the default tier values; the stage's exit pays 5 gems when the run is won.
        PackFragment("FragmentWeapon", 1);
        PackFragment("FragmentRandom", 2);
        auto source = std::make_shared<FarmBPStageConfig>();
        source->GemAtExit = 5;
        std::string error;
        FarmBPRun::Prepare(SideModeFarmBPConfig{}, FarmBPResolvedStage{1, 1, source, 1}, 7, error);
        earned = 4;
    }
    const int exitGems = !gold && ending.won ? 5 : 0;
    if (ending.won)
        run->EndSideModeRun(true);
    else
        LoseTheBattle();
    ASSERT_TRUE(run->RunEnded());

    const auto expectSettled = [&](const char* after) {
        const engine::json::Value saved = SaveFile();
        const engine::json::View profile = FindRecordWith(saved, "CurrentLevelInChapter");
        ASSERT_TRUE(profile.Present());
        EXPECT_EQ(profile.Find("Coin").Find("Value").Number(), coins + (gold ? earned : 0)) << after;
        EXPECT_EQ(profile.Find("Gem").Find("Value").Number(), gems + exitGems) << after;
        const engine::json::View amounts = profile.Find("GearBlueprints").Find("Amounts");
        double inFile = 0;
        for (size_t i = 0; i < amounts.Size(); ++i)
            inFile += amounts.At(i).Number();
        EXPECT_EQ(inFile, blueprints + (gold ? 0 : earned)) << after;
        const engine::json::View progress = FindRecordWith(saved, code).Find(code);
        ASSERT_TRUE(progress.Find("PlayingStage").Present()) << after;
        EXPECT_EQ(progress.Find("PlayingStage").Int(), 0) << "the stage played is completed, " << after;
        EXPECT_EQ(progress.Find("PlayCount").Int(), 1) << after;
        EXPECT_EQ(progress.Find("WinCount").Int(), ending.won || gold ? 1 : 0) << after;
        if (gold)
            EXPECT_EQ(progress.Find("BestCoin").Int(), earned) << after;
        else
            EXPECT_EQ(progress.Find("BestBlueprintByStage").Find("1").Int(), earned) << after;
    };
    Frames(2);
    if (ending.quit) {
        world.Shutdown(true);
        expectSettled("a quit");
        return;
    }
    world.SetFocused(false);
    expectSettled("a lost focus");
    world.SetPaused(true);
    expectSettled("the background");
    world.SetPaused(false);
    world.SetFocused(true);

    PopupGameResult* popup = WaitForResult(10);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Coins() - coins, gold ? earned : 0) << "paid no second time";
    EXPECT_EQ(Blueprints() - blueprints, gold ? 0 : earned);
    EXPECT_EQ(model->GetResourceValue(GameResourceType::Gem) - gems, exitGems);
    EXPECT_EQ(SideModeSystem::GetWinCount(code), ending.won || gold ? 1 : 0) << "completed once";
    if (gold) {
        EXPECT_EQ(popup->detailsText->Text(),
                  "Earned " + Extensions_Number::FormatGold(earned) + " <sprite name=Coin>");
    } else {
        std::string details = engine::Format("Blueprint Farm - Stage {0}\n+{1} Blueprint", stage, earned);
        if (ending.won) details += "  " + FarmBPRun::FormatExitLootText();
        EXPECT_EQ(popup->detailsText->Text(), details);
    }
    expectSettled("the result");
    popup->OnBtnBackClicked();
    EXPECT_EQ(SideModeSystem::GetWinCount(code), ending.won || gold ? 1 : 0) << "the way home settles nothing again";
    expectSettled("the way home");
}

INSTANTIATE_TEST_SUITE_P(, RunEndSideMode,
                         ::testing::Values(SideModeRunEnding{SideModeType::FarmGold, false, false},
                                           SideModeRunEnding{SideModeType::FarmGold, false, true},
                                           SideModeRunEnding{SideModeType::FarmBP, true, false},
                                           SideModeRunEnding{SideModeType::FarmBP, true, true},
                                           SideModeRunEnding{SideModeType::FarmBP, false, false},
                                           SideModeRunEnding{SideModeType::FarmBP, false, true}),
                         [](const ::testing::TestParamInfo<SideModeRunEnding>& info) {
                             const SideModeRunEnding& e = info.param;
                             return std::string(e.mode == SideModeType::FarmGold ? "GoldFarm" : "BlueprintFarm") +
                                    (e.won ? "Won" : "Lost") + (e.quit ? "ThenQuit" : "ThenBackground");
                         });

// A level with a boss: its generated building gets a boss room, which the map marks.
class RunEndWithBoss : public RunEnd {
protected:
    RunEndWithBoss() : RunEnd("Enemy_Boss") {}
};

TEST_F(RunEndWithBoss, BeatingTheEnemiesOfTheMarkedBossRoomWinsTheRun) {
    ASSERT_NE(main, nullptr);
    // The first level's building is generated: its boss room is the one the map marks, not one of the layout's.
    RoomMap* boss = BossRoomRunState::BossRoom();
    ASSERT_NE(boss, nullptr);
    RoomMap* other = nullptr;
    for (const auto& room : map->AllRoomMaps())
        if (room && room.Get() != boss) other = room.Get();
    ASSERT_NE(other, nullptr);
    run->TryMarkLayoutBossRoomClearedFromMainPveWin(main, other);
    EXPECT_FALSE(run->BossRoomClearedThisRun()) << "another room's fight wins nothing";
    run->TryMarkLayoutBossRoomClearedFromMainPveWin(main, boss);
    EXPECT_TRUE(run->BossRoomClearedThisRun());
    PopupGameResult* popup = WaitForResult(8);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ResultUiState(), RunEndResultUiState::BossDefeated);
}

TEST_F(RunEnd, TheClaimMakesTheCoinsDoubleOnce) {
    ASSERT_NE(main, nullptr);
    // The doubled reward opens with the first level here, and a skip-ads ticket pays for it.
    ConfigManager::CampaignConfig()->Chapters["Chapter_Apartment"].UnlockFeatures.push_back("IAA_EndGameClaimX2");
    data->SkipAdsTicket.Value = 2;
    const int worth = PackSkateboard();
    world.ActiveScene().CreateNode("FirebaseManager").Add<FirebaseManager>();
    platform::vendors::GameAnalytics::ClearRecent();
    const float before = Coins();
    const int earned = PlayerStatistics::GetStatistic("Earn_Coins");
    run->TriggerPlayerExtract();
    PopupGameResult* popup = WaitForResult();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->CanShowRunEndClaimRewardButton());
    // The button on show is reported under this result's placement, once.
    auto shownPlacements = [] {
        std::vector<std::string> placements;
        for (const auto& event : platform::vendors::GameAnalytics::Recent())
            if (event.Name == "ads_show")
                for (const auto& [key, value] : event.Parameters)
                    if (key == "placement") placements.push_back(value);
        return placements;
    };
    EXPECT_EQ(shownPlacements(), std::vector<std::string>{"claimx2_retreat"});
    EXPECT_TRUE(popup->runEndRewardAdsButton->GetNode().ActiveSelf());
    EXPECT_EQ(popup->runEndRewardAdsButtonText->Text(), "Claim x2");
    EXPECT_EQ(Coins() - before, worth) << "the base is paid with the result";

    popup->OnBtnRunEndRewardAdsClicked();
    EXPECT_EQ(PlayerStatistics::GetStatistic("Earn_Coins") - earned, 2 * worth);
    EXPECT_EQ(Coins() - before, 2 * worth);
    EXPECT_EQ(data->SkipAdsTicket.Value, 1);
    EXPECT_TRUE(popup->RunEndRewardAdsUsed());
    EXPECT_FALSE(run->IsPlaying()) << "the claim leaves for home";
    popup->OnBtnRunEndRewardAdsClicked();
    popup->OnBtnHomeClicked();
    popup->OnBtnReplayClicked();
    EXPECT_EQ(Coins() - before, 2 * worth);
    EXPECT_EQ(data->SkipAdsTicket.Value, 1);
    EXPECT_EQ(shownPlacements(), std::vector<std::string>{"claimx2_retreat"});
}

TEST_F(RunEnd, AfterHomeTheClaimPaysNothing) {
    ASSERT_NE(main, nullptr);
    ConfigManager::CampaignConfig()->Chapters["Chapter_Apartment"].UnlockFeatures.push_back("IAA_EndGameClaimX2");
    data->SkipAdsTicket.Value = 1;
    const int worth = PackSkateboard();
    const float before = Coins();
    run->TriggerPlayerExtract();
    PopupGameResult* popup = WaitForResult();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->CanShowRunEndClaimRewardButton());
    popup->OnBtnHomeClicked();
    EXPECT_FALSE(popup->CanShowRunEndClaimRewardButton());
    popup->OnBtnRunEndRewardAdsClicked();
    EXPECT_EQ(Coins() - before, worth);
    EXPECT_EQ(data->SkipAdsTicket.Value, 1);
}

TEST_F(RunEnd, AWinLandsTheEscapeHelicopterOnTheRoofAndGoingHomeSendsItBack) {
    ASSERT_NE(main, nullptr);
    engine::ClipLibrary::Main().SetReader(
        [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    RunEffectTemplates::Register();
    run->helicopterPrefab = std::string(RunEffectTemplates::Helicopter);
    run->MarkLayoutBossRoomClearedForRun();
    for (int i = 0; i < 120 && !run->helicopter; ++i)
        Frames(1);
    Helicopter* helicopter = run->helicopter.Get();
    ASSERT_NE(helicopter, nullptr);
    const glm::vec3 roof = run->ResolveWinEscapeSpawnWorld();
    EXPECT_LT(glm::distance(helicopter->GetNode().WorldPosition(), roof), 1e-3f);
    engine::Node* visual = helicopter->visualRoot.Get();
    ASSERT_NE(visual, nullptr);
    EXPECT_GT(visual->LocalPosition().y, 1.0f) << "it comes down from the sky";
    ASSERT_NE(helicopter->bodyAnimator.Get(), nullptr);
    EXPECT_TRUE(helicopter->bodyAnimator->Playing());
    Frames(3 * 60);
    EXPECT_NEAR(visual->LocalPosition().y, 0.2f, 1e-3f) << "landed on the roof before the bag opens";

    engine::Ref<engine::Node> node(helicopter->GetNode());
    PopupGameResult* popup = WaitForResult(8);
    ASSERT_NE(popup, nullptr);
    popup->OnBtnHomeClicked();
    EXPECT_FALSE(run->helicopter);
    EXPECT_FALSE(node && node->ActiveSelf()) << "back in its pool";
}

// A phone sends the game to the background before it ends it, and a player quits: the saves of a lost focus, the
// background and the quit come between the win and its result. Ended after any of them, the game finds the run to
// continue and nothing of its end granted; once the result shows, the file holds the level, the bag's chest and
// coins and no run, whatever saves come after.
TEST_F(RunEnd, SavesBetweenAWinAndItsResultKeepTheRunAndTheResultsSaveKeepsItsGainsAndCoins) {
    ASSERT_NE(main, nullptr);
    const int worth = PackSkateboard();
    ASSERT_TRUE(PackChest());
    const int level = data->CurrentLevelInChapter;
    const float coins = Coins();
    ASSERT_TRUE(FindRecordWith(SaveFile(), "CurrentLevelInChapter").Find("InProgressRun").IsObject())
        << "the run's entry checkpoint";
    run->MarkLayoutBossRoomClearedForRun();
    for (int i = 0; i < 8 * 60 && !PopupManagerHUD::Instance()->IsHUDShowing(PopupBattleBag::HudName); ++i)
        Frames(1);
    ASSERT_TRUE(PopupManagerHUD::Instance()->IsHUDShowing(PopupBattleBag::HudName)) << "the bag pays out";
    ASSERT_TRUE(run->RunEnded());
    const auto expectRunToContinue = [&](const char* after) {
        const engine::json::Value saved = SaveFile();
        const engine::json::View profile = FindRecordWith(saved, "CurrentLevelInChapter");
        ASSERT_TRUE(profile.Present());
        EXPECT_TRUE(profile.Find("InProgressRun").Find("HasUnfinishedRun").Bool()) << after;
        EXPECT_EQ(profile.Find("CurrentLevelInChapter").Int(), level) << after;
        EXPECT_TRUE(profile.Find("battleChestSlots").At(0).Find("ChestType").IsNull()) << after;
        EXPECT_EQ(profile.Find("Coin").Find("Value").Number(), coins) << after;
    };
    world.SetFocused(false);
    expectRunToContinue("a lost focus");
    world.SetPaused(true);
    expectRunToContinue("the background");
    world.SetPaused(false);
    world.SetFocused(true);
    GameManager::Instance()->SaveGameNow();
    expectRunToContinue("a save of the game's own");

    PopupGameResult* popup = WaitForResult(8);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->RunEndCoinsCommitted()) << "the coins shown as kept are the player's";
    for (const bool background : {false, true}) {
        if (background) world.SetPaused(true);
        const engine::json::Value saved = SaveFile();
        const engine::json::View profile = FindRecordWith(saved, "CurrentLevelInChapter");
        ASSERT_TRUE(profile.Present());
        EXPECT_EQ(profile.Find("CurrentLevelInChapter").Int(), level + 1);
        EXPECT_EQ(profile.Find("battleChestSlots").At(0).Find("ChestType").String(), "SILVER");
        EXPECT_EQ(profile.Find("Coin").Find("Value").Number(), coins + worth);
        EXPECT_TRUE(profile.Find("InProgressRun").IsNull()) << "and no run to continue";
    }
    world.SetPaused(false);
}

// A defeat is final from its own save, so what it keeps goes into that save: ended while the bag pays out, after a
// lost focus, the background or a save of the game's own, the game finds the salvage paid (the bag's coins, the
// blueprints its coin item rolled and its chest) and no run to continue; the bag's presentation and the result then
// grant nothing more, and the doubled claim adds only the rest of the coins.
TEST_F(RunEnd, ADefeatsSaveKeepsItsSalvageAndTheResultPaysItOnce) {
    ASSERT_NE(main, nullptr);
    ConfigManager::CampaignConfig()->Chapters["Chapter_Apartment"].UnlockFeatures.push_back("IAA_EndGameClaimX2");
    data->SkipAdsTicket.Value = 1;
    SkateboardsRollTheirBlueprints();
    const int worth = PackSkateboard();
    ASSERT_GT(worth, 0);
    ASSERT_TRUE(PackChest());
    const float coins = Coins();
    const float blueprints = Blueprints();
    const int earned = PlayerStatistics::GetStatistic("Earn_Coins");
    const int pickups = PlayerStatistics::GetStatistic("EarnItem_Skateboard");
    ASSERT_TRUE(FindRecordWith(SaveFile(), "CurrentLevelInChapter").Find("InProgressRun").IsObject())
        << "the run's entry checkpoint";
    LoseAFight();
    EXPECT_EQ(Blueprints(), blueprints) << "the skateboard rolls its blueprints as the bag pays it out";
    float rolled = blueprints;
    const auto expectSalvageKept = [&](const char* after) {
        const engine::json::Value saved = SaveFile();
        const engine::json::View profile = FindRecordWith(saved, "CurrentLevelInChapter");
        ASSERT_TRUE(profile.Present());
        EXPECT_EQ(profile.Find("Coin").Find("Value").Number(), coins + worth) << after;
        const engine::json::View amounts = profile.Find("GearBlueprints").Find("Amounts");
        double inFile = 0;
        for (size_t i = 0; i < amounts.Size(); ++i)
            inFile += amounts.At(i).Number();
        EXPECT_EQ(inFile, rolled) << after;
        EXPECT_EQ(profile.Find("battleChestSlots").At(0).Find("ChestType").String(), "SILVER") << after;
        EXPECT_TRUE(profile.Find("battleChestSlots").At(1).Find("ChestType").IsNull()) << "one chest, " << after;
        EXPECT_TRUE(profile.Find("InProgressRun").IsNull()) << "the defeat stays a defeat, " << after;
    };
    expectSalvageKept("the defeat's save");
    for (int i = 0; i < 3 * 60 && !PopupManagerHUD::Instance()->IsHUDShowing(PopupBattleBag::HudName); ++i)
        Frames(1);
    ASSERT_TRUE(PopupManagerHUD::Instance()->IsHUDShowing(PopupBattleBag::HudName)) << "the bag pays out";
    world.SetFocused(false);
    expectSalvageKept("a lost focus");
    world.SetPaused(true);
    expectSalvageKept("the background");
    world.SetPaused(false);
    world.SetFocused(true);
    GameManager::Instance()->SaveGameNow();
    expectSalvageKept("a save of the game's own");

    PopupGameResult* popup = WaitForResult();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ResultUiState(), RunEndResultUiState::RunFailed);
    EXPECT_EQ(popup->PendingRunEndCoins(), worth) << "the result shows the salvage";
    EXPECT_EQ(Coins() - coins, worth) << "and pays it no second time";
    rolled = Blueprints();
    EXPECT_GT(rolled, blueprints) << "the skateboard's blueprints";
    EXPECT_EQ(RunEndGrantedRewards::GetGrantedBlueprintTotal(), rolled - blueprints);
    EXPECT_EQ(PlayerStatistics::GetStatistic("EarnItem_Skateboard") - pickups, 1) << "the pickup counted once";
    expectSalvageKept("the result's save");
    ASSERT_TRUE(popup->CanShowRunEndClaimRewardButton());
    popup->OnBtnRunEndRewardAdsClicked();
    EXPECT_EQ(Coins() - coins, 2 * worth) << "the claim doubles the salvage once";
    EXPECT_EQ(PlayerStatistics::GetStatistic("Earn_Coins") - earned, 2 * worth);
    popup->OnBtnHomeClicked();
    EXPECT_EQ(Coins() - coins, 2 * worth);
}

// Without its bag on the screen the defeat still pays the bag's coins, and rolls no item's blueprints.
TEST_F(RunEnd, ADefeatWhoseBagCannotShowPaysItsCoinsAndRollsNoBlueprints) {
    ASSERT_NE(main, nullptr);
    SkateboardsRollTheirBlueprints();
    const int worth = PackSkateboard();
    ASSERT_GT(worth, 0);
    const float coins = Coins();
    const float blueprints = Blueprints();
    const std::string bagPath = std::string(PopupManagerHUD::TemplateFolder) + PopupBattleBag::HudName;
    const engine::TemplateBuilder bag = engine::World::FindTemplate(bagPath);
    engine::World::RegisterTemplate(bagPath, [](engine::Node&) {});
    LoseAFight();
    PopupGameResult* popup = WaitForResult();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Can't load HUD: HUD/PopupBattleBag"));
    EXPECT_EQ(popup->PendingRunEndCoins(), worth);
    EXPECT_EQ(Coins() - coins, worth);
    EXPECT_EQ(Blueprints(), blueprints);
    popup->OnBtnHomeClicked();
    EXPECT_EQ(Coins() - coins, worth);
    engine::World::RegisterTemplate(bagPath, bag);
}

TEST_F(RunEnd, ADefeatQuitWhileTheBagPaysOutKeepsItsSalvage) {
    ASSERT_NE(main, nullptr);
    const int worth = PackSkateboard();
    const float coins = Coins();
    LoseAFight();
    WaitForTheBag();
    ASSERT_TRUE(PopupManagerHUD::Instance()->IsHUDShowing(PopupBattleBag::HudName));
    world.Shutdown(true);
    const engine::json::Value saved = SaveFile();
    const engine::json::View profile = FindRecordWith(saved, "CurrentLevelInChapter");
    ASSERT_TRUE(profile.Present());
    EXPECT_EQ(profile.Find("Coin").Find("Value").Number(), coins + worth);
    EXPECT_TRUE(profile.Find("InProgressRun").IsNull());
}

// The salvage that a defeat's own save pays counts for the chapter's coin mission in that same save: sent to the
// background and killed while the bag pays out, the game has the coins and their count alike; the result counts them
// no second time.
TEST_F(RunEnd, ADefeatsSalvageCountsForTheChaptersCoinsWithItsOwnSaveAndOnce) {
    ASSERT_NE(main, nullptr);
    const int worth = PackSkateboard();
    ASSERT_GT(worth, 0);
    const std::string chapter = CampaignSessionSystem::ToChapterKey("Chapter_Apartment");
    const int32_t counted = ChapterPlayerStatistics::GetStatistic(chapter, PlayerStatistics::Earn_Coins);
    // Every chapter's coin count that the save file holds, together.
    const auto countedInFile = [] {
        std::function<double(engine::json::View)> sum = [&](engine::json::View value) {
            double total = 0;
            if (value.IsObject())
                if (engine::json::View statistics = value.Find("ChapterStatistics"); statistics.IsObject())
                    total += statistics.Find(PlayerStatistics::Earn_Coins).Number();
            for (size_t i = 0; i < value.Size(); ++i)
                total += sum(value.At(i));
            return total;
        };
        return sum(SaveFile().Read());
    };
    const double countedBefore = countedInFile();
    LoseAFight();
    WaitForTheBag();
    ASSERT_TRUE(PopupManagerHUD::Instance()->IsHUDShowing(PopupBattleBag::HudName)) << "the bag pays out";
    world.SetFocused(false);
    world.SetPaused(true);
    EXPECT_EQ(countedInFile(), countedBefore + worth) << "the background's save counts the salvage it holds";
    world.SetPaused(false);
    world.SetFocused(true);

    PopupGameResult* popup = WaitForResult();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PendingRunEndCoins(), worth);
    EXPECT_EQ(ChapterPlayerStatistics::GetStatistic(chapter, PlayerStatistics::Earn_Coins), counted + worth)
        << "counted once";
    popup->OnBtnHomeClicked();
    EXPECT_EQ(ChapterPlayerStatistics::GetStatistic(chapter, PlayerStatistics::Earn_Coins), counted + worth);
    EXPECT_EQ(countedInFile(), countedBefore + worth);
}

TEST_F(RunEnd, ADefeatShowsTheSalvageTooltipOverTheBag) {
    ASSERT_NE(main, nullptr);
    PackSkateboard();
    LoseAFight();
    PopupBattleBag* bag = nullptr;
    for (int i = 0; i < 3 * 60 && !bag; ++i) {
        Frames(1);
        auto* shown = PopupManagerHUD::Instance()->GetHUD<PopupBattleBag>();
        if (shown && shown->IsShowing()) bag = shown;
    }
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(bag->textDescriptionUp.Get(), nullptr);
    EXPECT_TRUE(bag->textDescriptionUp->GetNode().ActiveSelf());
    EXPECT_EQ(bag->textDescriptionUp->Text(), Loc::Get("battlebag_tooltip_lose"));
    ASSERT_NE(WaitForResult(), nullptr);
}

TEST_F(RunEnd, ARunLostToARoomEnemyLeavesTheEnemyPowerAloneOneLostToTheRivalRaisesIt) {
    struct Case {
        bool lostToRival;
        float power;
    };
    for (const Case c : {Case{false, 1.0f}, Case{true, 1.1f}}) {
        SCOPED_TRACE(c.lostToRival);
        if (!run->IsPlaying()) {
            data->Energy = 100;
            run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
            main = run->MainPlayer();
        }
        ASSERT_NE(main, nullptr);
        data->PowerEnemyDynamic = 1;
        // Two quick wins over room enemies, with four rooms looted: a run that would raise the power.
        auto& enemies = world.ActiveScene().CreateNode("Enemies").Add<GroupUnit>();
        for (int i = 0; i < 2; ++i) {
            BattleInstance won;
            won.GroupUnitA = engine::Ref<GroupUnit>(*main);
            won.GroupUnitB = engine::Ref<GroupUnit>(enemies);
            won.MainPlayerAttackTurnCount = 2;
            run->TryRecordPowerEnemyDynamicBattle(won, main);
        }
        int looted = 0;
        for (const auto& room : map->AllRoomMaps())
            if (room && room.Get() != main->CurrRoom() && looted < 4) {
                main->AssignVisitedRoomMap(room.Get());
                ++looted;
            }
        GroupUnit* winner = &enemies;
        if (c.lostToRival) winner = &world.ActiveScene().CreateNode("Rival").Add<AIController>();
        BattleInstance lost;
        lost.GroupUnitA = engine::Ref<GroupUnit>(*main);
        lost.GroupUnitB = engine::Ref<GroupUnit>(*winner);
        run->TryNotifyLoseFromBattle(lost, winner);
        // The map's enemies are gone by the time the result reports the run.
        enemies.GetNode().Destroy();
        PopupGameResult* popup = WaitForResult();
        ASSERT_NE(popup, nullptr);
        EXPECT_NEAR(data->PowerEnemyDynamic, c.power, 1e-4f);
        popup->OnBtnHomeClicked();
        for (int i = 0; i < 120 && Result(); ++i)
            Frames(1);
    }
}

} // namespace
} // namespace marlow
