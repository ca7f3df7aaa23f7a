// The growth fund popup: the fund as a list of rows, each with its unlock level and one reward card per line (free,
// tier 2, tier 3). A progress bar runs down to the last reached row, a lock covers the rows below it, and a button on
// the progress edge buys the next row, after which the edge slides down and the new cards punch. The footer holds
// Claim all and one button per tier.
#pragma once

#include <glm/glm.hpp>

#include <map>
#include <optional>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "offers/growthfund/library/growth_fund_manager.h"
#include "ui/effects/reward_fly_hold.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class ListView;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class NotiIconView;
// Declared ahead of its definition because the card, row and scroller classes above it all hold
// references to the popup.
class PopupGrowthFund;
class ResourceBar;
class UI_InventoryGearCard;

// A card is addressed by two indexes, its line and the reward within that line. Both start at -1,
// so a card that has not been given data matches no real reward.
class UI_GrowthFundRewardItem : public engine::Component {
public:
    // Claimable is 0, so a value-initialised State would read as Claimable; that is why the _state
    // field below starts explicitly at Locked.
    enum class State : int { Claimable = 0, Locked = 1, Claimed = 2 };
    static constexpr float PunchScale = 0.15f;
    static constexpr float PunchSeconds = 0.3f;

    engine::Ref<UI_InventoryGearCard> rewardCard;
    engine::Ref<NotiIconView> notiIcon;
    engine::Ref<engine::Node> lockGroup, claimedGroup;
    engine::Ref<engine::ui::Button> button;

    void SetData(PopupGrowthFund* popup, int lineIndex, int rewardIndex);
    // Static and free of card state, so the answer can be had for a line and reward that no card
    // currently displays. The popup is taken as const and cannot be changed through this pointer.
    static State GetState(const PopupGrowthFund* popup, int lineIndex, int rewardIndex);
    void ApplyState(State state);
    State CurrentState() const { return _state; }
    void OnClick();
    void PlayUnlock(float delay);

protected:
    void Awake() override;

private:
    engine::Ref<PopupGrowthFund> _popup;
    int _lineIndex = -1;
    int _rewardIndex = -1;
    State _state = State::Locked;
    engine::tween::Tween _tween;
};

// One list row: its three cards share a single reward index and differ by line. RefreshCellView
// takes no arguments and has only the stored popup and index to work from, so SetData has to come
// first.
class UI_GrowthFundRowItem : public engine::Component {
public:
    engine::Ref<UI_GrowthFundRewardItem> item1, item2, item3;
    engine::Ref<engine::ui::Label> levelText;

    void SetData(PopupGrowthFund* popup, int rewardIndex);
    void RefreshCellView();
    void PlayUnlock(float stagger);
    int RowIndex() const { return _rewardIndex; }

private:
    engine::Ref<PopupGrowthFund> _popup;
    int _rewardIndex = -1;
};

// Tracks progress as three separate counts. _reachedRows is a whole number of rows, _displayRows
// is a float so the drawn edge can rest between two rows, and _revealedRows alone decides what
// IsRowRevealed answers.
class GrowthFundScroller : public engine::Component {
public:
    // Height of one row without the list's spacing or top inset, which have their own accessors:
    // three rows take 3 * 209 = 627.
    static constexpr float CellHeight = 209;

    engine::Ref<engine::ui::ListView> scroller;
    engine::TemplateBuilder cellViewPrefab;
    // The bar's track, and the fill that grows down it.
    engine::Ref<engine::ui::RectTransform> progressSlider;
    engine::Ref<engine::ui::RectTransform> progressFill;
    engine::Ref<engine::Node> progressLine;
    engine::Ref<engine::ui::RectTransform> progressLock;
    engine::Ref<engine::ui::Button> rowBuyButton;
    engine::Ref<engine::ui::Label> rowBuyCostText;
    float unlockMoveDuration = 0.5f;
    // Seconds, like unlockMoveDuration. It is half of PunchSeconds (0.3), so punches started one
    // step apart overlap by half.
    float unlockItemStagger = 0.15f;

