/*
 * Runs the popup that refills energy for gems or for a rewarded ad. Show asks the popup manager
 * for the popup; Awake finds its widgets and keeps their starting texts, picture and colours,
 * which later refreshes write over. OnShowComplete binds the buttons, and RefreshUi redraws the
 * counts, price and amounts from EnergySystem, which holds the real state. A gem tap or a watched
 * ad ends in one of EnergySystem's Try calls: success closes the popup and shows the reward,
 * refusal redraws it.
 */
#include "items/view/popup_buy_energy.h"

#include <chrono>
#include <climits>
#include <regex>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "items/energy/energy_system.h"
#include "items/profile_access.h"
#include "items/reward_data.h"
#include "offers/chests/shop_chest_ui_text.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/trackers/ads_tracker.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/ui_affordable_cost_label.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Button;
using engine::ui::Label;

// The current UTC time cut down to midnight, so two times compare equal exactly when they fall on
// the same UTC day: 00:01 and 23:59 match, 23:59 and the next 00:01 do not.
engine::Clock::UtcTime UtcToday() { return std::chrono::floor<std::chrono::days>(engine::Clock::Main().UtcNow()); }

template <class T>
T* FindIn(const Node& root, std::string_view name) {
    Node* node = root.FindDeep(name);
    return node ? node->Get<T>() : nullptr;
}

// Fills a reference that is still empty; one already set is kept. The names are tried in order and
// the first node that carries a T wins, so the order is a priority. If none fits, the reference
// stays empty and its users must test it.
template <class T>
void Resolve(engine::Ref<T>& ref, const Node& root, std::initializer_list<std::string_view> names) {
    if (ref) return;
    for (std::string_view name : names)
        if (T* found = FindIn<T>(root, name)) {
            ref = engine::Ref<T>(found);
            return;
        }
}

// Looks one level down only. A child with the right name but no Label is passed over and the
// search goes on.
Label* DirectChildLabel(const Node& parent, std::string_view name) {
    for (size_t i = 0; i < parent.ChildCount(); ++i)
        if (parent.Child(i).Name() == name)
            if (auto* label = parent.Child(i).Get<Label>()) return label;
    return nullptr;
}

void SetLabel(Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

const std::regex TrailingDigits(R"(\d+\s*$)");
const std::regex TimesDigits(R"(x\d+)", std::regex::icase);

// "x" followed by digits becomes "x" and the number; none: empty.
std::string ReplaceTimes(const std::string& text, int value) {
    // An empty result means "no match" to the callers, which then try the next pattern. Case is
    // ignored in the search, but the result has a small x: "X45" with 30 gives "x30".
    if (!std::regex_search(text, TimesDigits)) return {};
    return std::regex_replace(text, TimesDigits, "x" + std::to_string(value));
}

// Replaces only the number that ends the text, along with spaces after it: "2 for 100" with 80
// gives "2 for 80".
std::string ReplaceTrailingDigits(const std::string& text, int value) {
    if (!std::regex_search(text, TrailingDigits)) return {};
    return std::regex_replace(text, TrailingDigits, std::to_string(value));
}

} // namespace

// ---- opening

void PopupBuyEnergy::Show(const std::string& source) {
    PopupManagerHUD* manager = PopupManagerHUD::Instance();
    auto* popup = manager ? manager->ShowHUD<PopupBuyEnergy>() : nullptr;
    if (!popup) {
        engine::Log::Warning("[PopupBuyEnergy] Show failed (" + source + "): popup is null");
        return;
    }
    // Fills the texts right away; OnShowComplete refreshes them again when the opening is done.
    popup->RefreshUi();
}

bool PopupBuyEnergy::TryShowWhenInsufficientEnergy(int requiredAmount, const std::string& source) {
    EnergySystem* energy = EnergySystem::Instance();
    // Holding exactly the required amount is enough: with 5 needed, 5 held returns false and 4
    // held opens the popup. True tells the caller that energy was short and the popup was asked
    // for.
    if (!energy || requiredAmount < 1 || energy->GetEnergy() >= requiredAmount) return false;
    Show(source);
    return true;
}

// ---- set-up

void PopupBuyEnergy::Awake() {
    // The order matters: the templates are read from the labels that ResolveMissingReferences
    // finds, and must be read before RefreshUi replaces their text.
    BaseHUD::Awake();
    ResolveMissingReferences();
    CacheTextTemplates();
    EnsureButtonClickFeedback();
}

