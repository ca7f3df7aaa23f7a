// The read-only bag popup and the peek view: each binds its grid view to one player's bag and keeps the coin total
// up to date, also while an item is dragged.
#include "battlebag/view/popup_battle_bag.h"

#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/popup_battle_bag_view.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "foundation/core/number_format.h"
#include "foundation/sound/sound_manager.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

namespace {

// The run player among the arguments: the bag manager passes its owner as a component.
PlayerInstance* PlayerArg(const HudArgs& args, bool& given) {
    // Set before any return, so the caller sees true only when a real player was found.
    given = false;
    // An argument of this type settles the matter even when it holds null: the result is then null
    // with given false, and the component form is not tried.
    if (const auto* player = HudArg<PlayerInstance*>(args, 0)) {
        given = *player != nullptr;
        return *player;
    }
    if (const auto* component = HudArg<engine::Component*>(args, 0)) {
        // The cast yields null for a null component and for one of another class, so both count as
        // no player given.
        auto* player = dynamic_cast<PlayerInstance*>(*component);
        given = player != nullptr;
        return player;
    }
    return nullptr;
}

// The fallback owner of both views; null while there is no game play manager.
PlayerInstance* MainPlayer() {
    auto* gpm = GamePlayManager::Instance();
    return gpm ? gpm->MainPlayer() : nullptr;
}

// The coin total a bag popup shows: the total at the start of a drag of an item that is off the grid, else the bag's
// total plus what a bag item dragged off the grid is worth, so lifting an item never makes the total drop.
int ShownCoinTotal(UI_BattleBagGridView* grid, PlayerInstance* owner) {
    // Example: a bag worth 150 loses an item worth 30 to a drag off the grid. The manager then
    // counts 120, the grid adds back 30, and the label stays at 150. When the grid holds totals
    // from the start of a drag, those are returned and nothing is added. The dps value is only
    // there because the call fills it.
    int coins = 0, dps = 0;
    if (grid && grid->TryGetDragStartBagTotals(coins, dps)) return coins;
    auto* mgr = BattleBagManager::ExistingInstance();
    const int total = mgr ? mgr->GetTotalCoinValue(owner) : 0;
    return total + (grid ? grid->GetCoinValueForOffGridBagDrag() : 0);
}

// The coin total a held bag item would leave where it hovers, with its change; false when no bag item is held.
bool ShowLiftedCoinPreview(engine::ui::Label& label, UI_BattleBagGridView* grid, UI_BattleBagItemView* dragged,
                           BagCell hoverCell, bool hasGridPlacement, PlayerInstance* owner) {
    // False tells the callers that nothing was written to the label, and they then write the plain
    // total themselves.
    if (!grid || !grid->Grid() || !dragged || !dragged->Data() || !dragged->IsDragging()) return false;
    int coins = 0, coinDelta = 0, dps = 0, dpsDelta = 0;
    // The sums and the text format are the pick popup's own, so a held item previews the same way
    // in all of these popups. The dps results are not shown here.
    PopupBattleBagPick::GetLiftedBagDragPreview(grid, dragged, hoverCell, hasGridPlacement, false, owner, coins,
                                                coinDelta, dps, dpsDelta);
    label.SetText(PopupBattleBagPick::FormatDragCoinPreviewText(coins, coinDelta));
    return true;
}

} // namespace

// ---- the bag popup

void PopupBattleBag::Awake() {
    BaseHUD::Awake();
    // A grid view set by the template wins; the search is only for a popup that came without one.
    if (!gridView) gridView = engine::Ref(GetNode().GetInChildren<UI_BattleBagGridView>(true));
    if (!gridView) engine::Log::Error("[BattleBag] PopupBattleBag: UI_BattleBagGridView is missing on the popup.");
    if (buttonClose)
        buttonClose->OnClick.Bind([self = engine::Ref<PopupBattleBag>(this)] {
            if (self) self->OnButtonBack();
        });
}

