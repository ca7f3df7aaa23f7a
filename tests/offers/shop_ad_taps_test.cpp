// Taps on the shop's ad-priced buttons while their ad is still playing: a shop offer asks for an ad at every tap, a
// free daily slot's last claim asks for one ad only, and a pack's last purchase by ad is bought once.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "offers/shop/shop_reset_config.h"
#include "offers/shop/shop_reset_system.h"
#include "offers/shop/view/ui_shop_reset.h"
#include "paid_actions.h"

namespace marlow::paidtest {
namespace {

class ShopAdTaps : public chesttest::ChestScene {
protected:
    void SetUp() override {
        ads.emplace(world);
        ChestScene::SetUp();
        Run(testsupport::AdStartSeconds);
        SetTickets(0);
        ASSERT_NE(OpenShop(), nullptr);
        Run(0.3);
    }
    void SetTickets(float amount) {
        Model()->ChangeResource(GameResourceType::SkipAdsTicket, amount - Model()->CurSkipAdsTicket());
    }
    // The shop's page that holds a cell of this kind, shown.
    template <typename Cell>
    void ShowPageOf() {
        auto* shop = dynamic_cast<HUDShop*>(ScreenManagerHUD::Instance()->GetHUD(HUDShop::HudName));
        ASSERT_NE(shop, nullptr);
        for (size_t page = 0; page < shop->shopPanel->shopTabs.size(); ++page)
            if (shop->shopPanel->shopTabs[page]->GetNode().GetInChildren<Cell>(true))
                shop->shopPanel->ShowShop(static_cast<int>(page));
        Run(0.3);
    }
    // Taps as a finger sends them: two in the first frame, then one a frame, each pressed and released in its frame.
    void TapEachFrame(const engine::ui::Button& button, int frames) {
        const auto corners = engine::ui::RectTransform::Of(button.GetNode()).WorldCorners();
        const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        engine::input::Input& input = events.GetInput();
        for (int frame = 0; frame < frames; ++frame) {
            for (int tap = 0; tap < (frame == 0 ? 2 : 1); ++tap) {
                input.PointerDown(engine::input::MousePointerId, at);
                input.PointerUp(engine::input::MousePointerId, at);
            }
            Run(1.0 / 60);
        }
    }
    std::optional<testsupport::StandInAds> ads;
};

TEST_F(ShopAdTaps, EveryTapOnAnAdPricedOfferAsksForAnAd) {
    ShopItemBase* offer = AdGemsOffer();
    ASSERT_NE(offer, nullptr);
    const int asked = ads->Requested();
    offer->OnBuyButtonClicked();
    offer->OnBuyButtonClicked();
    EXPECT_EQ(ads->Requested(), asked + 2);
    Run(testsupport::AdPlaySeconds);
}

TEST_F(ShopAdTaps, ASecondTapWhileTheLastFreeClaimsAdPlaysAsksForNoSecondAd) {
    if (FreeGems().HasFree()) FreeGems().ClaimFree();
    while (FreeGems().AdsLeft() > 1)
        FreeGems().ClaimAd();
    ShopFreeDailyView* view = FreeGemsView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->btnClaim);
    ShowPageOf<ShopFreeDailyView>();
    // The claims before the last one brought their rewards' popups; the player closes them first.
    for (int popup = 0; popup < 8 && RewardPopup() && RewardPopup()->GetNode().ActiveSelf(); ++popup) {
        RewardPopup()->OnClickClaim();
        Run(1.0);
    }
    view->Refresh();
    Run(0.1);
    ASSERT_TRUE(view->btnClaim->Interactable());
    const float gems = Model()->GetResourceValue(GameResourceType::Gem);
    const int asked = ads->Requested();
    // A finger on the claim while its ad plays: two taps in the frame of the first, then one in each frame after.
    TapEachFrame(*view->btnClaim, int(testsupport::AdPlaySeconds * 60) * 2);
    EXPECT_EQ(ads->Requested(), asked + 1) << "one ad for the last claim";
    EXPECT_EQ(FreeGems().AdsLeft(), 0);
    EXPECT_FLOAT_EQ(Model()->GetResourceValue(GameResourceType::Gem), gems + FreeGems().Config().AdAmount);
}

// The pack's button stays live while the ad of its last purchase plays: the taps that a finger sends meanwhile, two in
// the ad's frame and one in each frame after, ask for ads of their own, and only the one that plays pays; once it
// has, the button is greyed, and the ticket that the pack gives cannot buy it again.
TEST_F(ShopAdTaps, TapsWhileTheAdOfAPacksLastPurchasePlaysBuyItOnce) {
    auto* row = ShopCell<ShopItem_Reset>([](ShopItem_Reset& cell) {
        return cell.ShopItemData() && cell.ShopItemData()->PriceType == DataShopItem::PriceTypeEnum::WatchAds;
    });
    ASSERT_NE(row, nullptr) << "the shipped catalogue sells a pack for an ad";
    ShowPageOf<ShopItem_Reset>();
    ShopResetSystem& resets = *Model()->ShopDailySystem;
    const std::string pack = row->ShopId();
    const int max = ConfigManager::ShopResetConfig()->Find(pack)->numberPackMax;
    resets.shopResetData[pack].countBuy = max - 1;
    row->UpdateUI();
    ASSERT_TRUE(row->buyButton->Interactable());
    const float gems = Model()->GetResourceValue(GameResourceType::Gem);
    TapEachFrame(*row->buyButton, int(testsupport::AdPlaySeconds * 60) * 2);
    EXPECT_EQ(resets.GetCounterBuy(pack), max);
    EXPECT_FALSE(row->buyButton->Interactable());
    float given = 0;
    for (const RewardData& reward : resets.GetRewardsById(pack))
        if (reward.CodeReward == "Gem") given += reward.RewardValue;
    EXPECT_FLOAT_EQ(Model()->GetResourceValue(GameResourceType::Gem), gems + given) << "its contents came once";
}

} // namespace
} // namespace marlow::paidtest