void PopupBuyEnergy::ResolveMissingReferences() {
    const Node& root = GetNode();
    Resolve(btnGem, root, {"BtnGem"});
    Resolve(textUsesLeftToday, root, {"TextUsesLeftToday", "TextUserLeftToday"});
    Resolve(textInfo, root, {"TextInfo"});
    Resolve(textRewardEnergy, root, {"TextRewardEnergy"});
    Resolve(closeButton, root, {"BtnClose", "CloseButton"});
    Resolve(backdropButton, root, {"BorderBlack", "Backdrop", "Dimed"});
    // The price label is sought under the gem button first, by its two names and then as whatever
    // label the button holds. The search of the whole popup below acts only if this found nothing.
    if (!textBtnGem && btnGem) {
        const Node& gem = btnGem->GetNode();
        Label* label = DirectChildLabel(gem, "TextGem");
        if (!label) label = DirectChildLabel(gem, "TextClaim");
        if (!label) label = gem.GetInChildren<Label>(true);
        if (label) textBtnGem = engine::Ref<Label>(label);
    }
    Resolve(textBtnGem, root, {"TextGem"});
    Resolve(btnAds, root, {"BtnAds"});
    if (!textBtnAds && btnAds)
        if (Label* label = DirectChildLabel(btnAds->GetNode(), "TextFree")) textBtnAds = engine::Ref<Label>(label);
    Resolve(textUsesLeftAds, root, {"TextUsesLeftAds"});
    Resolve(textRewardEnergyAds, root, {"TextRewardEnergyAds"});
}

void PopupBuyEnergy::CaptureTemplate(const Label* label, std::string& templateText) {
    // Only the first non-empty text is kept, so a later call cannot take an already formatted
    // price for the template.
    if (label && templateText.empty()) templateText = label->Text();
}

void PopupBuyEnergy::CacheTextTemplates() {
    CaptureTemplate(textBtnGem.Get(), _btnGemTemplate);
    CaptureTemplate(textRewardEnergy.Get(), _rewardEnergyTemplate);
    CaptureTemplate(textRewardEnergyAds.Get(), _rewardEnergyAdsTemplate);
    // RefreshAdsCard swaps this picture and the text colour when no watches are left; the normal
    // look is kept here so that it can be put back.
    if (btnAds)
        if (auto* face = btnAds->GetNode().Get<engine::ui::Image>()) _btnAdsDefaultSprite = face->Sprite;
    if (textBtnAds) _btnAdsTextDefaultColor = textBtnAds->Style.Color;
    UiAffordableCostLabel::RememberDefaultColor(textBtnGem.Get(), _btnGemDefaultColor, _btnGemDefaultColorCaptured);
}

void PopupBuyEnergy::EnsureButtonClickFeedback() {
    for (Button* button : {btnGem.Get(), btnAds.Get(), closeButton.Get()})
        if (button) UI_ClickScale::EnsureOn(button);
}

void PopupBuyEnergy::BindButton(Button* button, void (PopupBuyEnergy::*handler)()) {
    // Removing first keeps one handler however often the popup opens.
    if (!button) return;
    button->OnClick.Remove(*this, handler);
    button->OnClick.Add(*this, handler);
}

void PopupBuyEnergy::WireButtons() {
    BindButton(btnGem.Get(), &PopupBuyEnergy::OnClickBuyWithGems);
    BindButton(btnAds.Get(), &PopupBuyEnergy::OnClickWatchAds);
    // A purchase sounds its success or refusal, the ad its click: the handlers play them.
    for (Button* own : {btnGem.Get(), btnAds.Get()})
        if (own) kit::TakesOwnSound(*own);
    BindButton(closeButton.Get(), &PopupBuyEnergy::OnButtonBack);
    BindButton(backdropButton.Get(), &PopupBuyEnergy::OnButtonBack);
}

void PopupBuyEnergy::OnShowComplete() {
    BaseHUD::OnShowComplete();
    WireButtons();
    RefreshUi();
    // The ad offer is reported as shown only while a watch is still available today.
    if (EnergySystem* energy = EnergySystem::Instance(); energy && energy->GetRemainingAdsWatchesToday() > 0)
        AdsTracker::SendShow(AdsTracker::EnergyRefill);
}

void PopupBuyEnergy::Update() {
    // Counters shown across midnight UTC reset on screen.
    if (_hasRefreshed && IsShowing() && UtcToday() != _lastRefreshUtcDate) RefreshUi();
}

