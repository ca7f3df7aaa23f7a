// The templates of the event rooms' card popups: the merchant, the gift and the free skill. Each dims the map and
// shows a title, a line of text and a row of cards; none has a close control: the visit ends with a choice.
#include "rooms/eventrooms/view/event_room_views.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "rooms/cards/view/cards_views.h"
#include "rooms/eventrooms/freeskill/view/popup_event_free_skill.h"
#include "rooms/eventrooms/gift/view/popup_select_gift_item.h"
#include "rooms/eventrooms/merchant/view/popup_merchant_item_boost.h"
#include "rooms/eventrooms/merchant/view/ui_card_merchant_item_boost.h"
#include "ui/kit/kit.h"
#include "ui/widgets/panel_item_layout.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

constexpr const char* MerchantCardPath = "HUD/EventRooms/CardMerchantItemBoost";
// As the level-up pick's cards, so the two popups read alike.
constexpr glm::vec2 SkillCardSize{316, 580};
constexpr glm::vec2 MerchantCardSize{300, 420};
constexpr float CardGap = 26;
// The picture is centred on the card's window (the dark well at the top of its frame), a little larger than it, so a
// tall item stands out of it alike above and below and a long one lies across its middle.
constexpr float MerchantIconSize = 180;
constexpr float MerchantWindowCentre = 96;
constexpr float ColumnGap = 28;
constexpr float TextWidth = 900;
// The fly target sits over the run screen's bag button, bottom right.
constexpr glm::vec2 FlyTargetAt{-180, 200};
// The gift's card ends the flight this small, as if it went into the bag.
constexpr float GiftFlyEndScale = 0.25f;

template <class Hud>
Hud& HudRoot(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    return root.Add<Hud>();
}

// A centred row of cards that the popup fills.
PanelItem_Layout& CardRow(Node& column, glm::vec2 cardSize) {
    Node& row = column.AddChild("PanelItem");
    kit::Centre().Apply(RectTransform::Of(row), {3 * cardSize.x + 2 * CardGap, cardSize.y});
    auto& layout = row.Add<PanelItem_Layout>();
    Node& grid = row.AddChild("GridLayout");
    RectTransform::Of(grid).Stretch();
    auto& line = grid.Add<engine::ui::HorizontalLayoutGroup>();
    line.SetSpacing(CardGap);
    line.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    line.SetChildControl(false, false);
    line.SetChildForceExpand(false, false);
    return layout;
}

void BuildPopupEventFreeSkill(Node& root) {
    auto& popup = HudRoot<PopupEventFreeSkill>(root);
    kit::Dim(root);
    Node& column = kit::Column(root, {.gap = ColumnGap});
    column.SetName("Content");
    kit::Title(column, "event_freeskill_title", {.width = TextWidth, .size = 84});
    kit::Body(column, {.width = TextWidth, .height = 60, .key = "event_freeskill_hint", .color = kit::Muted});
    popup.PanelItem = engine::Ref<PanelItem_Layout>(&CardRow(column, SkillCardSize));
    auto& count = kit::Label(column, "", {.width = TextWidth, .size = 34});
    count.GetNode().SetName("SelectionCount");
    popup.selectionCountText = engine::Ref<Label>(&count);
    popup.cardRoguelikePrefab = CardRoguelikeTemplatePath;
}

void BuildMerchantCard(Node& root) {
    RectTransform::Of(root).SetSizeDelta(MerchantCardSize);
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = MerchantCardSize.x;
    element.PreferredHeight = MerchantCardSize.y;
    auto& card = root.Add<UI_CardMerchantItemBoost>();
    auto& frame = root.Add<Image>();
    frame.Sprite = kit::Picture("ui/cards/card_yellow.svg", MerchantCardSize);
    frame.RaycastTarget = true;
    auto& button = root.Add<engine::ui::Button>();
    card.button = engine::Ref<engine::ui::Button>(&button);
    engine::ui::Button* pressable[] = {&button};
    UI_ClickScale::EnsureOn(pressable);

    Node& icon = root.AddChild("Icon");
    kit::Top(MerchantWindowCentre - MerchantIconSize / 2)
        .Apply(RectTransform::Of(icon), {MerchantIconSize, MerchantIconSize});
    auto& iconImage = icon.Add<Image>();
    iconImage.PreserveAspect = true;
    iconImage.RaycastTarget = false;
    card.iconImage = engine::Ref<Image>(&iconImage);

    auto& name = kit::Label(
        root, "", {.at = kit::Bottom(40), .width = MerchantCardSize.x - 40, .height = 100, .size = 38, .heavy = true});
    name.GetNode().SetName("Name");
    card.nameText = engine::Ref<Label>(&name);
}

