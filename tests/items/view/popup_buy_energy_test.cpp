// The buy-energy popup driven by taps over a test scene with the ad manager on a stand-in SDK: a rewarded ad
// watched to the end refills once and logs its funnel with the "energy_refill" placement, closed early it grants
// nothing, and with no ad the not-ready message shows.
#include <gtest/gtest.h>

#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_data.h"
#include "items/energy/energy_system.h"
#include "items/view/item_views.h"
#include "items/view/popup_buy_energy.h"
#include "platform/resource_store.h"
#include "publisher_sdk/core/ks_ads_info.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "telemetry/ads/max_analytics.h"
#include "telemetry/ads/max_events.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/telemetry_fixture.h"
#include "telemetry/trackers/ads_tracker.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/popups/shared_popups.h"
#include "ui/sprites/sprite_store_config.h"

namespace {

using KestrelSDK::Public::Common::KSAdsInfo;
using KestrelSDK::Public::Common::KSEvent;
using KestrelSDK::Public::Common::KSPublicEvent;
using namespace marlow;

// The SDK's rewarded ads as the manager meets them: whether one is loaded and the request it was handed.
struct RewardedPart {
    // Both handlers capture this object, so it must stay where it is while they are installed.
    // Readiness is read from loaded when it is asked for, which lets a test change it after
    // construction. ShowRewarded only stores the request: the ad has no outcome until a test calls
    // WatchToTheEnd or CloseEarly.
    RewardedPart() {
        KSEvent::Ads::IsRewardedReady.Add([this] { return loaded; });
        KSEvent::Ads::ShowRewarded.Add([this](const std::string& placement, const std::string&, double,
                                              testsupport::KSAction onRewarded, const KestrelSDK::KSParamsRef&,
                                              testsupport::KSFailAction onFailed) {
            shownPlacement = placement;
            this->onRewarded = std::move(onRewarded);
            this->onFailed = std::move(onFailed);
            ++requests;
        });
    }
    // The events outlive this object, so handlers left behind would point at a destroyed part in
    // the next test. Clear empties the whole event, not just the handler added here.
    ~RewardedPart() {
        KSEvent::Ads::IsRewardedReady.Clear();
        KSEvent::Ads::ShowRewarded.Clear();
    }
    // Carries the placement of the latest request, so it has to be built after ShowRewarded has
    // been called.
    KSAdsInfo Info() const {
        return KSAdsInfo("unit-1", "REWARDED", "standin", {}, shownPlacement, {}, 0.02, {}, 0, {});
    }
    // Needs an earlier request, since that is what fills onRewarded. The reward callback arrives
    // between completed and closed, so the manager must cope with a grant that comes before the ad
    // is reported closed.
    void WatchToTheEnd() {
        const KSAdsInfo info = Info();
        KSPublicEvent::Rewarded::OnRewardedShownEvent(info);
        KSPublicEvent::Rewarded::OnRewardedCompletedEvent(info);
        onRewarded();
        KSPublicEvent::Rewarded::OnRewardedClosedEvent(info);
    }
    // Completed is never raised here, and the failure callback comes after closed. It also needs
    // an earlier request to have filled onFailed.
    void CloseEarly() {
        const KSAdsInfo info = Info();
        KSPublicEvent::Rewarded::OnRewardedShownEvent(info);
        KSPublicEvent::Rewarded::OnRewardedClosedEvent(info);
        onFailed("user_closed");
    }
    bool loaded = true;
    // Counts the requests that reached the SDK, so a tap that was refused shows as an unchanged
    // number.
    int requests = 0;
    std::string shownPlacement;
    testsupport::KSAction onRewarded;
    testsupport::KSFailAction onFailed;
};

class BuyEnergyPopup : public testing::Test {
protected:
    // Members exist before this body runs, so the ad handlers are already installed when the
    // manager is initialised. Views are registered before the HUD managers are added, and the ad
    // components get a frame before Init.
    BuyEnergyPopup() {
        engine::ui::Screen::SetSize({1080, 1920});
        engine::ui::Screen::SetSafeArea(std::nullopt);
        sdk.StartAnalytics(false);
        input.Attach(sdk.world);
        ui.Attach(sdk.world, &input);
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        LocalizationManager::Instance().Load();
        RegisterSharedPopups();
        RegisterItemViews();
        AddHudManagers(sdk.world.ActiveScene());
        engine::Node& node = sdk.world.ActiveScene().CreateNode("MAXManager");
        node.Add<MAXAnalytics>();
        node.Add<MAXEvents>();
        ads = &node.Add<MAXManager>();
        sdk.Frames(1);
        ads->Init();
        ads->SetAdDefaultUnlockState(AdType::Rewarded, true);
        AdsTracker::Subscribe();
        energy = &sdk.world.ActiveScene().CreateNode("EnergySystem").Add<EnergySystem>();
        energy->SetProfileSource([this] { return &profile; });
        energy->InitializeForSession(true);
        // Three is less than a level costs, which is what lets Open show the popup, and the tests
        // count their grants from it.
        energy->SetEnergy(3, engine::Clock::Main().UtcNow(), true);
        sdk.Frames(1);
        // Setup may log events of its own; dropping them leaves each test with only what it
        // caused.
        sdk.events.clear();
    }
    ~BuyEnergyPopup() override { SpriteStoreConfig::Unload(); }

