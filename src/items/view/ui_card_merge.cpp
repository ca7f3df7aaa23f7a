/*
 * Runs one recipe card: BindRecipeSlot ties it to the merge tab and a slot, SetData fills or
 * empties it, and a tap goes to the tab with the slot and material index. ShowEmpty sets the flag
 * that taps and tooltips check, so a card ignores both until it is filled.
 */
#include "items/view/ui_card_merge.h"

#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "items/view/tab_merge.h"
#include "items/view/ui_card_item.h"

namespace marlow {

void UI_CardMerge::BindRecipeSlot(Tab_Merge& tabMerge, MergeRecipeSlot slot, int materialIndex) {
    _tabMerge = engine::Ref(&tabMerge);
    _slot = slot;
    _materialIndex = materialIndex;
    // The slot and index above are updated on every call, so a card can be bound again; the click
    // setup below runs once.
    if (_clickReceiverReady) return;
    // The recipe card takes the taps itself; the card inside only shows.
    engine::ui::Image* image = GetNode().Get<engine::ui::Image>();
    if (!image) {
        image = &GetNode().Add<engine::ui::Image>();
        image->Color = {1, 1, 1, UI_CardItem::HitImageAlpha};
    }
    // Set for an image that was already there too, since taps need a raycast target.
    image->RaycastTarget = true;
    if (cardItem) {
        cardItem->SetVisualOnly(true);
        cardItem->SetPointerInteractionEnabled(false);
    }
    _clickReceiverReady = true;
}

void UI_CardMerge::SetData(const ItemDataPtr& itemData) {
    if (!itemData) {
        ShowEmpty(true);
        return;
    }
    ShowEmpty(false);
    if (cardItem) cardItem->SetData(itemData, true);
}

void UI_CardMerge::ShowEmpty(bool enabled) {
    _empty = enabled;
    if (emptySlot) emptySlot->SetActive(enabled);
    if (cardItem) cardItem->GetNode().SetActive(!enabled);
    Hightlight(!enabled);
}

void UI_CardMerge::Hightlight(bool enabled) {
    if (ImageOverlay) ImageOverlay->SetActive(!enabled);
}

void UI_CardMerge::ShowItemInfo() {
    if (!_empty && cardItem) cardItem->ShowTooltip();
}

void UI_CardMerge::OnPointerClick(engine::input::PointerEvent& /*event*/) {
    if (!_clickReceiverReady || _empty || !_tabMerge) return;
    _tabMerge->OnRecipeCardClicked(_slot, _materialIndex);
}

} // namespace marlow
