// The pick popup's panels: fitted to a narrow screen and to the bag's size, sliding in and out with the popup, the
// drag info panel's own entrance, and the lock that keeps taps off while they move.
#include <algorithm>
#include <cmath>

#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_farm_bp_bag_hud.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/style.h"

namespace marlow {

using engine::ui::RectTransform;

// The width comes from the popup's own root, and one factor is applied to the bag host, the bottom
// group and the info group. A root at 90% of the design width scales each of them to 0.9; a wider
// root gives 1, since panels are never enlarged.
void PopupBattleBagPick::FitPanelsIntoScreenWidth() {
    // A screen narrower than the design frame (a tall phone) shrinks the panels to its width, so that Expand,
    // the recycle bin and the readouts stay on screen.
    const float width = RectTransform::Of(GetNode()).Size().x;
    // A width of zero would scale the panels down to nothing.
    if (width <= 0) return;
    const float scale = std::min(1.0f, width / kit::DesignSize.x);
    engine::Node* bagHost = bagGridHostCanvasGroup ? &bagGridHostCanvasGroup->GetNode() : nullptr;
    for (engine::Node* panel :
         {bagHost, bottomGroup ? &bottomGroup->GetNode() : nullptr, infoGroup ? &infoGroup->GetNode() : nullptr})
        if (panel && panel->LocalScale().x != scale) panel->SetLocalScale(glm::vec3(scale, scale, 1));
}

// The frame takes the tighter of the two ratios so that it fits both ways, and is never enlarged.
// A 600 by 800 frame in a room of 500 by 400 gets min(1, 0.83, 0.5) = 0.5.
void PopupBattleBagPick::FitBagGridIntoRoom() {
    UI_BattleBagGridView* view = gridView.Get();
    RectTransform* frame = view ? view->parent.Get() : nullptr;
    if (!frame || gridFrameRoom.x <= 0 || gridFrameRoom.y <= 0) return;
    const glm::vec2 size = frame->SizeDelta();
    // Both sizes are divisors below.
    if (size.x <= 0 || size.y <= 0) return;
    const float scale = std::min({1.0f, gridFrameRoom.x / size.x, gridFrameRoom.y / size.y});
    if (frame->GetNode().LocalScale().x != scale) frame->GetNode().SetLocalScale(glm::vec3(scale, scale, 1));
    // The panel around the bag hugs it, so a small bag leaves no empty band.
    if (gridFrameMargins.x + gridFrameMargins.y <= 0) return;
    engine::Node* panelNode = frame->GetNode().Parent();
    auto* panel = panelNode ? panelNode->Get<RectTransform>() : nullptr;
    // In the blueprint farm the fragment plate stands under the (lifted) bag, and the panel grows to hold it.
    float plate = 0;
    // The lift and the bottom margin already clear part of the plate's height, so only the rest is
    // added. A band of 120 with a lift of 50 and a margin of 20 adds 50; a band that already fits
    // adds nothing.
    if (const UI_FarmBPBagHud* hud = farmBpHud.Get(); hud && hud->IsActive())
        plate = std::max(0.0f, hud->PlateBandHeight() - hud->BagHostLiftY() - gridFrameMargins.y);
    // SizeDelta is the unscaled size, so the bag's height is scaled here while the margins are
    // not. Margins of 30 and 20 around an 800 high bag at 0.5 give 450 without a plate.
    const float height = gridFrameMargins.x + size.y * scale + gridFrameMargins.y + plate;
    // The half unit of tolerance keeps rounding differences from resizing the panel again.
    if (panel && std::abs(panel->SizeDelta().y - height) > 0.5f) panel->SetSizeDelta({panel->SizeDelta().x, height});
}

// The info panel's entrance runs outside _panelTween, so the targets are cleared one by one as
// well. A tween left running would go on writing the position or alpha that the next animation
// sets.
void PopupBattleBagPick::KillPanelTweens() {
    _panelTween.Kill();
    if (bottomGroup) engine::tween::Kill(&*bottomGroup);
    if (infoGroup) engine::tween::Kill(&*infoGroup);
    if (bagGridHostCanvasGroup) engine::tween::Kill(&*bagGridHostCanvasGroup);
}

void PopupBattleBagPick::PlayPanelEnterAnimation() {
    KillPanelTweens();
    // The start offset below reads the bottom group's height, so the layout has to be current
    // first.
    engine::ui::LayoutRebuilder::ForceRebuild(GetNode());
    _infoRevealed = false;
    if (gridView) gridView->HideDragInfoPanel();
    // The info panel only waits at its shown position here; its slide belongs to
    // OnDragInfoDidShow.
    if (infoGroup) infoGroup->SetAnchoredPosition(_infoShownPos);
    const float slide = panelSlideDuration;
    // The group starts its own height below its place: shown at y 0 with a height of 200, it
    // starts at -200. Without a slide time it goes straight to its place.
    if (bottomGroup)
        bottomGroup->SetAnchoredPosition(slide > 0 ? _bottomGroupShownPos - glm::vec2(0, bottomGroup->Size().y)
                                                   : _bottomGroupShownPos);
    if (bagGridHostCanvasGroup) bagGridHostCanvasGroup->SetAlpha(slide > 0 ? 0.0f : 1.0f);
    if (slide <= 0) return;
    _panelTween = engine::tween::Sequence();
    if (bottomGroup)
        _panelTween.Join(engine::tween::MoveAnchored(*bottomGroup, _bottomGroupShownPos, slide)
                             .SetEase(engine::tween::Ease::OutCubic));
    if (bagGridHostCanvasGroup) _panelTween.Join(engine::tween::Fade(*bagGridHostCanvasGroup, 1, slide));
    _panelTween.RealTime().SetLink(*this);
}

// Only the first drag info after an entrance or a hide slides in. Later calls return at once, so
// moving from item to item does not replay the slide.
void PopupBattleBagPick::OnDragInfoDidShow() {
    if (_infoRevealed || !infoGroup) return;
    _infoRevealed = true;
    // The panel's height depends on its layout and sets the start offset below.
    engine::ui::LayoutRebuilder::ForceRebuild(infoGroup->GetNode());
    engine::tween::Kill(&*infoGroup);
    if (panelSlideDuration <= 0) {
        infoGroup->SetAnchoredPosition(_infoShownPos);
        return;
    }
    infoGroup->SetAnchoredPosition(_infoShownPos + glm::vec2(0, infoGroup->Size().y));
    engine::tween::MoveAnchored(*infoGroup, _infoShownPos, panelSlideDuration)
        .SetEase(engine::tween::Ease::OutCubic)
        .RealTime();
}

// Without a slide time onComplete runs before this method returns; otherwise it runs when the
// sequence ends.
void PopupBattleBagPick::PlayPanelExitAnimation(std::function<void()> onComplete) {
    const float slide = panelSlideDuration;
    if (slide <= 0) {
        onComplete();
        return;
    }
    _panelTween = engine::tween::Sequence();
    if (bottomGroup)
        _panelTween.Join(
            engine::tween::MoveAnchored(*bottomGroup, _bottomGroupShownPos - glm::vec2(0, bottomGroup->Size().y), slide)
                .SetEase(engine::tween::Ease::InCubic));
    // An info panel that was not revealed since the entrance has nothing to slide out.
    if (infoGroup && _infoRevealed)
        _panelTween.Join(
            engine::tween::MoveAnchored(*infoGroup, _infoShownPos + glm::vec2(0, infoGroup->Size().y), slide)
                .SetEase(engine::tween::Ease::InCubic));
    if (bagGridHostCanvasGroup) _panelTween.Join(engine::tween::Fade(*bagGridHostCanvasGroup, 0, slide));
    // A sequence with nothing in it still waits its length, so the hide keeps its rhythm.
    _panelTween.AppendInterval(0).OnComplete(std::move(onComplete)).RealTime().SetLink(*this);
}

// Undoes the pose the exit leaves behind, with the groups off their places and the bag faded out,
// and releases the lock.
void PopupBattleBagPick::ResetPanelVisualStateAfterHide() {
    if (bottomGroup) bottomGroup->SetAnchoredPosition(_bottomGroupShownPos);
    if (infoGroup) infoGroup->SetAnchoredPosition(_infoShownPos);
    if (bagGridHostCanvasGroup) bagGridHostCanvasGroup->SetAlpha(1);
    if (gridView) gridView->HideDragInfoPanel();
    _infoRevealed = false;
    SetPanelInteractionLocked(false);
}

// Unlocking is not the mirror of locking: the close button simply comes back, while craft and
// upgrade have conditions of their own that are worked out afresh.
void PopupBattleBagPick::SetPanelInteractionLocked(bool locked) {
    auto* group = CanvasGroup();
    if (locked) {
        if (buttonClose) buttonClose->SetInteractable(false);
        if (buttonUpgradeBag) buttonUpgradeBag->SetInteractable(false);
        if (buttonCraft) buttonCraft->SetInteractable(false);
        if (group) {
            group->SetBlocksRaycasts(false);
            group->SetInteractable(false);
        }
        return;
    }
    if (buttonClose) buttonClose->SetInteractable(true);
    if (buttonCraft) buttonCraft->SetInteractable(!IsBagPickTutorialBlockingCraft());
    RefreshUpgradeBagButton();
    if (group) {
        group->SetBlocksRaycasts(true);
        group->SetInteractable(true);
    }
}

} // namespace marlow
