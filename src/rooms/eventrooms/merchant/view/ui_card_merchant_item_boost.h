// The card of one merchant offer: the item kind's picture and name; a click chooses it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "rooms/eventrooms/merchant/merchant_room_offer_builder.h"

namespace engine::ui {
class Button;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

class UI_CardMerchantItemBoost : public engine::Component {
public:
    // ---- set by the template
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Label> nameText;
    engine::Ref<engine::ui::Label> descriptionText;
    engine::Ref<engine::ui::Button> button;

    // A card without a callback cannot be clicked; one whose item has no definition stays blank.
    void SetData(const MerchantItemBoostOffer& offer, std::function<void(const std::string&)> onSelected);
    void SetInteractable(bool interactable);
    const std::string& ItemId() const { return itemId_; }
    const MerchantItemBoostOffer& Offer() const { return offer_; }

private:
    void OnClick();

    MerchantItemBoostOffer offer_;
    std::string itemId_;
    std::function<void(const std::string&)> _onSelected;
};

} // namespace marlow
