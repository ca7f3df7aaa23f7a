// One reward on a card: the reward's picture in a frame of its rarity's colour and its amount.
// TODO(items): the item card view UI_CardItem takes this card's place (SetData, SetPointerInteractionEnabled,
// ShowRewardQuantityLabel, imageItem) once the items package builds it.
#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "items/reward_data.h"

namespace engine::ui {
class Image;
}

namespace marlow {

class RewardCardView : public engine::Component {
public:
    // Shows the reward: its icon (from the sprite store), its rarity's frame and "x" + its amount.
    virtual void SetData(const RewardData& reward);
    // Whether the card takes taps.
    void SetPointerInteractionEnabled(bool enabled);
    const RewardData& Data() const { return data_; }
    // The reward's picture (what flies to the bar).
    engine::ui::Image* imageItem() const;
    // The text the card shows under its picture.
    static std::string QuantityText(const RewardData& reward);

private:
    RewardData data_;
};

// Builds a card of this size under the parent.
void BuildRewardCard(engine::Node& root, float size);

} // namespace marlow
