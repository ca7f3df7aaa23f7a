// The chapter packs: offered in the order the campaign opens them, activated at the next refresh after their feature,
// shown once a run of the app, paged in their popup and in the shop's banner, and taken once with equal resources
// merged.
#include <memory>

#include "../../support/small_campaign.h"
#include "../chests/chest_fixture.h"
#include "../shop/shop_fixture.h"
#include "engine/json/json.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "offers/packs/chapter_pack_config.h"
#include "offers/packs/chapter_pack_system.h"
#include "offers/packs/view/popup_chapter_pack.h"
#include "offers/shop/shop_free_daily_system.h"
#include "offers/shop/shop_noti_state.h"
#include "offers/shop/view/ui_shop_topup.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "support/expect_log.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/iap_location_tracker.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow::chesttest {
namespace {

// Both fixtures below load the same Packs document into ConfigManager, while the sorting test
// works on entries made by Pack and needs no scene. A pack becomes active in two steps: its id
// goes into the profile's UnlockedFeatures, then ChapterPackSystem::Refresh picks it up. The popup
// and the shop's banner both show packs through a UI_ChapterPackView, which the tests drive with
// Step and OnTake. Tests that count offers seen first add a FirebaseManager to the scene and clear
// the recent analytics events, then read those events back with OffersSeen.
ChapterPackEntry Pack(std::string id) {
    ChapterPackEntry pack;
    pack.Id = std::move(id);
    return pack;
}

// The packs reported as offers seen, in order.
std::vector<std::string> OffersSeen() {
    std::vector<std::string> packs;
    // The pack_id parameter carries the store product id, so callers compare with
    // IapProductKey::Of(id).StoreProductId and not with the pack's own Id.
    for (const auto& event : platform::vendors::GameAnalytics::Recent())
        if (event.Name == "iap_offer_show")
            for (const auto& [key, value] : event.Parameters)
                if (key == "pack_id") packs.push_back(value);
    return packs;
}

TEST(ChapterPackOrder, PacksSortByTheLevelThatOpensThemKeepingTableOrderAndUnknownOnesLast) {
    auto campaign = testing::SmallCampaign({{"A", 5}, {"B", 5}});
    // Two features on one level test the tie: late is passed to the sort before same, and must
    // still come before it afterwards.
    campaign->Chapters["A"].Levels["3"].UnlockFeatures = std::vector<std::string>{"late", "same"};
    campaign->Chapters["A"].Levels["2"].UnlockFeatures = std::vector<std::string>{"early"};
    campaign->Chapters["B"].UnlockFeatures = {"chapterB"};
    // The sort takes and returns pointers to these entries, so they must outlive the sorted list.
    const ChapterPackEntry unknown = Pack("unknown"), late = Pack("late"), same = Pack("same"), early = Pack("early"),
                           chapterB = Pack("chapterB");
    // The input is deliberately out of order, with unknown first. Level 2 of chapter A puts early
    // in front, level 3 gives late and same, chapter B follows, and the pack that no level or
    // chapter opens goes to the end.
    const auto sorted =
        ChapterPackRules::SortByUnlockLevel(campaign.get(), {&unknown, &late, &chapterB, &same, &early});
    std::vector<std::string> ids;
    for (const auto* pack : sorted)
        ids.push_back(pack->Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"early", "late", "same", "chapterB", "unknown"}));
}

// PackOne carries the odd values: a negative percent, two coin rewards to be merged into 120, two
// equal bats and a null reward. PackTwo is plain. The nameless pack and the null one must not
// reach the table.
const char* Packs = R"({"Packs": [
  {"Id": "PackOne", "NameKey": "", "ValuePercent": -5, "Rewards": [
    {"RewardType": "Resource", "CodeReward": "Coin", "RewardValue": 100},
    {"RewardType": "Resource", "CodeReward": "Coin", "RewardValue": 20},
    {"RewardType": "Item", "CodeReward": "Weapon_1_Bat", "Rarity": "Rare"},
    {"RewardType": "Item", "CodeReward": "Weapon_1_Bat", "Rarity": "Rare"}, null]},
  {"Id": "PackTwo", "ValuePercent": 300, "Rewards": [{"RewardType": "Resource", "CodeReward": "Gem", "RewardValue": 9}]},
  {"Id": ""}, null
]})";

class ChapterPacks : public ChestScene {
protected:
    void SetUp() override {
        ChestScene::SetUp();
        auto config = std::make_shared<ChapterPackConfig>();
        ASSERT_TRUE(engine::json::Populate(*config, Packs));
        // A config built by hand gets this call from the test. It has to come before the config is
        // handed over, as the tests expect a table already tidied.
        config->NormalizeAfterLoad();
        ConfigManager::SetChapterPackConfig(config);
    }
    // This only records the feature; the pack stays inactive until the next Refresh.
    void Unlock(const char* id) { Data().UnlockedFeatures.push_back(id); }
    PopupChapterPack* Popup() const { return PopupManagerHUD::Instance()->GetHUD<PopupChapterPack>(); }
};

