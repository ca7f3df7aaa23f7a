/*
 * Redraws the popup from AfkManager when it is shown, when energy changes and after a claim
 * attempt on either channel. Awake has to come first: it fills missing references by child name
 * and captures the label texts that serve as format templates, before a refresh overwrites them.
 * RefreshFromManager then runs labels, buttons and preview in turn. A running ad claim sets a flag
 * that blocks both channels, and its result callbacks clear the flag only while the popup still
 * exists and their request number is the newest.
 */
#include "progression/afk/view/popup_quick_afk.h"

#include <algorithm>
#include <regex>

#include "engine/anim/tween.h"
#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"
#include "items/energy/energy_system.h"
#include "items/view/popup_buy_energy.h"
#include "progression/afk/afk_manager.h"
#include "progression/afk/view/item_reward_afk_ui.h"
#include "telemetry/trackers/ads_tracker.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Button;
using engine::ui::Label;
namespace tw = engine::tween;

constexpr const char* BuyEnergySource = "PopupQuickAFK";
// Matches a number at the very end of a text, with optional white space after it, so digits
// earlier in the text are left alone.
const std::regex TrailingDigits(R"(\d+\s*$)");

// The order of the names decides, not the order in the tree. A node that has the name but lacks
// the component does not end the search; the next name is tried.
template <class T>
T* FindFirst(const Node& root, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (Node* node = root.FindDeep(name))
            if (T* found = node->Get<T>()) return found;
    return nullptr;
}

// Fills only an empty reference, so one set by the template wins and a second call with other
// names acts as a fallback.
template <class T>
void Resolve(engine::Ref<T>& ref, const Node& root, std::initializer_list<std::string_view> names) {
    if (!ref)
        if (T* found = FindFirst<T>(root, names)) ref = engine::Ref<T>(found);
}

// A button's uses label: under "Noti", then "PanelAmountUse", then the button itself.
Label* UsesLabelOf(const Button* button) {
    if (!button) return nullptr;
    const Node& node = button->GetNode();
    for (std::string_view holder : {"Noti", "PanelAmountUse"})
        if (Node* parent = node.FindDeep(holder))
            if (Node* label = parent->FindDeep("TextNumOfUse"))
                if (auto* found = label->Get<Label>()) return found;
    return FindFirst<Label>(node, {"TextNumOfUse", "TextChances"});
}

// Removes the handler before adding it, because binding happens on each show and a second
// registration would run one click twice.
void Bind(Button* button, PopupQuickAFK& owner, void (PopupQuickAFK::*handler)()) {
    if (!button) return;
    button->OnClick.Remove(owner, handler);
    button->OnClick.Add(owner, handler);
}

void SetText(const engine::Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// Kit buttons play their own tap sound.
void PlayClickSoundFor(const engine::Ref<Button>& button) {
    if (!button || !kit::PlaysTap(*button)) MWModuleBridge::PlayClickSound();
}

} // namespace

// ---- set-up

void PopupQuickAFK::Awake() {
    BaseHUD::Awake();
    // Has to run before the capture below, which reads the labels found here.
    ResolveMissingReferences();
    // The texts are captured once only: after the first refresh the labels hold finished text such
    // as a price, no longer the template with its placeholder.
    if (!_templatesCaptured) {
        if (textQuickEnergyCost) _energyCostTemplate = textQuickEnergyCost->Text();
        if (textDurationHint) _durationHintTemplate = textDurationHint->Text();
        _templatesCaptured = true;
    }
    // The template cell stays in the content node as a hidden child; RefreshPreview spares it when
    // it clears the old cells.
    if (rewardCellTemplate) rewardCellTemplate->GetNode().SetActive(false);
    for (Button* button : {btnQuickAds.Get(), btnQuickEnergy.Get(), closeButton.Get()})
        if (button) UI_ClickScale::EnsureOn(button);
}

