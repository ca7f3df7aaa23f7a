// The chest page of the shop: two chest offers, each with up to four ways to open its chest (free once a UTC day
// for the daily chests, a rewarded ad up to a daily count, its keys, or its gem price), and the banner chest that
// opens one chest or ten at once by keys or by its price. Every item has an info button that opens the chest's
// drop rates. The openings themselves, keys and daily counts are the chest service's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "offers/shop/view/hud_shop.h"
#include "offers/shop/view/shop_item_base.h"
#include "telemetry/trackers/ads_tracker.h"

namespace marlow {

struct ChestConfig;
class ShopItem_Chest;

class ShopItem_Chest : public ShopItemBase {
public:
    // A tap on the ads button while it is greyed out tells when ad openings come back.
    class AdsRefillTapHandler : public engine::Component, public engine::input::PointerClickHandler {
    public:
        engine::Ref<ShopItem_Chest> _chest;
        void OnPointerClick(engine::input::PointerEvent& event) override;
    };

    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> btnInfoItem;
    engine::Ref<engine::ui::Button> btnFree;
    engine::Ref<engine::Node> freeNotiIcon;
    engine::Ref<engine::ui::Label> numberAvailableAdsText;
    engine::Ref<engine::Node> buyKeyNotiIcon;
    engine::Ref<engine::ui::Label> buyKeyNotiText;
    std::string chestId = "Gear_Great";
    engine::Ref<engine::ui::Label> NameChest, Describle, TextGuaranteed, PriceText, TimeRefreshText;
    ShopItemPtr BuyConfig;
    ShopItemPtr BuyAds;

    std::string AdsPlacement() const override;
    bool GrantShopPurchase() override;
    void Init(ShopItemPtr entry) override;
    void OnPurchaseCompleteForUIOnly() override;

    void UpdateUI();
    void BuyByFree();
    void BuyByAds();
    void BuyByConfig();
    void OnClickInfoItem();
    void ShowAdsRefillPopup();
    bool PaysWithKey() const { return _payWithKey; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetPaymentButtons();

    const ChestConfig* _chestConfig = nullptr;
    bool _payWithKey = false;
    AdsShowSession _adsShow;
};

class ShopItem_BanerChest : public ShopItemBase {
public:
    engine::Ref<engine::ui::Button> btnButton_x10;
    engine::Ref<engine::ui::Button> btnInfoItem;
    std::string chestId = "Gear_Legendary";
    engine::Ref<engine::ui::Label> NameChest, Describle, TextGuaranteed, TextGuaranteedX10, PriceText_X1, PriceText_X10;
    engine::Ref<engine::Node> buyKeyNotiIcon_X1, buyKeyNotiIcon_X10;
    engine::Ref<engine::ui::Label> buyKeyNotiText_X1, buyKeyNotiText_X10;
    ShopItemPtr BuyConfig_X1, BuyConfig_X10;

    bool GrantShopPurchase() override;
    using ShopItemBase::Init;
    void Init(ShopItemPtr x1, ShopItemPtr x10);
    void OnPurchaseCompleteForUIOnly() override { UpdateUI(); }

    void UpdateUI();
    void Buy_X1() { Buy(1); }
    void Buy_X10() { Buy(10); }
    void OnClickInfoItem();
    bool PaysWithKey(int mult) const { return mult == 10 ? _payWithKeyX10 : _payWithKeyX1; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Buy(int mult);

    const ChestConfig* _chestConfig = nullptr;
    bool _payWithKeyX1 = false;
    bool _payWithKeyX10 = false;
};

class UIShop_Equipment : public UIShopBase {
public:
    std::vector<engine::Ref<ShopItem_Chest>> listEquipmentChest;
    engine::Ref<ShopItem_BanerChest> shopItem_Baner_1;

    void Init() override;
    void OpenTab() override { RefreshTabNoti(); }
    bool HasTabNoti() const override;

protected:
    void OnDestroy() override;
};

// Shows the chest's drop rates (the info button of every chest item).
void OpenChestDropRates(const std::string& chestId);

} // namespace marlow
