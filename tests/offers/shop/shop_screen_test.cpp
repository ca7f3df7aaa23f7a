// The shop as the player uses it: buying with gems, ads and tickets, the limited packs' counts on their rows, the
// chest offers' ways to open, the drop rates, the free coins on their gold cell, and a shop without its catalogue.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/json/json.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/save/saving_system.h"
#include "items/view/tooltip_item_equipment.h"
#include "items/view/ui_card_item.h"
#include "offers/chests/chest_system.h"
#include "offers/shop/shop_free_daily_system.h"
#include "offers/shop/view/popup_infor_chest.h"
#include "offers/shop/view/shop_chest_items.h"
#include "offers/shop/view/ui_shop_reset.h"
#include "offers/shop/view/ui_shop_topup.h"
#include "platform/atomic_file.h"
#include "shop_fixture.h"
#include "support/drawn_sizes.h"
#include "support/expect_log.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow::shoptest {
namespace {

using Price = DataShopItem::PriceTypeEnum;

// Fixture for a shop opened on a small catalogue of known numbers. SetUp builds the chest table,
// then the catalogue, then opens the shop, and the tests change gems, tickets and entries from
// there. A test that alters the catalogue or the chest keys afterwards has to call Init or
// UpdateUI on the view concerned before it reads the view.
class ShopScreen : public ShopScene {
protected:
    void SetUp() override {
        ShopScene::SetUp();
        ChestConfigTable table;
        // The three chests play different parts: the first gives a fixed 40 coins and has two ad
        // openings, the second has no rates at all, and the third gives one coin, so openings can
        // be counted from the coins they add.
        table["Gear_Great"] = FixedChest({Coins(40)});
        table["Gear_Great"].BuyByAdsMax = 2;
        table["Gear_Great"].KeyResourceCode = "ChestKey_Gear_Great";
        table["Gear_Epic"] = ChestConfig{}; // rolls nothing
        table["Gear_Epic"].KeyResourceCode = "ChestKey_Gear_Epic";
        table["Gear_Legendary"] = FixedChest({Coins(1)});
        table["Gear_Legendary"].KeyResourceCode = "ChestKey_Gear_Legendary";
        UseChests(table);
        catalogue = std::make_shared<ShopConfig>();
        catalogue->dictionaryShop["ChestSilvel"] = Entry("Great", Price::Gem, 60, {ChestReward("Gear_Great")});
        catalogue->dictionaryShop["ChestGold"] = Entry("Epic", Price::Gem, 150, {ChestReward("Gear_Epic")});
        catalogue->dictionaryShop["ChestBaner_1_x1"] = Entry("L1", Price::Gem, 300, {ChestReward("Gear_Legendary")});
        // The banner's second offer is one reward with a value of 10, not ten rewards. Buy_X10 is
        // later expected to raise the opening count by 10 from this single entry.
        RewardData ten = ChestReward("Gear_Legendary");
        ten.RewardValue = 10;
        catalogue->dictionaryShop["ChestBaner_1_x10"] = Entry("L10", Price::Gem, 2700, {ten});
        // The price of 2.5 sits halfway between two whole numbers, to show how the label rounds
        // while the charge does not. The null at the end stands for a broken entry: three entries
        // must give two rows.
        catalogue->listPacksSale = {Entry("Deal", Price::Gem, 2.5f, {Coins(70)}),
                                    Entry("AdDeal", Price::WatchAds, 0, {Coins(30)}), nullptr};
        catalogue->listPacksDaily = {Entry("Daily", Price::Gem, 1, {Pack("Daily_Coins")})};
        catalogue->listItemGold = {Entry("Pouch", Price::Gem, 20, {Coins(1000)})};
        catalogue->listItemGem = {Entry("Gems", Price::WatchAds, 0, {Gems(20)})};
        // The chest table has to be in place by now, since the chest offers read it while the shop
        // opens. A failed assertion here also keeps the test body from running with a null shop.
        shop = OpenShop(catalogue);
        ASSERT_NE(shop, nullptr);
        SetTickets(0);
    }
    // Returns the first match in the tree, or null. Inactive nodes count by default, so a test can
    // reach rows on a page that is not open.
    template <class T>
    T* Find(bool includeInactive = true) const {
        return shop->GetNode().GetInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        shop->GetNode().GetAllInChildren(found, true);
        return found;
    }
    // Looks only under the deals page, so rows of the same type elsewhere do not shift the
    // indices. The tests rely on catalogue order: index 0 is the gem deal and index 1 the ad deal.
    // A missing page gives an empty list.
    std::vector<ShopItem_Deal*> Deals() const {
        std::vector<ShopItem_Deal*> found;
        if (engine::Node* page = shop->GetNode().FindDeep("Page_Deals")) page->GetAllInChildren(found, true);
        return found;
    }
    // Null when the node is missing or has no chest offer on it, so tests assert the result before
    // using it.
    ShopItem_Chest* ChestItem(const char* name) const {
        engine::Node* node = shop->GetNode().FindDeep(name);
        return node ? node->Get<ShopItem_Chest>() : nullptr;
    }
    // Opens the page of the limited packs, as its tab does.
    void ShowPackPage() {
        // The page is recognised by its content, a limited pack's row, so the tabs can be
        // reordered without touching the tests. The wait afterwards gives the page time to open
        // before a tap is aimed at screen positions on it.
        for (size_t page = 0; page < shop->shopPanel->shopTabs.size(); ++page)
            if (shop->shopPanel->shopTabs[page]->GetNode().GetInChildren<ShopItem_Reset>(true))
                shop->shopPanel->ShowShop(static_cast<int>(page));
        Run(0.3);
    }
    static glm::vec2 CentreOf(engine::Node& node) {
        auto corners = engine::ui::RectTransform::Of(node).WorldCorners();
        // Corners 0 and 2 lie opposite each other, so their average is the middle: (100, 200) and
        // (300, 260) give (200, 230).
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
    // A finger's tap on the node, pressed and lifted within a frame.
    void TapAt(engine::Node& node) {
        // Both events are sent without a frame between them, and no frame is run here either.
        // Callers follow with Run before they look at the outcome.
        events.GetInput().PointerDown(engine::input::MousePointerId, CentreOf(node));
        events.GetInput().PointerUp(engine::input::MousePointerId, CentreOf(node));
    }
    // Gives an empty string when there is no message popup, when it is hidden or when it has no
    // label, so a comparison fails with a readable difference instead of a crash.
    std::string Toast() const {
        auto* toast = PopupManagerHUD::Instance()->GetHUD<PopupMessage>();
        return toast && toast->IsShowing() && toast->messageText ? toast->messageText->Text() : std::string();
    }
    // Shared with the open shop, which lets a test replace one of the lists here and rebuild the
    // page from it.
    std::shared_ptr<ShopConfig> catalogue;
    HUDShop* shop = nullptr;
};

TEST_F(ShopScreen, GemsBuyWhenThereAreEnoughAndNothingIsTakenOtherwise) {
    std::vector<ShopItem_Deal*> rows = Deals();
    ASSERT_EQ(rows.size(), 2u) << "the null entry is left out";
    ShopItem_Deal& deal = *rows[0];
    EXPECT_EQ(deal.priceText->Text(), "<sprite name=\"Gem\">2") << "a price rounds half to even on its label";
    // Two gems match the rounded label but not the real price of 2.5, so a check made against the
    // label's number would wrongly sell here.
    SetGems(2);
    const float coins = CoinsHeld();
    deal.OnBuyButtonClicked();
    EXPECT_FLOAT_EQ(GemsHeld(), 2) << "2.5 gems are not there";
    EXPECT_FLOAT_EQ(CoinsHeld(), coins);
    EXPECT_EQ(Toast(), "Not enough gems!");
    // Exactly the price is enough: 2.5 minus 2.5 leaves 0, and the deal's 70 coins arrive.
    SetGems(2.5f);
    deal.OnBuyButtonClicked();
    EXPECT_FLOAT_EQ(GemsHeld(), 0);
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 70);
}

TEST_F(ShopScreen, ATicketPaysForAnAdAtOnce) {
    ShopItem_Deal& ad = *Deals()[1];
    SetTickets(1);
    const float coins = CoinsHeld();
    // No frame is run between the click and the checks, so the ticket has to be spent and the 30
    // coins granted within the call itself.
    ad.OnBuyButtonClicked();
    EXPECT_FLOAT_EQ(Model()->CurSkipAdsTicket(), 0);
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 30);
}

