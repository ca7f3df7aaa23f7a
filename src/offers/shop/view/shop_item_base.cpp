/*
 * Carries a shop entry from its price label to its purchase. A tap enters OnBuyButtonClicked,
 * where a direct offer goes straight to TakeOffer and the rest must first pass CanGrant; gems are
 * then charged in BuyWithGems, and an ad or a ticket is settled through ShowRewardedAdPaid. The
 * gem and ad routes meet in the virtual GrantShopPurchase, whose false result makes them give back
 * the gems or the ticket. Both save the game only after a successful grant and end in UI-only
 * hooks that subclasses can override.
 */
#include "offers/shop/view/shop_item_base.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/number_format.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/payment.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/game_resource_type_display.h"
#include "items/item_data.h"
#include "items/profile_access.h"
#include "items/rewards/blueprint_random_reward.h"
#include "items/view/ui_card_item.h"
#include "offers/chests/shop_chest_ui_text.h"
#include "offers/shop/data_shop_item.h"
#include "offers/shop/shop_reward_processor.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/iap_location_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/popups/popup_message.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

namespace {

using Price = DataShopItem::PriceTypeEnum;

void PlaySound(SoundFXID id) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

// A paid purchase reaches the disk with its price: killed after it, the game keeps both.
void SavePurchase() {
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
}

std::string PlainNumber(float value) {
    // A whole value is printed without decimals, so 5.0 reads 5, while 2.5 goes on to the general
    // format.
    if (value == std::floor(value)) return std::to_string(static_cast<long long>(value));
    return engine::Format("{0}", value);
}

} // namespace

// Empty slots are left out and the order of the others is kept; an entry without rewards gives an
// empty list.
std::vector<RewardData> PresentRewards(const DataShopItem& item) {
    std::vector<RewardData> rewards;
    for (const std::optional<RewardData>& reward : item.Rewards)
        if (reward) rewards.push_back(*reward);
    return rewards;
}

// ---- set-up

void ShopItemBase::Awake() {
    // A button set by the template wins, then one on the item's own node, then one found among its
    // children.
    if (buyButton) return;
    if (auto* own = GetNode().Get<engine::ui::Button>())
        buyButton = engine::Ref<engine::ui::Button>(own);
    else if (auto* child = GetNode().GetInChildren<engine::ui::Button>(true))
        buyButton = engine::Ref<engine::ui::Button>(child);
}

void ShopItemBase::OnEnable() {
    if (buyButton) buyButton->OnClick.Add(*this, &ShopItemBase::OnBuyButtonClicked);
}

void ShopItemBase::OnDisable() {
    if (buyButton) buyButton->OnClick.Remove(*this, &ShopItemBase::OnBuyButtonClicked);
}

void ShopItemBase::Init(ShopItemPtr itemData) { shopItemData = std::move(itemData); }

bool ShopItemBase::IsDirect() const { return shopItemData && shopItemData->PriceType == Price::Direct; }

// ---- price and button

std::string ShopItemBase::GetPriceLabel(const DataShopItem* itemData) const {
    // Null means the widget's own entry; a subclass can pass another entry to label a second
    // price.
    const DataShopItem* entry = itemData ? itemData : shopItemData.get();
    if (!entry) return "Free";
    switch (entry->PriceType) {
    case Price::Gem:
        return ShopChestUiText::FormatGemPrice(entry->Price);
    case Price::WatchAds:
        return ShopChestUiText::WatchAdsLabel();
    case Price::Direct:
        return Loc::Get("shop_take_offer");
    }
    return ShopChestUiText::FreeLabel();
}

void ShopItemBase::RefreshPrice() {
    if (!shopItemData) return;
    if (priceText) priceText->SetText(GetPriceLabel(nullptr));
    RefreshBuyButton();
}

void ShopItemBase::RefreshBuyButton() {
    // Before Init there is no entry to judge, so the button keeps the state it has.
    if (buyButton && shopItemData) buyButton->SetInteractable(CanBuy());
}