// ---- refresh

void PopupBuyEnergy::RefreshUi() {
    EnergySystem* energy = EnergySystem::Instance();
    if (!energy) return;
    // Stamping the day makes the check in Update fall quiet again until the next UTC midnight.
    _lastRefreshUtcDate = UtcToday();
    _hasRefreshed = true;
    RefreshAdsCard();

    SetLabel(textUsesLeftToday.Get(), FormatUsesLeftLabel(energy->GetRemainingGemPurchasesToday()));
    const int cost = energy->GetGemPurchaseCost();
    if (textBtnGem) {
        textBtnGem->SetText(FormatBtnGemLabel(_btnGemTemplate, cost));
        PlayerModel* model = CurrentPlayerModel();
        // A cost of zero or less is affordable even without a player model; a real cost without a
        // model counts as too dear.
        const bool canAfford = cost <= 0 || (model && model->CurGem() >= float(cost));
        UiAffordableCostLabel::Apply(textBtnGem.Get(), canAfford, _btnGemDefaultColor, _btnGemDefaultColorCaptured);
    }
    const int grant = energy->GetGemPurchaseEnergyAmount();
    SetLabel(textInfo.Get(), grant == 0 ? std::string() : Loc::F("energy_buy_info", grant));
    SetLabel(textRewardEnergy.Get(), FormatEnergyAmountLabel(_rewardEnergyTemplate, grant));
    // The button stays active without gems or purchases left, so that a tap reaches
    // OnClickBuyWithGems, which tells the player why it refuses.
    if (btnGem) btnGem->SetInteractable(true);
}

void PopupBuyEnergy::RefreshAdsCard() {
    EnergySystem* energy = EnergySystem::Instance();
    if (!energy) return;
    const int remaining = energy->GetRemainingAdsWatchesToday();
    SetLabel(textUsesLeftAds.Get(), FormatUsesLeftLabel(remaining));
    SetLabel(textRewardEnergyAds.Get(),
             FormatEnergyAmountLabel(_rewardEnergyAdsTemplate, energy->GetAdsEnergyAmount()));
    if (!btnAds) return;
    // Only a running ad blocks the button. With no watches left it merely looks grey, and a tap
    // still brings up the message.
    btnAds->SetInteractable(!_adsInProgress);
    const bool none = remaining <= 0;
    if (!btnAdsDisabledSprite.empty())
        if (auto* face = btnAds->GetNode().Get<engine::ui::Image>()) {
            const glm::vec2 size = engine::ui::RectTransform::Of(face->GetNode()).Size();
            face->Sprite = none ? kit::Picture(btnAdsDisabledSprite, size) : _btnAdsDefaultSprite.Get();
        }
    if (textBtnAds) textBtnAds->Style.Color = none ? BtnAdsDisabledTextColor : _btnAdsTextDefaultColor;
}

// ---- texts

std::string PopupBuyEnergy::FormatUsesCount(int remaining) {
    // INT_MAX stands for no limit and shows as an infinity sign; a negative count shows as 0.
    if (remaining == INT_MAX) return "\u221e";
    return std::to_string(std::max(remaining, 0));
}

std::string PopupBuyEnergy::FormatUsesLeftLabel(int remaining) {
    return Loc::F("energy_uses_left_today", FormatUsesCount(remaining));
}

std::string PopupBuyEnergy::FormatBtnGemLabel(std::string_view templateText, int cost) {
    // Tries the "{0}" placeholder, then a number at the end, then "x" with digits: the template
    // "100" with cost 80 becomes "80". A template with none of these, or an empty one, falls back
    // to the shop's price format.
    if (cost < 1) return {};
    const std::string text(templateText);
    if (text.find("{0}") != std::string::npos) return engine::Format(text, cost);
    if (!text.empty()) {
        if (std::string replaced = ReplaceTrailingDigits(text, cost); !replaced.empty()) return replaced;
        if (std::string replaced = ReplaceTimes(text, cost); !replaced.empty()) return replaced;
    }
    return ShopChestUiText::FormatGemPrice(static_cast<float>(cost));
}

