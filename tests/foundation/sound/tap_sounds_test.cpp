// A tap on a control of the game's own main scene, with its sound hooks connected as at start-up, plays the sounds
// its screen gives it and no more: a control with a sound of its own plays that one instead of the kit's tap, one
// that clicks in its handler clicks once, and a plain kit button clicks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../battlebag/bag_fixture.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "campaign/home/hud_main_game.h"
#include "campaign/ui/popup_chapter_select.h"
#include "engine/input/event_system.h"
#include "engine/json/record.h"
#include "engine/render/atlas.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/settings/view/popup_setting.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/startup/startup_scenes.h"
#include "items/energy/energy_system.h"
#include "offers/chests/chest_system.h"
#include "offers/chests/view/popup_open_chest.h"
#include "offers/shop/shop_config.h"
#include "offers/shop/view/hud_shop.h"
#include "offers/shop/view/shop_item_base.h"
#include "offers/shop/view/ui_shop_reset.h"
#include "platform/resource_store.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/missions/mission_config.h"
#include "progression/missions/mission_manager.h"
#include "progression/missions/view/popup_mission.h"
#include "progression/missions/view/ui_mission_card.h"
#include "progression/stats/player_statistics.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/player_instance.h"
#include "support/first_run.h"
#include "support/main_scene_fixture.h"
#include "tutorial/tutorial_id.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {
namespace {

using Sounds = std::vector<SoundFXID>;

// Writes the sounds in the order heard, repeats included, so comparing two of these texts compares
// the whole sequences and a failure prints names instead of numbers. No sounds at all give "{}".
std::string Names(const Sounds& sounds) {
    std::string text;
    for (SoundFXID id : sounds)
        text += (text.empty() ? "" : ", ") + engine::EnumName(id);
    return "{" + text + "}";
}

// Fixture that records each sound requested through SoundManager and lets a test tap a real button
// of the main scene. The record covers one tap at a time, because Tap empties it before the press.
class TapSounds : public testsupport::MainSceneFixture {
protected:
    // The scene has to be open before the home screen can be looked up, and the frames of the
    // first second give it time to show. ASSERT_NO_FATAL_FAILURE is needed because a fatal failure
    // inside OpenMainScene only returns from that function, not from this one.
    void SetUp() override {
        // As the game starts it: the start-up hooks connect the kit's tap to the sound manager.
        ASSERT_NO_FATAL_FAILURE(OpenMainScene(true));
        ASSERT_NE(SoundManager::Instance(), nullptr);
        Run(1.0);
        home = dynamic_cast<HUDMainGame*>(ScreenManagerHUD::Instance()->GetHUD(HUDMainGame::HudName));
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(home->IsShowing());
        // The listener captures this fixture, so the token is kept for TearDown to disconnect it
        // before the fixture is destroyed.
        token_ = SoundManager::OnSoundFXRequested.Add([this](SoundFXID id) { heard_.push_back(id); });
    }
    // The event belongs to the class and not to this fixture, so a listener left behind would
    // write into a destroyed record during a later test.
    void TearDown() override { SoundManager::OnSoundFXRequested.Remove(token_); }

    // What a finger on the button hears: the press and the release in one frame, and the frame after it.
    Sounds Tap(const engine::ui::Button& button) {
        // Not an ASSERT, which cannot be used in a function that returns a value. The path in the
        // message tells which button was hidden.
        EXPECT_TRUE(button.GetNode().ActiveInHierarchy()) << button.GetNode().Path();
        const auto corners = engine::ui::RectTransform::Of(button.GetNode()).WorldCorners();
        // Corners 0 and 2 lie opposite each other, so their average is the middle of the button:
        // (100, 200) and (300, 260) give (200, 230).
        const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        // Emptied right before the press, so sounds of popups opened earlier in the test do not
        // count towards this tap.
        heard_.clear();
        events.GetInput().PointerDown(engine::input::MousePointerId, at);
        events.GetInput().PointerUp(engine::input::MousePointerId, at);
        // Only what is requested by the end of these two frames is returned. A sound that a
        // handler delays further is not part of the result.
        world.Frame(1.0 / 60, false);
        world.Frame(1.0 / 60, false);
        return heard_;
    }
    // Gives the player an exact amount of energy at the current time. A failed ASSERT here marks
    // the test as failed but returns only from this helper, so the caller goes on.
    void SetEnergy(int value) {
        EnergySystem* energy = EnergySystem::Instance();
        ASSERT_NE(energy, nullptr);
        energy->SetEnergy(value, engine::Clock::Main().UtcNow(), true);
    }