// A deal's and a pack's reward cards stand scaled down in their rows; their pictures are drawn at that size.
TEST_F(ShopScreen, TheRewardCardsOfItsRowsAreDrawnAtTheSizeTheRowsShowThem) {
    std::vector<engine::Node*> rows;
    for (ShopItem_Deal* deal : Deals())
        rows.push_back(&deal->GetNode());
    // Checked before the next line dereferences the same lookup.
    ASSERT_NE(Find<ShopItem_Reset>(), nullptr);
    rows.push_back(&Find<ShopItem_Reset>()->GetNode());
    for (engine::Node* row : rows) {
        SCOPED_TRACE(row->Path());
        std::vector<UI_CardItem*> cards;
        row->GetAllInChildren(cards, true);
        // A row without cards has no card pictures to compare and could pass the size check
        // without proving anything.
        EXPECT_FALSE(cards.empty());
        EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(*row, true), ::testing::IsEmpty());
    }
}

TEST_F(ShopScreen, APackRowCountsDownToItsLimitAndComesBackAtMidnight) {
    ShopItem_Reset* row = Find<ShopItem_Reset>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nameText->Text(), "Pack(3/3)");
    // The taps below go by screen position, so the row's page must be the open one. The label
    // above could be read without it, since it is filled while the page is closed.
    ShowPackPage();
    SetGems(10);
    // One tap more than the limit, each followed by its own frames. At one gem apiece, three
    // purchases take 10 gems to 7, and the fourth tap meets a greyed button.
    for (int i = 0; i < 4; ++i) {
        TapAt(row->buyButton->GetNode());
        Run(0.1);
    }
    EXPECT_EQ(row->nameText->Text(), "Pack(0/3)");
    EXPECT_FALSE(row->buyButton->Interactable());
    EXPECT_FLOAT_EQ(GemsHeld(), 7) << "the fourth tap buys nothing";
    // Twelve hours carry the test's clock past midnight, and the row must refresh by itself:
    // nothing here asks it to update.
    PassTime(std::chrono::hours(12));
    EXPECT_EQ(row->nameText->Text(), "Pack(3/3)");
    EXPECT_TRUE(row->buyButton->Interactable());
}