TEST_F(ChapterPacks, TheTableDropsNamelessPacksAndAPackOpensAtTheRefreshAfterItsFeature) {
    const auto& table = ChapterPackSystem::Config();
    // Four entries are in the document; the one with an empty Id and the null one are dropped.
    ASSERT_EQ(table.Packs.size(), 2u);
    // The -5 in the document is raised to 0, which also means no value badge in the view.
    EXPECT_EQ(table.Packs[0]->ValuePercent, 0);
    // The null reward is gone, but the two coin rewards are still separate: merging happens when
    // the pack is taken, not in the table.
    EXPECT_EQ(table.Packs[0]->Rewards.size(), 4u);

    Unlock("PackOne");
    EXPECT_FALSE(ChapterPackSystem::IsActive("PackOne")) << "not refreshed yet";
    ChapterPackSystem::Refresh();
    EXPECT_TRUE(ChapterPackSystem::IsActive("PackOne"));
    EXPECT_TRUE(ChapterPackSystem::HasRedDot());
    EXPECT_TRUE(ChapterPackSystem::HasPendingAutoShow());

    // Showing the popup is what clears both the red dot and the pending auto-show.
    ASSERT_NE(ChapterPackSystem::ShowPopup("test"), nullptr);
    EXPECT_FALSE(ChapterPackSystem::HasRedDot());
    EXPECT_FALSE(ChapterPackSystem::HasPendingAutoShow()) << "once a run of the app";
    Popup()->Hide(true);

    // The auto-show was already used up by PackOne in this run, so only the arrival of another
    // pack can set it again.
    Unlock("PackTwo");
    ChapterPackSystem::Refresh();
    EXPECT_TRUE(ChapterPackSystem::HasPendingAutoShow()) << "a new pack asks again";
}

TEST_F(ChapterPacks, EachPackOnScreenIsOneOfferSeenPerOpeningHoweverOftenThePopupDrawsIt) {
    world.ActiveScene().CreateNode("FirebaseManager").Add<FirebaseManager>();
    Unlock("PackOne");
    Unlock("PackTwo");
    ChapterPackSystem::Refresh();
    auto shown = OffersSeen;
    // Cleared after the packs are active and just before the popup opens, so that the list holds
    // only what the showing itself reports.
    platform::vendors::GameAnalytics::ClearRecent();
    ASSERT_NE(ChapterPackSystem::ShowPopup("AutoShow"), nullptr);
    UI_ChapterPackView& view = *Popup()->view;
    const std::string two = IapProductKey::Of("PackTwo").StoreProductId;
    const std::string one = IapProductKey::Of("PackOne").StoreProductId;
    // The popup opens on the last pack, so PackTwo is the first offer seen and PackOne is not
    // reported until it is paged to.
    EXPECT_EQ(shown(), std::vector<std::string>{two});
    view.Step(-1); // paging shows another offer
    view.Step(1);  // and back to one already seen
    EXPECT_EQ(shown(), (std::vector<std::string>{two, one}));
    // Opened again later: seen again, once.
    Popup()->Hide(true);
    Run(0.5);
    ASSERT_NE(ChapterPackSystem::ShowPopup("AutoShow"), nullptr);
    EXPECT_EQ(shown(), (std::vector<std::string>{two, one, two}));
}

