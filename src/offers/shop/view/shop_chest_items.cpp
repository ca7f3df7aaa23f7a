/*
 * Runs the chest offers of the shop page, from choosing how a chest is paid for to showing the
 * result. UpdateUI asks ChestSystem what is free, payable by key or open to ads, and stores the
 * key choice that the next tap follows. Ad and gem taps set shopItemData and go through
 * ShopItemBase::OnBuyButtonClicked, which comes back to the GrantShopPurchase overrides here; free
 * and key openings skip that route. The items listen to ChestSystem::UpdateData while enabled, so
 * a change raised there redraws them. UpdateUI does nothing until Init has supplied the entries.
 */
#include "offers/shop/view/shop_chest_items.h"

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/profile_access.h"
#include "offers/chests/chest_config.h"
#include "offers/chests/chest_system.h"
#include "offers/chests/shop_chest_ui_text.h"
#include "offers/shop/data_shop_item.h"
#include "offers/shop/shop_reward_processor.h"
#include "offers/shop/view/popup_infor_chest.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

namespace {

constexpr const char* NotiIconName = "NotiIcon";

void Show(engine::ui::Button* button, bool show) {
    if (button) button->GetNode().SetActive(show);
}
// Writes only a changed text, which matters for Update: it passes the refresh time here on every
// frame.
void SetText(engine::ui::Label* label, const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}
// The chest's name, and its description where it has one (else the item's own text stays).
void ShowChestTexts(engine::ui::Label* name, engine::ui::Label* description, const std::string& chestId,
                    const ChestConfig* config) {
    SetText(name, ShopChestUiText::GetChestName(chestId, config));
    if (std::string text = ShopChestUiText::GetChestDescription(chestId, config); !text.empty())
        SetText(description, text);
}

int KeysHeld(const std::string& chestId) {
    const PlayerModel* model = CurrentPlayerModel();
    return model ? model->GetChestKeyCount(chestId) : 0;
}

// The badge under a button, by name, when the template did not set it.
void FindBadge(engine::ui::Button* button, engine::Ref<engine::Node>& badge, engine::Ref<engine::ui::Label>& text) {
    // References that are already set are kept. The label is looked for under the badge, so the
    // badge has to be resolved first.
    if (!badge && button)
        if (engine::Node* found = button->GetNode().Find(NotiIconName)) badge = engine::Ref<engine::Node>(found);
    if (!text && badge)
        if (auto* label = badge->GetInChildren<engine::ui::Label>(true)) text = engine::Ref<engine::ui::Label>(label);
}

// Clearing all listeners also drops the OnBuyButtonClicked that ShopItemBase::OnEnable adds to
// buyButton. Call this after the base OnEnable, or one tap would run both the base purchase and
// the replacement. It also keeps repeated enabling from stacking handlers.
void ReplaceClick(engine::ui::Button* button, std::function<void()> action, engine::Component& owner) {
    if (!button) return;
    button->OnClick.RemoveAllListeners();
    button->OnClick.Add(owner, std::move(action));
}

void PlayFail() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_Shop_PurchaseFail);
}

// A shop chest whose grant opened nothing: nothing was received, so the failure is said.
void ReportNothingOpened(const std::string& chestId) {
    engine::Log::Error("[Shop] Chest {} opened nothing", chestId);
    PlayFail();
    if (PopupManagerHUD::Instance()) PopupMessage::Show(Loc::Get("msg_shop_purchase_failed"), -1);
}

} // namespace

void OpenChestDropRates(const std::string& chestId) {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    if (auto* popup = popups->ShowHUD<PopupInforChest>()) popup->SetData(chestId);
}

// ---- a chest offer

void ShopItem_Chest::AdsRefillTapHandler::OnPointerClick(engine::input::PointerEvent&) {
    // While the button is interactable its own OnClick runs BuyByAds, so this handler stays silent
    // and one tap does not do both.
    if (!_chest || !_chest->adsButton || _chest->adsButton->Interactable()) return;
    _chest->ShowAdsRefillPopup();
}

void ShopItem_Chest::Awake() {
    ShopItemBase::Awake();
    if (!adsButton) return;
    // A handler already on the button node is reused and only pointed at this item, so a tap does
    // not open the popup twice.
    auto* handler = adsButton->GetNode().Get<AdsRefillTapHandler>();
    if (!handler) handler = &adsButton->GetNode().Add<AdsRefillTapHandler>();
    handler->_chest = engine::Ref<ShopItem_Chest>(this);
}