// A missing entry in a period's list keeps its place: the pack after it is sold at its own entry's price.
TEST_F(ShopScreen, AMissingPackEntryLeavesTheNextPackItsOwnPrice) {
    // The published config is copied, extended and set again, so the fixture's own pack stays
    // beside the new one.
    auto packs = std::make_shared<ShopResetConfig>(*ConfigManager::ShopResetConfig());
    packs->ResetPacks["Daily_Gems"] = PackOf(2, {Gems(3)});
    ConfigManager::SetShopResetConfig(packs);
    // The reset system takes up its state again from the new config, so that the added pack is
    // known to it before the page asks for rows.
    Resets().RestoreState();
    // The first place is null and the second costs 4. Dropping nulls before pairing entries with
    // packs would hand the price of 4 to the coin pack and leave the gem pack with none.
    catalogue->listPacksDaily = {nullptr, Entry("Daily2", Price::Gem, 4, {Pack("Daily_Gems")})};
    auto* page = Find<UIShop_Reset>();
    ASSERT_NE(page, nullptr);
    // The page made its rows while the shop opened, so the changed list shows only after it is
    // initialised again.
    page->Init();
    Run(0.1);
    engine::Node* gems = shop->GetNode().FindDeep("Daily_Gems");
    ASSERT_NE(gems, nullptr) << "the second pack has a row";
    auto* row = gems->Get<ShopItem_Reset>();
    ASSERT_TRUE(row && row->priceText);
    EXPECT_EQ(row->priceText->Text(), "<sprite name=\"Gem\">4");
    engine::Node* coins = shop->GetNode().FindDeep("Daily_Coins");
    ASSERT_NE(coins, nullptr);
    // The row still exists for the first pack, but with nothing to sell: its entry stays null
    // rather than borrowing its neighbour's.
    EXPECT_EQ(coins->Get<ShopItem_Reset>()->shopItemData, nullptr) << "the first pack has no entry to sell it";
}

// The last purchase of a pack greys its button as it is counted, so whatever a finger sends after it in the same
// frame or the next finds the button greyed: each delivery buys the pack once, for its price once.
TEST_F(ShopScreen, TapsOnTheLastPurchaseOfAPackBuyItOnce) {
    ShopItem_Reset* row = Find<ShopItem_Reset>();
    ASSERT_NE(row, nullptr);
    ShowPackPage();
    engine::Node& button = row->buyButton->GetNode();
    using Input = engine::input::Input;
    // Each case is a name for the trace and a sequence of pointer events, aimed at the button's
    // centre. The loop below brings the pack to its last purchase before it sends them.
    struct Case {
        const char* Name;
        std::function<void(Input&, glm::vec2)> Send;
    };
    // Two different pointer ids, so that a press by one finger is not taken for the other's.
    const int finger = 1, other = 2;
    for (const Case& c : {
             Case{"two taps in one frame",
                  [](Input& in, glm::vec2 at) {
                      for (int tap = 0; tap < 2; ++tap) {
                          in.PointerDown(engine::input::MousePointerId, at);
                          in.PointerUp(engine::input::MousePointerId, at);
                      }
                  }},
             Case{"a second finger on the button, both lifted in one frame",
                  [this](Input& in, glm::vec2 at) {
                      // Both fingers are down on a live button before either lifts. The first
                      // release makes the last purchase, and the second must not complete a click
                      // on the button that has just been greyed.
                      in.PointerDown(finger, at);
                      Run(1.0 / 60);
                      in.PointerDown(other, at);
                      Run(1.0 / 60);
                      in.PointerUp(finger, at);
                      in.PointerUp(other, at);
                  }},
             Case{"a tap in the frame of the release",
                  [this](Input& in, glm::vec2 at) {
                      // The release that buys is followed by a complete press and lift from
                      // another finger with no frame between, so a button greyed only at the next
                      // frame would let this one through.
                      in.PointerDown(finger, at);
                      Run(1.0 / 60);
                      in.PointerUp(finger, at);
                      in.PointerDown(other, at);
                      in.PointerUp(other, at);
                  }},
             Case{"a tap in each of the next frames",
                  [this](Input& in, glm::vec2 at) {
                      for (int tap = 0; tap < 3; ++tap) {
                          in.PointerDown(finger, at);
                          in.PointerUp(finger, at);
                          Run(1.0 / 60);
                      }
                  }},
         }) {
        SCOPED_TRACE(c.Name);
        // Brings the count back to 3/3 after the previous case used it up, and the gems to 10, so
        // each case starts alike.
        Resets().ResetCounterBuy("Daily");
        SetGems(10);
        for (int tap = 0; tap < 2; ++tap) {
            TapAt(button);
            Run(0.1);
        }
        // The case means something only if exactly one purchase is left. Two taps have taken the
        // gems from 10 to 8, and the sequence may take one more, to 7.
        ASSERT_EQ(row->nameText->Text(), "Pack(1/3)");
        c.Send(events.GetInput(), CentreOf(button));
        // Some sequences end without running a frame, so their last events are dealt with here.
        Run(0.1);
        EXPECT_EQ(row->nameText->Text(), "Pack(0/3)");
        EXPECT_FLOAT_EQ(GemsHeld(), 7) << "three packs bought, not four";
        EXPECT_FALSE(row->buyButton->Interactable());
    }
}