void PopupQuickAFK::ResolveMissingReferences() {
    const Node& root = GetNode();
    Resolve(btnQuickAds, root, {"BtnQuickAds", "BtnQuickMine"});
    Resolve(btnQuickEnergy, root, {"BtnQuickEnergy"});
    Resolve(closeButton, root, {"BtnClose", "CloseButton"});
    Resolve(backdropButton, root, {"BorderBlack", "Backdrop", "Dimed"});
    if (!content)
        for (std::string_view name : {"Content", "ResourceRewards"})
            if (Node* node = root.FindDeep(name)) {
                content = engine::Ref<Node>(*node);
                break;
            }
    // The label lookups from here on search inside the buttons, so the buttons must be resolved
    // first; without a button the result is null and the reference stays empty.
    if (!textQuickAdsUses)
        if (Label* label = UsesLabelOf(btnQuickAds.Get())) textQuickAdsUses = engine::Ref<Label>(label);
    if (!textQuickEnergyUses)
        if (Label* label = UsesLabelOf(btnQuickEnergy.Get())) textQuickEnergyUses = engine::Ref<Label>(label);
    if (!textQuickEnergyCost && btnQuickEnergy)
        if (Label* label = FindFirst<Label>(btnQuickEnergy->GetNode(), {"TextEnergyCost", "TextClaim", "TextEnergy"}))
            textQuickEnergyCost = engine::Ref<Label>(label);
    // Takes effect only when the search inside the energy button found nothing; it then looks
    // through the whole popup.
    Resolve(textQuickEnergyCost, root, {"TextEnergy"});
    if (!textQuickAdsLabel && btnQuickAds)
        if (Label* label = FindFirst<Label>(btnQuickAds->GetNode(), {"TextQuickMine"}))
            textQuickAdsLabel = engine::Ref<Label>(label);
    Resolve(textTitle, root, {"TextTitle"});
    Resolve(textDurationHint, root, {"TextDurationHint", "TextInfo"});
    // Depends on content having been resolved above, since the cell is looked for beneath it.
    if (!rewardCellTemplate && content)
        if (auto* cell = content->GetInChildren<ItemRewardAFKUI>(true)) rewardCellTemplate = engine::Ref(cell);
}

// ---- showing

void PopupQuickAFK::OnShowComplete() {
    BaseHUD::OnShowComplete();
    Bind(btnQuickAds.Get(), *this, &PopupQuickAFK::OnClickQuickAds);
    Bind(btnQuickEnergy.Get(), *this, &PopupQuickAFK::OnClickQuickEnergy);
    Bind(closeButton.Get(), *this, &PopupQuickAFK::OnButtonBack);
    Bind(backdropButton.Get(), *this, &PopupQuickAFK::OnButtonBack);
    SubscribeEnergy(true);
    RefreshFromManager();
    // The ad offer is reported as shown only when the ad channel has uses left.
    if (AfkManager* manager = AfkManager::Instance();
        manager && manager->GetQuickUsesRemaining(AfkManager::QuickChannelAds) > 0)
        AdsTracker::SendShow(AdsTracker::QuickAfk);
}

void PopupQuickAFK::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Unsubscribes before the base class starts hiding, so an energy change during the closing no
    // longer redraws the popup.
    SubscribeEnergy(false);
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupQuickAFK::OnDestroy() {
    // Covers destruction without a preceding Hide; after a Hide the flag is already off and this
    // call returns at once.
    SubscribeEnergy(false);
    BaseHUD::OnDestroy();
}

// Keeps the flag in step with the subscription. With no energy system, switching on leaves the
// flag false so that the next show tries again, while switching off still clears it.
void PopupQuickAFK::SubscribeEnergy(bool on) {
    if (_energyUiSubscribed == on) return;
    EnergySystem* energy = EnergySystem::Instance();
    if (on && !energy) return;
    _energyUiSubscribed = on;
    if (!energy) return;
    energy->OnEnergyChanged.Remove(*this, &PopupQuickAFK::OnEnergyChanged);
    if (on) energy->OnEnergyChanged.Add(*this, &PopupQuickAFK::OnEnergyChanged);
}

void PopupQuickAFK::OnEnergyChanged(int, int) { RefreshFromManager(); }

// ---- refresh

void PopupQuickAFK::RefreshFromManager() {
    // RefreshLabels and RefreshButtons dereference the manager unchecked and rely on this test;
    // OnClickQuickAds makes its own before calling RefreshButtons directly.
    if (!AfkManager::Instance()) return;
    RefreshLabels();
    RefreshButtons();
    RefreshPreview();
}

