/*
 * Shows the growth fund's state and passes taps on to GrowthFundGameManager, which decides on
 * claims, purchases and tiers. Its change event leads back to RefreshUi, which redraws the footer,
 * the progress edge and the visible cells in that order. The scroller keeps three row counts:
 * those reached, those the edge is drawn at and those whose cards may open. They agree at rest and
 * part while a bought row is animated, when the edge slides first and the cards open after it.
 * SetData fills the list, while Show and Hide bound the time the popup listens.
 */
#include "offers/growthfund/view/popup_growth_fund.h"

#include <algorithm>
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/number_format.h"
#include "foundation/localization/localization_manager.h"
#include "items/game_resource_type_display.h"
#include "items/view/ui_card_item.h"
#include "offers/growthfund/growth_fund_game_config.h"
#include "offers/growthfund/growth_fund_game_manager.h"
#include "offers/view/offer_view_parts.h"
#include "ui/effects/resource_bar.h"
#include "ui/kit/widgets.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/ui_affordable_cost_label.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

using engine::Node;
using engine::ui::RectTransform;
using GrowthFund::GrowthFundTier;

namespace {

// The row's item array is sized by this and filled with item1 to item3, so raising it alone would
// leave a null entry that the loop dereferences.
constexpr int LineCount = 3;

// Takes null for a part the template does not have. The node is touched only when its own flag
// differs, so frequent refreshes do not switch it on and off again.
void SetShown(Node* node, bool shown) {
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

} // namespace

// ---- a reward card

void UI_GrowthFundRewardItem::Awake() {
    // A card set by the template wins; the search through the children is for a cell built without
    // one.
    if (!rewardCard)
        if (auto* card = GetNode().GetInChildren<UI_InventoryGearCard>(true))
            rewardCard = engine::Ref<UI_InventoryGearCard>(*card);
    if (!button)
        if (auto* own = GetNode().Get<engine::ui::Button>()) button = engine::Ref<engine::ui::Button>(*own);
    if (button) {
        // Removing before adding keeps a single subscription even if this runs twice, so one tap
        // cannot claim twice.
        button->OnClick.Remove(*this, &UI_GrowthFundRewardItem::OnClick);
        button->OnClick.Add(*this, &UI_GrowthFundRewardItem::OnClick);
        // A claim sounds its chime from the fund.
        kit::TakesOwnSound(*button);
    }
}

// The popup and the indices are stored before the early return, because OnClick and PlayUnlock
// work from them later. With no reward the amount is given null and the card keeps what it last
// showed; the row hides a cell whose reward is null.
void UI_GrowthFundRewardItem::SetData(PopupGrowthFund* popup, int lineIndex, int rewardIndex) {
    _popup = popup ? engine::Ref<PopupGrowthFund>(*popup) : engine::Ref<PopupGrowthFund>();
    _lineIndex = lineIndex;
    _rewardIndex = rewardIndex;
    const GrowthFundRewardGameConfig* reward = GrowthFundGameManager::GetReward(lineIndex, rewardIndex);
    offer_views::ShowAmount(GetNode(), reward ? reward->Reward.get() : nullptr);
    if (!reward || !reward->Reward) return;
    // Rarity::None is passed on as an empty frame name, not as the text of the enum value.
    const std::string frame =
        reward->DisplayTier != Rarity::None ? engine::EnumName(reward->DisplayTier) : std::string();
    MWModuleBridge::BindRewardCard(&GetNode(), reward->Reward.get(), reward->Reward->RewardValue, frame,
                                   reward->DisplayIconId);
    ApplyState(GetState(popup, lineIndex, rewardIndex));
}

// Claimed is tested first, so a claimed reward stays claimed whatever the line or level says. A
// row just bought is already reached for the manager but not yet revealed by the popup, so its
// cards still read Locked while the edge is moving. Without a popup every row counts as revealed.
UI_GrowthFundRewardItem::State UI_GrowthFundRewardItem::GetState(const PopupGrowthFund* popup, int lineIndex,
                                                                 int rewardIndex) {
    if (GrowthFundGameManager::IsClaimed(lineIndex, rewardIndex)) return State::Claimed;
    const bool revealed = !popup || popup->IsRowRevealed(rewardIndex);
    if (revealed && GrowthFundGameManager::IsLineActive(lineIndex) &&
        GrowthFundGameManager::IsLevelReached(lineIndex, rewardIndex))
        return State::Claimable;
    return State::Locked;
}

// The dot, the lock and the claimed veil each belong to one state, so exactly one of them is
// shown. The button answers only in Claimable, which keeps taps on locked and claimed cards from
// reaching OnClick.
void UI_GrowthFundRewardItem::ApplyState(State state) {
    _state = state;
    if (notiIcon) notiIcon->SetVisible(state == State::Claimable);
    SetShown(lockGroup.Get(), state == State::Locked);
    SetShown(claimedGroup.Get(), state == State::Claimed);
    if (button) button->SetInteractable(state == State::Claimable);
}

void UI_GrowthFundRewardItem::OnClick() {
    // A negative line index marks a cell that has not been bound to a reward yet.
    if (_lineIndex >= 0) GrowthFundGameManager::Claim(_lineIndex, _rewardIndex);
}

// Waits for the delay, rebinds the card so that the lock goes, then punches it. A card that is
// still Locked after the rebind, because its line's tier is not taken, gets no punch.
void UI_GrowthFundRewardItem::PlayUnlock(float delay) {
    // Whatever the card still plays ends first: its pending unlock, then every punch on it (a recycled cell may be
    // unlocked again before the last one is over).
    if (_tween.Valid()) _tween.Complete();
    engine::tween::Complete(&GetNode());
    // The delayed call can outlast the cell, so it holds a reference it can test rather than a
    // bare this.
    engine::Ref<UI_GrowthFundRewardItem> self(*this);
    _tween =
        engine::tween::DelayedCall(
            delay,
            [self] {
                if (!self) return;
                // The indices are read when the call fires, so a cell that was recycled during the
                // delay refreshes the row it shows now.
                self->SetData(self->_popup.Get(), self->_lineIndex, self->_rewardIndex);
                if (self->_state == State::Locked) return;
                engine::tween::PunchScale(self->GetNode(), glm::vec3(PunchScale), PunchSeconds, 6, 0.5f).RealTime();
            })
            .RealTime()
            .SetLink(*this);
}

// ---- a row

void UI_GrowthFundRowItem::SetData(PopupGrowthFund* popup, int rewardIndex) {
    _popup = popup ? engine::Ref<PopupGrowthFund>(*popup) : engine::Ref<PopupGrowthFund>();
    _rewardIndex = rewardIndex;
    // The row's level comes from the free line's reward. A row without one has an empty label,
    // even if the other lines hold rewards.
    if (levelText) {
        const GrowthFundRewardGameConfig* free = GrowthFundGameManager::GetReward(0, rewardIndex);
        levelText->SetText(free ? GrowthFundGameManager::FormatUnlockLevel(free->UnlockLevel) : std::string());
    }
    const engine::Ref<UI_GrowthFundRewardItem>* items[LineCount] = {&item1, &item2, &item3};
    for (int line = 0; line < LineCount; ++line) {
        UI_GrowthFundRewardItem* item = items[line]->Get();
        if (!item) continue;
        const bool has = GrowthFundGameManager::GetReward(line, rewardIndex) != nullptr;
        // Set on every bind and in both directions, since a recycled cell may have been hidden by
        // the row it showed before.
        item->GetNode().SetActive(has);
        if (has) item->SetData(popup, line, rewardIndex);
    }
}

// Binds the same row again in full. A cell that has no popup or no row yet is left alone.
void UI_GrowthFundRowItem::RefreshCellView() {
    if (_popup && _rewardIndex >= 0) SetData(_popup.Get(), _rewardIndex);
}

// Hidden cells take no place in the sequence. With a stagger of 0.1 and item2 hidden, item1 starts
// at 0 and item3 at 0.1.
void UI_GrowthFundRowItem::PlayUnlock(float stagger) {
    float delay = 0;
    for (auto* item : {item1.Get(), item2.Get(), item3.Get()}) {
        if (!item || !item->GetNode().ActiveSelf()) continue;
        item->PlayUnlock(delay);
        delay += stagger;
    }
}

// ---- the list and the progress edge

void GrowthFundScroller::Awake() {
    if (!scroller)
        if (auto* list = GetNode().Get<engine::ui::ListView>()) scroller = engine::Ref<engine::ui::ListView>(*list);
    // The label's own colour is remembered before RefreshBuyButton first tints it by
    // affordability; captured later, the tint could be taken for the default.
    if (rowBuyCostText)
        UiAffordableCostLabel::RememberDefaultColor(rowBuyCostText.Get(), _costDefaultColor, _costColorCaptured);
    if (rowBuyButton) {
        rowBuyButton->OnClick.Remove(*this, &GrowthFundScroller::OnClickBuyRow);
        rowBuyButton->OnClick.Add(*this, &GrowthFundScroller::OnClickBuyRow);
        // The fund sounds the purchase, or its refusal.
        kit::TakesOwnSound(*rowBuyButton);
        UI_ClickScale::EnsureOn(rowBuyButton.Get());
    }
    if (engine::ui::ListView* list = scroller.Get()) {
        // RowsHeight and JumpToStart compute with CellHeight, so the list has to use the same
        // height or the edge would drift away from the gaps.
        list->RowHeight = CellHeight;
        engine::Ref<GrowthFundScroller> self(*this);
        // The list keeps these callbacks, so they hold a reference that can be tested. They read
        // cellViewPrefab and _popup when called, which lets both be set after Awake.
        list->BuildRow = [self](Node& row) {
            if (self && self->cellViewPrefab) self->cellViewPrefab(row);
        };
        list->BindRow = [self](Node& row, int index) {
            if (!self) return;
            row.SetName("UI_GrowthFundRowItem " + std::to_string(index));
            if (auto* cell = row.Get<UI_GrowthFundRowItem>()) cell->SetData(self->_popup.Get(), index);
        };
        // The rows are drawn over the bar.
        if (RectTransform* content = list->Scroll().Content.Get();
            content && progressSlider && content->GetNode().Parent() == progressSlider->GetNode().Parent())
            content->GetNode().SetSiblingIndex(progressSlider->GetNode().SiblingIndex() + 1);
    }
}

float GrowthFundScroller::Spacing() const { return scroller ? scroller->Spacing : 0; }
float GrowthFundScroller::TopInset() const { return scroller ? scroller->PaddingTop : 0; }

// Distance from the first row's top to the edge after the given number of rows, which may be a
// fraction during the animation. Were CellHeight 200, with a spacing of 10 and 5 rows: 2 rows give
// 420 - 5 = 415, and all 5 give 1050 - 10 = 1040, as no gap follows the last row. The test for 0
// comes first so that an empty list gives 0 and not minus the spacing.
float GrowthFundScroller::RowsHeight(float rows) const {
    const float s = Spacing();
    if (rows <= 0) return 0;
    if (rows >= static_cast<float>(_rowCount)) return (CellHeight + s) * static_cast<float>(_rowCount) - s;
    // The edge sits in the middle of the gap after the last reached row.
    return (CellHeight + s) * rows - s / 2;
}

// The edge's place measured from the content's top, the same scale as ScrollPosition, so the two
// can be subtracted.
float GrowthFundScroller::LineScrollPosition(float rows) const { return TopInset() + RowsHeight(rows); }

float GrowthFundScroller::ScrollPosition() const {
    RectTransform* content = scroller ? scroller->Scroll().Content.Get() : nullptr;
    return content ? content->AnchoredPosition().y : 0;
}

// Content shorter than the view gives 0, not a negative limit, which also keeps the bounds of the
// clamp in SetScrollPosition in order.
float GrowthFundScroller::MaxScroll() const {
    RectTransform* content = scroller ? scroller->Scroll().Content.Get() : nullptr;
    if (!content) return 0;
    return std::max(0.0f, content->Size().y - scroller->Scroll().ViewBounds().Size.y);
}

// Callers may pass a position beyond either end, as JumpToStart and the unlock animation do; it is
// clamped here.
void GrowthFundScroller::SetScrollPosition(float position) {
    RectTransform* content = scroller ? scroller->Scroll().Content.Get() : nullptr;
    if (!content) return;
    content->SetAnchoredPosition({content->AnchoredPosition().x, std::clamp(position, 0.0f, MaxScroll())});
}

void GrowthFundScroller::SetData(PopupGrowthFund* popup, int rowCount) {
    _popup = popup ? engine::Ref<PopupGrowthFund>(*popup) : engine::Ref<PopupGrowthFund>();
    _rowCount = std::max(0, rowCount);
    // Comes before the list is filled, because the cells ask which rows are revealed as they are
    // bound.
    RefreshProgress();
    if (scroller) {
        scroller->SetCount(_rowCount);
        SetScrollPosition(0);
        scroller->Refresh();
    }
    // Last, because it needs the reached rows and the row count, and its target is clamped against
    // the content's size.
    JumpToStart();
}

// The first locked row's index is also the number of rows reached: with rows 0 to 2 open it is 3.
// During the animation only _reachedRows moves; the drawn and revealed counts wait, or the edge
// would jump to its goal and the cards would open early.
void GrowthFundScroller::RefreshProgress() {
    _reachedRows = std::min(GrowthFundGameManager::NextLockedRow(), _rowCount);
    if (!_animating) {
        _displayRows = static_cast<float>(_reachedRows);
        _revealedRows = _reachedRows;
    }
    ApplyProgressDisplay();
    RefreshBuyButton();
}

// Rows outside the view need nothing here, as BindRow reads the current state when they scroll in.
void GrowthFundScroller::RefreshActiveCells() {
    if (!scroller) return;
    for (int row = scroller->FirstVisible(); row <= scroller->LastVisible(); ++row)
        if (Node* node = scroller->RowFor(row))
            if (auto* cell = node->Get<UI_GrowthFundRowItem>()) cell->RefreshCellView();
}

void GrowthFundScroller::ApplyProgressDisplay() {
    const float total = RowsHeight(static_cast<float>(_rowCount));
    // An empty list has a total of 0, so the division is guarded.
    _progressValue = total > 0 ? RowsHeight(_displayRows) / total : 0;
    // With every row reached there is no edge to draw, but after the last row is bought the line
    // stays until the animation has brought it to the end.
    SetShown(progressLine.Get(), _animating || _reachedRows < _rowCount);
    // Called directly so that the new values are placed at once, without waiting for the next
    // frame's update.
    LateUpdate();
}

void GrowthFundScroller::LateUpdate() {
    // The bar, the edge and the lock follow the list as it scrolls.
    const float a = ScrollPosition();
    const float p = TopInset();
    const float total = RowsHeight(static_cast<float>(_rowCount));
    if (progressSlider) {
        // The bar begins TopInset below the content's top and moves with it. At a scroll of 100
        // and an inset of 16 its top stands 84 above the viewport's top; an edge at a height of
        // 415 is then at 100 - 16 - 415 = -331, which is 331 below it.
        progressSlider->SetAnchoredPosition({progressSlider->AnchoredPosition().x, a - p});
        progressSlider->SetSizeWithCurrentAnchors(1, total);
    }
    if (progressFill) progressFill->SetSizeWithCurrentAnchors(1, total * _progressValue);
    if (progressLine && progressLine->ActiveSelf()) {
        auto& line = RectTransform::Of(*progressLine);
        line.SetAnchoredPosition({line.AnchoredPosition().x, a - p - RowsHeight(_displayRows)});
    }
    if (progressLock) {
        // The shade runs from the edge to the end of the rows and over the bottom padding: 1040 -
        // 415 + 140 = 765 in the same example.
        const float below = total - RowsHeight(_displayRows) + (scroller ? scroller->PaddingBottom : 0);
        progressLock->SetSizeWithCurrentAnchors(1, std::max(0.0f, below));
    }
}

// The button goes away when every row is reached or the next row has no unlock offer. While the
// edge moves it stays in sight but does not answer.
void GrowthFundScroller::RefreshBuyButton() {
    if (!rowBuyButton) return;
    const GrowthFund::GrowthFundRowUnlockConfig* offer =
        _reachedRows < _rowCount ? GrowthFundGameManager::GetRowUnlock(_reachedRows) : nullptr;
    SetShown(&rowBuyButton->GetNode(), offer != nullptr);
    if (!offer) return;
    rowBuyButton->SetInteractable(!_animating);
    if (rowBuyCostText) {
        const std::string amount = GameResourceTypeDisplay::IsGoldCode(offer->ItemCodeName)
                                       ? Extensions_Number::FormatGold(offer->Price)
                                       : std::to_string(offer->Price);
        // The item's code name doubles as the sprite name of the currency icon in the label.
        rowBuyCostText->SetText("<sprite name=" + offer->ItemCodeName + "> " + amount);
        UiAffordableCostLabel::Apply(rowBuyCostText.Get(), GrowthFundGameManager::CanAfford(offer), _costDefaultColor,
                                     _costColorCaptured);
    }
}

// The same conditions as State::Claimable apart from the reveal, which follows the animation and
// not the fund.
bool GrowthFundScroller::IsRowClaimable(int row) {
    for (int line = 0; line < LineCount; ++line)
        if (GrowthFundGameManager::IsLineActive(line) && GrowthFundGameManager::GetReward(line, row) &&
            GrowthFundGameManager::IsLevelReached(line, row) && !GrowthFundGameManager::IsClaimed(line, row))
            return true;
    return false;
}

// Opens the list where there is something to do: the first claimable row goes to the top of the
// view. Failing that, it shows the progress edge or the end of the list. An empty list is left
// where it is.
void GrowthFundScroller::JumpToStart() {
    if (!scroller || _rowCount == 0) return;
    const float view = scroller->Scroll().ViewBounds().Size.y;
    // Measured from the content's top: with cells of 200, a spacing of 10 and an inset of 16, row
    // 3 starts at 16 + 3 * 210 = 646.
    auto rowTop = [&](int row) { return TopInset() + static_cast<float>(row) * (CellHeight + Spacing()); };
    for (int row = 0; row < _rowCount; ++row)
        if (IsRowClaimable(row)) {
            SetScrollPosition(rowTop(row));
            return;
        }
    // The first locked row's top at the middle of the view; with every row reached, the last row's bottom at the
    // view's bottom.
    if (_reachedRows < _rowCount) {
        SetScrollPosition(rowTop(_reachedRows) - 0.5f * view);
        return;
    }
    SetScrollPosition(rowTop(_rowCount - 1) + CellHeight - view);
}

void GrowthFundScroller::OnClickBuyRow() {
    if (_animating) return;
    // Taken before the purchase, which moves _reachedRows; the animation starts from here.
    const int from = _reachedRows;
    // Set first: the change the buy raises moves the reached rows but leaves the drawn edge to the animation.
    _animating = true;
    if (GrowthFundGameManager::TryBuyNextRow()) {
        // PlayUnlock heads for _reachedRows, so it relies on the change event having run
        // RefreshProgress during the purchase.
        PlayUnlock(from);
        return;
    }
    // Nothing was bought, so the flag is cleared before the refresh; while it is set,
    // RefreshProgress would leave the drawn edge alone and the button disabled.
    _animating = false;
    RefreshProgress();
}

void GrowthFundScroller::PlayUnlock(int fromRows) {
    if (_unlockTween.Valid()) _unlockTween.Kill();
    _displayRows = static_cast<float>(fromRows);
    RefreshBuyButton();
    // The edge's distance from the view's top, held constant below so that the list slides under a
    // still edge. With the edge at 16 + 415 = 431 and a scroll of 100 it is 331; one row of 210
    // later the edge is at 641 and the scroll at 310, again 331 apart. Where the scroll is clamped
    // at the list's end, the edge moves down the view instead.
    const float lineOffset = LineScrollPosition(_displayRows) - ScrollPosition();
    // Any remaining glide of the list would work against the positions the tween sets.
    if (scroller) scroller->Scroll().StopMovement();
    engine::Ref<GrowthFundScroller> self(*this);
    _unlockTween = engine::tween::To<float>([self] { return self ? self->_displayRows : 0.0f; },
                                            [self, lineOffset](float value) {
                                                if (!self) return;
                                                self->_displayRows = value;
                                                self->ApplyProgressDisplay();
                                                self->SetScrollPosition(self->LineScrollPosition(value) - lineOffset);
                                            },
                                            static_cast<float>(_reachedRows), unlockMoveDuration)
                       .SetEase(engine::tween::Ease::OutQuad)
                       .RealTime()
                       .SetLink(*this)
                       .OnComplete([self, fromRows] {
                           if (self) self->FinishUnlock(fromRows);
                       });
}

// The flag and the revealed count are updated before the cards play, because their rebind asks
// whether the row is revealed and would find them Locked otherwise. A bought row with no cell at
// the moment is skipped and shows its true state when it is next bound. The closing refresh
// enables the buy button again.
void GrowthFundScroller::FinishUnlock(int fromRows) {
    _unlockTween = {};
    _animating = false;
    _revealedRows = _reachedRows;
    if (scroller)
        for (int row = fromRows; row < _reachedRows; ++row)
            if (Node* node = scroller->RowFor(row))
                if (auto* cell = node->Get<UI_GrowthFundRowItem>()) cell->PlayUnlock(unlockItemStagger);
    RefreshProgress();
}

// Disabling in mid-animation would leave _animating set, and the buy button would then ignore
// every tap. The tween is dropped and the edge snaps to the reached rows.
void GrowthFundScroller::OnDisable() {
    if (!_animating) return;
    if (_unlockTween.Valid()) _unlockTween.Kill();
    _unlockTween = {};
    _animating = false;
    RefreshProgress();
}

// ---- the popup

void PopupGrowthFund::Awake() {
    BaseHUD::Awake();
    // Clears all listeners on the button, not just this popup's, so a handler attached to it
    // before Awake is lost. Buttons the template did not provide are skipped.
    auto wire = [this](const engine::Ref<engine::ui::Button>& button, void (PopupGrowthFund::*method)()) {
        if (!button) return;
        button->OnClick.RemoveAllListeners();
        button->OnClick.Add(*this, method);
        UI_ClickScale::EnsureOn(button.Get());
    };
    wire(btnBack, &PopupGrowthFund::OnButtonBack);
    wire(btnClaimAll, &PopupGrowthFund::OnButtonClaimAll);
    wire(btnTakeTier2, &PopupGrowthFund::OnTakeTier2);
    wire(btnTakeTier3, &PopupGrowthFund::OnTakeTier3);
    // Their handlers click, and the claim sounds its chime besides.
    for (const auto* own : {&btnClaimAll, &btnTakeTier2, &btnTakeTier3})
        if (*own) kit::TakesOwnSound(**own);
}

void PopupGrowthFund::OnTakeTier2() { GrowthFundGameManager::TakeTier(GrowthFundTier::TIER_2); }
void PopupGrowthFund::OnTakeTier3() { GrowthFundGameManager::TakeTier(GrowthFundTier::TIER_3); }

// The flag keeps a repeated Show from subscribing twice, which would run RefreshUi twice for each
// change. Nothing is filled in here; that is left to SetData.
void PopupGrowthFund::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    if (!_subscribed) {
        GrowthFundGameManager::OnChanged().Add(*this, &PopupGrowthFund::RefreshUi);
        _subscribed = true;
    }
    if (resourceBar) resourceBar->Show();
}