std::string ShopItem_Chest::AdsPlacement() const { return AdsTracker::OpenChest(chestId); }

void ShopItem_Chest::Init(ShopItemPtr entry) {
    // An offer the catalogue lacks cannot be opened: it is not shown.
    if (!entry) {
        engine::Log::Error("[Shop] A chest offer is missing from the catalogue");
        GetNode().SetActive(false);
        return;
    }
    // An entry that names no chest leaves chestId as it was, by default the one set in the header.
    if (const std::string chest = entry->GetPrimaryChestId(); !chest.empty()) chestId = chest;
    // A chest the table lacks keeps the item's own texts and shows no ads button; its price still reads.
    _chestConfig = ChestSystem::GetChestConfig(chestId);
    BuyConfig = entry;
    // The ad way gets an entry of its own with the same rewards but the WatchAds price type, which
    // sends OnBuyButtonClicked to the ad route. GrantShopPurchase recognises an ad opening by this
    // very pointer, so BuyAds has to stay the object that is put into shopItemData.
    auto ads = std::make_shared<DataShopItem>();
    ads->PriceType = DataShopItem::PriceTypeEnum::WatchAds;
    ads->Rewards = entry->Rewards;
    BuyAds = ads;
    shopItemData = BuyConfig;
    if (_chestConfig) ShowChestTexts(NameChest.Get(), Describle.Get(), chestId, _chestConfig);
    SetText(PriceText.Get(), ShopChestUiText::GetShopChestPriceLabel(BuyConfig.get()));
    UpdateUI();
}

void ShopItem_Chest::UpdateUI() {
    // OnEnable calls this too, possibly before Init has set the entry; there is nothing to draw
    // then.
    if (!BuyConfig) return;
    ChestSystem& chests = ChestSystem::Instance();
    chests.TrySubscribeShopDailyReset();
    const auto countdown = chests.GuaranteedCountdown(chestId);
    // The pointer refers to the local countdown and holds only for this call; null stands for a
    // chest without a countdown.
    ShopChestUiText::SetPrimaryGuaranteed(TextGuaranteed.Get(), chestId, countdown ? &*countdown : nullptr);
    SetPaymentButtons();
}

// Picks one way to pay in a fixed order: the free opening, then keys, then the price. With a free
// opening ready, _payWithKey is false even if the player holds enough keys, and btnFree takes the
// place of buyButton.
void ShopItem_Chest::SetPaymentButtons() {
    ChestSystem& chests = ChestSystem::Instance();
    const bool hasFree = chests.CanClaimFreeShopChest(chestId);
    _payWithKey = !hasFree && chests.CanOpenShopChestWithKey(chestId, 1);
    const int required = chests.GetKeysRequiredToOpen(chestId, 1);
    const int owned = KeysHeld(chestId);
    // FindBadge wants a label to fill, but the free badge carries no text that is written here.
    engine::Ref<engine::ui::Label> unusedFreeText;
    FindBadge(btnFree.Get(), freeNotiIcon, unusedFreeText);
    FindBadge(buyButton.Get(), buyKeyNotiIcon, buyKeyNotiText);
    Show(btnFree.Get(), hasFree);
    Show(buyButton.Get(), !hasFree);
    NotiIconView::SetVisible(freeNotiIcon.Get(), hasFree);
    const bool keyBadge = !hasFree && _payWithKey;
    NotiIconView::SetVisible(buyKeyNotiIcon.Get(), keyBadge);
    if (keyBadge) SetText(buyKeyNotiText.Get(), ShopChestUiText::FormatKeyNoti(chestId, owned, required));
    // BuyByConfig follows the same flag, so the label names the payment that the tap will try.
    if (_payWithKey)
        SetText(PriceText.Get(), ShopChestUiText::FormatKeyNoti(chestId, owned, required));
    else
        SetText(PriceText.Get(), ShopChestUiText::GetShopChestPriceLabel(BuyConfig.get()));
    if (!_chestConfig) _chestConfig = ChestSystem::GetChestConfig(chestId);
    // The ads button gives way to a free opening, and a chest with a BuyByAdsMax of 0 has none at
    // all.
    const bool showAds = !hasFree && _chestConfig && _chestConfig->BuyByAdsMax > 0;
    Show(adsButton.Get(), showAds);
    const bool adsLive = showAds && chests.CheckBuybyAds(chestId);
    // A used-up ads button stays visible but not interactable; that state is what lets
    // AdsRefillTapHandler answer the tap.
    if (adsButton) adsButton->SetInteractable(adsLive);
    // An offer counts as shown only when it can be used and the item is active, since Init may run
    // this on an inactive item. OnEnable resets the session for the next showing.
    if (adsLive && IsActiveAndEnabled()) _adsShow.Show(AdsPlacement());
    if (numberAvailableAdsText) {
        engine::Node* badge = &numberAvailableAdsText->GetNode();
        // The label may sit inside a badge, so the walk goes up its parents to the nearest node
        // with the badge name and hides that whole node. Without such a parent only the label's
        // own node is switched.
        for (engine::Node* node = badge; node; node = node->Parent())
            if (node->Name() == NotiIconName) {
                badge = node;
                break;
            }
        if (!showAds) {
            badge->SetActive(false);
        } else {
            const int left = chests.GetCountAdsleft(chestId);
            // With 2 openings left the badge shows 2; at 0 it disappears while the disabled button
            // remains.
            badge->SetActive(left > 0);
            if (left > 0) SetText(numberAvailableAdsText.Get(), std::to_string(left));
        }
    }
}