    HUDMainGame* home = nullptr;

private:
    Sounds heard_;
    engine::ListenerToken token_ = 0;
};

// Taps the same button twice, first with no energy and then with just enough. The whole list of
// sounds is compared each time, so an extra click would fail the test as well as a missing sound.
TEST_F(TapSounds, PlayStartsABattleWithItsOwnSoundAndIsSilentWhenTheEnergyFallsShort) {
    ASSERT_TRUE(home->StartBattleButton);
    SetEnergy(0);
    EXPECT_EQ(Names(Tap(*home->StartBattleButton)), Names({SoundFXID::SOUND_FX_HUD_Show}))
        << "the buy-energy popup opens with its own sound, the tap plays none";
    ASSERT_TRUE(PopupManagerHUD::Instance()->IsHUDShowing("PopupBuyEnergy"));
    // The popup has to be gone before the second tap, which is aimed at a point on the screen and
    // could otherwise land on the popup.
    PopupManagerHUD::Instance()->HideHUD("PopupBuyEnergy", true, {});
    Run(0.5);

    // Exactly the cost, the smallest amount that should start a battle.
    SetEnergy(EnergySystem::Instance()->GetLevelConsumeCost());
    EXPECT_EQ(Names(Tap(*home->StartBattleButton)),
              Names({SoundFXID::SOUND_FX_UI_StartBattle, SoundFXID::SOUND_FX_HUD_Show}))
        << "the start of a battle, then the opponent search opening";
}

TEST_F(TapSounds, TheSettingsControlsSoundThePopupsClickAndAPlainButtonTheKitsTap) {
    PopupSetting* settings = PopupSetting::Show("Test");
    ASSERT_NE(settings, nullptr);
    // Gives the popup time to open before its controls are tapped, since Tap works from where a
    // button stands at that moment.
    Run(0.6);
    ASSERT_TRUE(settings->vibration);
    EXPECT_EQ(Names(Tap(*settings->vibration->onButton)), Names({SoundFXID::SOUND_FX_UI_TabSwitch}));
    EXPECT_EQ(Names(Tap(*settings->vibration->offButton)), Names({SoundFXID::SOUND_FX_UI_TabSwitch}));
    ASSERT_TRUE(settings->btnClose);
    // The order matters: the click of the tap comes first, then the sound of the popup hiding.
    EXPECT_EQ(Names(Tap(*settings->btnClose)), Names({SoundFXID::SOUND_FX_ButtonClick, SoundFXID::SOUND_FX_HUD_Hide}));
}

TEST_F(TapSounds, ARewardsClaimChimesAndItsDoubleClicksOnce) {
    RewardData coins;
    coins.RewardType = RewardType::Resource;
    coins.CodeReward = "Coin";
    coins.RewardValue = 100;
    // The popup is shown for rewards that are already granted, so the coins are added to the
    // player here first.
    model->AddRewardItem(coins);
    PopupRewardOverView::ShowAlreadyGrantedRewards({coins});
    Run(1.0);
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->ClaimReady());
    ASSERT_TRUE(popup->btnClaimX2Ads && popup->btnClaimX2Ads->GetNode().ActiveInHierarchy());
    // With one ticket in hand the doubling can go through without an ad being shown.
    model->ChangeResource(GameResourceType::SkipAdsTicket, 1);
    const Sounds twice = Tap(*popup->btnClaimX2Ads);
    // Only the clicks are counted, so the doubling may play other sounds beside its one click.
    EXPECT_EQ(std::count(twice.begin(), twice.end(), SoundFXID::SOUND_FX_ButtonClick), 1) << Names(twice);
    Run(1.0);
    // The popup stays open after the doubling and has to become ready again before the plain claim
    // is tapped.
    ASSERT_TRUE(popup->ClaimReady());
    EXPECT_EQ(Names(Tap(*popup->btnClaimChest)), Names({SoundFXID::SOUND_FX_ChapterRewardClaim}));
}

