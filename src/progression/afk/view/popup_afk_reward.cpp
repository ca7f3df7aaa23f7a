/*
 * Runs the idle reward popup: it shows the time and rewards piled up so far, keeps them current
 * while open, and handles claiming. Data comes in through SetData, which stores it, and later from
 * AfkManager through TakeLiveValues; the refresh methods draw only from those stored fields.
 * RefreshContent rebuilds everything with the intro animation, while the live loop and a claim
 * redraw just the time, the buttons and the reward cells. Values must therefore be taken before
 * the refresh methods are called.
 */
#include "progression/afk/view/popup_afk_reward.h"

#include <algorithm>

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_ids.h"
#include "items/rewards/blueprint_random_reward.h"
#include "progression/afk/afk_manager.h"
#include "progression/afk/view/group_item_afk_ui.h"
#include "progression/afk/view/item_reward_afk_ui.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Button;
using engine::ui::Label;
namespace tw = engine::tween;

constexpr float SecondsPerHour = 3600;

template <class T>
void Resolve(engine::Ref<T>& ref, const Node& root, std::string_view name) {
    // A reference that is already set wins over the search by name.
    if (ref) return;
    if (Node* node = root.FindDeep(name))
        if (T* found = node->Get<T>()) ref = engine::Ref<T>(found);
}

void ResolveNode(engine::Ref<Node>& ref, const Node& root, std::string_view name) {
    if (ref) return;
    if (Node* node = root.FindDeep(name)) ref = engine::Ref<Node>(*node);
}

Label* ChildLabel(const Node* parent, std::string_view name) {
    if (!parent) return nullptr;
    Node* node = parent->FindDeep(name);
    return node ? node->Get<Label>() : nullptr;
}

void SetText(const engine::Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// Removes the handler before adding it, so binding on every refresh still gives one call per
// click. A null button is skipped.
void Bind(Button* button, PopupAfkReward& owner, void (PopupAfkReward::*handler)()) {
    if (!button) return;
    button->OnClick.Remove(owner, handler);
    button->OnClick.Add(owner, handler);
}

// A reward needs an identity and an amount that rounds to at least 1. With halves going to the
// even number, 0.5 becomes 0 and stays hidden, while 0.6 becomes 1 and shows.
bool IsVisible(const RewardData& reward) {
    return reward.HasRewardIdentity() && RoundHalfEven(reward.RewardValue) >= 1;
}

// "∞" for unlimited, else the count, never below 0.
std::string UsesText(int uses) {
    return uses == AfkManager::UnlimitedUses ? "\u221e" : std::to_string(std::max(0, uses));
}

} // namespace

void PopupAfkReward::Awake() {
    BaseHUD::Awake();
    // Comes first, since the steps below work on the references it may fill in.
    ResolveMissingReferences();
    for (Node* hidden : {rewardCellTemplate ? &rewardCellTemplate->GetNode() : nullptr,
                         groupCellTemplate ? &groupCellTemplate->GetNode() : nullptr})
        if (hidden) hidden->SetActive(false);
    // Bound once here; the claim, close and quick buttons get their handlers in WireButtons.
    Bind(backdropButton.Get(), *this, &PopupAfkReward::OnButtonBack);
    for (Button* button : {claimButton.Get(), closeButton.Get(), quickMineButton.Get()})
        if (button) UI_ClickScale::EnsureOn(button);
}

void PopupAfkReward::ResolveMissingReferences() {
    const Node& root = GetNode();
    Resolve(claimCountDownButton, root, "BtnClaimCountDown");
    if (!textCountDownClaim && claimCountDownButton)
        if (Label* label = ChildLabel(&claimCountDownButton->GetNode(), "TextCountDownClaim"))
            textCountDownClaim = engine::Ref<Label>(label);
    Resolve(quickMineButton, root, "BtnQuickMine");
    if (!textQuickMineUses && quickMineButton) {
        const Node& quick = quickMineButton->GetNode();
        Label* label = nullptr;
        // Looks first inside the count badge, then anywhere under the button, then for the other
        // label name; the first match is used.
        if (Node* panel = quick.FindDeep("PanelAmountUse")) label = ChildLabel(panel, "TextNumOfUse");
        if (!label) label = ChildLabel(&quick, "TextNumOfUse");
        if (!label) label = ChildLabel(&quick, "TextChances");
        if (label) textQuickMineUses = engine::Ref<Label>(label);
    }
    ResolveNode(containerNoItemView, root, "ContainerNoItemView");
    ResolveNode(rewardsScrollView, root, "Scroll View");
}

// Stores copies, so the caller's lists may go away afterwards. On an inactive popup nothing is
// drawn yet, and OnShowComplete does it from the stored values.
void PopupAfkReward::SetData(float accumulatedSeconds, const std::vector<RewardData>& rewards, bool canClaim,
                             const std::vector<AfkFixedResource>& fixedResources, float minSecondsToClaim,
                             float maxAccumulateSeconds) {
    _accumulatedSeconds = accumulatedSeconds;
    _rewards = rewards;
    _canClaim = canClaim;
    _fixedResources = fixedResources;
    // At least one second, so a minimum of 0 still can't make an empty timer claimable.
    _minSecondsToClaim = std::max(1.0f, minSecondsToClaim);
    _maxAccumulateSeconds = maxAccumulateSeconds;
    if (GetNode().ActiveInHierarchy()) RefreshContent();
}

