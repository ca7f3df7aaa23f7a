/*
 * Fills, moves and scales one player card. Build lays out the panel, picture and texts, then adds
 * the component and hands it references to them; Awake afterwards records the card's position and
 * scale, which later moves and scalings start from. SetData repaints the card from a display
 * record and skips parts that are not set. A tap ends in OnEditProfileRequested, and the
 * subscriber decides what it opens.
 */
#include "campaign/matching/view/item_player_info_ui.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "campaign/matching/matching_player_module.h"
#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

constexpr glm::vec2 CardSize{400, 500};
constexpr float AvatarSize = 220;

using kit::Unkeyed;

} // namespace

// AnchoredX reports the position recorded here, so later moves along the row have to go through
// SetAnchoredX to keep it current. Build leaves editProfileButton unset, so on its cards the
// avatar becomes the button.
void ItemPlayerInfoUI::Awake() {
    _defaultScale = GetNode().LocalScale();
    _anchoredPosition = Rect().AnchoredPosition();
    if (editProfileButton) {
        editProfileButton->OnClick.Bind(*this, &ItemPlayerInfoUI::RequestEdit);
    } else if (avatar) {
        Node& node = avatar->GetNode();
        engine::ui::Button* button = node.Get<engine::ui::Button>();
        if (!button) button = &node.Add<engine::ui::Button>();
        button->OnClick.Bind(*this, &ItemPlayerInfoUI::RequestEdit);
    }
}

RectTransform& ItemPlayerInfoUI::Rect() const { return RectTransform::Of(GetNode()); }

void ItemPlayerInfoUI::SetData(const PlayerInfoDisplayData& data) {
    if (textName) textName->SetText(data.DisplayName);
    if (avatar) {
        if (!data.Avatar.empty()) avatar->Sprite = kit::Picture(data.Avatar, {AvatarSize, AvatarSize});
        // Without a picture path the image is switched off, since the previous profile's sprite
        // stays assigned.
        avatar->SetEnabled(!data.Avatar.empty());
    }
    if (textStarPoint) textStarPoint->SetText(engine::Format("<sprite name=Trophy> {0}", data.StarPoint));
    if (textRank) textRank->SetText(engine::Format("<sprite name=RangeAttack> {0}", static_cast<int>(data.Rank) + 1));
}

void ItemPlayerInfoUI::SetAnchoredX(float x) {
    const float largest = std::max(std::fabs(x), std::fabs(_anchoredPosition.x));
    // The tolerance grows with the coordinates: near x = 500 a move below 0.0005 is dropped. The
    // tiny floor keeps it above zero when both values are 0, so that case still returns early.
    const float tolerance = std::max(1e-6f * largest, 8 * std::numeric_limits<float>::denorm_min());
    if (std::fabs(x - _anchoredPosition.x) < tolerance) return;
    _anchoredPosition.x = x;
    Rect().SetAnchoredPosition(_anchoredPosition);
}

float ItemPlayerInfoUI::Width() const {
    // A size of 1 or less counts as not laid out yet, and the authored width stands in: 400 for a
    // card from Build.
    const float width = Rect().Size().x;
    return width > 1 ? width : Rect().SizeDelta().x;
}

// Relative to the scale recorded in Awake: with a default of 0.5, passing 1.2 gives 0.6, and
// passing 1 equals ResetLocalScale.
void ItemPlayerInfoUI::SetLocalScale(float uniformScale) { GetNode().SetLocalScale(_defaultScale * uniformScale); }

void ItemPlayerInfoUI::ResetLocalScale() { GetNode().SetLocalScale(_defaultScale); }

void ItemPlayerInfoUI::Build(Node& root) {
    RectTransform::Of(root).SetSizeDelta(CardSize);
    Node& card = kit::Panel(root, {.size = CardSize});
    card.SetName("Card");
    Node& well = kit::Well(card, {.at = kit::Top(28), .size = {AvatarSize + 36, AvatarSize + 36}});
    Image& picture = kit::Icon(well, "star", AvatarSize);
    picture.GetNode().SetName("Avatar");
    auto& name = Unkeyed(kit::Label(
        card, "", {.at = kit::Top(300), .width = CardSize.x - 40, .size = 42, .heavy = true, .shrink = true}));
    name.GetNode().SetName("Name");
    auto& stars = Unkeyed(kit::Label(card, "", {.at = kit::Bottom(40, -90), .width = 170, .size = 38, .heavy = true}));
    stars.GetNode().SetName("Stars");
    auto& rank = Unkeyed(kit::Label(card, "", {.at = kit::Bottom(40, 90), .width = 170, .size = 38, .heavy = true}));
    rank.GetNode().SetName("Rank");
    // Set before Awake runs, which happens once the whole card is built.
    auto& item = root.Add<ItemPlayerInfoUI>();
    item.avatar = engine::Ref<Image>(&picture);
    item.textName = engine::Ref<Label>(&name);
    item.textStarPoint = engine::Ref<Label>(&stars);
    item.textRank = engine::Ref<Label>(&rank);
}

} // namespace marlow