    // Goes through the same check as a player short of energy, so it works only while energy is
    // below the level cost. A test that grants energy first has to lower it again. The result can
    // be null, which callers assert against.
    PopupBuyEnergy* Open() {
        EXPECT_TRUE(PopupBuyEnergy::TryShowWhenInsufficientEnergy(energy->GetLevelConsumeCost(), "test"));
        sdk.Frames(1); // laid out where a finger finds its buttons
        return PopupManagerHUD::Instance()->GetHUD<PopupBuyEnergy>();
    }
    // Presses and releases at the middle of the node through the input system, not by calling the
    // button's handler, so a button that is disabled or covered is tested as a finger would meet
    // it. Opposite corners are averaged: (100, 200) and (300, 260) give (200, 230). The frame
    // afterwards lets the tap take effect.
    void Tap(const engine::Node& node) {
        auto corners = engine::ui::RectTransform::Of(const_cast<engine::Node&>(node)).WorldCorners();
        const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        input.GetInput().PointerDown(engine::input::MousePointerId, at);
        input.GetInput().PointerUp(engine::input::MousePointerId, at);
        sdk.Frames(1);
    }
    // Keeps order and repeats, so that a step of the funnel logged twice shows up as a count of
    // two.
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> names;
        for (const auto& e : sdk.events)
            if (e.Name.starts_with("videoads_") || e.Name.starts_with("ads_")) names.push_back(e.Name);
        return names;
    }
    // Gives an empty string both when there is no message popup and when it is hidden, so
    // comparing with an empty string means that no message is showing.
    std::string ToastText() const {
        auto* toast = PopupManagerHUD::Instance()->GetHUD<PopupMessage>();
        return toast && toast->IsShowing() ? toast->messageText->Text() : std::string();
    }

    testsupport::TelemetryWorld sdk;
    engine::input::EventSystem input;
    engine::ui::UiSystem ui;
    // Declared after sdk and therefore destroyed before it, which removes the ad handlers while
    // the telemetry world still exists.
    RewardedPart part;
    MAXManager* ads = nullptr;
    PlayerData profile;
    EnergySystem* energy = nullptr;
};