// ---- refresh

void PopupAfkReward::RefreshContent() {
    RefreshStaticLabels();
    WireButtons();
    RefreshRateRows();
    RefreshEarnedRewards(true);
    RefreshView();
}

void PopupAfkReward::RefreshStaticLabels() {
    // A limit of 0 or less falls back to the popup's own hours: 8 hours would give 8 * 3600 =
    // 28800 seconds.
    const float limit =
        _maxAccumulateSeconds > 0 ? _maxAccumulateSeconds : static_cast<float>(maxAccumulateHours) * SecondsPerHour;
    SetText(textLimit, Loc::F("afk_max_time_hint_rich", AfkManager::FormatDurationLong(limit)));
    SetText(textClaim, Loc::Get("afk_claim_button"));
    SetText(tapToCloseText, Loc::Get("afk_tap_to_close"));
}

void PopupAfkReward::WireButtons() {
    Bind(claimButton.Get(), *this, &PopupAfkReward::OnClickClaim);
    // The claim sounds its chime, or its refusal.
    if (claimButton) kit::TakesOwnSound(*claimButton);
    Bind(closeButton.Get(), *this, &PopupAfkReward::OnButtonBack);
    Bind(quickMineButton.Get(), *this, &PopupAfkReward::OnClickQuick);
}

void PopupAfkReward::RefreshRateRows() {
    Node* container = resourceRateContainer.Get();
    if (!container) return;
    Node* keep = groupCellTemplate ? &groupCellTemplate->GetNode() : nullptr;
    // Goes from the last child to the first, so destroying one can't shift the index of those
    // still to visit. The template is left in place.
    for (size_t i = container->ChildCount(); i-- > 0;)
        if (&container->Child(i) != keep) container->Child(i).Destroy();
    // The rows set on the popup itself stand in when SetData brought none.
    const std::vector<AfkFixedResource>& rows = _fixedResources.empty() ? resourceRateRows : _fixedResources;
    if (!groupCellPrefab) return;
    for (const AfkFixedResource& row : rows) {
        // Skipped before a cell is made; GroupItemAFKUI would only hide it.
        if (!row.IsConfigured()) continue;
        Node& cell = GetWorld().Instantiate(groupCellPrefab, container, "GroupItemAFK");
        cell.SetActive(true);
        if (auto* group = cell.Get<GroupItemAFKUI>()) group->SetData(&row);
    }
}

std::vector<RewardData> PopupAfkReward::VisibleRewards() const {
    std::vector<RewardData> visible;
    std::copy_if(_rewards.begin(), _rewards.end(), std::back_inserter(visible), IsVisible);
    return visible;
}

void PopupAfkReward::ClearRewardCells() {
    // The references go before the nodes, so the list never keeps cells that are being destroyed.
    _spawnedRewardItems.clear();
    Node* parent = content.Get();
    if (!parent) return;
    Node* keep = rewardCellTemplate ? &rewardCellTemplate->GetNode() : nullptr;
    for (size_t i = parent->ChildCount(); i-- > 0;)
        if (&parent->Child(i) != keep) parent->Child(i).Destroy();
}

// With intro the cells are always rebuilt and pop in. Without it, existing cells are refilled in
// place when their number still fits, so the regular live refresh neither flickers nor repeats the
// animation.
void PopupAfkReward::RefreshEarnedRewards(bool intro) {
    if (!content || !rewardCellPrefab) return;
    const std::vector<RewardData> visible = VisibleRewards();
    if (visible.empty()) {
        ClearRewardCells();
        return;
    }
    if (!intro && _spawnedRewardItems.size() == visible.size()) {
        bool allLive = true;
        for (size_t i = 0; i < visible.size(); ++i) {
            // Cells are matched by position, and each is refilled completely, so a changed order
            // or kind needs no rebuild. One lost cell is enough to fall through and rebuild them
            // all.
            if (ItemRewardAFKUI* cell = _spawnedRewardItems[i].Get())
                cell->SetData(visible[i], false);
            else
                allLive = false;
        }
        if (allLive) return;
    }
    ClearRewardCells();
    for (const RewardData& reward : visible) {
        Node& node = GetWorld().Instantiate(rewardCellPrefab, content.Get(), "ItemRewardAFK");
        node.SetActive(true);
        auto* cell = node.Get<ItemRewardAFKUI>();
        if (!cell) continue;
        cell->SetData(reward, false);
        _spawnedRewardItems.emplace_back(*cell);
        if (intro) {
            // Starts at nothing and grows to full size; without intro the cell keeps the scale it
            // was built with.
            node.SetLocalScale(glm::vec3(0));
            tw::Scale(node, 1.0f, CellIntroSeconds).SetEase(tw::Ease::OutBack);
        }
    }
}