    void SetData(PopupGrowthFund* popup, int rowCount);
    void RefreshProgress();
    void RefreshActiveCells();
    // The count is exclusive and row indexes start at 0: with _revealedRows at 3, rows 0 to 2 are
    // revealed and row 3 is not.
    bool IsRowRevealed(int rowIndex) const { return rowIndex < _revealedRows; }
    void OnClickBuyRow();
    void PlayUnlock(int fromRows);
    void FinishUnlock(int fromRows);
    void JumpToStart();
    // Takes a float because the displayed progress can be a fraction of a row, such as 2.5 while
    // the edge is moving.
    float RowsHeight(float rows) const;
    float LineScrollPosition(float rows) const;
    static bool IsRowClaimable(int row);

    int RowCount() const { return _rowCount; }
    int ReachedRows() const { return _reachedRows; }
    float DisplayRows() const { return _displayRows; }
    int RevealedRows() const { return _revealedRows; }
    bool Animating() const { return _animating; }
    // The bar's fill, 0..1.
    float ProgressValue() const { return _progressValue; }
    float ScrollPosition() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void RefreshBuyButton();
    void ApplyProgressDisplay();
    void SetScrollPosition(float position);
    float MaxScroll() const;
    float Spacing() const;
    float TopInset() const;

    engine::Ref<PopupGrowthFund> _popup;
    int _rowCount = 0;
    int _reachedRows = 0;
    float _displayRows = 0;
    int _revealedRows = 0;
    bool _animating = false;
    float _progressValue = 0;
    engine::tween::Tween _unlockTween;
    // A single value fills all four components, so this starts as opaque white. White could also
    // be a real label colour, so the flag below, not the value, tells whether the colour was
    // captured.
    glm::vec4 _costDefaultColor{1};
    bool _costColorCaptured = false;
};

class PopupGrowthFund : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupGrowthFund";
    // Colour components run from 0 to 1, so this is about (0.24, 0.22, 0.35) at full opacity. The
    // divisor must stay a float: 61 / 255 in integers would give 0.
    static constexpr glm::vec4 DefaultDisabledTextColor{61 / 255.0f, 57 / 255.0f, 90 / 255.0f, 1};

    engine::Ref<engine::ui::Label> textTitle;
    engine::Ref<GrowthFundScroller> scroller;
    engine::Ref<engine::ui::Button> btnBack, btnClaimAll, btnTakeTier2, btnTakeTier3;
    engine::Ref<engine::ui::Label> claimAllText, labelTier2, labelTier3, superValueTextTier2, superValueTextTier3;
    engine::Ref<NotiIconView> claimAllNotiIcon;
    engine::Ref<engine::Node> headerLockTier2, headerLockTier3, superValuePanelTier2, superValuePanelTier3;
    engine::Ref<marlow::ResourceBar> resourceBar;
    // Starts as a copy of the default, so one popup can change its colour without touching the
    // shared constant.
    glm::vec4 disabledTextColor = DefaultDisabledTextColor;

    void SetData();
    void RefreshUi();
    void RefreshFooter();
    // The widgets come in as parameters, so one routine can serve both tier buttons; lineIndex and
    // tier must describe the same tier as the widgets passed.
    void RefreshTier(engine::ui::Label* label, engine::ui::Button* button, engine::Node* headerLock,
                     engine::Node* superValuePanel, engine::ui::Label* superValueText, int lineIndex,
                     GrowthFund::GrowthFundTier tier);
    void ApplyTextColor(engine::ui::Label* text, bool interactable);
    bool IsRowRevealed(int rowIndex) const;
    const RewardFlyTarget& FlyTarget();
    void OnButtonClaimAll();
    void OnTakeTier2();
    void OnTakeTier3();

    // Default arguments follow the static type at the call, so a call through a BaseHUD pointer
    // uses the default declared there, not this one. The same holds for Hide.
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    // Keyed by the label's address, which does not keep the label alive; an entry means nothing
    // once its label is gone.
    std::map<const engine::ui::Label*, glm::vec4> _enabledTextColors;
    std::optional<RewardFlyTarget> _flyTarget;
    bool _subscribed = false;
};

void RegisterGrowthFundViews();

} // namespace marlow