// Reached from both Hide and OnDestroy; the flag turns the second call into a no-op.
void PopupGrowthFund::Unsubscribe() {
    if (!_subscribed) return;
    GrowthFundGameManager::OnChanged().Remove(*this, &PopupGrowthFund::RefreshUi);
    _subscribed = false;
}

void PopupGrowthFund::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Done first, so that a change arriving while the popup is closing no longer redraws it.
    Unsubscribe();
    if (resourceBar) resourceBar->Hide();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupGrowthFund::OnDestroy() {
    Unsubscribe();
    BaseHUD::OnDestroy();
}

// Fills the list anew and moves it to its starting row, unlike RefreshUi, which keeps the player's
// scroll position.
void PopupGrowthFund::SetData() {
    if (textTitle) textTitle->SetText(Loc::Get("growthfund_title_text"));
    RefreshFooter();
    if (scroller) scroller->SetData(this, GrowthFundGameManager::RowCount());
}

void PopupGrowthFund::RefreshUi() {
    RefreshFooter();
    if (scroller) {
        // Before the cells, whose state depends on the revealed rows that this updates.
        scroller->RefreshProgress();
        scroller->RefreshActiveCells();
    }
}

void PopupGrowthFund::RefreshFooter() {
    // Without a manager to ask, the footer keeps what it shows.
    if (!GrowthFundGameManager::IsInitialized()) return;
    const bool claimable = GrowthFundGameManager::HasClaimable();
    if (btnClaimAll) btnClaimAll->SetInteractable(claimable);
    ApplyTextColor(claimAllText.Get(), claimable);
    if (claimAllNotiIcon) claimAllNotiIcon->SetVisible(claimable);
    RefreshTier(labelTier2.Get(), btnTakeTier2.Get(), headerLockTier2.Get(), superValuePanelTier2.Get(),
                superValueTextTier2.Get(), 1, GrowthFundTier::TIER_2);
    RefreshTier(labelTier3.Get(), btnTakeTier3.Get(), headerLockTier3.Get(), superValuePanelTier3.Get(),
                superValueTextTier3.Get(), 2, GrowthFundTier::TIER_3);
}