std::string PopupQuickAFK::FormatCountText(int uses) {
    // The unlimited marker is compared before the clamp, so the clamp cannot turn it into an
    // ordinary count.
    return uses == AfkManager::UnlimitedUses ? "\u221e" : std::to_string(std::max(0, uses));
}

std::string PopupQuickAFK::ResolveEnergyCostFormat(const std::string& capturedTemplate) {
    if (capturedTemplate.find("{0}") != std::string::npos) return capturedTemplate;
    // A label captured as "Cost 15" becomes "Cost {0}", so a cost of 20 later shows as "Cost 20".
    // A text with neither placeholder nor trailing digits, the empty one included, falls through
    // to the sprite format.
    if (std::regex_search(capturedTemplate, TrailingDigits))
        return std::regex_replace(capturedTemplate, TrailingDigits, "{0}");
    return std::string(EnergyCostRichFormat);
}

void PopupQuickAFK::RefreshLabels() {
    AfkManager& manager = *AfkManager::Instance();
    SetText(textTitle, Loc::Get("afk_quick_title"));
    const std::string duration = AfkManager::FormatDurationLong(manager.GetQuickRewardSeconds());
    // A captured hint is used only if it has a place for the duration; otherwise the localized
    // sentence is shown.
    SetText(textDurationHint, _durationHintTemplate.find("{0}") != std::string::npos
                                  ? engine::Format(_durationHintTemplate, duration)
                                  : Loc::F("afk_quick_duration_hint", duration));

    const int adsLeft = manager.GetQuickUsesRemaining(AfkManager::QuickChannelAds);
    const int energyLeft = manager.GetQuickUsesRemaining(AfkManager::QuickChannelEnergy);
    SetText(textQuickAdsUses, Loc::F("afk_quick_chances", FormatCountText(adsLeft)));
    SetText(textQuickEnergyUses, Loc::F("afk_quick_chances", FormatCountText(energyLeft)));
    // The badge shows the bare count and is hidden at 0 uses. UsesLabelOf may have picked this
    // same label for the chances text above; the bare count then replaces it, because this loop
    // runs later.
    for (const auto& [button, left] :
         {std::pair{btnQuickAds.Get(), adsLeft}, std::pair{btnQuickEnergy.Get(), energyLeft}}) {
        if (!button) continue;
        if (Node* noti = button->GetNode().FindDeep("Noti")) {
            noti->SetActive(left > 0);
            if (Node* count = noti->FindDeep("TextNumOfUse"))
                if (auto* label = count->Get<Label>()) label->SetText(FormatCountText(left));
        }
    }

    if (textQuickEnergyCost) {
        const int cost = manager.GetQuickEnergyCost(AfkManager::QuickChannelEnergy);
        // A cost below 1 empties the label instead of showing a price of 0.
        textQuickEnergyCost->SetText(cost < 1 ? std::string()
                                              : engine::Format(ResolveEnergyCostFormat(_energyCostTemplate), cost));
        EnergySystem* energy = EnergySystem::Instance();
        // Spent uses take precedence over the price. With uses left, a cost below 1 counts as
        // affordable, and a positive cost without an energy system counts as not affordable.
        textQuickEnergyCost->Style.Color = energyLeft <= 0 ? quickEnergyDisabledColor
                                           : cost < 1 || (energy && energy->EnoughEnergy(cost))
                                               ? quickEnergyEnoughColor
                                               : quickEnergyNotEnoughColor;
    }
    if (textQuickAdsLabel) textQuickAdsLabel->Style.Color = adsLeft > 0 ? quickAdsEnabledColor : quickAdsDisabledColor;
}

void PopupQuickAFK::RefreshButtons() {
    AfkManager& manager = *AfkManager::Instance();
    // While an ad claim is running both buttons are disabled, whatever the manager would allow.
    if (btnQuickAds) btnQuickAds->SetInteractable(!_adsActionInProgress && manager.CanClaimQuickAds());
    if (btnQuickEnergy) btnQuickEnergy->SetInteractable(!_adsActionInProgress && manager.CanClaimQuickEnergy());
}