// The owner changes only when a player was actually passed. Opening the popup without one keeps an
// owner set earlier through SetBagOwner.
void PopupBattleBag::PreInit(const std::string& hudName, const HudArgs& args) {
    BaseHUD::PreInit(hudName, args);
    bool given = false;
    PlayerInstance* player = PlayerArg(args, given);
    if (given) _viewOwner = engine::Ref<PlayerInstance>(player);
}

// Takes effect when OnShowComplete next binds the grid. Until then an open popup keeps showing the
// owner it is bound to.
void PopupBattleBag::SetBagOwner(PlayerInstance* owner) { _viewOwner = engine::Ref<PlayerInstance>(owner); }

// Worked out anew on each call, so the answer can change while the popup is open. OnShowComplete
// therefore stores the owner it bound.
PlayerInstance* PopupBattleBag::ViewOwner() const { return _viewOwner ? _viewOwner.Get() : MainPlayer(); }

UI_BattleBagGridView* PopupBattleBag::GridView() const { return gridView.Get(); }

// The tooltip lines are hidden here, so SetTooltip has to be called after Show; text set earlier
// would be hidden again.
void PopupBattleBag::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_OpenBag);
    if (textDescriptionUp) textDescriptionUp->GetNode().SetActive(false);
    if (textDescriptionDown) textDescriptionDown->GetNode().SetActive(false);
}

void PopupBattleBag::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

// Binds the grid to the owner's bag, listens for changes to it and writes the first total. The
// owner is stored first, because both the change handler and RefreshCoins go by it.
void PopupBattleBag::OnShowComplete() {
    BaseHUD::OnShowComplete();
    if (!gridView) {
        engine::Log::Error("[BattleBag] PopupBattleBag: UI_BattleBagGridView could not be resolved.");
    } else {
        PlayerInstance* owner = ViewOwner();
        _subscribedOwner = engine::Ref<PlayerInstance>(owner);
        auto* mgr = BattleBagManager::ExistingInstance();
        // Without a manager or an owner the grid is bound to null, which also lets go of a bag
        // from an earlier opening.
        gridView->Bind(mgr && owner ? mgr->GetOrCreateGrid(owner) : nullptr);
    }
    // Removing before adding keeps a repeated call from leaving two handlers behind, which would
    // refresh twice per change.
    Unsubscribe();
    if (auto* mgr = BattleBagManager::ExistingInstance()) {
        mgr->OnBagChangedForPlayer.Add(*this, &PopupBattleBag::OnBagChangedForPlayer);
        _subscribed = true;
    }
    RefreshCoins();
    // Covers a run-end flag set before the bag was bound, when there were no items yet to redraw.
    if (IsRunEndBagPresentation && gridView) gridView->Refresh();
}

// The run-end flag lasts for one opening: it is cleared here, so the next one shows the normal bag
// unless the flag is set again.
void PopupBattleBag::OnHideComplete() {
    IsRunEndBagPresentation = false;
    Unsubscribe();
    BaseHUD::OnHideComplete();
}

// Covers a popup that is disabled without going through Hide. Unsubscribing a second time is
// expected, as OnShowComplete also does it before its first subscription.
void PopupBattleBag::OnDisable() { Unsubscribe(); }

void PopupBattleBag::Unsubscribe() {
    if (auto* mgr = BattleBagManager::ExistingInstance())
        mgr->OnBagChangedForPlayer.Remove(*this, &PopupBattleBag::OnBagChangedForPlayer);
    _subscribed = false;
}

// The event reports changes for any player's bag, so others are filtered out by comparing
// addresses. An empty stored owner matches nothing, not even a null argument.
void PopupBattleBag::OnBagChangedForPlayer(engine::Component* who) {
    if (!_subscribedOwner || who != static_cast<engine::Component*>(_subscribedOwner.Get())) return;
    RefreshCoins();
    if (gridView) gridView->Refresh();
}

