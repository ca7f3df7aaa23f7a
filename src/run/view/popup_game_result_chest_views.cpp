/*
 * Builds the hidden container for the two milestones and hands it to the popup with its win and
 * lose heights. The texts, marks and icon are not passed on: the popup's binding finds them by
 * name, so the names given here must match those it looks up.
 */
#include "run/view/popup_game_result_chest_views.h"

#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "run/view/popup_game_result.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

constexpr glm::vec2 ContainerSize{820, 420};
constexpr float LoseHeight = 240;
constexpr float MarkSize = 64;
constexpr float ChestIconSize = 150;

// Both marks sit at the same spot because the presentation shows one of them and hides the other.
engine::ui::Label& Condition(engine::Node& container, std::string_view name, std::string_view key, float inset) {
    auto& text = kit::Title(container, key, {.at = kit::Top(inset, -40), .width = 600, .size = 40});
    text.GetNode().SetName(std::string(name));
    kit::Icon(text.GetNode(), "check", MarkSize, kit::Right(-80)).GetNode().SetName("Tick");
    kit::Icon(text.GetNode(), "close", MarkSize, kit::Right(-80)).GetNode().SetName("Fail");
    return text;
}

} // namespace

void BuildGameResultChestContainer(engine::Node& parent, PopupGameResult& popup) {
    engine::Node& container = kit::Well(parent, {.at = kit::Centre(), .size = ContainerSize});
    container.SetName("ChestRewardContainer");
    Condition(container, "TextLootAllRoom", "result_chest_loot_all_rooms", 30);
    Condition(container, "TextDefeatOtherPlayer", "result_chest_defeat_rival", 120);
    engine::Node& icon = container.AddChild("RewardIcon");
    auto& rect = engine::ui::RectTransform::Of(icon);
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetSizeDelta({ChestIconSize, ChestIconSize});
    // Left of the middle by 80, which leaves room on the right for the second icon the popup
    // copies from this one.
    rect.SetAnchoredPosition({-80, 110});
    auto& image = icon.Add<engine::ui::Image>();
    image.PreserveAspect = true;
    image.RaycastTarget = false;
    popup.chestRewardContainer = engine::Ref<engine::ui::RectTransform>(&engine::ui::RectTransform::Of(container));
    popup.chestRewardContainerWinHeight = ContainerSize.y;
    popup.chestRewardContainerLoseHeight = LoseHeight;
    // Built in full first, then hidden; TryShowChestRewardContainer switches it on.
    container.SetActive(false);
}

} // namespace marlow
