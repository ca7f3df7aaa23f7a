/*
 * Wraps the UI kit's builders so that the offer screens make their nodes with the same names and
 * settings. Nodes are found by name later: AmountLabel makes the "Amount" node, and ShowAmount
 * looks it up to fill or hide it when a reward is bound.
 */
#include "offers/view/offer_view_parts.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "items/game_resource_type_display.h"
#include "items/view/ui_card_item.h"
#include "progression/afk/view/item_reward_afk_ui.h"
#include "ui/kit/widgets.h"

namespace marlow::offer_views {

using engine::Node;
using engine::ui::RectTransform;

Node& Child(Node& parent, std::string_view name, kit::At at, glm::vec2 size) {
    Node& child = parent.AddChild(std::string(name));
    at.Apply(RectTransform::Of(child), size);
    return child;
}

engine::ui::Image& Picture(Node& parent, std::string_view name, std::string_view path, glm::vec2 size, kit::At at) {
    engine::ui::Image& image = kit::Picture(parent, name, path, size, at);
    image.PreserveAspect = true;
    return image;
}

void SetPicture(engine::ui::Image& image, std::string_view path) {
    // An empty path changes nothing: the image keeps the sprite it already had.
    if (path.empty()) return;
    // The picture is asked for at the rect's SizeDelta, so the rect must have its size before this
    // call.
    image.Sprite = kit::Picture(path, RectTransform::Of(image.GetNode()).SizeDelta());
}

engine::ui::Label& Text(Node& parent, std::string_view name, float size, kit::At at, glm::vec2 box, bool heavy) {
    auto& label = kit::Label(parent, "", {.at = at, .width = box.x, .height = box.y, .size = size, .heavy = heavy});
    label.GetNode().SetName(std::string(name));
    return label;
}

UI_InventoryGearCard& RewardCard(Node& parent, std::string_view name, float size, kit::At at) {
    Node& holder = Child(parent, name, at, {size, size});
    return BuildInventoryGearCard(holder, size);
}

// Places scale with the card. For a card of 170 the label is 119 wide and its centre is 20.4 to
// the right, so its right edge lies at 79.9, just inside the card's half width of 85.
engine::ui::Label& AmountLabel(Node& cell, float cardSize) {
    auto& label = kit::Label(cell, "",
                             {.at = kit::Centre(cardSize * 0.12f, -cardSize * 0.33f),
                              .width = cardSize * 0.7f,
                              .size = 34,
                              .align = kit::Align::Right,
                              .heavy = true});
    label.GetNode().SetName("Amount");
    return label;
}

void ShowAmount(Node& cell, const RewardData* reward) {
    Node* node = cell.Find("Amount");
    auto* label = node ? node->Get<engine::ui::Label>() : nullptr;
    if (!label) return;
    // Rounds to the nearest whole number, with halves going to the even one by default: 1.4 gives
    // 1 and is hidden, 2.5 gives 2 and shows "x2". A null reward counts as 0.
    const int amount = reward ? static_cast<int>(std::nearbyint(reward->RewardValue)) : 0;
    const bool shown = reward && amount > 1 && !GameResourceTypeDisplay::IsGoldCode(reward->CodeReward);
    // Set on every call, so a cell bound again to another reward shows or hides its label
    // correctly.
    node->SetActive(shown);
    if (shown) label->SetText("x" + std::to_string(amount));
}

void BuildRewardPreviewCell(Node& root) {
    // With a card of 150 the cell is 170 x 206; the card and the 48 high label take 198, which
    // leaves 8 between them.
    RectTransform::Of(root).SetSizeDelta({PreviewCardSize + 20, PreviewCardSize + 56});
    auto& cell = root.Add<ItemRewardAFKUI>();
    cell.inventoryGearCard = Keep(RewardCard(root, "GearCard", PreviewCardSize, kit::Top(0)));
    cell.textValue = Keep(Text(root, "Amount", 34, kit::Bottom(0), {PreviewCardSize + 20, 48}, true));
}

engine::ui::Button& TapArea(Node& parent, std::string_view name) {
    Node& area = parent.AddChild(std::string(name));
    RectTransform::Of(area).Stretch();
    auto& image = area.Add<engine::ui::Image>();
    // The image gives the button a surface over the whole parent; its alpha is close to zero so
    // that it is not seen.
    image.Color = {1, 1, 1, 0.001f};
    return area.Add<engine::ui::Button>();
}

} // namespace marlow::offer_views
