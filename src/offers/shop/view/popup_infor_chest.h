// The drop rates of a chest: one section per rarity tier, in display order, with the tier's total percentage and
// every item of it with its own percentage, and a footer note. A tap on the dim closes it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"
#include "offers/chests/chest_config.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Label;
}

namespace marlow {

class UI_CardItem;

// One item of a drop-rate section: its card and its percentage.
class UI_CardItem_Rate : public engine::Component {
public:
    engine::Ref<UI_CardItem> visualItem;
    engine::Ref<engine::ui::Label> ratePercentText;

    // The card is filled from the reward itself, so a coin or blueprint entry shows its own picture and amount.
    void SetData(const RewardData& reward, float ratePercent);
};

class PopupInforChest : public BaseHUD, public engine::input::PointerClickHandler {
public:
    static constexpr const char* HudName = "PopupInforChest";

    std::string prefabCardItemRate; // a UI_CardItem_Rate template
    std::string prefabLayout;       // a PanelItem_Layout template (a drop-rate section)
    engine::Ref<engine::Node> contentContainer;
    engine::Ref<engine::ui::Label> footerNote;
    // The dim behind the dialog: a tap on it closes the popup.
    engine::Ref<engine::Node> backdrop;

    void SetData(const std::string& chestId);
    const std::string& ChestId() const { return _chestId; }
    void OnPointerClick(engine::input::PointerEvent& event) override;

private:
    void AddItemByTier(const std::string& tierKey, const std::vector<RateItem>& rateItems);

    std::string _chestId;
};

} // namespace marlow