// Over the cards while the chosen one flies: the others fade back under a filter, and a copy of the chosen card flies
// on a layer of its own to the target by the run screen's bag button, which is returned.
template <class Popup>
Node& BuildCardFlyLayers(Node& root, Popup& popup) {
    Node& filter = root.AddChild("PickedCardFilter");
    RectTransform::Of(filter).Stretch();
    auto& shade = filter.Add<Image>();
    shade.Sprite = kit::Picture(kit::art::Dim, {64, 64});
    shade.Color = glm::vec4(kit::Ink.r, kit::Ink.g, kit::Ink.b, 0.6f);
    filter.SetActive(false);
    popup.pickedCardFilter = engine::Ref<Node>(filter);

    Node& layer = root.AddChild("CardFlyLayer");
    RectTransform::Of(layer).Stretch();
    popup.cardFlyLayer = engine::Ref<RectTransform>(&RectTransform::Of(layer));

    Node& target = root.AddChild("FlyTarget");
    kit::BottomRight(FlyTargetAt.x, FlyTargetAt.y).Apply(RectTransform::Of(target), {10, 10});
    popup.flyTarget = engine::Ref<RectTransform>(&RectTransform::Of(target));
    return target;
}

void BuildPopupMerchantItemBoost(Node& root) {
    auto& popup = HudRoot<PopupMerchantItemBoost>(root);
    kit::Dim(root);
    Node& column = kit::Column(root, {.gap = ColumnGap});
    column.SetName("Content");
    kit::Title(column, "event_merchant_title", {.width = TextWidth, .size = 84});
    auto& description =
        kit::Label(column, Loc::Get("event_merchant_desc"), {.width = TextWidth, .height = 110, .color = kit::Muted});
    description.GetNode().SetName("Description");
    popup.descriptionText = engine::Ref<Label>(&description);
    popup.panelItem = engine::Ref<PanelItem_Layout>(&CardRow(column, MerchantCardSize));
    popup.cardPrefab = MerchantCardPath;

    BuildCardFlyLayers(root, popup);
}

void BuildPopupSelectGiftItem(Node& root) {
    auto& popup = HudRoot<PopupSelectGiftItem>(root);
    kit::Dim(root);
    Node& column = kit::Column(root, {.gap = ColumnGap});
    column.SetName("Content");
    kit::Title(column, "event_gift_title", {.width = TextWidth, .size = 84});
    kit::Body(column, {.width = TextWidth, .height = 110, .key = "event_gift_hint", .color = kit::Muted});
    popup.panelItem = engine::Ref<PanelItem_Layout>(&CardRow(column, MerchantCardSize));
    popup.cardPrefab = MerchantCardPath;

    // Into the bag: the card shrinks onto the run screen's bag button.
    BuildCardFlyLayers(root, popup).SetLocalScale(glm::vec3(GiftFlyEndScale));
}

} // namespace

void RegisterEventRoomViews() {
    RegisterEventRoomDealViews();
    engine::World::RegisterTemplate(PopupSelectGiftItem::TemplatePath, BuildPopupSelectGiftItem);
    engine::World::RegisterTemplate(PopupEventFreeSkill::TemplatePath, BuildPopupEventFreeSkill);
    engine::World::RegisterTemplate(PopupMerchantItemBoost::TemplatePath, BuildPopupMerchantItemBoost);
    engine::World::RegisterTemplate(MerchantCardPath, BuildMerchantCard);
}

} // namespace marlow
