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
    const float gems = Model()->GetResourceValue(GameResourceType::Gem);
    const int asked = ads->Requested();
    view->OnClickClaim();
    view->OnClickClaim();
    EXPECT_EQ(ads->Requested(), asked + 1) << "one ad for the last claim";
    Run(testsupport::AdPlaySeconds);
    EXPECT_EQ(FreeGems().AdsLeft(), 0);
    EXPECT_FLOAT_EQ(Model()->GetResourceValue(GameResourceType::Gem), gems + FreeGems().Config().AdAmount);
}

// The pack's button stays live while the ad of its last purchase plays: the taps that a finger sends meanwhile, two in
// the ad's frame and one in each frame after, ask for ads of their own, and only the one that plays pays; once it
// has, the button is greyed, and the ticket that the pack gives cannot buy it again.
TEST_F(ShopAdTaps, TapsWhileTheAdOfAPacksLastPurchasePlaysBuyItOnce) {
    auto* shop = dynamic_cast<HUDShop*>(ScreenManagerHUD::Instance()->GetHUD(HUDShop::HudName));
    ASSERT_NE(shop, nullptr);
    auto* row = ShopCell<ShopItem_Reset>([](ShopItem_Reset& cell) {
        return cell.ShopItemData() && cell.ShopItemData()->PriceType == DataShopItem::PriceTypeEnum::WatchAds;
    });
    ASSERT_NE(row, nullptr) << "the shipped catalogue sells a pack for an ad";
    for (size_t page = 0; page < shop->shopPanel->shopTabs.size(); ++page)
        if (shop->shopPanel->shopTabs[page]->GetNode().GetInChildren<ShopItem_Reset>(true))
            shop->shopPanel->ShowShop(static_cast<int>(page));
    Run(0.3);
    ShopResetSystem& resets = *Model()->ShopDailySystem;
    const std::string pack = row->ShopId();
    const int max = ConfigManager::ShopResetConfig()->Find(pack)->numberPackMax;
    resets.shopResetData[pack].countBuy = max - 1;
    row->UpdateUI();
    ASSERT_TRUE(row->buyButton->Interactable());
    const float gems = Model()->GetResourceValue(GameResourceType::Gem);
    auto corners = engine::ui::RectTransform::Of(row->buyButton->GetNode()).WorldCorners();
    const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    engine::input::Input& input = events.GetInput();
    for (int frame = 0; frame < int(testsupport::AdPlaySeconds * 60) * 2; ++frame) {
        for (int tap = 0; tap < (frame == 0 ? 2 : 1); ++tap) {
            input.PointerDown(engine::input::MousePointerId, at);
            input.PointerUp(engine::input::MousePointerId, at);
        }
        Run(1.0 / 60);
    }
    EXPECT_EQ(resets.GetCounterBuy(pack), max);
    EXPECT_FALSE(row->buyButton->Interactable());
    float given = 0;
    for (const RewardData& reward : resets.GetRewardsById(pack))
        if (reward.CodeReward == "Gem") given += reward.RewardValue;
    EXPECT_FLOAT_EQ(Model()->GetResourceValue(GameResourceType::Gem), gems + given) << "its contents came once";
}

} // namespace
} // namespace marlow::paidtest