// Both the shop and the chest tables can be patched remotely. What the shop cannot deliver is not sold, whichever
// price would pay for it: the check comes before the gems or the ticket are taken, nothing of the entry is granted,
// and a limited pack's count stays.
TEST_F(ShopScreen, WhatCannotBeDeliveredIsNotSoldForGemsOrATicket) {
    auto packs = std::make_shared<ShopResetConfig>(*ConfigManager::ShopResetConfig());
    // A limited pack whose only reward is the chest without rates. The fault is two steps away
    // from the entry, so the check has to follow the pack into its chest.
    packs->ResetPacks["Daily_Broken"] = PackOf(1, {ChestReward("Gear_Epic")});
    ConfigManager::SetShopResetConfig(packs);
    Resets().RestoreState();
    const RewardData ghost{.RewardType = RewardType::Item, .CodeReward = "NoSuchItem", .RewardValue = 1};
    const RewardData nowhere{.RewardType = RewardType::Resource, .CodeReward = "NoSuchResource", .RewardValue = 1};
    // Chests whose table entries the shop could not deliver either: what the opening may roll is checked too.
    ChestConfigTable table = *ConfigManager::ChestConfigs();
    // The good coins come before the bad reward in this chest and the next, so a check that
    // stopped at the first reward would miss it.
    table["Gear_Ghost"] = FixedChest({Coins(5), ghost});
    table["Gear_Unknown"] = FixedChest({Coins(5), nowhere});
    ChestConfig drawing;
    drawing.RateRarityConfigs["Common"] = 1;
    // With weights of 9 and 1, the bad item would come up in about one draw in ten. Trying one
    // roll would often let the chest pass, so the whole rate list has to be examined.
    drawing.RateItemConfigs["Common"] = {RateItem{Coins(5), 9}, RateItem{ghost, 1}};
    table["Gear_Drawing"] = drawing;
    ChestConfig combo;
    // The first chest of the combo can be delivered and the second is not in the table; one bad
    // part is enough to refuse the whole combo. The pair below holds two good chests, to show that
    // combos as such are still sold.
    combo.ListChestCombo = {"Gear_Great", "Gear_Nowhere"};
    table["Gear_Combo"] = combo;
    combo.ListChestCombo = {"Gear_Great", "Gear_Legendary"};
    table["Gear_Pair"] = combo;
    UseChests(table);
    struct Case {
        const char* Name;
        RewardData Reward;
    };
    // Ten broken rewards, each tried at both prices, so neither way of paying can skip the check.
    for (const Case& c : {Case{"a pack the reset document lacks", Pack("Daily_Gone")},
                          Case{"a chest the chest table lacks", ChestReward("Gear_Nowhere")},
                          Case{"a chest that rolls nothing", ChestReward("Gear_Epic")},
                          Case{"an item with no definition", ghost}, Case{"an unknown resource", nowhere},
                          Case{"a limited pack holding a chest that rolls nothing", Pack("Daily_Broken")},
                          Case{"a chest holding an item with no definition", ChestReward("Gear_Ghost")},
                          Case{"a chest holding an unknown resource", ChestReward("Gear_Unknown")},
                          Case{"a chest that may draw an item with no definition", ChestReward("Gear_Drawing")},
                          Case{"a combo of chests one of which the table lacks", ChestReward("Gear_Combo")}})
        for (const Price price : {Price::Gem, Price::WatchAds}) {
            SCOPED_TRACE(std::string(c.Name) + (price == Price::Gem ? " for gems" : " for a ticket"));
            ShopItem_Deal& deal = *Deals()[0];
            // The entry is put straight on the row, past the catalogue. Its ten good coins stand
            // before the broken reward, so granting rewards one by one until a failure would show
            // up in the coin count.
            deal.shopItemData = Entry("Broken", price, 5, {Coins(10), c.Reward});
            // Gems and ticket are both enough for the price, so a refusal can come only from the
            // reward.
            SetGems(50);
            SetTickets(1);
            const float coins = CoinsHeld();
            deal.OnBuyButtonClicked();
            EXPECT_FLOAT_EQ(GemsHeld(), 50);
            EXPECT_FLOAT_EQ(Model()->CurSkipAdsTicket(), 1);
            EXPECT_FLOAT_EQ(CoinsHeld(), coins) << "nothing of it is granted";
            EXPECT_EQ(Resets().GetCounterBuy("Daily_Broken"), 0);
        }
    // What can be delivered is sold as before, and its price and its reward reach the disk together.
    const auto saved = [](std::string_view resource) {
        // Reads a resource's amount from the save file, not from memory. A missing file is read as
        // an empty object. The parse uses EXPECT because a fatal assertion cannot return from a
        // lambda that gives back a value.
        engine::json::Value file;
        EXPECT_TRUE(engine::json::Parse(platform::ReadFile(SavingSystem::GetGameSavePath()).value_or("{}"), file));
        return file.Read().Find("PlayerData").Find("Obj").Find(resource).Find("Value").Number();
    };
    ShopItem_Deal& deal = *Deals()[0];
    const float coins = CoinsHeld();
    // The loop above left 50 gems and one ticket. The gem purchase takes 5 and the ad entry takes
    // the ticket but no gems, so 45 gems and no ticket remain, with ten coins from each purchase.
    for (const Price price : {Price::Gem, Price::WatchAds}) {
        deal.shopItemData = Entry("Fine", price, 5, {Coins(10)});
        deal.OnBuyButtonClicked();
    }
    EXPECT_FLOAT_EQ(GemsHeld(), 45);
    EXPECT_FLOAT_EQ(Model()->CurSkipAdsTicket(), 0);
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 20);
    EXPECT_FLOAT_EQ(saved("Gem"), 45);
    EXPECT_FLOAT_EQ(saved("SkipAdsTicket"), 0);
    EXPECT_FLOAT_EQ(saved("Coin"), coins + 20);
    // The chest adds its 40 coins to the 20 already gained, and the price takes the gems from 45
    // to 40.
    deal.shopItemData = Entry("Chest", Price::Gem, 5, {ChestReward("Gear_Great")});
    deal.OnBuyButtonClicked();
    EXPECT_FLOAT_EQ(GemsHeld(), 40);
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 60);
    // The pair opens one chest of 40 coins and one of a single coin: 60 and 41 make 101.
    deal.shopItemData = Entry("Pair", Price::Gem, 5, {ChestReward("Gear_Pair")});
    deal.OnBuyButtonClicked();
    EXPECT_FLOAT_EQ(GemsHeld(), 35);
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 101) << "a combo opens each of its chests";
}