void ShopItem_Chest::OnEnable() {
    // The base adds its own buy listener first, then ReplaceClick removes it; the reverse order
    // would leave two listeners on buyButton.
    ShopItemBase::OnEnable();
    _adsShow.Reset();
    ReplaceClick(btnInfoItem.Get(), [this] { OnClickInfoItem(); }, *this);
    ReplaceClick(buyButton.Get(), [this] { BuyByConfig(); }, *this);
    ReplaceClick(adsButton.Get(), [this] { BuyByAds(); }, *this);
    ReplaceClick(btnFree.Get(), [this] { BuyByFree(); }, *this);
    // Removing before adding keeps a single subscription, so one raise redraws the item once.
    ChestSystem::Instance().UpdateData.Remove(*this, &ShopItem_Chest::UpdateUI);
    ChestSystem::Instance().UpdateData.Add(*this, &ShopItem_Chest::UpdateUI);
    UpdateUI();
}

void ShopItem_Chest::OnDisable() {
    ShopItemBase::OnDisable();
    ChestSystem::Instance().UpdateData.Remove(*this, &ShopItem_Chest::UpdateUI);
}

void ShopItem_Chest::Update() { SetText(TimeRefreshText.Get(), ChestSystem::Instance().GetTimeSpanDaily(chestId)); }

void ShopItem_Chest::BuyByFree() {
    ChestSystem& chests = ChestSystem::Instance();
    // The button may be out of date by the time of the tap, so the claim is checked again and a
    // lapsed one only redraws the item.
    if (!chests.CanClaimFreeShopChest(chestId)) {
        UpdateUI();
        return;
    }
    ShopRewardProcessor::EnsureExists();
    ShopRewardProcessor* processor = ShopRewardProcessor::Instance();
    if (!processor) {
        engine::Log::Error("ShopRewardProcessor is not available.");
        return;
    }
    shopItemData = BuyConfig;
    // The claim is marked before the opening and taken back below if nothing comes out. Marked
    // afterwards, a save made during the opening could hold the rewards with the free claim still
    // unused.
    chests.MarkFreeShopChestClaimed(chestId);
    const ShopItemPtr entry = BuyConfig;
    // The grant goes to the processor directly, past BuyWithGems and its gem charge, although the
    // entry is the one that carries the price.
    const bool opened = chests.RunAsShopChestOpen("free", 0, 0, [&] { processor->CompleteShopPurchase(entry.get()); });
    if (!opened) {
        // Nothing came out of the chest: today's free opening is still the player's.
        if (ChestData* data = chests.GetOrCreateChestData(chestId)) data->freeClaimedToday = false;
        chests.UpdateData.Raise();
        ReportNothingOpened(chestId);
        return;
    }
    OnPurchaseCompleteForUIOnly();
}

void ShopItem_Chest::BuyByAds() {
    // The ad route in the base class reads shopItemData, so the ad entry must be in place before
    // OnBuyButtonClicked. When no ad opening is left, the refill time is shown and the buttons are
    // redrawn.
    if (ChestSystem::Instance().CheckBuybyAds(chestId)) {
        shopItemData = BuyAds;
        OnBuyButtonClicked();
        return;
    }
    ShowAdsRefillPopup();
    UpdateUI();
}

