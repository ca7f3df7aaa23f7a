/*
 * Fills a reward card with the frame colour, amount and picture that belong to a reward, and
 * builds the nodes such a card needs. BuildRewardCard puts the view on a "Card" node inside the
 * root, and SetData later finds the picture by the child name "Icon" under that node.
 */
#include "ui/popups/reward_card_view.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "items/config/item_config_manager.h"
#include "items/game_resource_type_display.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

namespace {

// A known item goes through its config, which may name a separate icon; any other code is looked
// up as the icon key itself.
std::string IconOf(const RewardData& reward) {
    const std::string code = reward.GetDisplayCode();
    if (const ItemConfig* config = ItemConfigManager::GetConfig(code)) return SpriteStoreConfig::GetItemIcon(config);
    return SpriteStoreConfig::GetItemIcon(code);
}

// The reward's own display rarity wins; None falls back to the item's base rarity.
Rarity RarityOf(const RewardData& reward) {
    const Rarity shown = reward.GetDisplayRarity();
    return shown != Rarity::None ? shown : ItemConfigManager::GetRarityBase(reward.GetDisplayCode());
}

} // namespace

std::string RewardCardView::QuantityText(const RewardData& reward) {
    // Whole amounts, halves to the even neighbour.
    const auto amount = int64_t(std::nearbyint(double(reward.RewardValue)));
    // The test follows the rounding: 0.5 becomes 0 and gives no text, 1.5 becomes 2 and gives
    // "x2".
    if (amount <= 0) return {};
    if (GameResourceTypeDisplay::IsGoldCode(reward.CodeReward))
        return "x" + GameResourceTypeDisplay::FormatAmount(GameResourceType::Coin, amount);
    return "x" + std::to_string(amount);
}

void RewardCardView::SetData(const RewardData& reward) {
    data_ = reward;
    engine::Node& frame = GetNode();
    kit::SetItemFrame(frame, kit::RarityStyle(RarityOf(reward)), {}, QuantityText(reward));
    engine::ui::Image* icon = imageItem();
    // Frame and amount are already set here, so a card without an icon node still shows both.
    if (!icon) return;
    const std::string picture = IconOf(reward);
    // An unknown picture switches the icon off, so a reused card does not keep showing the
    // previous reward's sprite.
    icon->GetNode().SetActive(!picture.empty());
    if (!picture.empty()) icon->Sprite = kit::Picture(picture, engine::ui::RectTransform::Of(icon->GetNode()).Size());
}

void RewardCardView::SetPointerInteractionEnabled(bool enabled) {
    if (auto* group = GetNode().Get<engine::ui::CanvasGroup>()) group->SetBlocksRaycasts(enabled);
    if (auto* tile = GetNode().Get<engine::ui::Image>()) tile->RaycastTarget = enabled;
}

engine::ui::Image* RewardCardView::imageItem() const {
    engine::Node* icon = GetNode().Find("Icon");
    return icon ? icon->Get<engine::ui::Image>() : nullptr;
}

void BuildRewardCard(engine::Node& root, float size) {
    // The root is what the card container lays out; the frame inside it is what pops in.
    engine::ui::RectTransform::Of(root).SetSizeDelta({size, size});
    engine::Node& frame = kit::ItemFrame(root, {.size = size});
    // This name sits on the frame, and the view is found there and not on the root.
    frame.SetName("Card");
    frame.Add<engine::ui::CanvasGroup>();
    frame.Add<RewardCardView>();
}

} // namespace marlow