TEST_F(ShopScreen, AnUnknownPackIsRefusedBeforeItsPriceIsTaken) {
    ShopItem_Deal& deal = *Deals()[0];
    deal.shopItemData = Entry("Broken", Price::Gem, 1, {Pack("Daily_Gone")});
    // Five gems cover the price of 1, which leaves the unknown pack as the only reason to refuse.
    SetGems(5);
    deal.OnBuyButtonClicked();
    EXPECT_FLOAT_EQ(GemsHeld(), 5);
}

TEST_F(ShopScreen, ADailyChestOpensFreeThenOffersItsOtherWays) {
    ShopItem_Chest* great = ChestItem("ChestItem_Silver");
    ASSERT_NE(great, nullptr);
    // While the free opening is there, its button stands alone; the gem and ad buttons take its
    // place once it is used.
    EXPECT_TRUE(great->btnFree->GetNode().ActiveSelf());
    EXPECT_FALSE(great->buyButton->GetNode().ActiveSelf());
    EXPECT_FALSE(great->adsButton->GetNode().ActiveSelf());
    const float coins = CoinsHeld();
    great->BuyByFree();
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 40);
    EXPECT_FALSE(ChestSystem::Instance().CanClaimFreeShopChest("Gear_Great"));
    // Called directly rather than through the button, since the button is hidden by now. The
    // refusal must come from the claim already recorded, not from what the screen shows.
    great->BuyByFree();
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 40) << "a double tap opens once";
    EXPECT_FALSE(great->btnFree->GetNode().ActiveSelf());
    EXPECT_TRUE(great->buyButton->GetNode().ActiveSelf());
    EXPECT_TRUE(great->adsButton->GetNode().ActiveSelf());
    // Two ad openings, paid by tickets, then the ads button stays but greys out.
    SetTickets(2);
    // Each call spends a ticket and opens the chest at once. With the free opening, the coins
    // gained are 40 three times over, 120.
    great->BuyByAds();
    great->BuyByAds();
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 120);
    EXPECT_FALSE(great->adsButton->Interactable());
    // The day's two ad openings are used up, so this call grants nothing and its message tells
    // when more will come.
    great->BuyByAds();
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 120);
    EXPECT_NE(Toast().find("More videos in"), std::string::npos);
}

