// Every action of a run that takes a price for a grant, one row each, in a run of the real building: the bag's
// expansion and craft paid with the run's recycle resource, with a rewarded ad or with a skip-ads ticket, and the
// mystery box, the card reroll, "get all" and the run result's doubled claim paid with an ad or a ticket. The price is
// taken once and the grant made once; a grant that cannot be made takes nothing and asks for no ad; an ad closed early
// or failing to show pays and counts nothing. What a run pays reaches the save with the run's next checkpoint, as the
// run's resume tests show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../rooms/cards/power_up_catalogue.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_upgrade_config.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "campaign/model/campaign_config.h"
#include "dailylibs/adapters/daily_mission_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/random_helper.h"
#include "items/profile_access.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "rooms/cards/view/cards_views.h"
#include "rooms/cards/view/popup_roguelike.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/mysterybox/mystery_box_offer.h"
#include "rooms/mysterybox/view/ui_mystery_box_bubble.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/save/in_progress_run_save_system.h"
#include "run/view/popup_game_result.h"
#include "support/expect_log.h"
#include "support/stand_in_ads.h"
#include "view/run_screen_fixture.h"

namespace marlow {
namespace {

using testsupport::AdsCounted;

class PaidInRun;

// A reading of the run: a balance, a count or a holding.
using Measure = std::function<float(PaidInRun&)>;

struct InRunAction {
    std::string name;
    Measure price; // none for an ad
    Measure cost;
    Measure grant;
    Measure amount;
    std::function<void(PaidInRun&)> arrange; // makes the action affordable and its grant deliverable
    std::function<void(PaidInRun&)> spoil;   // makes the grant impossible; none when nothing can
    std::function<bool(PaidInRun&)> act;     // the action as the screen does it; true when it reported a grant
    bool byAd = false;                       // paid with a rewarded ad that the act plays out
    bool byTicket = false;                   // paid with a skip-ads ticket in place of the ad
};

void PrintTo(const InRunAction& action, std::ostream* out) { *out << action.name; }

Measure Fixed(float value) {
    return [value](PaidInRun&) { return value; };
}
float Recycle(PaidInRun&) { return static_cast<float>(BuildingRecycleRunState::TotalResource()); }
float Crafts(PaidInRun&) { return static_cast<float>(BattleBagCraftRunState::CraftCount()); }
float Tickets(PaidInRun&) { return CurrentPlayerModel()->CurSkipAdsTicket(); }

class PaidInRun : public testing::RunScreenFixture, public ::testing::WithParamInterface<InRunAction> {
protected:
    PaidInRun() {
        RegisterCardViews();
        RegisterGameResultViews();
        BuildingRecycleRunState::Clear();
        BattleBagCraftRunState::Clear();
        data->Energy = 100;
        // The daily tasks start again over the ad manager, as they start in the game after the loader made it.
        ads.emplace(world);
        MW::DailyMissions::DailyMission::ResetStatics();
        DailyMissionManager::Initialize();
        BattleBagItemSO::ReloadFromResources();
        mapInfo = std::make_shared<MapInfo>();
        mapInfo->GenerateRewardID = RoomRewards; // what the rooms and the crafts roll
        mapInfo->SizeBagWidth = 6;
        mapInfo->SizeBagHeight = 4;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        main = run->MainPlayer();
        if (main) main->Roguelike()->Init();
        Run(testsupport::AdStartSeconds);
    }
    ~PaidInRun() override {
        engine::Clock::Main().SetTimeScale(1);
        BattleBagItemSO::UseDefinitions({});
        MW::DailyMissions::DailyMission::ResetStatics();
        BuildingRecycleRunState::Clear();
        BattleBagCraftRunState::Clear();
    }
    void SetUp() override { ASSERT_NE(main, nullptr); }

public:
    using RunScreenFixture::Run;
    void PlayAd() { Run(testsupport::AdPlaySeconds); }
    testsupport::StandInAds& Ads() { return *ads; }
    RoguelikeSystem& Roguelike() { return *main->Roguelike(); }
    static void Unlock(std::string_view feature) { FeatureUnlockSystem::PersistUnlockedFeature(feature); }