TEST_F(TapSounds, TheChapterDetailsArrowsClickOnceAndOnlyWhenTheyMove) {
    auto* detail = dynamic_cast<PopupChapterDetail*>(
        PopupManagerHUD::Instance()->ShowHUD(PopupChapterDetail::HudName, false, false, {}, {}));
    ASSERT_NE(detail, nullptr);
    // Starts on a later chapter so that there is one to go back to: the previous arrow leads from
    // Chapter_Hospital to Chapter_Apartment.
    detail->SetZone("Chapter_Hospital", false, false);
    Run(0.6);
    ASSERT_TRUE(detail->prevZoneButton && detail->prevZoneButton->GetNode().ActiveInHierarchy());
    EXPECT_EQ(Names(Tap(*detail->prevZoneButton)), Names({SoundFXID::SOUND_FX_ButtonClick}));
    EXPECT_EQ(detail->ZoneId(), "Chapter_Apartment");
    ASSERT_TRUE(detail->nextZoneButton);
    // A hidden arrow cannot be tapped, and Tap expects an active button, so the silent tap is
    // checked only when the arrow shows.
    if (detail->nextZoneButton->GetNode().ActiveInHierarchy())
        EXPECT_EQ(Names(Tap(*detail->nextZoneButton)), Names({})) << "the next chapter is still locked";
}

TEST_F(TapSounds, ARankMissionsClaimChimesWithoutAClick) {
    // Every active mission done.
    MissionManager& missions = MissionManager::Instance();
    // Adds the full required value to the statistic behind each mission, which completes it
    // whatever progress was there before. This happens before the popup is shown, so its cards are
    // built from finished missions.
    for (const std::string& code : missions.GetAllMissionActive())
        PlayerStatistics::AddStatistic(MissionConfig::GetMissionProgressStatisticKey(missions.GetMissionConfig(code),
                                                                                     missions.GetMissionInfo(code)),
                                       missions.GetMissionInfo(code).RequireValue);
    ASSERT_NE(PopupManagerHUD::Instance()->ShowHUD(PopupMission::HudName, false, false, {}, {}), nullptr);
    Run(0.6);
    std::vector<UI_MissionCard*> cards;
    PopupManagerHUD::Instance()->GetHUD(PopupMission::HudName)->GetNode().GetAllInChildren(cards, false);
    ASSERT_FALSE(cards.empty());
    // The first card is the one tapped, so its claim button has to exist and accept input.
    ASSERT_TRUE(cards.front()->parts.ButtonClaim && cards.front()->parts.ButtonClaim->Interactable());
    const Sounds claim = Tap(*cards.front()->parts.ButtonClaim);
    ASSERT_FALSE(claim.empty());
    // Only the first sound is fixed. A claim may set off more sounds after it, but none of them
    // may be a click, which the count below checks.
    EXPECT_EQ(claim.front(), SoundFXID::SOUND_FX_MissionClaim) << Names(claim);
    EXPECT_EQ(std::count(claim.begin(), claim.end(), SoundFXID::SOUND_FX_ButtonClick), 0) << Names(claim);
}