std::string PopupBuyEnergy::FormatEnergyAmountLabel(std::string_view templateText, int amount) {
    // Here the "x" pattern goes before the trailing number, the reverse of the gem label: "x45"
    // with 30 becomes "x30". A template without a number is returned unchanged.
    if (amount < 1) return {};
    const std::string text(templateText);
    if (text.find("{0}") != std::string::npos) return engine::Format(text, amount);
    if (std::string replaced = ReplaceTimes(text, amount); !replaced.empty()) return replaced;
    if (std::string replaced = ReplaceTrailingDigits(text, amount); !replaced.empty()) return replaced;
    return text;
}

// ---- buying

void PopupBuyEnergy::OnClickBuyWithGems() {
    EnergySystem* energy = EnergySystem::Instance();
    if (!energy) return;
    // The daily limit is tested before the gems, so a player short of both hears about the limit,
    // and a refusal by the next test can be told as a lack of gems.
    if (energy->GetRemainingGemPurchasesToday() <= 0) {
        MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_Shop_PurchaseFail);
        PopupMessage::Show(Loc::Get("energy_no_purchases_left"));
        RefreshUi();
        return;
    }
    if (!energy->CanPurchaseEnergyWithGems()) {
        MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_Shop_PurchaseFail);
        PopupMessage::Show(Loc::Get("common_not_enough_gems"));
        RefreshUi();
        return;
    }
    // Read before the purchase, so that the reward shows the amount on offer at the tap.
    const int grant = energy->GetGemPurchaseEnergyAmount();
    if (energy->TryPurchaseEnergyWithGems()) {
        MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_Shop_PurchaseSuccess);
        ShowPurchaseRewardAndClose(grant);
        return;
    }
    MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_Shop_PurchaseFail);
    RefreshUi();
}

void PopupBuyEnergy::OnClickWatchAds() {
    MWModuleBridge::PlayClickSound();
    EnergySystem* energy = EnergySystem::Instance();
    if (!energy || _adsInProgress) return;
    if (energy->GetRemainingAdsWatchesToday() <= 0) {
        PopupMessage::Show(Loc::Get("energy_no_purchases_left"));
        RefreshUi();
        return;
    }
    PlayerModel* model = CurrentPlayerModel();
    // A skip ticket replaces the video: one is spent and the flow goes straight to the grant.
    if (model && model->CurSkipAdsTicket() > 0) {
        model->ChangeResource(GameResourceType::SkipAdsTicket, -1);
        OnAdsWatched();
        return;
    }
    MAXManager* ads = MAXManager::Instance();
    if (!ads) {
        PopupMessage::ShowAdsNotReady();
        return;
    }
    // Raised before the ad call, so that a callback running inside that call has the last word on
    // the flag.
    SetAdsInProgress(true);
    // The callbacks can run long after this method returns, so each tests this reference before
    // touching the popup.
    engine::Ref<PopupBuyEnergy> self(this);
    ads->ShowRewardedVideo(
        [self] {
            if (self) self->OnAdsWatched();
        },
        [self] {
            if (self) self->SetAdsInProgress(false);
        },
        [self] {
            if (self) self->SetAdsInProgress(false);
            PopupMessage::ShowAdsNotReady();
        },
        AdsTracker::EnergyRefill, nullptr);
}

void PopupBuyEnergy::SetAdsInProgress(bool inProgress) {
    _adsInProgress = inProgress;
    // The redraw is what carries the flag to the ads button.
    RefreshUi();
}

void PopupBuyEnergy::OnAdsWatched() {
    // Cleared without a redraw: on success the popup closes, and the refresh at its next opening
    // enables the button again.
    _adsInProgress = false;
    EnergySystem* energy = EnergySystem::Instance();
    if (!energy) return;
    const int grant = energy->GetAdsEnergyAmount();
    if (energy->TryGrantEnergyFromAds()) {
        // Saves the granted energy at once, before the reward popup comes up.
        if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
        ShowPurchaseRewardAndClose(grant);
        return;
    }
    RefreshUi();
}

void PopupBuyEnergy::ShowPurchaseRewardAndClose(int energyGranted) {
    // The energy has already been credited; the reward built below only displays it. An amount of
    // zero or less closes the popup and shows nothing.
    Hide(true);
    if (energyGranted <= 0) return;
    RewardData reward;
    reward.RewardType = RewardType::Resource;
    reward.CodeReward = "Energy";
    reward.RewardValue = float(energyGranted);
    reward.Rarity = Rarity::Rare;
    PopupRewardOverView::ShowAlreadyGrantedRewards({reward});
}

} // namespace marlow