// The opening saves the profile as it grants: that save already counts the day's ad opening, so a kill after it
// does not give the opening back.
TEST_F(ShopScreen, TheSaveOfAnAdOpeningCountsIt) {
    ShopItem_Chest* great = ChestItem("ChestItem_Silver");
    ASSERT_NE(great, nullptr);
    // The free opening is used up first, so the ad opening stands as it would after the day's
    // first visit.
    ChestSystem::Instance().MarkFreeShopChestClaimed("Gear_Great");
    SetTickets(1);
    great->BuyByAds();
    // This is what remains, 2 minus 1. The saved number further down is the count already used,
    // which happens to be 1 as well.
    EXPECT_EQ(ChestSystem::Instance().GetCountAdsleft("Gear_Great"), 1);
    // The test never asks for a save, so the file holds what the opening itself wrote. The spent
    // ticket and the counted opening must both be in it.
    const std::optional<std::string> text = platform::ReadFile(SavingSystem::GetGameSavePath());
    ASSERT_TRUE(text);
    engine::json::Value saved;
    ASSERT_TRUE(engine::json::Parse(*text, saved));
    const engine::json::View chest = saved.Read().Find("PlayerData").Find("Obj").Find("ChestDatas").Find("Gear_Great");
    EXPECT_EQ(chest.Find("countOpenAds").Int(), 1);
    EXPECT_EQ(saved.Read().Find("PlayerData").Find("Obj").Find("SkipAdsTicket").Find("Value").Number(), 0);
}

TEST_F(ShopScreen, AChestThatRollsNothingTakesNothing) {
    ShopItem_Chest* epic = ChestItem("ChestItem_Gold");
    ASSERT_NE(epic, nullptr);
    // The chest has no rarity rates, so opening it logs these errors by design of the test, and
    // they must not count as failures.
    testsupport::AllowLoggedError("opened nothing");
    testsupport::AllowLoggedError("No rarity config for chest ID Gear_Epic");
    epic->BuyByFree();
    EXPECT_TRUE(ChestSystem::Instance().CanClaimFreeShopChest("Gear_Epic")) << "the free opening is still there";
    // The failed free opening left the claim in place, so it is marked by hand to move on to the
    // paid ways.
    ChestSystem::Instance().MarkFreeShopChestClaimed("Gear_Epic");
    SetGems(500);
    epic->BuyByConfig();
    EXPECT_FLOAT_EQ(GemsHeld(), 500) << "the gems come back";
    Model()->AddChestKeys("Gear_Epic", 1);
    // The offer chooses between key and gems when it refreshes, so the added key must be shown to
    // it before it is bought with.
    epic->UpdateUI();
    ASSERT_TRUE(epic->PaysWithKey());
    epic->BuyByConfig();
    EXPECT_EQ(Model()->GetChestKeyCount("Gear_Epic"), 1) << "and so does the key";
}

TEST_F(ShopScreen, KeysPayBeforeGemsAndTheBannerOpensTenAtOnce) {
    ShopItem_BanerChest* banner = Find<ShopItem_BanerChest>();
    ASSERT_NE(banner, nullptr);
    // Nine keys are one short on purpose: they pay for a single opening, while the offer of ten
    // still shows its price in gems. The tenth key turns that label to 10/10.
    Model()->AddChestKeys("Gear_Legendary", 9);
    banner->UpdateUI();
    EXPECT_TRUE(banner->PaysWithKey(1));
    EXPECT_FALSE(banner->PaysWithKey(10)) << "ten openings want ten keys";
    EXPECT_EQ(banner->PriceText_X10->Text(), "<sprite name=\"Gem\">2700");
    Model()->AddChestKeys("Gear_Legendary", 1);
    banner->UpdateUI();
    EXPECT_EQ(banner->PriceText_X10->Text(), "<sprite name=\"ChestKey_Gear_Legendary\">10/10");
    const int opened = Data().ShopChestOpenCountByType["Gear_Legendary"];
    // With no gems left, only the keys can pay for the ten openings.
    SetGems(0);
    banner->Buy_X10();
    EXPECT_EQ(Model()->GetChestKeyCount("Gear_Legendary"), 0);
    EXPECT_EQ(Data().ShopChestOpenCountByType["Gear_Legendary"], opened + 10) << "one opening of ten chests";
}

