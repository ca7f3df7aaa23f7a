// The base of every widget that sells a shop entry: it shows the entry's price and buys it by its price type (gems,
// a rewarded ad, for which a skip-ads ticket pays first when the player owns one, or taken with its button), and
// hands the entry to the shop reward processor. Also the deal row and the gold and gem cell that the shop pages
// fill with catalogue entries.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "items/reward_data.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

struct DataShopItem;
using ShopItemPtr = std::shared_ptr<const DataShopItem>;

class ShopItemBase : public engine::Component {
public:
    // ---- set by the template
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Label> priceText;

    // The entry shown and sold; set by Init.
    ShopItemPtr shopItemData;
    const DataShopItem* ShopItemData() const { return shopItemData.get(); }
    bool IsDirect() const;

    virtual void OnBuyButtonClicked();
    // The rewarded-ad placement of this widget; empty in the base.
    virtual std::string AdsPlacement() const { return {}; }
    // Hands the entry to the reward processor; false when something of it could not be granted.
    virtual bool GrantShopPurchase();
    virtual void Init(ShopItemPtr itemData);
    virtual bool CanBuy() const { return true; }
    virtual void OnPurchaseCompleteForUIOnly() {}
    // The message popup with the text; nothing for an empty text.
    virtual void OnPurchaseFailedForUIOnly(const std::string& message);

    void TryPurchaseByAds();
    void CompleteAdsPurchase(bool paidByTicket = false);
    void TakeOffer();
    // "Free" without an entry; the gem price, the ad label, or the free label of any other price type.
    std::string GetPriceLabel(const DataShopItem* itemData) const;
    void RefreshPrice();
    void RefreshBuyButton();
    // Spends a skip-ads ticket when the player owns one and completes at once; otherwise asks the ad manager for a
    // rewarded video. No ad manager, or no ad ready: the ads-not-ready message.
    static void ShowRewardedAd(std::function<void()> onComplete, std::function<void()> onFail,
                               const std::string& placement);
    // The same, telling the completion whether a ticket paid (so that it can be given back); `onNotReady` runs
    // after the ads-not-ready message.
    static void ShowRewardedAdPaid(std::function<void(bool paidByTicket)> onComplete, std::function<void()> onFail,
                                   const std::string& placement, std::function<void()> onNotReady = {});

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // For a widget whose buy button runs OnBuyButtonClicked, which plays the tap's sound itself.
    void TakeBuySound();

private:
    void BuyWithGems();
};

// A row of the Deals page: the entry's name, its reward cards and its price button.
class ShopItem_Deal : public ShopItemBase {
public:
    engine::Ref<engine::ui::Label> nameText;
    // Builds one reward card (a UI_CardItem) under the node.
    std::function<void(engine::Node&)> prefabCardItem;
    engine::Ref<engine::Node> rewardItemContainer;

    void Init(ShopItemPtr itemData) override;
    void ShowItemReward(const std::vector<RewardData>& rewards, float cardScale = DealCardScale);
    void UpdateUI();

    static constexpr float DealCardScale = 0.65f;
    // Between two cards as they are drawn.
    static constexpr float CardGap = 14;
};

// A gold or gem cell of the Top-up page: its name, the amount it gives, its picture and its price.
class ShopItem_Resource : public ShopItemBase {
public:
    engine::Ref<engine::ui::Label> nameText;
    engine::Ref<engine::ui::Label> valueText;
    engine::Ref<engine::ui::Image> iconItem;

    void Init(ShopItemPtr itemData) override;
};

// The rewards of a list that are not null.
std::vector<RewardData> PresentRewards(const DataShopItem& item);

} // namespace marlow
