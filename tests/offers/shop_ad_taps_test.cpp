// Taps on the shop's ad-priced buttons while their ad is still playing: a shop offer asks for an ad at every tap, a
// free daily slot's last claim asks for one ad only.
#include <gtest/gtest.h>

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

} // namespace
} // namespace marlow::paidtest