TEST_F(ShopScreen, TheDropRatesSumEachTierAndShowEveryEntry) {
    ChestConfigTable table;
    ChestConfig chest;
    // The tiers weigh 1 and 3, so they take 25% and 75%. Within the lower tier, the weights 12.5
    // and 7.25 add up to 19.75 and share its 25%: 25 × 12.5 / 19.75 is 15.82%, and 25 × 7.25 /
    // 19.75 is 9.18%.
    chest.RateRarityConfigs = {{"Rare", 1}, {"Epic", 3}};
    chest.RateItemConfigs["Rare"] = {RateItem{.RewardData = Coins(5), .Rate = 12.5f},
                                     RateItem{.RewardData = chesttest::Gear("Weapon_1_Bat"), .Rate = 7.25f}};
    chest.RateItemConfigs["Epic"] = {RateItem{.RewardData = chesttest::Gear("Weapon_2_Shotgun"), .Rate = 1}};
    table["Mixed"] = chest;
    // Replaces the fixture's whole table, and has to come before the popup is opened, since the
    // popup lists what the table holds.
    UseChests(table);
    OpenChestDropRates("Mixed");
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupInforChest>();
    ASSERT_NE(popup, nullptr);
    Run(0.1);
    std::vector<PanelItem_Layout*> sections;
    popup->contentContainer->GetAllInChildren(sections, true);
    ASSERT_EQ(sections.size(), 2u);
    // Highest tier first. The rare tier holds a quarter of the weight; its entries share it 12.5 to 7.25, and its
    // header sums them.
    EXPECT_NE(sections[0]->ratePanel->Text().find("75.00%"), std::string::npos) << sections[0]->ratePanel->Text();
    EXPECT_NE(sections[1]->ratePanel->Text().find("25.00%"), std::string::npos) << sections[1]->ratePanel->Text();
    std::vector<UI_CardItem_Rate*> cards;
    popup->contentContainer->GetAllInChildren(cards, true);
    // The cards follow the sections: the shotgun of the higher tier is card 0, then come the coins
    // and the bat of the lower one.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[1]->ratePercentText->Text(), "15.82%");
    EXPECT_EQ(cards[2]->ratePercentText->Text(), "9.18%");
    // The coin entry is drawn as coins, not hidden under the name of its type.
    EXPECT_TRUE(cards[1]->visualItem->GetNode().ActiveSelf());
    ASSERT_NE(cards[1]->visualItem->imageItem, nullptr);
    EXPECT_TRUE(cards[1]->visualItem->imageItem->Sprite);

    // A tap on a gear card opens the gear's details over the drop rates.
    auto corners = engine::ui::RectTransform::Of(cards[2]->visualItem->GetNode()).WorldCorners();
    const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    events.GetInput().PointerDown(engine::input::MousePointerId, at);
    events.GetInput().PointerUp(engine::input::MousePointerId, at);
    Run(0.3);
    auto* details = PopupManagerHUD::Instance()->GetHUD<TooltipItem_Equipment>();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->IsShowing());
    // Their close button hides the list's own: one cross at the top right, not two.
    engine::Node* listClose = popup->GetNode().Find("Dialog/Close");
    engine::Node* detailsClose = details->GetNode().Find("Panel/Dialog/Close");
    ASSERT_TRUE(listClose && detailsClose);
    const auto under = engine::ui::RectTransform::Of(*listClose).WorldCorners();
    const auto over = engine::ui::RectTransform::Of(*detailsClose).WorldCorners();
    // Corner 0 holds the smallest coordinates and corner 2 the largest, so this asks that the
    // upper button contain the lower one on every side. Equal rectangles pass.
    EXPECT_TRUE(over[0].x <= under[0].x && over[0].y <= under[0].y && over[2].x >= under[2].x &&
                over[2].y >= under[2].y)
        << "the list's cross peeks out beside the details' own";
}

TEST_F(ShopScreen, TheFreeCoinsClaimFromTheirCellUntilTheDayIsDone) {
    ShopFreeDailyView* view = nullptr;
    for (ShopFreeDailyView* candidate : All<ShopFreeDailyView>())
        if (candidate->slotId == ShopFreeDailySlotId::Gold) view = candidate;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->shopItem, nullptr);
    SetGems(100);
    const float coins = CoinsHeld();
    // The same button does three things in turn. The first press claims 500 coins free, the second
    // claims 500 more for a ticket, and once the slot is spent the third buys the cell's own
    // pouch, 1000 coins for 20 gems.
    view->shopItem->buyButton->Press();
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 500);
    EXPECT_FLOAT_EQ(GemsHeld(), 100) << "the slot's claim, not the cell's entry";
    SetTickets(1);
    view->shopItem->buyButton->Press();
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 1000);
    ASSERT_TRUE(ShopFreeDailySystem::Get(ShopFreeDailySlotId::Gold).IsExhausted());
    EXPECT_TRUE(view->shopItem->Enabled()) << "the cell sells again";
    view->shopItem->buyButton->Press();
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 2000);
    EXPECT_FLOAT_EQ(GemsHeld(), 80);
}