// A taken tier swaps the button's text, disables the button and hides both the header lock and the
// badge. The badge also needs a percentage above 0, so a value of 0 shows none even before the
// tier is taken.
void PopupGrowthFund::RefreshTier(engine::ui::Label* label, engine::ui::Button* button, Node* headerLock,
                                  Node* superValuePanel, engine::ui::Label* superValueText, int lineIndex,
                                  GrowthFundTier tier) {
    const bool active = GrowthFundGameManager::IsLineActive(lineIndex);
    if (active && label) label->SetText(Loc::Get("growthfund_tier_taken"));
    if (button) button->SetInteractable(!active);
    ApplyTextColor(label, !active);
    SetShown(headerLock, !active);
    const int value = GrowthFundGameManager::GetSuperValuePercent(tier);
    SetShown(superValuePanel, !active && value > 0);
    if (superValueText) superValueText->SetText(std::to_string(value) + "%");
}

void PopupGrowthFund::ApplyTextColor(engine::ui::Label* text, bool interactable) {
    if (!text) return;
    // The colour is stored the first time a label comes through here, before it is ever dimmed;
    // later calls find that entry and leave it unchanged. Storing it on each call would record the
    // disabled colour as the enabled one.
    auto [entry, added] = _enabledTextColors.try_emplace(text, text->Style.Color);
    text->Style.Color = interactable ? entry->second : disabledTextColor;
}

bool PopupGrowthFund::IsRowRevealed(int rowIndex) const { return !scroller || scroller->IsRowRevealed(rowIndex); }

// Made on first use and kept, so it holds the resource bar that was set at that moment; replacing
// the bar later does not change it.
const RewardFlyTarget& PopupGrowthFund::FlyTarget() {
    if (!_flyTarget) _flyTarget.emplace(resourceBar.Get(), std::vector{GameResourceType::Coin, GameResourceType::Gem});
    return *_flyTarget;
}

void PopupGrowthFund::OnButtonClaimAll() {
    // Awake marks this button as making its own sound, so the click has to be played here.
    MWModuleBridge::PlayClickSound();
    GrowthFundGameManager::ClaimAll();
}

} // namespace marlow