TEST_F(BuyEnergyPopup, OpensWhenShortAndShowsBothOffersWithTodaysCounts) {
    // The popup opens only when energy is below the amount asked for: 3 held against 3 needed is
    // not short.
    EXPECT_FALSE(PopupBuyEnergy::TryShowWhenInsufficientEnergy(3, "test")); // enough for that
    // Shown at once, with its offer reported, before any frame has run.
    ASSERT_TRUE(PopupBuyEnergy::TryShowWhenInsufficientEnergy(energy->GetLevelConsumeCost(), "test"));
    PopupBuyEnergy* popup = PopupManagerHUD::Instance()->GetHUD<PopupBuyEnergy>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_NE(sdk.LastSdk("ads_show"), nullptr);
    EXPECT_EQ(popup->textRewardEnergy->Text(), "x45");
    EXPECT_EQ(popup->textRewardEnergyAds->Text(), "x10");
    EXPECT_EQ(popup->textBtnGem->Text(), "100");
    // The ad offer and the gem offer have separate daily limits, three and five.
    EXPECT_EQ(popup->textUsesLeftAds->Text(), Loc::F("energy_uses_left_today", "3"));
    EXPECT_EQ(popup->textUsesLeftToday->Text(), Loc::F("energy_uses_left_today", "5"));
    EXPECT_EQ(popup->textInfo->Text(), Loc::F("energy_buy_info", 45));
    ASSERT_NE(sdk.LastSdk("ads_show"), nullptr) << "the offer is reported as shown";
}

TEST_F(BuyEnergyPopup, AnAdWatchedToTheEndGrantsOnceLogsItsFunnelAndShowsTheReward) {
    PopupBuyEnergy* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Opening has already reported the offer, so the log is emptied to count only what follows the
    // tap.
    sdk.events.clear();
    Tap(popup->btnAds->GetNode());
    EXPECT_EQ(part.requests, 1);
    EXPECT_EQ(part.shownPlacement, "energy_refill");
    EXPECT_TRUE(popup->AdsInProgress());
    EXPECT_FALSE(popup->btnAds->Interactable());
    Tap(popup->btnAds->GetNode()); // a second tap while the ad runs asks for nothing
    EXPECT_EQ(part.requests, 1);
    part.WatchToTheEnd();
    sdk.Frames(2);
    // The grant is the ad offer's 10 on top of the starting 3, and it uses one of the three daily
    // watches, leaving 2. A second grant would give 23 and leave 1.
    EXPECT_EQ(energy->GetEnergy(), 3 + 10);
    EXPECT_EQ(energy->GetRemainingAdsWatchesToday(), 2);
    const auto events = AdEvents();
    for (const char* name : {"videoads_show_called", "ads_clicked", "ads_watched"}) {
        EXPECT_EQ(std::count(events.begin(), events.end(), name), 1) << name;
    }
    // These two must also name the placement that was handed to the SDK; the show call is only
    // counted.
    for (const char* name : {"ads_clicked", "ads_watched"})
        EXPECT_EQ(testsupport::KSValueText(sdk.LastSdk(name)->Parameters.at("placement")), "energy_refill") << name;
    // A successful refill closes the offer, and the reward popup takes over with the granted
    // amount.
    EXPECT_FALSE(popup->IsShowing());
    auto* reward = PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>();
    ASSERT_NE(reward, nullptr);
    ASSERT_EQ(reward->Rewards().size(), 1u);
    EXPECT_EQ(reward->Rewards()[0].CodeReward, "Energy");
    EXPECT_EQ(reward->Rewards()[0].RewardValue, 10);
    EXPECT_EQ(reward->Rewards()[0].Rarity, Rarity::Rare);
}

TEST_F(BuyEnergyPopup, AnAdClosedEarlyGrantsNothingAndFreesTheButton) {
    PopupBuyEnergy* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(popup->btnAds->GetNode());
    part.CloseEarly();
    sdk.Frames(2);
    // Giving up on the ad costs nothing: the daily count stays at 3, the popup stays open for
    // another try, and no error message appears for what the player chose to do.
    EXPECT_EQ(energy->GetEnergy(), 3);
    EXPECT_EQ(energy->GetRemainingAdsWatchesToday(), 3);
    EXPECT_FALSE(popup->AdsInProgress());
    EXPECT_TRUE(popup->btnAds->Interactable());
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(ToastText(), "");
}