// ---- buying

void ShopItemBase::TakeBuySound() {
    if (buyButton) kit::TakesOwnSound(*buyButton);
}

// A purchase with gems, or one refused for want of the shop, sounds its success or its refusal; any other tap of
// the buy button clicks (the button takes no tap sound of the kit's, see TakeBuySound).
void ShopItemBase::OnBuyButtonClicked() {
    if (!shopItemData) {
        MWModuleBridge::PlayClickSound();
        engine::Log::Error("ShopItemData is not initialized.");
        return;
    }
    // Set before the price types part ways, so the location is known on the direct route as well.
    IapLocationTracker::SetLocation(IapProductKey::Of(shopItemData->ItemName), IapLocationTracker::HomeShop);
    if (shopItemData->PriceType == Price::Direct) {
        MWModuleBridge::PlayClickSound();
        TakeOffer();
        return;
    }
    ShopRewardProcessor::EnsureExists();
    // What cannot be delivered (a reward the patched tables do not know, a chest that rolls nothing, a limited pack
    // the reset document lacks) could be paid for and never granted: refuse before charging.
    const bool processor = ShopRewardProcessor::Instance() != nullptr;
    if (!processor) engine::Log::Error("ShopRewardProcessor is not available.");
    if (!processor || !ShopRewardProcessor::CanGrant(shopItemData.get())) {
        PlaySound(SoundFXID::SOUND_FX_Shop_PurchaseFail);
        OnPurchaseFailedForUIOnly(Loc::Get("msg_shop_not_ready"));
        return;
    }
    if (shopItemData->PriceType != Price::Gem) {
        MWModuleBridge::PlayClickSound();
        if (shopItemData->PriceType == Price::WatchAds) TryPurchaseByAds();
        return;
    }
    BuyWithGems();
}

void ShopItemBase::BuyWithGems() {
    // The local pointer keeps the entry alive and the price the same for the check, the charge and
    // a refund.
    const ShopItemPtr entry = shopItemData;
    if (ShopRewardProcessor* processor = ShopRewardProcessor::Instance())
        processor->Log(engine::Format("Attempting to purchase {0} for {1} gems.", entry->ItemName, entry->Price));
    PlayerModel* model = CurrentPlayerModel();
    // Holding exactly the price is enough: 120 gems buy an entry that costs 120.
    if (!model || model->CurGem() < entry->Price) {
        PlaySound(SoundFXID::SOUND_FX_Shop_PurchaseFail);
        OnPurchaseFailedForUIOnly(Loc::Get("common_not_enough_gems"));
        return;
    }
    EconomySource source;
    source.GemSpent = TrackingParams::GetShopGemSpentSource(entry.get()).value_or(std::string());
    bool granted = false;
    // The charge, the grant and a possible refund run inside one economy source, so they are
    // booked together. The lambda writes the local granted, which the code below reads as soon as
    // Run returns.
    EconomyTracker::Run(source, [&] {
        const Payment payment;
        // The gems go first and come back if the grant fails: 500 less a price of 120 is 380, and
        // 500 again after the refund.
        model->ChangeResource(GameResourceType::Gem, -entry->Price);
        granted = GrantShopPurchase();
        // What could not be delivered is not paid for, nor counted as spent.
        if (!granted) Payment::Refund(GameResourceType::Gem, entry->Price);
    });
    if (!granted) {
        PlaySound(SoundFXID::SOUND_FX_Shop_PurchaseFail);
        OnPurchaseFailedForUIOnly(Loc::Get("msg_shop_purchase_failed"));
        return;
    }
    // Saved only once the charge and the grant are both in the profile; a refunded purchase leaves
    // above without this save.
    SavePurchase();
    PlaySound(SoundFXID::SOUND_FX_Shop_PurchaseSuccess);
    OnPurchaseCompleteForUIOnly();
}

