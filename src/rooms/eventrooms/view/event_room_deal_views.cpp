// The templates of the event rooms' yes-or-no popups: the trade-off (a power-up card for a share of maximum HP) and
// the weapon store (two weapons, one up and one down). Both are framed dialogs with Decline on the left and Accept
// on the right, and no close control: the visit ends with an answer.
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
#include "rooms/cards/view/cards_views.h"
#include "rooms/eventrooms/tradeoff/view/popup_trade_off_deal.h"
#include "rooms/eventrooms/weaponstore/view/popup_custom_weapon.h"
#include "ui/kit/kit.h"
#include "ui/widgets/panel_item_layout.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// The height holds the whole stack: cost text from 150 to 260, card from 290 to 870, offer text
// from 900 to 1050, and the buttons in the last 198 units. Changing one size means checking the
// offsets below it.
constexpr glm::vec2 TradeOffDialogSize{920, 1400};
// The slots need 400 + 40 + 400 = 840 of the 960 width. They run from 280 to 800, and the buttons
// begin at 1040 - 198 = 842.
constexpr glm::vec2 WeaponDialogSize{960, 1040};
// As the level-up pick's cards.
constexpr glm::vec2 SkillCardSize{316, 580};
constexpr glm::vec2 WeaponSlotSize{400, 520};
constexpr float WeaponIconSize = 260;
constexpr float TextWidth = 800;
// Two buttons and their gap take 340 + 48 + 340 = 728, which fits both dialogs.
constexpr glm::vec2 AnswerButtonSize{340, 128};

// Shared start of both templates: the root fills its parent, gets a canvas group, and carries the
// popup component, which is returned so that the builder can fill in its references.
template <class Hud>
Hud& HudRoot(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    return root.Add<Hud>();
}

// Decline (red) and Accept (green), side by side at the foot of the dialog.
void AnswerButtons(Node& dialog, EventRoomDealPopup& popup, std::string_view declineKey, std::string_view acceptKey) {
    Node& row = kit::Row(dialog, {.at = kit::Bottom(70), .gap = 48});
    row.SetName("Answers");
    // Added first because the row places its children in order, which puts Decline on the left.
    auto decline = kit::Button(row, declineKey, kit::Red, {.size = AnswerButtonSize});
    decline.GetNode().SetName("Decline");
    auto accept = kit::Button(row, acceptKey, kit::Green, {.size = AnswerButtonSize});
    accept.GetNode().SetName("Accept");
    // EventRoomDealPopup::Awake attaches the click handlers through these two references and skips
    // one that is unset, so both must be filled here.
    popup.declineButton = engine::Ref<engine::ui::Button>(&decline.Get());
    popup.acceptButton = engine::Ref<engine::ui::Button>(&accept.Get());
    engine::ui::Button* pressable[] = {&decline.Get(), &accept.Get()};
    UI_ClickScale::EnsureOn(pressable);
}

void BuildPopupTradeOffDeal(Node& root) {
    auto& popup = HudRoot<PopupTradeOffDeal>(root);
    // Not closable, so the dialog offers no way out that would bypass the answer and leave the
    // caller waiting.
    Node& dialog = kit::Dialog(root, {.title = "event_tradeoff_title", .size = TradeOffDialogSize, .closable = false});
    dialog.SetName("Dialog");

    // The text starts empty; RefreshUi writes it once the deal's cost is known.
    auto& cost = kit::Label(dialog, "", {.at = kit::Top(150), .width = TextWidth, .height = 110, .size = 44});
    cost.GetNode().SetName("Cost");
    popup.costDescriptionText = engine::Ref<Label>(&cost);

    // The effect's back part draws here, behind the card.
    Node& fxLayer = dialog.AddChild("CardFxLayer");
    // The layer covers the whole dialog, so the effect may spread beyond the card's edges.
    RectTransform::Of(fxLayer).Stretch();
    popup.cardFxLayer = engine::Ref<RectTransform>(&RectTransform::Of(fxLayer));

    // Added after CardFxLayer on purpose: later siblings draw on top, which keeps the card in
    // front of the effect's back part.
    Node& row = dialog.AddChild("SkillCardPanel");
    kit::Top(290).Apply(RectTransform::Of(row), SkillCardSize);
    popup.skillCardPanel = engine::Ref<PanelItem_Layout>(&row.Add<PanelItem_Layout>());
    Node& content = row.AddChild("GridLayout");
    RectTransform::Of(content).Stretch();
    auto& line = content.Add<engine::ui::HorizontalLayoutGroup>();
    line.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    // The group neither resizes nor stretches its children, so the spawned card keeps its own size
    // and is only centred.
    line.SetChildControl(false, false);
    line.SetChildForceExpand(false, false);
    // No card is built here and skillCard stays unset, so the popup spawns one from this path into
    // the panel on each refresh that has an offer.
    popup.cardRoguelikePrefab = CardRoguelikeTemplatePath;
    popup.cardIntroFxEpic = CardIntroFxEpicTemplatePath;
    popup.cardIntroFxLegendary = CardIntroFxLegendaryTemplatePath;

    auto& offer = kit::Label(dialog, "", {.at = kit::Top(900), .width = TextWidth, .height = 150, .size = 40});
    // Found by its name when the popup wakes.
    offer.GetNode().SetName("Description");

    AnswerButtons(dialog, popup, "event_tradeoff_decline", "event_tradeoff_accept");
}