    // The bag's pick popup over the squad's bag, offering what is given.
    PopupBattleBagPick& Pick() { return *PopupManagerHUD::Instance()->GetHUD<PopupBattleBagPick>(); }
    void OpenPick(std::vector<BattleBagItemRef> offers) {
        ASSERT_TRUE(BattleBagManager::Instance()->ShowPickPopup(offers, main));
        ASSERT_NE(PopupManagerHUD::Instance()->GetHUD<PopupBattleBagPick>(), nullptr);
        Run(0.5);
    }
    glm::vec2 CraftButton() { return CentreOf(Pick().buttonCraft->GetNode()); }
    // The pick offering the room's roll, with nothing to pay a craft with but the one skip-ads ticket the player owns:
    // the tap on craft spends it on a craft over the queued offers that waits for its confirming tap.
    void PayForACraftWithATicket() {
        OpenPick(BattleBagCraftOffers::RollForRoom(Room()));
        ASSERT_FALSE(Pick().PendingOffers().empty());
        BuildingRecycleRunState::SetTotalResource(0);
        PlayerModel* model = CurrentPlayerModel();
        model->ChangeResource(GameResourceType::SkipAdsTicket, 1 - model->CurSkipAdsTicket());
        Pick().RefreshUpgradeUi();
        const float crafts = static_cast<float>(BattleBagCraftRunState::CraftCount());
        Tap(CraftButton());
        ASSERT_FLOAT_EQ(model->CurSkipAdsTicket(), 0) << "the ticket paid for the craft";
        ASSERT_FLOAT_EQ(static_cast<float>(BattleBagCraftRunState::CraftCount()), crafts) << "it waits to be confirmed";
    }
    BattleBagGridRef Bag() { return BattleBagManager::Instance()->GetOrCreateGrid(main); }
    float BagTier() { return static_cast<float>(Bag()->Data().upgradeLevel); }
    // The building's rooms roll nothing any more, as a run's document that names no room rewards leaves them.
    void RoomsRollNothing() { mapInfo->GenerateRewardID = "NoSuchRewards"; }
    int NextTierCost() {
        std::optional<BattleBagUpgradeTier> tier;
        EXPECT_TRUE(Pick().TryGetNextUpgradeTier(main, BattleBagManager::Instance(), tier));
        return tier ? tier->RecycleCost : 0;
    }
    // The bag grown through every tier: nothing is left to expand into.
    void GrowBagToItsLastTier() {
        std::vector<BagCell> cells;
        for (int i = 0; i < 50 && Bag()->TryApplyUpgrade(cells); ++i) {}
        Pick().RefreshUpgradeUi();
    }
    // Nothing to pay the expansion with but an ad.
    void OnlyAnAdPaysTheExpansion() {
        BuildingRecycleRunState::SetTotalResource(0);
        Roguelike().FreeExpandBag.Restore(0, 0);
        Unlock(GameFeatureIds::IAAExpandBag);
        Pick().RefreshUpgradeUi();
    }

