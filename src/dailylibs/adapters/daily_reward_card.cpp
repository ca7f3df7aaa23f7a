/*
 * Has the module bridge draw the reward card, then adjusts the quantity label for amounts that
 * round above one and are not gold.
 */
#include "dailylibs/adapters/daily_reward_card.h"

#include <cmath>

#include "engine/scene/node.h"
#include "items/game_resource_type_display.h"
#include "items/reward_data.h"
#include "items/view/ui_card_item.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

bool DailyRewardCard::Bind(engine::Node* view, const RewardData* reward, double quantity, std::string_view frameKey,
                           std::string_view iconId) {
    // The line below dereferences the reward, so it relies on the bridge returning false for a
    // null one.
    if (!MWModuleBridge::BindRewardCard(view, reward, quantity, frameKey, iconId)) return false;
    // A single chest or piece of gear needs no count.
    if (std::nearbyint(quantity) <= 1 || GameResourceTypeDisplay::IsGoldCode(reward->CodeReward)) return true;
    if (auto* card = view->GetInChildren<UI_InventoryGearCard>(true)) card->ShowRewardQuantityLabel(false);
    return true;
}

} // namespace marlow