// Switching on redraws the bag at once. Switching off only clears the flag, and the items keep
// their look until the next Refresh.
void PopupBattleBag::SetRunEndBagPresentation(bool active) {
    IsRunEndBagPresentation = active;
    if (active && gridView) gridView->Refresh();
}

std::shared_ptr<const RunEndBagPresentationSO> PopupBattleBag::RunEndPresentation() const {
    if (runEndBagPresentation) return runEndBagPresentation;
    auto* mgr = BattleBagManager::ExistingInstance();
    return mgr ? mgr->runEndBagPresentation : nullptr;
}

// Each line is handled on its own: an empty string hides its label, so a caller can show just one
// of the two.
void PopupBattleBag::SetTooltip(const std::string& upTooltip, const std::string& downTooltip) {
    auto write = [](engine::ui::Label* label, const std::string& text) {
        if (!label) return;
        label->SetText(text);
        label->GetNode().SetActive(!text.empty());
    };
    write(textDescriptionUp.Get(), upTooltip);
    write(textDescriptionDown.Get(), downTooltip);
}

// Prefers the owner the grid was bound to, so that total and items belong to the same bag;
// ViewOwner serves only until the first binding.
void PopupBattleBag::RefreshCoins() {
    if (!textCoinValue) return;
    UI_BattleBagGridView* grid = gridView ? gridView.Get() : GetNode().GetInChildren<UI_BattleBagGridView>(true);
    PlayerInstance* owner = _subscribedOwner ? _subscribedOwner.Get() : ViewOwner();
    textCoinValue->SetText(Extensions_Number::FormatGold(ShownCoinTotal(grid, owner)));
}

// Called while an item is dragged. When no bag item is held, the label goes back to the plain
// total, so a stale preview cannot remain.
void PopupBattleBag::NotifyDragCoinPreview(UI_BattleBagItemView* dragged, BagCell hoverCell, bool hasGridPlacement) {
    if (!textCoinValue) return;
    UI_BattleBagGridView* grid = gridView ? gridView.Get() : GetNode().GetInChildren<UI_BattleBagGridView>(true);
    PlayerInstance* owner = _subscribedOwner ? _subscribedOwner.Get() : ViewOwner();
    if (!ShowLiftedCoinPreview(*textCoinValue, grid, dragged, hoverCell, hasGridPlacement, owner)) RefreshCoins();
}

// A boost changes what items are worth, so the total, the item views and an open drag info all
// need a new look. The coins come first because they do not depend on the gridView reference being
// set.
void PopupBattleBag::RefreshAfterMerchantBoost() {
    RefreshCoins();
    if (!gridView) return;
    gridView->Refresh();
    gridView->RefreshDragInfoIfVisible();
}

// ---- the peek view

void PopupBattleBagView::Awake() {
    BaseHUD::Awake();
    if (!gridView) gridView = engine::Ref(GetNode().GetInChildren<UI_BattleBagGridView>(true));
}

// Unlike the bag popup, this overwrites the owner even when no player was passed, so such an
// opening falls back to the main player.
void PopupBattleBagView::PreInit(const std::string& hudName, const HudArgs& args) {
    BaseHUD::PreInit(hudName, args);
    bool given = false;
    _viewOwner = engine::Ref<PlayerInstance>(PlayerArg(args, given));
}

void PopupBattleBagView::SetBagOwner(PlayerInstance* owner) { _viewOwner = engine::Ref<PlayerInstance>(owner); }

PlayerInstance* PopupBattleBagView::ViewOwner() const { return _viewOwner ? _viewOwner.Get() : MainPlayer(); }

UI_BattleBagGridView* PopupBattleBagView::GridView() const { return gridView.Get(); }