void ShopItem_Chest::BuyByConfig() {
    // An earlier ad tap may have left BuyAds in shopItemData; without this reset the paid button
    // would start another ad.
    shopItemData = BuyConfig;
    if (_payWithKey) {
        // A key opening is completed by the chest service and does not reach OnBuyButtonClicked,
        // so no gems are charged. If it is refused, the redraw brings the label and the flag up to
        // date for the next tap.
        if (ChestSystem::Instance().TryOpenShopChestWithKey(chestId, 1, BuyConfig.get()))
            OnPurchaseCompleteForUIOnly();
        else
            UpdateUI();
        return;
    }
    OnBuyButtonClicked();
}

bool ShopItem_Chest::GrantShopPurchase() {
    ChestSystem& chests = ChestSystem::Instance();
    // The day's ad opening is counted before the chest opens, since the opening saves the profile: a killed app
    // must not find the opening made and still to be had.
    const bool byAds = shopItemData && shopItemData == BuyAds;
    if (byAds) chests.CountAds(chestId);
    bool granted = false;
    // The two results differ: granted is what the processor reported, opened is whether the chest
    // service saw a chest open. Both must be true, because a false return makes the base class
    // refund the gems or the ticket.
    const bool opened =
        chests.RunAsShopChestPurchase(shopItemData.get(), [&] { granted = ShopItemBase::GrantShopPurchase(); });
    // A failed ad opening gives its count back: 2 becomes 3 before the grant and 2 again here. The
    // test against 0 keeps the count from going negative, and the raise redraws the listening
    // items.
    if (byAds && !(granted && opened))
        if (ChestData* data = chests.GetOrCreateChestData(chestId); data && data->countOpenAds > 0) {
            --data->countOpenAds;
            chests.UpdateData.Raise();
        }
    return granted && opened;
}

void ShopItem_Chest::OnPurchaseCompleteForUIOnly() { UpdateUI(); }

void ShopItem_Chest::ShowAdsRefillPopup() {
    std::string time = ChestSystem::Instance().GetAdsRefillTimeLabel(chestId);
    // An empty label from the service is shown as no time left, so the message keeps its time.
    if (time.empty()) time = "0h 0m";
    if (PopupManagerHUD::Instance()) PopupMessage::Show(Loc::F("msg_refill_time", time), -1);
}

void ShopItem_Chest::OnClickInfoItem() { OpenChestDropRates(chestId); }

// ---- the banner chest

void ShopItem_BanerChest::Init(ShopItemPtr x1, ShopItemPtr x10) {
    // Both entries are required; with just one of them the whole banner is hidden, not only one
    // button.
    if (!x1 || !x10) {
        engine::Log::Error("[Shop] A banner chest offer is missing from the catalogue");
        GetNode().SetActive(false);
        return;
    }
    // The single entry decides the chest for both buttons. It is read here because x1 is moved
    // away below.
    if (const std::string chest = x1->GetPrimaryChestId(); !chest.empty()) chestId = chest;
    _chestConfig = ChestSystem::GetChestConfig(chestId);
    BuyConfig_X1 = std::move(x1);
    BuyConfig_X10 = std::move(x10);
    shopItemData = BuyConfig_X1;
    if (_chestConfig) ShowChestTexts(NameChest.Get(), Describle.Get(), chestId, _chestConfig);
    UpdateUI();
}

void ShopItem_BanerChest::UpdateUI() {
    if (!BuyConfig_X1) return;
    ChestSystem& chests = ChestSystem::Instance();
    const auto countdown = chests.GuaranteedCountdown(chestId);
    const auto* table = countdown ? &*countdown : nullptr;
    ShopChestUiText::SetGuaranteedForTier(TextGuaranteed.Get(), chestId, table, "Epic");
    ShopChestUiText::SetGuaranteedForTier(TextGuaranteedX10.Get(), chestId, table, "S_Epic");
    // The two amounts are judged separately: a player whose keys cover one opening but not ten
    // sees keys on the first button and the price on the second.
    _payWithKeyX1 = chests.CanOpenShopChestWithKey(chestId, 1);
    _payWithKeyX10 = chests.CanOpenShopChestWithKey(chestId, 10);
    const int owned = KeysHeld(chestId);
    const int required1 = chests.GetKeysRequiredToOpen(chestId, 1);
    const int required10 = chests.GetKeysRequiredToOpen(chestId, 10);
    FindBadge(buyButton.Get(), buyKeyNotiIcon_X1, buyKeyNotiText_X1);
    FindBadge(btnButton_x10.Get(), buyKeyNotiIcon_X10, buyKeyNotiText_X10);
    const std::string key1 = ShopChestUiText::FormatKeyNoti(chestId, owned, required1);
    const std::string key10 = ShopChestUiText::FormatKeyNoti(chestId, owned, required10);
    SetText(PriceText_X1.Get(), _payWithKeyX1 ? key1 : ShopChestUiText::GetShopChestPriceLabel(BuyConfig_X1.get()));
    SetText(PriceText_X10.Get(), _payWithKeyX10 ? key10 : ShopChestUiText::GetShopChestPriceLabel(BuyConfig_X10.get()));
    NotiIconView::SetVisible(buyKeyNotiIcon_X1.Get(), _payWithKeyX1);
    NotiIconView::SetVisible(buyKeyNotiIcon_X10.Get(), _payWithKeyX10);
    if (_payWithKeyX1) SetText(buyKeyNotiText_X1.Get(), key1);
    if (_payWithKeyX10) SetText(buyKeyNotiText_X10.Get(), key10);
}