TEST_F(TapSounds, AShopPurchaseWithGemsSoundsItsSuccessAndNoClick) {
    // Gems enough to afford a pack, since the search below passes over those that cannot be
    // bought.
    model->ChangeResource(GameResourceType::Gem, 1000);
    // The shop in place of the home screen, as its tab shows it.
    ScreenManagerHUD::Instance()->HideHUD(HUDMainGame::HudName, true, {});
    auto* shop = ScreenManagerHUD::Instance()->ShowHUD<HUDShop>();
    ASSERT_NE(shop, nullptr);
    Run(0.5);
    PanelShop* panel = shop->GetNode().GetInChildren<PanelShop>(true);
    ASSERT_NE(panel, nullptr);
    // Every page in turn, until a gem pack shows.
    ShopItemBase* gemPack = nullptr;
    // Goes through pages 0 to 3 and stops at the first one with a suitable pack. Each page gets
    // half a second to lay itself out before positions are read.
    for (int page = 0; page < 4 && !gemPack; ++page) {
        panel->ShowShop(page);
        Run(0.5);
        std::vector<ShopItem_Reset*> packs;
        shop->GetNode().GetAllInChildren(packs, false);
        for (ShopItem_Reset* pack : packs) {
            // Skips packs without data or a button, those that cannot be bought now and those not
            // priced in gems. Once a pack is chosen the rest are skipped too, so the first match
            // wins.
            if (gemPack || !pack->ShopItemData() || !pack->buyButton || !pack->CanBuy() ||
                pack->ShopItemData()->PriceType != DataShopItem::PriceTypeEnum::Gem)
                continue;
            // One in view, not scrolled below the page.
            const auto corners = engine::ui::RectTransform::Of(pack->buyButton->GetNode()).WorldCorners();
            // The lower and the upper edge both have to lie between 0 and 1920, so a button
            // reaching from y -30 to 50 is passed over although part of it shows.
            if (pack->buyButton->GetNode().ActiveInHierarchy() && corners[0].y > 0 && corners[2].y < 1920)
                gemPack = pack;
        }
    }
    ASSERT_NE(gemPack, nullptr);
    const Sounds bought = Tap(*gemPack->buyButton);
    ASSERT_FALSE(bought.empty());
    EXPECT_EQ(bought.front(), SoundFXID::SOUND_FX_Shop_PurchaseSuccess) << Names(bought);
    EXPECT_EQ(std::count(bought.begin(), bought.end(), SoundFXID::SOUND_FX_ButtonClick), 0) << Names(bought);
}

TEST_F(TapSounds, AChestOpeningsTapOpensItAndItsClaimChimesWithoutAClick) {
    // Claiming the chest is what brings up the opening popup, which is looked up after a short
    // wait.
    ASSERT_TRUE(ChestSystem::Instance().ClaimRewardChest("CHEST_1", 1, "Lv1"));
    Run(0.6);
    auto* chest = PopupManagerHUD::Instance()->GetHUD<PopupOpenChest>();
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(chest->tapArea && chest->btnClaim);
    ASSERT_EQ(chest->CurrentState(), PopupOpenChest::State::WaitTapOpen);
    EXPECT_EQ(Names(Tap(*chest->tapArea)), Names({SoundFXID::SOUND_FX_ChestOpen}));
    // Steps one frame at a time for at most 360 frames, six seconds, and stops as soon as the
    // claim can be tapped. The ASSERT after the loop tells a finished opening from a wait that ran
    // out.
    for (int i = 0; i < 6 * 60 && chest->CurrentState() != PopupOpenChest::State::WaitClaim; ++i)
        Run(1.0 / 60);
    ASSERT_EQ(chest->CurrentState(), PopupOpenChest::State::WaitClaim);
    EXPECT_EQ(Names(Tap(*chest->btnClaim)), Names({SoundFXID::SOUND_FX_ChapterRewardClaim}));
}