// Builds one weapon panel and returns references to its picture, name and delta line. The picture
// and both texts start empty, for the popup to fill.
PopupCustomWeapon::WeaponSlotUi WeaponSlot(Node& parent, std::string_view name) {
    Node& slot = kit::Well(parent, {.size = WeaponSlotSize});
    slot.SetName(std::string(name));
    PopupCustomWeapon::WeaponSlotUi ui;
    Node& icon = slot.AddChild("Weapon");
    kit::Top(40).Apply(RectTransform::Of(icon), {WeaponIconSize, WeaponIconSize});
    auto& image = icon.Add<Image>();
    // Weapons differ in shape, so the picture is fitted inside the 260 square without being
    // distorted.
    image.PreserveAspect = true;
    // The picture is decoration and must not catch pointer input.
    image.RaycastTarget = false;
    ui.weaponImage = engine::Ref<Image>(&image);
    auto& label =
        kit::Label(slot, "", {.at = kit::Top(320), .width = WeaponSlotSize.x - 40, .size = 48, .heavy = true});
    label.GetNode().SetName("Name");
    ui.nameText = engine::Ref<Label>(&label);
    // Anchored to the bottom while the name hangs from the top, so the two lines keep apart within
    // the slot's 520 height. Both are 400 - 40 = 360 wide.
    auto& delta = kit::Label(slot, "", {.at = kit::Bottom(50), .width = WeaponSlotSize.x - 40, .size = 40});
    delta.GetNode().SetName("Delta");
    ui.deltaText = engine::Ref<Label>(&delta);
    return ui;
}

void BuildPopupCustomWeapon(Node& root) {
    auto& popup = HudRoot<PopupCustomWeapon>(root);
    Node& dialog = kit::Dialog(root, {.title = "event_weaponstore_title", .size = WeaponDialogSize, .closable = false});
    dialog.SetName("Dialog");
    kit::Body(
        dialog,
        {.at = kit::Top(140), .width = TextWidth, .height = 110, .key = "event_weaponstore_hint", .color = kit::Muted});
    Node& slots = kit::Row(dialog, {.at = kit::Top(280), .gap = 40});
    slots.SetName("Slots");
    // The slots join the row in this order, A on the left and B on the right.
    popup.slotA = WeaponSlot(slots, "SlotA");
    popup.slotB = WeaponSlot(slots, "SlotB");
    AnswerButtons(dialog, popup, "event_weaponstore_decline", "event_weaponstore_accept");
}

} // namespace

// Ties each template path to its builder. This has to run before either popup is instantiated by
// its path; RegisterEventRoomViews calls it along with its own registrations.
void RegisterEventRoomDealViews() {
    engine::World::RegisterTemplate(PopupTradeOffDeal::TemplatePath, BuildPopupTradeOffDeal);
    engine::World::RegisterTemplate(PopupCustomWeapon::TemplatePath, BuildPopupCustomWeapon);
}

} // namespace marlow