TEST_F(ChapterPacks, ThePopupPagesBetweenPacksAndTakingOneLeavesItOnTheOther) {
    Unlock("PackOne");
    Unlock("PackTwo");
    ChapterPackSystem::Refresh();
    // Starts without a recorded location, so the one read below was set by this opening.
    IapLocationTracker::Reset();
    ASSERT_NE(ChapterPackSystem::ShowPopup("AutoShow"), nullptr);
    UI_ChapterPackView& view = *Popup()->view;
    // The pack on screen is an offer seen where the popup was opened from.
    EXPECT_EQ(IapLocationTracker::GetLocation(IapProductKey::Of("PackTwo")), "home_popup");
    IapLocationTracker::Reset();
    ASSERT_EQ(view.Count(), 2);
    EXPECT_EQ(view.Index(), 1) << "the newest last (neither is in the campaign: table order)";
    // The view opened on index 1 of two packs, so there is nothing to page forward to and only the
    // back button shows.
    EXPECT_FALSE(view.btnNext->GetNode().ActiveSelf());
    EXPECT_TRUE(view.btnPrev->GetNode().ActiveSelf());
    // The badge belongs to PackTwo with its 300 percent; PackOne, whose percent was brought to 0,
    // hides it further down.
    EXPECT_TRUE(view.valueRoot->ActiveSelf());
    view.Step(1);
    EXPECT_EQ(view.Index(), 1) << "nothing after the last";
    view.Step(-1);
    EXPECT_EQ(view.Current()->Id, "PackOne");
    EXPECT_FALSE(view.valueRoot->ActiveSelf()) << "no value: no badge";
    ASSERT_GE(view.CellCount(), 4u);

    // Holdings are noted before the pack is taken, so the checks measure the gain and do not
    // depend on what the scene starts with.
    const float coins = CoinsHeld();
    const int bats = Model()->InventoryPlayer.GetNumberItem("Weapon_1_Bat");
    view.OnTake();
    // The two coin rewards of PackOne arrive together: 100 + 20 = 120.
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 120);
    EXPECT_EQ(Model()->InventoryPlayer.GetNumberItem("Weapon_1_Bat"), bats + 2);
    auto* rewards = PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>();
    ASSERT_NE(rewards, nullptr);
    // Only resources are merged. The two bats are equal in code and rarity but stay separate
    // entries, which gives 1 + 2 = 3.
    ASSERT_EQ(rewards->Rewards().size(), 3u) << "one merged coin entry and the two bats";
    // A pack is still left, so the popup stays open and moves on to it.
    EXPECT_TRUE(Popup()->IsShowing());
    EXPECT_EQ(view.Current()->Id, "PackTwo");

    // Goes round the view, which no longer offers PackOne, to check that the system itself refuses
    // to grant a taken pack again.
    ChapterPackSystem::TakePack("PackOne");
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 120) << "taken once";
    view.OnTake();
    // No time is run between the take and this check, so the popup must close within the call.
    EXPECT_FALSE(Popup()->IsShowing()) << "the last pack closes the popup at once";

    // The taken state has to come back from the save; otherwise both packs would be offered again,
    // as their features remain unlocked.
    Restart();
    EXPECT_FALSE(ChapterPackSystem::HasActive());
    EXPECT_EQ(ChapterPackSystem::Save()->GetState("PackTwo"), ChapterPackState::Taken);
    // With no active pack there is nothing to show, and the caller gets null instead of an empty
    // popup.
    EXPECT_EQ(ChapterPackSystem::ShowPopup("test"), nullptr);
}

} // namespace
} // namespace marlow::chesttest

// ---- the banner on the shop's Top-up page

namespace marlow::shoptest {
namespace {

class ShopChapterPackBanner : public ShopScene {
protected:
    void SetUp() override {
        ShopScene::SetUp();
        testsupport::AllowLoggedError("missing from the catalogue");
        auto config = std::make_shared<ChapterPackConfig>();
        // The same document as in the popup tests, so the amounts there hold here too: 120 coins
        // for PackOne and 9 gems for PackTwo.
        ASSERT_TRUE(engine::json::Populate(*config, chesttest::Packs));
        config->NormalizeAfterLoad();
        ConfigManager::SetChapterPackConfig(config);
        // No free slot to claim: the Top-up dot then answers to the packs alone.
        auto slots = std::make_shared<ShopFreeDailyConfig>();
        slots->Gem = slots->Gold = ShopFreeDailySlotConfig{.FreeEnabled = false, .AdsEnabled = false};
        ConfigManager::SetShopFreeDailyConfig(slots);
        ShopFreeDailySystem::Initialize();
        auto catalogue = std::make_shared<ShopConfig>();
        catalogue->listItemGold = {Entry("Pouch", DataShopItem::PriceTypeEnum::Gem, 20, {Coins(1000)})};
        catalogue->listItemGem = {Entry("Gems", DataShopItem::PriceTypeEnum::WatchAds, 0, {Gems(20)})};
        ConfigManager::SetShopConfig(catalogue);
    }
    // Unlocks the feature and refreshes in one go, so the pack is active when this returns.
    void Activate(const char* id) {
        Data().UnlockedFeatures.push_back(id);
        ChapterPackSystem::Refresh();
    }
    // Gives null when the screen does not open or is not a HUDShop. The short run lets the screen
    // settle before a test looks at it.
    HUDShop* Open() {
        auto* hud =
            dynamic_cast<HUDShop*>(ScreenManagerHUD::Instance()->ShowHUD(HUDShop::HudName, false, true, {}, {}));
        Run(0.3);
        return hud;
    }
    static UIShop_Topup* TopUp(HUDShop& shop) { return shop.GetNode().GetInChildren<UIShop_Topup>(true); }
    // Lists the names in child order, so that comparing them checks the place of each panel as
    // well as its presence.
    static std::vector<std::string> ContentNames(const UIShop_Topup& page) {
        std::vector<std::string> names;
        for (size_t i = 0; i < page.contentContainer->ChildCount(); ++i)
            names.push_back(page.contentContainer->Child(i).Name());
        return names;
    }
};

TEST_F(ShopChapterPackBanner, SitsBelowTheFreeGemsAndShowsOnlyWhileAPackIsActive) {
    // A claimable free slot would light the Top-up dot as well, and the dot checks below would
    // then say nothing about the packs.
    ASSERT_FALSE(ShopFreeDailySystem::HasAnyClaimable());
    HUDShop* shop = Open();
    ASSERT_NE(shop, nullptr);
    UIShop_Topup* page = TopUp(*shop);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->chapterPackBanner);
    EXPECT_EQ(ContentNames(*page),
              (std::vector<std::string>{"FreeGemBanner", "ChapterPackBanner", "Panel_Gold", "Panel_Gems"}));
    EXPECT_FALSE(page->chapterPackBanner->GetNode().ActiveSelf()) << "no pack: no banner";
    EXPECT_FALSE(ShopNotiState::HasTopupNoti());