// Does the work itself without calling BaseHUD::Show, so the base steps needed are repeated here.
// The peek becomes active but stays invisible until SetHoldFadeTarget raises the target and Update
// fades it in.
void PopupBattleBagView::Show(bool, ShowCompleteCallback showComplete) {
    ShowCallback = std::move(showComplete);
    GetNode().SetActive(true);
    if (auto* group = CanvasGroup()) {
        // A tween still running on the group would write the alpha too and work against the fade
        // in Update.
        engine::tween::Kill(group);
        group->SetAlpha(0);
        // A peek is only looked at: taps go through to the hold button underneath.
        group->SetBlocksRaycasts(false);
    }
    _fadeTarget = 0;
    if (auto* rect = Rect()) rect->Stretch();
    if (AutoChangeRectAvoidBanner && IsBannerShowing()) ChangeRectAvoidBanner();
    CheckApplySafeArea();
    BringToFront();
    // The callback runs before OnShowComplete, so the grid is not yet bound for this opening when
    // the caller hears of it.
    if (ShowCallback) ShowCallback(*this);
    OnShowComplete();
}

// Disappears at once, without a fade. The target is reset along with the alpha, or Update would
// fade the peek back in.
void PopupBattleBagView::Hide(bool, HideCompleteCallback hideComplete) {
    HideCallback = std::move(hideComplete);
    if (auto* group = CanvasGroup()) {
        engine::tween::Kill(group);
        group->SetAlpha(0);
    }
    _fadeTarget = 0;
    if (HideCallback) HideCallback(true);
    OnHideComplete();
}

// The target is held to 0 to 1, so 1.5 becomes 1. Only a visible target brings the peek to the
// front; fading out leaves the drawing order alone.
void PopupBattleBagView::SetHoldFadeTarget(float target) {
    _fadeTarget = std::clamp(target, 0.0f, 1.0f);
    if (_fadeTarget > 0) BringToFront();
}

void PopupBattleBagView::BringToFront() { GetNode().SetAsLastSibling(); }

void PopupBattleBagView::OnShowComplete() {
    BaseHUD::OnShowComplete();
    BindToCurrentOwner();
}

// Used both on opening and when the owner has changed. Without a grid view it returns before
// subscribing, so no change events arrive either.
void PopupBattleBagView::BindToCurrentOwner() {
    if (!gridView) {
        engine::Log::Error("[BattleBag] PopupBattleBagView: UI_BattleBagGridView could not be resolved.");
        return;
    }
    PlayerInstance* owner = ViewOwner();
    _subscribedOwner = engine::Ref<PlayerInstance>(owner);
    auto* mgr = BattleBagManager::ExistingInstance();
    gridView->Bind(mgr && owner ? mgr->GetOrCreateGrid(owner) : nullptr);
    // Drops the previous subscription first, so binding again for another owner leaves one handler
    // and not two.
    Unsubscribe();
    if (mgr) {
        mgr->OnBagChangedForPlayer.Add(*this, &PopupBattleBagView::OnBagChangedForPlayer);
        _subscribed = true;
    }
    RefreshCoins();
}

void PopupBattleBagView::OnHideComplete() {
    Unsubscribe();
    BaseHUD::OnHideComplete();
}

void PopupBattleBagView::OnDisable() { Unsubscribe(); }

void PopupBattleBagView::Unsubscribe() {
    if (auto* mgr = BattleBagManager::ExistingInstance())
        mgr->OnBagChangedForPlayer.Remove(*this, &PopupBattleBagView::OnBagChangedForPlayer);
    _subscribed = false;
}

void PopupBattleBagView::OnBagChangedForPlayer(engine::Component* who) {
    if (!_subscribedOwner || who != static_cast<engine::Component*>(_subscribedOwner.Get())) return;
    RefreshView();
}

// An owner changed since the last binding needs a new bag, and BindToCurrentOwner then updates the
// coins itself. With the same owner the coins are enough, and the grid is redrawn in both cases.
void PopupBattleBagView::RefreshView() {
    if (ViewOwner() == _subscribedOwner.Get())
        RefreshCoins();
    else
        BindToCurrentOwner();
    if (gridView) gridView->Refresh();
}

