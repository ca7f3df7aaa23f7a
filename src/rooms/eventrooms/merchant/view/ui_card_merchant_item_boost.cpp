/*
 * Shows an offer's picture and name and passes its item id to the callback on a click. SetData
 * stores the offer and lets SetInteractable hook up the button, so a card is clickable only while
 * it has a callback and has not been switched off since.
 */
#include "rooms/eventrooms/merchant/view/ui_card_merchant_item_boost.h"

#include <algorithm>

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/kit.h"

namespace marlow {

void UI_CardMerchantItemBoost::SetData(const MerchantItemBoostOffer& offer,
                                       std::function<void(const std::string&)> onSelected) {
    _onSelected = std::move(onSelected);
    offer_ = offer;
    itemId_ = offer.ItemId;
    SetInteractable(static_cast<bool>(_onSelected));
    if (itemId_.empty()) return;
    // A temporary item, made only to find the definition for this id and level; a display level of
    // 0 or less counts as 1.
    BattleBagItemData item(itemId_, BagCell{0, 0}, 0, std::max(offer.DisplayLevel, 1));
    const BattleBagItemSO* definition = item.Config();
    if (!definition) {
        // Blank and dead: nothing to show or to pick.
        if (button) button->OnClick.RemoveAllListeners();
        return;
    }
    std::string name = definition->LocalizedName();
    if (name.empty()) name = itemId_;
    if (nameText) nameText->SetText(name);
    if (descriptionText) descriptionText->SetText(name);
    if (iconImage && !definition->Icon().empty()) {
        const glm::vec2 size = engine::ui::RectTransform::Of(iconImage->GetNode()).SizeDelta();
        // The picture is requested at the image's size but at least 16 on each axis: (0, 40)
        // becomes (16, 40).
        iconImage->Sprite = kit::Picture(definition->Icon(), glm::max(size, glm::vec2(16)));
    }
}

void UI_CardMerchantItemBoost::SetInteractable(bool interactable) {
    if (!button) return;
    button->SetInteractable(interactable);
    // Cleared first, so that repeated calls never leave OnClick registered twice.
    button->OnClick.RemoveAllListeners();
    if (interactable) button->OnClick.Add(*this, &UI_CardMerchantItemBoost::OnClick);
    // A pick sounds the merchant's buy or the gift's pick.
    kit::TakesOwnSound(*button);
}

void UI_CardMerchantItemBoost::OnClick() {
    if (_onSelected) _onSelected(itemId_);
}

} // namespace marlow