bool ShopItemBase::GrantShopPurchase() {
    ShopRewardProcessor* processor = ShopRewardProcessor::Instance();
    // Without a processor this is false, which the gem and ad routes treat as a failed grant and
    // refund. Chest items override it to wrap the same call in the chest service.
    return processor && processor->CompleteShopPurchase(shopItemData.get());
}

void ShopItemBase::TakeOffer() {
    if (ShopRewardProcessor* processor = ShopRewardProcessor::Instance())
        processor->CompleteShopPurchase(shopItemData.get());
    OnPurchaseCompleteForUIOnly();
}

void ShopItemBase::TryPurchaseByAds() {
    if (ShopRewardProcessor* processor = ShopRewardProcessor::Instance())
        processor->Log("Attempting to purchase " + shopItemData->ItemName + " by watching ads.");
    // The widget may be gone when the ad ends. The callbacks hold this reference and test it
    // before use, where a bare this could dangle.
    const engine::Ref<ShopItemBase> self(this);
    // The entry the ad pays for, whatever the widget shows by the time the ad ends.
    const ShopItemPtr entry = shopItemData;
    // A ticket that pays for what cannot be delivered comes back uncounted.
    const Payment payment;
    // With a ticket the completion runs before this call returns, while the payment above is still
    // in scope.
    ShowRewardedAdPaid(
        [self, entry](bool paidByTicket) {
            if (!self) return;
            // Another tap may have changed shopItemData during the ad. Restoring the same pointer,
            // not a copy, also lets ShopItem_Chest see by comparison that an ad paid.
            self->shopItemData = entry;
            self->CompleteAdsPurchase(paidByTicket);
        },
        [self] {
            if (self) self->OnPurchaseFailedForUIOnly(Loc::Get("msg_ad_watch_failed"));
        },
        AdsPlacement());
}

void ShopItemBase::CompleteAdsPurchase(bool paidByTicket) {
    if (!GrantShopPurchase()) {
        // The ticket that paid for nothing comes back; a watched ad cannot.
        if (paidByTicket) Payment::Refund(GameResourceType::SkipAdsTicket, 1);
        PlaySound(SoundFXID::SOUND_FX_Shop_PurchaseFail);
        OnPurchaseFailedForUIOnly(Loc::Get("msg_shop_purchase_failed"));
        return;
    }
    SavePurchase();
    OnPurchaseCompleteForUIOnly();
}

void ShopItemBase::OnPurchaseFailedForUIOnly(const std::string& message) {
    // An empty message is a silent failure.
    if (message.empty() || !PopupManagerHUD::Instance()) return;
    PopupMessage::Show(message, -1);
}

void ShopItemBase::ShowRewardedAd(std::function<void()> onComplete, std::function<void()> onFail,
                                  const std::string& placement) {
    // For callers that do not care how the ad was paid for: the ticket flag is dropped and a
    // ticket still replaces the ad.
    ShowRewardedAdPaid(
        [onComplete = std::move(onComplete)](bool) {
            if (onComplete) onComplete();
        },
        std::move(onFail), placement);
}

void ShopItemBase::ShowRewardedAdPaid(std::function<void(bool paidByTicket)> onComplete, std::function<void()> onFail,
                                      const std::string& placement, std::function<void()> onNotReady) {
    // A skip-ads ticket is used before any ad is tried: one ticket is taken and the completion
    // runs at once with true. Giving it back after a failed grant is up to the caller, as in
    // CompleteAdsPurchase.
    if (PlayerModel* model = CurrentPlayerModel(); model && model->CurSkipAdsTicket() > 0) {
        model->ChangeResource(GameResourceType::SkipAdsTicket, -1);
        if (onComplete) onComplete(true);
        return;
    }
    MAXManager* ads = MAXManager::Instance();
    // No ads service counts as not ready, not as failed: onNotReady runs and onFail does not.
    if (!ads) {
        PopupMessage::ShowAdsNotReady();
        if (onNotReady) onNotReady();
        return;
    }
    // The callbacks move into shared holders, so copies of the lambdas below share one callback.
    // They may be empty and are tested when called.
    auto complete = std::make_shared<std::function<void(bool)>>(std::move(onComplete));
    auto fail = std::make_shared<std::function<void()>>(std::move(onFail));
    ads->ShowRewardedVideo(
        [complete] {
            if (*complete) (*complete)(false);
        },
        [fail] {
            engine::Log::Error("Ad watching failed.");
            if (*fail) (*fail)();
        },
        [onNotReady = std::move(onNotReady)] {
            PopupMessage::ShowAdsNotReady();
            if (onNotReady) onNotReady();
        },
        placement, nullptr);
}