void PopupBattleBagView::RefreshCoins() {
    if (!textCoinValue) return;
    UI_BattleBagGridView* grid = gridView ? gridView.Get() : GetNode().GetInChildren<UI_BattleBagGridView>(true);
    PlayerInstance* owner = _subscribedOwner ? _subscribedOwner.Get() : ViewOwner();
    textCoinValue->SetText(Extensions_Number::FormatGold(ShownCoinTotal(grid, owner)));
}

void PopupBattleBagView::NotifyDragCoinPreview(UI_BattleBagItemView* dragged, BagCell hoverCell,
                                               bool hasGridPlacement) {
    if (!textCoinValue) return;
    UI_BattleBagGridView* grid = gridView ? gridView.Get() : GetNode().GetInChildren<UI_BattleBagGridView>(true);
    PlayerInstance* owner = _subscribedOwner ? _subscribedOwner.Get() : ViewOwner();
    if (!ShowLiftedCoinPreview(*textCoinValue, grid, dragged, hoverCell, hasGridPlacement, owner)) RefreshCoins();
}

void PopupBattleBagView::FitPanelToBag() {
    // Room above the bag for the title and the coin line, and a margin below it.
    constexpr float Head = 240, Foot = 48;
    // Relies on the template's nesting: the grid view sits in its well, and the well sits in the
    // panel.
    engine::Node* host = gridView ? gridView->GetNode().Parent() : nullptr;
    engine::Node* panel = host ? host->Parent() : nullptr;
    // When the well's parent is the popup's root there is no separate panel, and the root must
    // keep its full-screen stretch.
    if (!panel || panel == &GetNode()) return;
    // The well can be scaled down, so its size is turned into the height it takes up in the panel:
    // 800 at a scale of 0.5 counts as 400, which makes the panel 240 + 400 + 48 = 688 high.
    const float bagHeight = engine::ui::RectTransform::Of(*host).Size().y * host->LocalScale().y;
    auto& panelRect = engine::ui::RectTransform::Of(*panel);
    const glm::vec2 size{panelRect.SizeDelta().x, Head + bagHeight + Foot};
    // This runs on every Update; the same bag gives exactly the same numbers, so the layout is
    // only touched when something changed.
    if (panelRect.SizeDelta() == size) return;
    panelRect.SetSizeDelta(size);
    auto& hostRect = engine::ui::RectTransform::Of(*host);
    // Moves the well's centre down by half the difference of the margins, (48 - 240) / 2 = -96. In
    // a panel 688 high the middle is at 344 from the bottom, and a bag 400 high over the 48 margin
    // has its centre at 248, which is 96 lower.
    hostRect.SetAnchoredPosition({hostRect.AnchoredPosition().x, (Foot - Head) / 2});
}

// The panel is fitted before the early returns, so its size follows the bag even when no fade is
// running.
void PopupBattleBagView::Update() {
    FitPanelToBag();
    auto* group = CanvasGroup();
    // A speed of 0 or less switches the fade off, and the alpha then stays where it is.
    if (!group || holdFadeSpeed <= 0) return;
    const float alpha = group->Alpha();
    if (std::abs(alpha - _fadeTarget) <= 1e-6f) return;
    // Unscaled time keeps the fade going while the game's time is slowed or stopped. The speed is
    // alpha per second: 4 over a frame of 0.05 s is a step of 0.2.
    const float step = holdFadeSpeed * float(GetWorld().GetClock().UnscaledDeltaTime());
    // The min and max stop the step at the target, so 0.9 plus 0.2 ends at 1 and the fade cannot
    // swing back and forth around it.
    group->SetAlpha(alpha < _fadeTarget ? std::min(alpha + step, _fadeTarget) : std::max(alpha - step, _fadeTarget));
}

} // namespace marlow