    // The card pick, dealt.
    PopupRoguelike* Cards() { return PopupManagerHUD::Instance()->GetHUD<PopupRoguelike>(); }
    void OpenCards() {
        Unlock(GameFeatureIds::IAARogueLike);
        Roguelike().FreeReroll.Restore(0, 0);
        Roguelike().FreeGetAll.Restore(0, 0);
        ASSERT_NE(PopupManagerHUD::Instance()->ShowHUD(PopupRoguelike::HudName, false, true, {}, {}), nullptr);
        Run(1.2);
        ASSERT_FALSE(Cards()->CurrentOptions().empty());
    }
    // Cards of a rarity of which the run has nothing left to deal: no reroll can replace them.
    void DealCardsNothingElseIsLeftOf() {
        auto catalogue = std::make_shared<ConfigDict<PowerUpConfig>>(*ConfigManager::PowerUpConfig());
        auto rare = testing::Boost(Rarity::Epic, StatType::HealthPercent);
        rare->LevelUnlock = 99; // never in the run's pool
        (*catalogue)["Last"] = rare;
        ConfigManager::SetPowerUpConfig(catalogue);
        Cards()->ShowRestoredOptions(main, {RewardPowerUp{.powerUpID = "Last", .level = 1}});
        Run(1.2);
    }
    RoomMap* Room() { return main->CurrRoom(); }
    const UI_CardRoguelike* FirstCard() { return Cards()->Cards().empty() ? nullptr : Cards()->Cards().front().Get(); }

    // The run left with a collectable worth coins in the bag, on its result, whose doubled claim is open.
    void LeaveWithCoinsInTheBag() {
        ConfigManager::CampaignConfig()->Chapters["Chapter_Apartment"].UnlockFeatures.push_back(
            std::string(GameFeatureIds::IAAEndGameClaimX2));
        bool packed = false;
        for (int y = 0; y < Bag()->Data().gridHeight && !packed; ++y)
            for (int x = 0; x < Bag()->Data().gridWidth && !packed; ++x)
                packed = Bag()->TryPlace(std::make_shared<BattleBagItemData>("Skateboard", BagCell{x, y}, 0, 1));
        ASSERT_TRUE(packed);
        run->TriggerPlayerExtract();
        for (int i = 0; i < 6 * 60 && !Result(); ++i)
            Frames(1);
        ASSERT_NE(Result(), nullptr);
        ASSERT_TRUE(Result()->CanShowRunEndClaimRewardButton());
    }
    PopupGameResult* Result() {
        auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupGameResult>();
        return popup && popup->IsShowing() ? popup : nullptr;
    }

    void ExpectNothingPaidAndNothingCounted(const InRunAction& row);