TEST_F(BuyEnergyPopup, WithNoAdTheNotReadyMessageShowsAndNothingIsGranted) {
    // The handler reads this flag when asked, so setting it before the tap is enough.
    part.loaded = false;
    PopupBuyEnergy* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(popup->btnAds->GetNode());
    sdk.Frames(2);
    EXPECT_EQ(ToastText(), Loc::Get("ads_not_ready"));
    EXPECT_EQ(energy->GetEnergy(), 3);
    EXPECT_FALSE(popup->AdsInProgress());
    EXPECT_TRUE(popup->IsShowing());
}

TEST_F(BuyEnergyPopup, RefillsUsedUpGreyTheAdButtonAndSayComeBackTomorrow) {
    // Uses up all three of the day's watches without going through the popup.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(energy->TryGrantEnergyFromAds());
    // The grants raised the energy, so it is put back to 3; otherwise Open could find enough and
    // show nothing.
    energy->SetEnergy(3, engine::Clock::Main().UtcNow(), true);
    PopupBuyEnergy* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textUsesLeftAds->Text(), Loc::F("energy_uses_left_today", "0"));
    EXPECT_EQ(popup->textBtnAds->Style.Color, PopupBuyEnergy::BtnAdsDisabledTextColor);
    // The button looks grey but still answers a tap: it explains itself with a message and never
    // reaches the SDK.
    Tap(popup->btnAds->GetNode());
    EXPECT_EQ(part.requests, 0);
    EXPECT_EQ(ToastText(), Loc::Get("energy_no_purchases_left"));
}

TEST_F(BuyEnergyPopup, GemsTheProfileLacksRefuseWithAMessage) {
    PopupBuyEnergy* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The profile was given no gems, so the purchase is refused before any energy is added.
    Tap(popup->btnGem->GetNode());
    EXPECT_EQ(ToastText(), Loc::Get("common_not_enough_gems"));
    EXPECT_EQ(energy->GetEnergy(), 3);
    EXPECT_TRUE(popup->IsShowing());
    // The button is found by its name beside closeButton, so renaming that node breaks this step.
    Tap(*popup->closeButton->GetNode().Parent()->Find("BtnClose"));
    // Closing takes time to play out, so the popup is checked only after the clock has moved on.
    sdk.Run(0.4);
    EXPECT_FALSE(popup->IsShowing());
}

TEST(BuyEnergyLabels, TemplatesTakeTheNumbers) {
    // The gem label replaces the last number, so X45 + x2 with 7 becomes X45 + x7. The energy
    // label rewrites each number marked with an x, giving x7 + x7, and falls back to a plain
    // number as in Buy 80. Without any number the gem label becomes the icon and the value, while
    // the energy label keeps the template. A value of 0 empties both.
    struct Case {
        std::string_view templateText;
        int value;
        std::string gem, energy;
    } cases[] = {
        {"{0}", 100, "100", "100"},
        {"Buy 80", 120, "Buy 120", "Buy 120"},
        {"x45 energy", 30, "x30 energy", "x30 energy"},
        {"X45 + x2", 7, "X45 + x7", "x7 + x7"},
        {"Refill", 45, "<sprite name=\"Gem\">45", "Refill"},
        {"", 5, "<sprite name=\"Gem\">5", ""},
        {"x45", 0, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PopupBuyEnergy::FormatBtnGemLabel(c.templateText, c.value), c.gem) << c.templateText;
        EXPECT_EQ(PopupBuyEnergy::FormatEnergyAmountLabel(c.templateText, c.value), c.energy) << c.templateText;
    }
    // The largest int stands for no limit and is shown as the infinity sign, while counts below
    // zero are shown as 0.
    EXPECT_EQ(PopupBuyEnergy::FormatUsesCount(2147483647), "\u221e");
    EXPECT_EQ(PopupBuyEnergy::FormatUsesCount(-2), "0");
}

} // namespace
