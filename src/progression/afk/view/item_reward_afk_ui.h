// One reward cell: a gear card with the amount under it. The idle-reward popups and the run's result list use it.
#pragma once

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "items/reward_data.h"

namespace engine::ui {
class Label;
}

namespace marlow {

class UI_InventoryGearCard;
struct AfkRollConfig;

class ItemRewardAFKUI : public engine::Component {
public:
    engine::Ref<UI_InventoryGearCard> inventoryGearCard;
    engine::Ref<engine::ui::Label> textValue;

    // A quantity of 0 or less hides the cell unless allowZeroQuantity is set.
    void SetData(const RewardData& reward, bool allowZeroQuantity);
    void SetValueText(const std::string& text);
    void SetClickEnabled(bool enabled);
    // A roll's look (its icon and tier) without an amount; hidden for a roll with nothing to preview.
    void SetRollPreview(const AfkRollConfig* rollConfig);

    static RewardData ApplyAfkDisplayOverride(const RewardData& reward, const std::string& displayIconId,
                                              int displayTier);
    static RewardData BuildDisplayIconPreview(const std::string& displayIconId, int displayTier);
    // The roll's icon when it names one, else the first pool entry that gives a reward.
    static std::optional<RewardData> BuildRollPreviewReward(const AfkRollConfig* rollConfig);

protected:
    void Awake() override;
};

} // namespace marlow