    static constexpr int32_t ChanceSeed = 20261231;
    // A finger's tap: pressed and lifted in one frame, then a frame more.
    void Tap(glm::vec2 at) {
        events.GetInput().PointerDown(engine::input::MousePointerId, at);
        events.GetInput().PointerUp(engine::input::MousePointerId, at);
        Frames(2);
    }
    static glm::vec2 CentreOf(engine::Node& node) {
        const auto corners = engine::ui::RectTransform::Of(node).WorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

protected:
    static constexpr const char* RoomRewards = "GenRewards_Apartment";
    std::optional<testsupport::StandInAds> ads;
    std::shared_ptr<MapInfo> mapInfo;
    PlayerInstance* main = nullptr;
    testing::CommonPowerUps powerUps;
};

std::vector<InRunAction> Actions() {
    std::vector<InRunAction> rows;
    rows.push_back({
        .name = "BagExpansionForRecycle",
        .price = Recycle,
        .cost = [](PaidInRun& t) { return static_cast<float>(t.NextTierCost()); },
        .grant = [](PaidInRun& t) { return t.BagTier(); },
        .amount = Fixed(1),
        .arrange =
            [](PaidInRun& t) {
                t.OpenPick({});
                BuildingRecycleRunState::SetTotalResource(t.NextTierCost() + 2);
                t.Pick().RefreshUpgradeUi();
            },
        .spoil = [](PaidInRun& t) { t.GrowBagToItsLastTier(); },
        .act =
            [](PaidInRun& t) {
                const float tier = t.BagTier();
                t.Pick().OnUpgradeBagClicked();
                t.Run(1);
                return t.BagTier() > tier;
            },
    });
    rows.push_back({
        .name = "BagExpansionForAnAd",
        .price = {},
        .cost = Fixed(0),
        .grant = [](PaidInRun& t) { return t.BagTier(); },
        .amount = Fixed(1),
        .arrange =
            [](PaidInRun& t) {
                t.OpenPick({});
                t.OnlyAnAdPaysTheExpansion();
            },
        .spoil = [](PaidInRun& t) { t.GrowBagToItsLastTier(); },
        .act =
            [](PaidInRun& t) {
                const float tier = t.BagTier();
                t.Pick().OnUpgradeBagClicked();
                t.PlayAd();
                t.Run(1);
                return t.BagTier() > tier;
            },
        .byAd = true,
    });
    rows.push_back({
        .name = "BagCraftForRecycle",
        .price = Recycle,
        .cost = [](PaidInRun&) { return static_cast<float>(PopupBattleBagPick::GetNextCraftCost()); },
        .grant = Crafts,
        .amount = Fixed(1),
        .arrange =
            [](PaidInRun& t) {
                t.OpenPick({});
                BuildingRecycleRunState::SetTotalResource(PopupBattleBagPick::GetNextCraftCost());
                t.Pick().RefreshUpgradeUi();
            },
        .spoil = [](PaidInRun& t) { t.RoomsRollNothing(); },
        .act =
            [](PaidInRun& t) {
                t.Pick().OnCraftButtonClicked();
                t.Run(1);
                return !t.Pick().PendingOffers().empty();
            },
    });
    rows.push_back({
        .name = "BagCraftForAnAd",
        .price = {},
        .cost = Fixed(0),
        .grant = Crafts,
        .amount = Fixed(1),
        .arrange =
            [](PaidInRun& t) {
                t.OpenPick({});
                BuildingRecycleRunState::SetTotalResource(0);
                t.Pick().RefreshUpgradeUi();
            },
        .spoil = [](PaidInRun& t) { t.RoomsRollNothing(); },
        .act =
            [](PaidInRun& t) {
                t.Pick().OnCraftButtonClicked();
                t.PlayAd();
                // A craft paid by an ad asks to be confirmed before it replaces nothing.
                if (t.Pick().textConfirmCraft && t.Pick().textConfirmCraft->GetNode().ActiveSelf())
                    t.Pick().OnCraftButtonClicked();
                t.Run(1);
                return !t.Pick().PendingOffers().empty();
            },
        .byAd = true,
    });
    rows.push_back({
        .name = "MysteryBoxForAnAd",
        .price = {},
        .cost = Fixed(0),
        .grant = [](PaidInRun& t) { return static_cast<float>(t.Pick().PendingOffers().size()); },
        .amount = Fixed(2),
        .arrange =
            [](PaidInRun& t) {
                t.OpenPick({});
                PaidInRun::Unlock(GameFeatureIds::IAAMysteryBox);
                MysteryBoxOffer box;
                box.Items = BattleBagCraftOffers::RollForRoom(t.Room());
                ASSERT_GE(box.Items.size(), 2u) << "the room rolls the box's items";
                box.Items.resize(2);
                t.Pick().ShowMysteryBox(box);
                t.Run(0.3);
            },
        .spoil = {},
        .act =
            [](PaidInRun& t) {
                const size_t offers = t.Pick().PendingOffers().size();
                t.Pick().OnMysteryBoxClicked();
                t.PlayAd();
                t.Run(1.5);
                return t.Pick().PendingOffers().size() > offers;
            },
        .byAd = true,
    });
    rows.push_back({
        .name = "CardRerollForAnAd",
        .price = {},
        .cost = Fixed(0),
        .grant = [](PaidInRun& t) { return -static_cast<float>(t.Roguelike().GetRoguelikeRerollAdsRemaining()); },
        .amount = Fixed(1),
        .arrange = [](PaidInRun& t) { t.OpenCards(); },
        .spoil = [](PaidInRun& t) { t.DealCardsNothingElseIsLeftOf(); },
        .act =
            [](PaidInRun& t) {
                const UI_CardRoguelike* dealt = t.FirstCard();
                t.Cards()->rerollButton.button->OnClick.Invoke();
                t.PlayAd();
                return t.FirstCard() != dealt;
            },
        .byAd = true,
    });
    rows.push_back({
        .name = "GetAllCardsForAnAd",
        .price = {},
        .cost = Fixed(0),
        .grant = [](PaidInRun& t) { return static_cast<float>(t.Roguelike().GetPickedPowerUpCount()); },
        .amount = [](PaidInRun& t) { return static_cast<float>(t.Cards()->CurrentOptions().size()); },
        .arrange = [](PaidInRun& t) { t.OpenCards(); },
        .spoil = {},
        .act =
            [](PaidInRun& t) {
                const int picked = t.Roguelike().GetPickedPowerUpCount();
                t.Cards()->getAllButton.button->OnClick.Invoke();
                t.PlayAd();
                return t.Roguelike().GetPickedPowerUpCount() > picked;
            },
        .byAd = true,
    });
    rows.push_back({
        .name = "DoubledRunResultForAnAd",
        .price = {},
        .cost = Fixed(0),
        .grant = [](PaidInRun&) { return CurrentPlayerModel()->GetResourceValue(GameResourceType::Coin); },
        .amount = [](PaidInRun& t) { return static_cast<float>(t.Result()->PendingRunEndCoins()); },
        .arrange = [](PaidInRun& t) { t.LeaveWithCoinsInTheBag(); },
        .spoil = {},
        .act =
            [](PaidInRun& t) {
                const float coins = CurrentPlayerModel()->GetResourceValue(GameResourceType::Coin);
                t.Result()->OnBtnRunEndRewardAdsClicked();
                t.PlayAd(); // the claim leaves for home
                return CurrentPlayerModel()->GetResourceValue(GameResourceType::Coin) > coins;
            },
        .byAd = true,
    });
    // A skip-ads ticket the player holds pays in place of each ad, at once.
    for (size_t i = 0, ads = rows.size(); i < ads; ++i) {
        if (!rows[i].byAd) continue;
        InRunAction twin = rows[i];
        twin.name.replace(twin.name.find("AnAd"), 4, "ASkipAdsTicket");
        twin.price = Tickets;
        twin.cost = Fixed(1);
        twin.arrange = [arrange = rows[i].arrange](PaidInRun& t) {
            arrange(t);
            CurrentPlayerModel()->ChangeResource(GameResourceType::SkipAdsTicket, 1 - Tickets(t));
        };
        twin.byAd = false;
        twin.byTicket = true;
        rows.push_back(std::move(twin));
    }
    return rows;
}

TEST_P(PaidInRun, ThePriceAndTheGrantComeTogetherOnce) {
    const InRunAction& row = GetParam();
    if (row.arrange) row.arrange(*this);
    const float price = row.price ? row.price(*this) : 0, grant = row.grant(*this), cost = row.cost(*this),
                amount = row.amount(*this), adsCounted = AdsCounted();
    const int adsAsked = Ads().Requested();

    ASSERT_TRUE(row.act(*this));
    if (row.price) EXPECT_FLOAT_EQ(row.price(*this), price - cost) << "paid once";
    EXPECT_FLOAT_EQ(row.grant(*this), grant + amount) << "granted once";
    EXPECT_EQ(Ads().Requested(), adsAsked + (row.byAd ? 1 : 0));
    EXPECT_FLOAT_EQ(AdsCounted(), adsCounted + (row.byAd || row.byTicket ? 1 : 0))
        << "an ad, or the ticket in its place, counts once for the daily tasks";
}

void PaidInRun::ExpectNothingPaidAndNothingCounted(const InRunAction& row) {
    const float price = row.price ? row.price(*this) : 0, grant = row.grant(*this), adsCounted = AdsCounted();
    EXPECT_FALSE(row.act(*this));
    if (row.price) EXPECT_FLOAT_EQ(row.price(*this), price) << "nothing paid for nothing";
    EXPECT_FLOAT_EQ(row.grant(*this), grant);
    EXPECT_FLOAT_EQ(AdsCounted(), adsCounted) << "no ad for the daily tasks";
}

TEST_P(PaidInRun, AGrantThatCannotBeMadeTakesNothingAndAsksForNoAd) {
    const InRunAction& row = GetParam();
    if (!row.spoil) GTEST_SKIP() << "nothing can keep this grant from being made";
    if (row.arrange) row.arrange(*this);
    row.spoil(*this);
    const int adsAsked = Ads().Requested();
    ExpectNothingPaidAndNothingCounted(row);
    EXPECT_EQ(Ads().Requested(), adsAsked) << "no ad asked for a grant that cannot be made";
}

// The rows paid with a rewarded ad, whose ad can end without its reward.
class PaidInRunByAd : public PaidInRun {};

TEST_P(PaidInRunByAd, AnAdClosedBeforeItsEndPaysNothingAndCountsNothing) {
    Ads().Script().Viewer = platform::ads::HeadlessViewer::CloseEarly;
    if (GetParam().arrange) GetParam().arrange(*this);
    ExpectNothingPaidAndNothingCounted(GetParam());
}

TEST_P(PaidInRunByAd, AnAdThatFailsToShowPaysNothingAndCountsNothing) {
    testsupport::AllowLoggedError("[Ads MAX][Rewarded] Display Failed");
    Ads().Script().FailDisplay = true;
    if (GetParam().arrange) GetParam().arrange(*this);
    ExpectNothingPaidAndNothingCounted(GetParam());
}

// The next draw of the run's shared chance, from the same seed, after playing a rewarded ad's time.
float DrawAfterAnAd(PaidInRun& t, const std::function<void()>& during) {
    RandomHelper::Seed(PaidInRun::ChanceSeed);
    during();
    t.PlayAd();
    t.Run(0.5);
    return static_cast<float>(RandomHelper::NextDouble());
}

TEST_F(PaidInRun, ARerollWhoseAdIsClosedEarlyDrawsNothingFromTheRunsChance) {
    Ads().Script().Viewer = platform::ads::HeadlessViewer::CloseEarly;
    OpenCards();
    const UI_CardRoguelike* dealt = FirstCard();
    const float untouched = DrawAfterAnAd(*this, [] {});
    const float afterTheAd = DrawAfterAnAd(*this, [this] { Tap(CentreOf(Cards()->rerollButton.button->GetNode())); });
    EXPECT_EQ(Ads().Requested(), 1) << "the tap asked for the reroll's ad";
    EXPECT_EQ(FirstCard(), dealt) << "nothing dealt for an ad closed early";
    EXPECT_FLOAT_EQ(afterTheAd, untouched) << "the new deal is rolled only once the reroll is paid for";
}

// While the doubled claim's ad plays, replay waits as home and back do: a tap on it neither closes the result nor
// starts a run beside the claim, and the claim then pays the rest of the doubled coins once and goes home.
TEST_F(PaidInRun, ReplayTappedWhileTheClaimsAdPlaysWaitsAndTheClaimPaysOnce) {
    LeaveWithCoinsInTheBag();
    PopupGameResult* result = Result();
    const float coins = CurrentPlayerModel()->GetResourceValue(GameResourceType::Coin);
    const int32_t pending = result->PendingRunEndCoins();
    ASSERT_GT(pending, 0);
    const int plays = PlayTimes();
    Tap(CentreOf(result->runEndRewardAdsButton->GetNode()));
    ASSERT_EQ(Ads().Requested(), 1) << "the claim asked for its ad";
    Tap(CentreOf(result->replayButton->GetNode()));
    EXPECT_EQ(Result(), result) << "the result stays while its claim is paid";
    EXPECT_FALSE(run->IsPlaying());
    EXPECT_FALSE(PopupManagerHUD::Instance()->IsHUDShowing("PopupMatchingPlayer"));
    PlayAd();
    EXPECT_FALSE(run->IsPlaying()) << "the claim leaves for home";
    EXPECT_FLOAT_EQ(CurrentPlayerModel()->GetResourceValue(GameResourceType::Coin) - coins, static_cast<float>(pending))
        << "the rest of the doubled coins, once";
    EXPECT_EQ(PlayTimes(), plays);
}

TEST_F(PaidInRun, AMysteryBoxPaidForOpensInFullWhenThePickIsClosedWhileItOpens) {
    OpenPick({});
    Unlock(GameFeatureIds::IAAMysteryBox);
    CurrentPlayerModel()->ChangeResource(GameResourceType::SkipAdsTicket, 1 - Tickets(*this));
    MysteryBoxOffer box;
    box.Items = BattleBagCraftOffers::RollForRoom(Room());
    ASSERT_GE(box.Items.size(), 2u) << "the room rolls the box's items";
    box.Items.resize(2);
    Pick().ShowMysteryBox(box);
    Run(0.3);
    Tap(CentreOf(Pick().mysteryBoxBubble->button->GetNode()));
    ASSERT_FLOAT_EQ(Tickets(*this), 0) << "the ticket paid for the box";
    Tap(CentreOf(Pick().buttonClose->GetNode()));
    Run(2);
    EXPECT_TRUE(Pick().IsShowing()) << "the pick stays open while the box opens";
    EXPECT_EQ(Pick().PendingOffers().size(), 2u) << "the box's items are offered";
}

// A craft over queued offers that a skip-ads ticket paid for, whose confirming tap does not come at once: the wait
// runs out, or the close button asks its own question in between. The craft stays paid for until it is made.
TEST_F(PaidInRun, ACraftPaidForWithATicketStaysPaidForWhenItsConfirmationLapses) {
    for (const bool timeout : {true, false}) {
        SCOPED_TRACE(timeout ? "the confirmation timed out" : "the close button asked in between");
        const float crafts = Crafts(*this);
        const int adsAsked = Ads().Requested();
        ASSERT_NO_FATAL_FAILURE(PayForACraftWithATicket());
        const glm::vec2 craft = CraftButton();
        if (timeout)
            Run(6);
        else
            Tap(CentreOf(Pick().buttonClose->GetNode()));
        Tap(craft);
        Tap(craft);
        Run(3);
        EXPECT_FLOAT_EQ(Crafts(*this), crafts + 1) << "the craft paid for is made";
        EXPECT_EQ(Ads().Requested(), adsAsked) << "no ad asked for a craft already paid for";
        PopupManagerHUD::Instance()->HideHUD(PopupBattleBagPick::HudName, true, {});
        Run(1);
    }
}

// A craft over queued offers that a skip-ads ticket paid for waits for its confirmation, and the pick closes instead:
// by its close button (which asks, then recycles the queue) or by the game. The craft stays the run's: the next pick's
// craft button shows no ad and makes it, for no ad, ticket or recycle.
TEST_F(PaidInRun, ACraftPaidForWithATicketIsMadeInTheNextPickWhenThisOneCloses) {
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "closed by its button" : "closed by the game");
        const float crafts = Crafts(*this);
        const int adsAsked = Ads().Requested();
        ASSERT_NO_FATAL_FAILURE(PayForACraftWithATicket());
        if (byButton) {
            Tap(CentreOf(Pick().buttonClose->GetNode()));
            Tap(CentreOf(Pick().buttonClose->GetNode()));
            Run(3);
        } else {
            PopupManagerHUD::Instance()->HideHUD(PopupBattleBagPick::HudName, true, {});
            Run(1);
        }
        ASSERT_FALSE(Pick().IsShowing());
        EXPECT_FLOAT_EQ(Crafts(*this), crafts) << "nothing crafted on the way out";
        // The run's next checkpoint saves the spent ticket: it saves the craft it paid for with it.
        InProgressRunSaveSystem::CaptureCheckpointCore();
        ASSERT_TRUE(InProgressRunSaveSystem::GetSave());
        EXPECT_TRUE(InProgressRunSaveSystem::GetSave()->BattleBagCraftPaidFor);