// ---- the deal row

void ShopItem_Deal::Init(ShopItemPtr itemData) {
    ShopItemBase::Init(itemData);
    // The base routes play their own success, refusal or click sound, so the button's tap sound is
    // taken over here.
    TakeBuySound();
    if (itemData) ShowItemReward(PresentRewards(*itemData));
    RefreshPrice();
    UpdateUI();
}

void ShopItem_Deal::ShowItemReward(const std::vector<RewardData>& rewards, float cardScale) {
    if (!rewardItemContainer || !prefabCardItem) return;
    engine::Node& container = *rewardItemContainer;
    // Walking backwards keeps the remaining indexes valid, and hiding the old cards at once keeps
    // them from showing beside the new ones.
    for (size_t i = container.ChildCount(); i-- > 0;) {
        container.Child(i).SetActive(false);
        container.Child(i).Destroy();
    }
    for (const RewardData& reward : rewards) {
        if (reward.CodeReward.empty()) continue;
        engine::Node& node = GetWorld().Instantiate(prefabCardItem, &container, "Card");
        // Scaling changes the look but not the width the layout counts. A card built 200 wide at
        // scale 0.8 looks 160 wide, so the spacing becomes -40 plus CardGap.
        node.SetLocalScale({cardScale, cardScale, cardScale});
        // The cards stand as close as they look, not as wide as they were built.
        if (auto* line = container.Get<engine::ui::HorizontalLayoutGroup>())
            line->SetSpacing(engine::ui::RectTransform::Of(node).SizeDelta().x * (cardScale - 1) + CardGap);
        if (auto* card = node.GetInChildren<UI_CardItem>(true)) {
            // The card takes a whole amount, and halves round to the even neighbour: 2.5 gives 2
            // and 3.5 gives 4.
            card->SetData(ItemData::Create(reward.CodeReward, RoundHalfEven(reward.RewardValue), reward.Rarity, 1),
                          true);
            kit::DrawPicturesScaled(node, cardScale);
        }
    }
}

void ShopItem_Deal::UpdateUI() {
    if (nameText && shopItemData) nameText->SetText(shopItemData->DisplayName());
}

// ---- the gold and gem cell

void ShopItem_Resource::Init(ShopItemPtr itemData) {
    ShopItemBase::Init(itemData);
    TakeBuySound();
    // Without an entry the cell keeps the texts and picture of its template.
    if (!itemData) return;
    if (nameText) nameText->SetText(itemData->DisplayName());
    const RewardData* first = itemData->FirstReward();
    if (first && valueText) {
        // Gold is rounded to a whole number and formatted as gold; other rewards keep their
        // fraction through PlainNumber.
        valueText->SetText(GameResourceTypeDisplay::IsGoldCode(first->CodeReward)
                               ? Extensions_Number::FormatGold(RoundHalfEven(first->RewardValue))
                               : PlainNumber(first->RewardValue));
    }
    if (iconItem) {
        // The entry's own shop icon comes first, then the item icon of its first reward. If
        // neither gives a picture, the sprite already on the image stays.
        std::string picture = SpriteStoreConfig::GetShopIcon(itemData->ShopIconID);
        if (picture.empty() && first) picture = SpriteStoreConfig::GetItemIcon(first->CodeReward);
        if (!picture.empty())
            iconItem->Sprite = kit::Picture(picture, engine::ui::RectTransform::Of(iconItem->GetNode()).SizeDelta());
    }
    RefreshPrice();
}

} // namespace marlow
