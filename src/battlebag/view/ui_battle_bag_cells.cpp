// The bag grid's cells, the pick list's drop area and the button that shows the bag while it is held.
#include "battlebag/view/ui_battle_bag_cells.h"

#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/popup_battle_bag_view.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "battlebag/view/ui_battle_bag_pick_list_drop_area.h"
#include "battlebag/view/ui_battle_bag_view_hold_button.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "telemetry/trackers/last_screen_tracker.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

using engine::ui::Image;

// ---- cells

void UI_BattleBagCellBase::Awake() { Background(); }

// Looks the image up on first use, so the Configure methods do not depend on Awake having run. The
// result is null on a node without an Image, which is why callers test it.
Image* UI_BattleBagCellBase::Background() {
    if (!background) background = engine::Ref<Image>(GetNode().Get<Image>());
    return background.Get();
}

void UI_BattleBagCellBase::ApplySprite(const engine::render::Region& sprite) {
    Image* image = Background();
    if (!image) return;
    // With no sprite given, the image keeps the one it had and only the draw type changes.
    if (sprite) image->Sprite = sprite;
    image->Type = sprite ? engine::ui::ImageType::Sliced : engine::ui::ImageType::Simple;
}

void UI_BattleBagHitCell::Configure(const engine::render::Region& hitSprite) {
    ApplySprite(hitSprite);
    if (Image* image = Background()) {
        image->Color = {1, 1, 1, 0};
        image->RaycastTarget = true;
        image->SetEnabled(true);
    }
}

void UI_BattleBagHitCell::SetRaycast(bool on) {
    if (Image* image = Background()) image->RaycastTarget = on;
}

void UI_BattleBagHitCell::OnDrop(engine::input::PointerEvent& eventData) {
    // A cell with no grid view above it ignores the drop.
    if (auto* grid = GetNode().GetInParent<UI_BattleBagGridView>(true)) grid->NotifyDropOnHitCell(this, eventData);
}

void UI_BattleBagPreviewCell::Configure(const engine::render::Region& slotSprite) {
    ApplySprite(slotSprite);
    if (Image* image = Background()) {
        image->Color = SpriteStoreConfig::GetBagColors().PreviewValid();
        image->RaycastTarget = false;
        image->SetEnabled(true);
    }
}

void UI_BattleBagPreviewCell::SetVisible(bool on, glm::vec4 color) {
    GetNode().SetActive(on);
    // Hiding leaves the image untouched, and the colour argument is not used.
    if (!on) return;
    if (Image* image = Background()) {
        image->SetEnabled(true);
        image->Color = color;
        image->RaycastTarget = false;
    }
}

void UI_BattleBagSkillCell::Configure(const engine::render::Region& borderSprite) {
    if (Image* image = Background()) {
        // The cell's own background stays off for good; what shows is the border image, kept on a
        // separate reference.
        image->SetEnabled(false);
        image->RaycastTarget = false;
    }
    if (Image* border = skillEffectCellBorder.Get()) {
        border->RaycastTarget = false;
        if (borderSprite) border->Sprite = borderSprite;
        border->SetEnabled(true);
        border->GetNode().SetActive(false);
    }
    GetNode().SetActive(false);
}

void UI_BattleBagSkillCell::SetVisible(bool on, glm::vec4 color) {
    // Configure switched off both the cell's node and the border's, so both are switched here.
    // Turning on the cell alone would leave the border hidden.
    GetNode().SetActive(on);
    if (Image* border = skillEffectCellBorder.Get()) {
        border->GetNode().SetActive(on);
        if (on) {
            border->SetEnabled(true);
            border->RaycastTarget = false;
            border->Color = color;
        }
    }
}

engine::render::Region UI_BattleBagSkillCell::SkillBorderSprite() const {
    return skillEffectCellBorder ? skillEffectCellBorder->Sprite : engine::render::Region{};
}

void UI_BattleBagVisualCell::ConfigureEmpty(const engine::render::Region& slotSprite) {
    ApplySprite(slotSprite);
    if (Image* image = Background()) {
        image->Color = SpriteStoreConfig::GetBagColors().EmptyCell();
        image->RaycastTarget = false;
        image->SetEnabled(true);
    }
}

// An occupied tile starts out exactly like an empty one; the grid view gives it its own colour and
// size afterwards.
void UI_BattleBagVisualCell::ConfigureOccupied(const engine::render::Region& slotSprite) { ConfigureEmpty(slotSprite); }

void UI_BattleBagVisualCell::SetColor(glm::vec4 color) {
    if (Image* image = Background()) image->Color = color;
}

// ---- the pick list's drop area

void UI_BattleBagPickListDropArea::Init(PopupBattleBagPick* popup) { _popup = engine::Ref<PopupBattleBagPick>(popup); }

void UI_BattleBagPickListDropArea::OnDrop(engine::input::PointerEvent& eventData) {
    if (!_popup || !eventData.Drag) return;
    auto* view = eventData.Drag->Get<UI_BattleBagItemView>();
    // Only a dragged item view counts, and one that is already an offer of the pick list has
    // nothing to return.
    if (!view || view->IsPickListOffer()) return;
    _popup->TryPickReturnFromScreen(view, eventData);
}

// ---- the hold button

void UI_BattleBagViewHoldButton::OnPointerDown(engine::input::PointerEvent&) {
    // The flag pairs each PushManual with one PopManual: Release does nothing unless it is set.
    _isHolding = true;
    LastScreenTracker::PushManual(TrackedScreenName);
    ShowBagView();
    if (_bagView) _bagView->SetHoldFadeTarget(1);
}

void UI_BattleBagViewHoldButton::ShowBagView() {
    auto* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    PlayerInstance* owner = viewOwner.Get();
    // Without a chosen owner the main player's bag is shown; outside a run the owner stays null
    // and is passed on as such.
    if (!owner)
        if (auto* gpm = GamePlayManager::Instance()) owner = gpm->MainPlayer();
    BaseHUD* shown = popups->ShowHUD(PopupBattleBagView::HudName, false, true, {}, HudArgs{owner});
    // The cast gives null when nothing was shown or the HUD is of another type, so later uses of
    // _bagView test it first.
    _bagView = engine::Ref<PopupBattleBagView>(dynamic_cast<PopupBattleBagView*>(shown));
    if (_bagView) _bagView->BringToFront();
}

void UI_BattleBagViewHoldButton::OnPointerUp(engine::input::PointerEvent&) { Release(); }

// Reached from both pointer up and OnDisable, so a disable after a normal release must not pop the
// tracker a second time. Letting go only starts the fade to 0; the popup itself is hidden in
// OnDisable.
void UI_BattleBagViewHoldButton::Release() {
    if (!_isHolding) return;
    _isHolding = false;
    LastScreenTracker::PopManual(TrackedScreenName);
    if (_bagView) _bagView->SetHoldFadeTarget(0);
}

// A button disabled while held may get no pointer up, so the hold is ended here. Release comes
// first because it still needs _bagView for the fade target; then the popup is hidden, but only if
// this button has shown it.
void UI_BattleBagViewHoldButton::OnDisable() {
    Release();
    if (auto* popups = PopupManagerHUD::Instance(); popups && _bagView)
        popups->HideHUD(PopupBattleBagView::HudName, true);
    _bagView = {};
}

} // namespace marlow