// Walks the loot pick through two openings: with an offer, where Craft and Close ask before
// acting, and with an empty list, where expanding and closing act at once. Recycling and craft
// state are reached through static calls, so both are cleared before the run is set up.
TEST_F(TapSounds, TheLootPicksCloseExpandAndCraftSoundWhatTheyDoAndClickOnlyToAskOrToGoToAnAd) {
    bagtest::UseBasicCatalogue();
    BuildingRecycleRunState::Clear();
    BattleBagCraftRunState::Clear();
    // The bag's lessons are behind this player: none of them holds a button back.
    for (TutorialId lesson :
         {TutorialId::TUT_DragItem, TutorialId::TUT_MergeItem, TutorialId::TUT_CloseBag, TutorialId::TUT_FullBag})
        model->playerData.TutData[lesson] = true;
    PlayerInstance* owner = &world.ActiveScene().CreateNode("Squad").Add<PlayerInstance>();
    owner->Init();
    // The bag manager gets its map size and its owner through these two callbacks. The second
    // holds a plain pointer to a component of the scene, so the link is emptied at the end of the
    // test.
    BattleBagManager::SetRunLink(
        {[] { return std::optional(BattleBagRunLink::MapBagSize{4, 3}); }, [owner]() -> BagOwner* { return owner; }});
    BattleBagManager* bags = BattleBagManager::Instance();
    // Shows the popup with the given offers, lets it open and looks it up again, so each opening
    // works with the popup then registered.
    auto open = [&](std::vector<BattleBagItemRef> offers) {
        EXPECT_TRUE(bags->ShowPickPopup(std::move(offers), owner));
        Run(0.6);
        return PopupManagerHUD::Instance()->GetHUD<PopupBattleBagPick>();
    };

    // With an offer in the list, Craft and Close only ask first: a click each.
    PopupBattleBagPick* pick = open({bagtest::Item("Dot")});
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(pick->buttonCraft && pick->buttonClose && pick->buttonUpgradeBag);
    // The box holds exactly the price of the next craft, so a lack of resource is not what keeps
    // the tap from crafting.
    BuildingRecycleRunState::SetTotalResource(PopupBattleBagPick::GetNextCraftCost());
    EXPECT_EQ(Names(Tap(*pick->buttonCraft)), Names({SoundFXID::SOUND_FX_ButtonClick}));
    EXPECT_TRUE(pick->textConfirmCraft->GetNode().ActiveSelf());
    EXPECT_EQ(Names(Tap(*pick->buttonClose)), Names({SoundFXID::SOUND_FX_ButtonClick}));
    EXPECT_TRUE(pick->IsShowing()) << "the first tap only asks";
    pick->Hide(true);
    Run(0.5);

    // An empty list: each tap sounds what it does.
    pick = open({});
    ASSERT_NE(pick, nullptr);
    std::optional<BattleBagUpgradeTier> tier;
    // Fills in the tier whose price the table below uses, so it has to succeed before tier is
    // read.
    ASSERT_TRUE(pick->TryGetNextUpgradeTier(owner, bags, tier));
    struct Case {
        const char* what;
        int resource, tickets;
        Sounds heard;
    };
    // The first case has the tier's full price in the box and no ticket, the second an empty box
    // and one ticket, so each leaves just one way to pay.
    const Case cases[] = {
        {"paid from the box", tier->RecycleCost, 0, {SoundFXID::SOUND_FX_BattleBag_Expand}},
        {"paid by a ticket in place of the ad", 0, 1, {SoundFXID::SOUND_FX_BattleBag_Expand}},
    };
    // Leaves no free expansion that could take the place of the two payments under test.
    owner->Roguelike()->FreeExpandBag.Restore(0, 0);
    const std::vector<std::string> adExpansion{std::string(GameFeatureIds::IAAExpandBag)};
    FeatureUnlockSystem::UnlockFeatures(&adExpansion);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildingRecycleRunState::SetTotalResource(c.resource);
        // ChangeResource takes a difference, not a total: holding 2 tickets when the case wants 0
        // passes -2.
        model->ChangeResource(GameResourceType::SkipAdsTicket, c.tickets - model->CurSkipAdsTicket());
        pick->RefreshUpgradeUi();
        // The previous case has already expanded the bag, so the next tier is asked for again,
        // which also proves there is one left to buy.
        ASSERT_TRUE(pick->TryGetNextUpgradeTier(owner, bags, tier));
        EXPECT_EQ(Names(Tap(*pick->buttonUpgradeBag)), Names(c.heard));
        Run(1.0);
    }
    // With nothing on offer there is nothing to ask about, so the first tap closes the popup with
    // the bag's sound and no click.
    EXPECT_EQ(Names(Tap(*pick->buttonClose)), Names({SoundFXID::SOUND_FX_OpenBag}));
    BattleBagManager::SetRunLink({});
    BuildingRecycleRunState::Clear();
}

} // namespace
} // namespace marlow