// The same three conditions that RefreshView uses to enable the button, tested again on the click
// itself.
bool PopupAfkReward::CanPressClaim() const {
    return _accumulatedSeconds >= _minSecondsToClaim && _canClaim && !VisibleRewards().empty();
}

void PopupAfkReward::RefreshView() {
    SetText(textMiningTime, Loc::F("afk_accumulated_label", AfkManager::FormatDurationClock(_accumulatedSeconds)));
    // Decides which button fills the slot. With a minimum of 60 and 45 seconds piled up, 15 are
    // left and the countdown shows; from 60 on, left is 0 and the claim button takes over. It can
    // still be disabled, when claiming isn't allowed or no reward is visible.
    const float left = std::max(0.0f, _minSecondsToClaim - _accumulatedSeconds);
    const bool anyVisible = !VisibleRewards().empty();
    if (claimButton) {
        claimButton->GetNode().SetActive(left <= 0);
        claimButton->SetInteractable(left <= 0 && _canClaim && anyVisible);
    }
    if (claimCountDownButton) {
        claimCountDownButton->GetNode().SetActive(left > 0);
        claimCountDownButton->SetInteractable(false);
    }
    SetText(textCountDownClaim, Loc::F("afk_claim_countdown", AfkManager::FormatDurationLong(left)));
    if (containerNoItemView) containerNoItemView->SetActive(!anyVisible);
    if (rewardsScrollView) rewardsScrollView->SetActive(anyVisible);
    if (textQuickMineUses) {
        const AfkManager* manager = AfkManager::Instance();
        textQuickMineUses->SetText(UsesText(manager ? manager->GetTotalQuickUsesRemaining() : 0));
        // The label's parent is the badge, so the badge is shown even at a count of 0.
        if (Node* parent = textQuickMineUses->GetNode().Parent()) parent->SetActive(true);
    }
}

// ---- showing and the live refresh

void PopupAfkReward::OnShowComplete() {
    BaseHUD::OnShowComplete();
    // With no time and no rewards stored there is nothing to draw yet, and the live loop fills the
    // values in later.
    if (_accumulatedSeconds > 0 || !_rewards.empty()) RefreshContent();
    // Stopping first keeps a repeated show from leaving two routines running side by side.
    _safeAreaRoutine.Stop();
    _safeAreaRoutine = StartRoutine(ApplySafeAreaLater());
    _liveRoutine.Stop();
    _liveRoutine = StartRoutine(LiveRefresh());
}

void PopupAfkReward::OnHideComplete() {
    _safeAreaRoutine.Stop();
    _liveRoutine.Stop();
    BaseHUD::OnHideComplete();
}

engine::Routine PopupAfkReward::ApplySafeAreaLater() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    CheckApplySafeArea();
}

// The sync must come before the reads, so that they return current values. The minimum, the limit
// and the fixed rates aren't read again and stay as SetData left them. Without a manager the old
// values stay.
void PopupAfkReward::TakeLiveValues() {
    AfkManager* manager = AfkManager::Instance();
    if (!manager) return;
    manager->SyncForDisplay("PopupLive");
    _accumulatedSeconds = manager->GetAccumulatedSeconds();
    _canClaim = manager->CanClaimNow();
    _rewards = manager->PendingRewards();
}

engine::Routine PopupAfkReward::LiveRefresh() {
    while (true) {
        // The wait stands at the top, so a pass that is skipped by continue still waits before the
        // next check and the loop can't spin within a frame.
        co_await engine::GameSeconds(LiveRefreshSeconds);
        if (!IsShowing() || !AfkManager::Instance()) continue;
        TakeLiveValues();
        RefreshView();
        RefreshEarnedRewards(false);
    }
}

// ---- buttons

void PopupAfkReward::OnClickClaim() {
    // Claims through the manager, which alone decides what is granted. A click that isn't allowed
    // and a claim that grants nothing both end in the refusal sound.
    AfkManager* manager = AfkManager::Instance();
    if (!manager || !CanPressClaim()) {
        MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_Shop_PurchaseFail);
        return;
    }
    // The popup shows what the claim granted, and only when it did; a refused claim must not look granted.
    const std::vector<RewardData> granted = manager->ClaimPendingRewards();
    if (granted.empty()) {
        MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_Shop_PurchaseFail);
    } else {
        MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_ChapterRewardClaim);
        std::vector<RewardData> shown;
        // Filters the granted list like the cells: amounts that round to 0 are granted but not
        // listed.
        std::copy_if(granted.begin(), granted.end(), std::back_inserter(shown), IsVisible);
        PopupRewardOverView::ShowAlreadyGrantedRewards(shown);
    }
    // Read back after a refused claim as well, so the popup shows the manager's state and not a
    // guess at it.
    TakeLiveValues();
    RefreshView();
    RefreshEarnedRewards(false);
}

void PopupAfkReward::OnClickQuick() {
    // Without a manager the click does nothing.
    if (AfkManager* manager = AfkManager::Instance()) manager->ShowQuickPopup();
}

} // namespace marlow