    // A pack that opens while the shop is hidden (its Top-up page still the open one) shows its dot on the Shop tab
    // and the Top-up tab.
    shop->Hide(true);
    Activate("PackOne");
    EXPECT_TRUE(ShopNotiState::HasTopupNoti());
    EXPECT_TRUE(ShopNotiState::HasAnyNoti());

    world.ActiveScene().CreateNode("FirebaseManager").Add<FirebaseManager>();
    // Cleared while the shop is still hidden, so the first offer counted is the one reported when
    // the shop opens again.
    platform::vendors::GameAnalytics::ClearRecent();
    shop = Open();
    // page was found at the first opening and is used again here, so the test relies on the shop
    // keeping the same page object when it is hidden and reopened.
    EXPECT_TRUE(page->chapterPackBanner->GetNode().ActiveSelf());
    EXPECT_FALSE(ShopNotiState::HasTopupNoti()) << "opening the page marks the pack seen";
    UI_ChapterPackView& view = *page->chapterPackBanner->view;
    EXPECT_EQ(view.Current()->Id, "PackOne");
    EXPECT_EQ(view.offerLocation, "home_shop") << "the banner offers the pack in the shop";
    EXPECT_FALSE(view.IsPopupChapterPackInHome) << "the banner shows the pack's banner picture";

    // A second pack while the page is open: seen at once, and the banner moves to it, the newer one.
    Activate("PackTwo");
    // The page is on screen, so the new pack counts as seen without another opening.
    EXPECT_FALSE(ChapterPackSystem::HasRedDot());
    EXPECT_EQ(view.Count(), 2);
    view.Step(-1);
    EXPECT_EQ(view.Current()->Id, "PackOne");
    // Each pack shown while the page is open is one offer seen, however often the page refreshes: the second is
    // seen once paged to.
    const std::string one = IapProductKey::Of("PackOne").StoreProductId;
    const std::string two = IapProductKey::Of("PackTwo").StoreProductId;
    // The banner's move to PackTwo did not report it by itself, so the list still holds only
    // PackOne. Step(1) then adds PackTwo, and the step back to PackOne adds nothing.
    EXPECT_EQ(chesttest::OffersSeen(), std::vector<std::string>{one});
    view.Step(1);
    view.Step(-1);
    EXPECT_EQ(chesttest::OffersSeen(), (std::vector<std::string>{one, two}));
    // The coin check below holds only for PackOne, so the test stops here if the banner shows the
    // other pack.
    ASSERT_EQ(view.Current()->Id, "PackOne");

    const float coins = CoinsHeld();
    view.OnTake();
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 120);
    EXPECT_EQ(view.Current()->Id, "PackTwo") << "the banner stays on the pack that is left";
    const float gems = GemsHeld();
    // The view now holds PackTwo, whose only reward is 9 gems.
    view.OnTake();
    EXPECT_FLOAT_EQ(GemsHeld(), gems + 9);
    EXPECT_FALSE(page->chapterPackBanner->GetNode().ActiveSelf()) << "nothing left: the banner goes";
    // The banner is hidden by now, so the second tap is played by calling the system directly; the
    // balance must stay at the same 9 above the start.
    ChapterPackSystem::TakePack("PackTwo");
    EXPECT_FLOAT_EQ(GemsHeld(), gems + 9) << "a second tap takes nothing";
}

} // namespace
} // namespace marlow::shoptest