// The free gems' button reads in capitals while a claim is open; the countdown of a spent day drops them, and the
// next day brings them back.
TEST_F(ShopScreen, TheFreeGemsButtonDropsItsCapitalsOnlyForTheCountdownOfASpentDay) {
    ShopFreeDailyView* view = nullptr;
    for (ShopFreeDailyView* candidate : All<ShopFreeDailyView>())
        if (candidate->slotId == ShopFreeDailySlotId::Gem) view = candidate;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->btnText && view->btnClaim);
    EXPECT_TRUE(view->btnText->Style.UpperCase) << view->btnText->Text();
    // More tickets than the loop has turns, so a claim cannot fail for want of one. The limit of
    // six turns ends the test if the slot never runs out.
    SetTickets(10);
    for (int i = 0; i < 6 && !view->Slot().IsExhausted(); ++i) {
        view->btnClaim->Press();
        // Checked after each claim, so the capitals must last through the claims still open and go
        // with the one that spends the day.
        EXPECT_EQ(view->btnText->Style.UpperCase, !view->Slot().IsExhausted()) << "claim " << i;
    }
    ASSERT_TRUE(view->Slot().IsExhausted());
    EXPECT_FALSE(view->btnText->Style.UpperCase) << view->btnText->Text();
    // A whole day crosses a midnight whatever hour the test's clock shows.
    PassTime(std::chrono::hours(24));
    EXPECT_FALSE(view->Slot().IsExhausted());
    EXPECT_TRUE(view->btnText->Style.UpperCase);
}

TEST_F(ShopScreen, ItOpensOnItsFirstPageEveryTime) {
    // Index 3 is the last page. Asking for 4 must leave it open rather than clear the panel or
    // wrap around, and opening the shop again goes back to page 0.
    shop->shopPanel->ShowShop(3);
    shop->shopPanel->ShowShop(4);
    EXPECT_EQ(shop->shopPanel->OpenIndex(), 3) << "past the last page changes nothing";
    shop->Hide(true);
    shop->Show(true);
    EXPECT_EQ(shop->shopPanel->OpenIndex(), 0);
}

} // namespace
} // namespace marlow::shoptest

namespace marlow::shoptest {
namespace {

// Derives from the scene rather than from ShopScreen, whose SetUp would already open a shop with a
// full catalogue.
class ShopWithoutCatalogue : public ShopScene {};

TEST_F(ShopWithoutCatalogue, ShowsEmptyPagesAndHidesTheChestOffers) {
    testsupport::AllowLoggedError("No shop catalogue");
    testsupport::AllowLoggedError("missing from the catalogue");
    HUDShop* shop = OpenShop(nullptr);
    ASSERT_NE(shop, nullptr);
    std::vector<ShopItemBase*> sellers;
    // Only active nodes are searched: offers may still exist in the tree as long as they are
    // hidden.
    shop->GetNode().GetAllInChildren(sellers, false);
    EXPECT_TRUE(sellers.empty()) << "nothing to sell is shown";
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "No shop catalogue"));
}

// A chest offer whose chest the chest table lacks keeps its own texts and its ways to pay, without the ads button.
class ShopWithoutChestTable : public ShopScene {};

TEST_F(ShopWithoutChestTable, ShowsTheChestOffersWithTheirPricesAndNoAdsButton) {
    testsupport::AllowLoggedError("Chest config for");
    // An empty table, set before the shop opens, so the offers find no chest config from the
    // start. The catalogue below still gives them their prices.
    UseChests({});
    auto catalogue = std::make_shared<ShopConfig>();
    catalogue->dictionaryShop["ChestSilvel"] = Entry("Great", Price::Gem, 60, {ChestReward("Gear_Great")});
    catalogue->dictionaryShop["ChestGold"] = Entry("Epic", Price::Gem, 150, {ChestReward("Gear_Epic")});
    catalogue->dictionaryShop["ChestBaner_1_x1"] = Entry("L1", Price::Gem, 300, {ChestReward("Gear_Legendary")});
    catalogue->dictionaryShop["ChestBaner_1_x10"] = Entry("L10", Price::Gem, 2700, {ChestReward("Gear_Legendary")});
    HUDShop* shop = OpenShop(catalogue);
    ASSERT_NE(shop, nullptr);
    engine::Node* node = shop->GetNode().FindDeep("ChestItem_Silver");
    ASSERT_NE(node, nullptr);
    auto* great = node->Get<ShopItem_Chest>();
    ASSERT_NE(great, nullptr);
    // With the free opening used, the offer turns to its paid ways, and the refresh that follows
    // makes the row show them.
    ChestSystem::Instance().MarkFreeShopChestClaimed("Gear_Great");
    great->UpdateUI();
    EXPECT_TRUE(great->GetNode().ActiveSelf());
    EXPECT_TRUE(great->buyButton->GetNode().ActiveSelf());
    EXPECT_EQ(great->PriceText->Text(), "<sprite name=\"Gem\">60");
    // The number of ad openings comes from the chest's config; without one, the offer keeps its
    // gem price and leaves the ads button out.
    EXPECT_FALSE(great->adsButton->GetNode().ActiveSelf());
    auto* banner = shop->GetNode().GetInChildren<ShopItem_BanerChest>(true);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->GetNode().ActiveSelf());
    EXPECT_EQ(banner->PriceText_X10->Text(), "<sprite name=\"Gem\">2700");
}

} // namespace
} // namespace marlow::shoptest