void ShopItem_BanerChest::OnEnable() {
    ShopItemBase::OnEnable();
    // As in ShopItem_Chest, this has to follow the base OnEnable so that the base buy listener is
    // removed.
    ReplaceClick(btnInfoItem.Get(), [this] { OnClickInfoItem(); }, *this);
    ReplaceClick(buyButton.Get(), [this] { Buy_X1(); }, *this);
    ReplaceClick(btnButton_x10.Get(), [this] { Buy_X10(); }, *this);
    ChestSystem::Instance().UpdateData.Remove(*this, &ShopItem_BanerChest::UpdateUI);
    ChestSystem::Instance().UpdateData.Add(*this, &ShopItem_BanerChest::UpdateUI);
    UpdateUI();
}

void ShopItem_BanerChest::OnDisable() {
    ShopItemBase::OnDisable();
    ChestSystem::Instance().UpdateData.Remove(*this, &ShopItem_BanerChest::UpdateUI);
}

void ShopItem_BanerChest::Buy(int mult) {
    // Any count other than 10 takes the single entry, the same split that PaysWithKey makes.
    const ShopItemPtr entry = mult == 10 ? BuyConfig_X10 : BuyConfig_X1;
    if (!entry) return;
    // GrantShopPurchase and the base purchase read shopItemData, so the tapped entry is set before
    // either way to pay.
    shopItemData = entry;
    if (PaysWithKey(mult)) {
        if (ChestSystem::Instance().TryOpenShopChestWithKey(chestId, mult, entry.get()))
            OnPurchaseCompleteForUIOnly();
        else
            UpdateUI();
        return;
    }
    OnBuyButtonClicked();
}

// No daily count is kept here, so a failure has nothing to undo; returning false leaves the refund
// to the base class.
bool ShopItem_BanerChest::GrantShopPurchase() {
    bool granted = false;
    const bool opened = ChestSystem::Instance().RunAsShopChestPurchase(
        shopItemData.get(), [&] { granted = ShopItemBase::GrantShopPurchase(); });
    return granted && opened;
}

void ShopItem_BanerChest::OnClickInfoItem() { OpenChestDropRates(chestId); }

// ---- the page

void UIShop_Equipment::Init() {
    const ShopConfig* catalogue = ShopCatalogue();
    // Without a catalogue every lookup gives null, and the Init of an item then hides it.
    const auto entry = [catalogue](const char* name) -> ShopItemPtr {
        return catalogue ? catalogue->Find(name) : nullptr;
    };
    const ShopItemPtr silver = entry("ChestSilvel"), gold = entry("ChestGold");
    // The node name picks the offer: a name containing "Gold", in that case, gets the gold entry
    // and any other name the silver one.
    for (const auto& item : listEquipmentChest)
        if (item) item->Init(item->GetNode().Name().find("Gold") != std::string::npos ? gold : silver);
    if (shopItem_Baner_1) shopItem_Baner_1->Init(entry("ChestBaner_1_x1"), entry("ChestBaner_1_x10"));
    // The listener is a lambda, so it is removed through its owner; clearing first keeps one
    // listener if Init runs again.
    ChestSystem::Instance().UpdateData.RemoveAll(*this);
    ChestSystem::Instance().UpdateData.Add(*this, [this] { RefreshTabNoti(); });
    RefreshTabNoti();
}

bool UIShop_Equipment::HasTabNoti() const { return ChestSystem::Instance().HasAnyShopChestClaimable(); }

// This subscription lasts from Init to destruction, not just while the page is enabled, so the red
// dot follows chest changes with the page closed.
void UIShop_Equipment::OnDestroy() { ChestSystem::Instance().UpdateData.RemoveAll(*this); }

} // namespace marlow