        BuildingRecycleRunState::SetTotalResource(0);
        OpenPick({});
        EXPECT_FALSE(Pick().craftAdIcon->ActiveSelf()) << "the craft is paid for already";
        const int recycle = BuildingRecycleRunState::TotalResource();
        Tap(CraftButton());
        Run(1);
        EXPECT_FLOAT_EQ(Crafts(*this), crafts + 1) << "the craft paid for is made";
        EXPECT_FALSE(Pick().PendingOffers().empty()) << "its offers are on the list";
        EXPECT_EQ(Ads().Requested(), adsAsked);
        EXPECT_FLOAT_EQ(Tickets(*this), 0);
        EXPECT_EQ(BuildingRecycleRunState::TotalResource(), recycle);
        EXPECT_FALSE(BattleBagCraftRunState::CraftPaidFor()) << "and made once";
        PopupManagerHUD::Instance()->HideHUD(PopupBattleBagPick::HudName, true, {});
        Run(1);
    }
}

// A craft paid for and left unmade when its run ends belongs to that run: the next run's first craft costs again.
TEST_F(PaidInRun, ACraftPaidForInARunIsNotFreeInTheNextRun) {
    ASSERT_NO_FATAL_FAILURE(PayForACraftWithATicket());
    PopupManagerHUD::Instance()->HideHUD(PopupBattleBagPick::HudName, true, {});
    Run(1);

    run->PlayInternal(Context("Chapter_Apartment", mapInfo));
    main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    main->Roguelike()->Init();
    Run(1);
    BuildingRecycleRunState::SetTotalResource(0);
    OpenPick({});
    EXPECT_TRUE(Pick().craftAdIcon->ActiveSelf()) << "the new run's craft is not paid for";
    const float crafts = Crafts(*this);
    const int adsAsked = Ads().Requested();
    Tap(CraftButton());
    EXPECT_EQ(Ads().Requested(), adsAsked + 1) << "the tap asks for the craft's ad";
    EXPECT_FLOAT_EQ(Crafts(*this), crafts) << "nothing crafted before it is paid for";
    PlayAd();
    PopupManagerHUD::Instance()->HideHUD(PopupBattleBagPick::HudName, true, {});
    Run(1);
}

// The queued offers go while a craft that a ticket paid for waits for its confirmation, and the recycle resource
// would now pay for a craft: the next tap makes the craft already paid for and takes no recycle.
TEST_F(PaidInRun, ACraftPaidForWithATicketTakesNoRecycleOnceTheQueueIsGone) {
    const float crafts = Crafts(*this);
    ASSERT_NO_FATAL_FAILURE(PayForACraftWithATicket());
    Pick().SetData({}, main);
    const int recycle = PopupBattleBagPick::GetNextCraftCost();
    BuildingRecycleRunState::SetTotalResource(recycle);
    Pick().RefreshUpgradeUi();
    Tap(CraftButton());
    Run(1);
    EXPECT_FLOAT_EQ(Crafts(*this), crafts + 1) << "the craft paid for is made";
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), recycle) << "no recycle paid for a craft a ticket paid for";
}

std::string RowName(const ::testing::TestParamInfo<InRunAction>& info) { return info.param.name; }

std::vector<InRunAction> AdActions() {
    std::vector<InRunAction> rows;
    for (InRunAction& row : Actions())
        if (row.byAd) rows.push_back(std::move(row));
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Each, PaidInRun, ::testing::ValuesIn(Actions()), RowName);
INSTANTIATE_TEST_SUITE_P(Each, PaidInRunByAd, ::testing::ValuesIn(AdActions()), RowName);

} // namespace
} // namespace marlow