// Shows a fixed reward when one is given, else the preview of a roll; callers pass exactly one of
// the two. Nothing is spawned without a content node or a cell prefab.
void PopupQuickAFK::SpawnCell(const RewardData* reward, const AfkRollConfig* roll) {
    if (!content || !rewardCellPrefab) return;
    Node& node = GetWorld().Instantiate(rewardCellPrefab, content.Get(), "ItemRewardAFK");
    node.SetActive(true);
    auto* cell = node.Get<ItemRewardAFKUI>();
    if (!cell) return;
    if (reward)
        cell->SetData(*reward, false);
    else
        cell->SetRollPreview(roll);
    _spawnedItems.emplace_back(node);
    // The cell starts at scale 0 and the tween brings it to full size, so it must be shrunk before
    // the tween begins.
    node.SetLocalScale(glm::vec3(0));
    tw::Scale(node, 1.0f, CellIntroSeconds).SetEase(tw::Ease::OutBack);
}

void PopupQuickAFK::RefreshPreview() {
    _spawnedItems.clear();
    if (Node* parent = content.Get()) {
        Node* keep = rewardCellTemplate ? &rewardCellTemplate->GetNode() : nullptr;
        // Counts down so that removing a child cannot shift those still to be visited: with three
        // children it visits 2, 1, 0, and with none the body never runs.
        for (size_t i = parent->ChildCount(); i-- > 0;)
            if (&parent->Child(i) != keep) parent->Child(i).Destroy();
    }
    const AfkConfig* config = AfkManager::Config();
    if (!config) return;
    const float seconds = AfkManager::ResolveQuickRewardSeconds();
    // Fixed resources come first, in row order, for the length of one quick use; a row that yields
    // no reward for that time gets no cell.
    for (const AfkFixedResource& row : AfkManager::GetFixedResourceRows())
        if (std::optional<RewardData> earned = row.ToEarnedRewardData(seconds)) {
            // The row's icon and tier are applied to a separate value that serves only for display
            // here.
            const RewardData shown =
                ItemRewardAFKUI::ApplyAfkDisplayOverride(*earned, row.DisplayIconId, static_cast<int>(row.DisplayTier));
            SpawnCell(&shown, nullptr);
        }
    for (const auto& [key, roll] : config->Rolls)
        if (roll.HasQuickPreview()) SpawnCell(nullptr, &roll);
}

// ---- the two channels

void PopupQuickAFK::OnClickQuickAds() {
    PlayClickSoundFor(btnQuickAds);
    AfkManager* manager = AfkManager::Instance();
    if (!manager || _adsActionInProgress) return;
    // The flag is set before the buttons refresh, so they turn off at once, and before the claim
    // call, so that a result arriving inside that call can still clear it.
    _adsActionInProgress = true;
    const int request = ++_adsRequest;
    RefreshButtons();
    engine::Ref<PopupQuickAFK> self(this);
    // True only if the popup still exists and no later ad request has begun; both result callbacks
    // test it before touching the popup.
    auto current = [self, request] { return self && self->_adsRequest == request; };
    manager->TryClaimQuickAds(
        [self, current](const std::vector<RewardData>& rewards) {
            if (current()) {
                self->_adsActionInProgress = false;
                self->RefreshFromManager();
            }
            // Stands outside the test above because the rewards are already granted: the player
            // sees them even when the popup is gone.
            PopupRewardOverView::ShowAlreadyGrantedRewards(rewards);
        },
        [self, current] {
            if (!current()) return;
            self->_adsActionInProgress = false;
            self->RefreshFromManager();
        },
        [] { PopupMessage::ShowAdsNotReady(); });
}

void PopupQuickAFK::OnClickQuickEnergy() {
    PlayClickSoundFor(btnQuickEnergy);
    AfkManager* manager = AfkManager::Instance();
    if (!manager || _adsActionInProgress) return;
    const int cost = manager->GetQuickEnergyCost(AfkManager::QuickChannelEnergy);
    // With too little energy the buy popup takes over and the claim is not attempted; a free use
    // skips this check.
    if (cost > 0 && PopupBuyEnergy::TryShowWhenInsufficientEnergy(cost, BuyEnergySource)) return;
    std::vector<RewardData> granted;
    if (manager->TryClaimQuickEnergy(granted)) PopupRewardOverView::ShowAlreadyGrantedRewards(granted);
    // Runs after a refused claim too, so the uses, price and buttons match the manager's current
    // state.
    RefreshFromManager();
}

} // namespace marlow
