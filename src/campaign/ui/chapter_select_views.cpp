// The chapter list: a tall dialog with a scrolling column of chapter cards, the last chapter on top. A card is the
// chapter's theme icon beside its name and description, under a lock and a dark face while it is closed. The detail:
// the chapter's name and the player's level, its facts beside its theme icon, a row of weapon slots, three mission
// cards, the arrows to the neighbouring chapters, and Back and Play.
#include <string>

#include "campaign/ui/popup_chapter_select.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// Sizes are in the canvas's layout units. The positions further down are worked out by hand from
// these values, so a change here has to be followed through the builders.
constexpr glm::vec2 ListDialog{1000, 1640};
constexpr glm::vec2 CardSize{880, 300};
constexpr float ZoneIcon = 200;
constexpr int DecorationWindows = 4;
constexpr glm::vec2 DecorationWindow{26, 34};
// The lock text stops short of the decoration windows in the bottom corner.
constexpr float LockTextWidth = 420;
constexpr glm::vec2 DetailDialog{1020, 1760};
constexpr int WeaponSlotCount = 5;
constexpr float WeaponSlot = 150;
constexpr int MissionCardCount = 3;
constexpr const char* MissionCardTemplate = "HUD/Chapters/UI_ChapterMissionCard";

using kit::Unkeyed;

using kit::Picture;

// Builds the nodes of one card and stores references to them in UI_ChapterCard. The texts and the
// zone icon start empty; no chapter data is read here.
void BuildChapterCard(Node& root) {
    RectTransform::Of(root).SetSizeDelta(CardSize);
    // The size is given twice: once to the rect, and once as the preferred size that a layout
    // group reads, as the card is placed in a scrolling column.
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = CardSize.x;
    element.PreferredHeight = CardSize.y;
    auto& card = root.Add<UI_ChapterCard>();
    auto& background = root.Add<Image>();
    // Both faces are loaded up front and kept on the component, so a change of lock state only has
    // to swap the sprite. The card starts with the unlocked one.
    card.unlockedBackgroundSprite = kit::Picture("ui/chapters/card_unlocked.svg", {320, 160}, glm::vec4(40));
    card.lockedBackgroundSprite = kit::Picture("ui/chapters/card_locked.svg", {320, 160}, glm::vec4(40));
    background.Sprite = card.unlockedBackgroundSprite;
    background.Type = engine::ui::ImageType::Sliced;
    card.backgroundImage = engine::Ref<Image>(background);
    auto& button = root.Add<engine::ui::Button>();
    button.PressedScale = 0.97f;
    card.selectButton = engine::Ref<engine::ui::Button>(button);

    // A row of windows in the bottom corner, clear of the texts, lit in a pattern of the card's place in the list.
    Node& decorations = root.AddChild("Decorations");
    RectTransform::Of(decorations).Stretch();
    for (int i = 0; i < 8; ++i) {
        Node& variant = decorations.AddChild("Variant" + std::to_string(i));
        RectTransform::Of(variant).Stretch();
        for (int w = 0; w < DecorationWindows; ++w) {
            // The offsets from the right edge are 30, 66, 102 and 138, so the row reaches 138 + 26
            // = 164 units in, to x = 716 on the 880 wide card. The lock text ends at 290 + 420 =
            // 710, which leaves 6 units; more or wider windows would run into it.
            Image& light = Picture(variant, "Window", "", DecorationWindow,
                                   kit::BottomRight(30 + static_cast<float>(w) * (DecorationWindow.x + 10), 24));
            // One window in three is dark. Variant 0 darkens windows 0 and 3, variant 1 window 2,
            // variant 2 window 1, and variant 3 repeats variant 0.
            const bool lit = (i + w) % 3 != 0;
            light.Color = lit ? kit::Rgb(0xffc533, 0.55f) : kit::Rgb(0x1b1733, 0.35f);
        }
    }

    Node& well = kit::Well(root, {.at = kit::Left(30), .size = {ZoneIcon + 24, ZoneIcon + 24}});
    Image& icon = Picture(well, "ZoneIcon", "", {ZoneIcon, ZoneIcon}, kit::Centre());
    icon.PreserveAspect = true;
    card.zoneIconImage = engine::Ref<Image>(icon);
    // Moved ahead of ZoneIcon among the well's children although it is created later, so that it
    // lies behind the icon as a placeholder.
    Picture(well, "Unknown", "ui/chapters/unknown_area.svg", {ZoneIcon - 40, ZoneIcon - 40}, kit::Centre())
        .GetNode()
        .SetAsFirstSibling();

    // The well ends at 30 + 224 = 254, so the texts start 36 units to its right, and their 560
    // width stops 30 short of the card's right edge.
    auto& title = Unkeyed(kit::Label(root, "",
                                     {.at = kit::TopLeft(290, 34),
                                      .width = 560,
                                      .height = 70,
                                      .size = 50,
                                      .align = kit::Align::Left,
                                      .heavy = true}));
    title.GetNode().SetName("TitleText");
    card.titleText = engine::Ref<Label>(title);
    auto& content = Unkeyed(kit::Body(
        root, {.at = kit::TopLeft(290, 110), .width = 560, .height = 120, .size = 32, .align = kit::Align::Left}));
    content.GetNode().SetName("ContentText");
    card.contentText = engine::Ref<Label>(content);

    Node& lock = root.AddChild("LockGroup");
    RectTransform::Of(lock).Stretch();
    auto& shade = lock.Add<Image>();
    shade.Sprite = kit::Picture(kit::art::Panel, {128, 128}, glm::vec4(44));
    shade.Type = engine::ui::ImageType::Sliced;
    shade.Color = kit::Rgb(0x1b1733, 0.45f);
    // The shade covers the whole card. It and the lock icon are left out of hit testing, so
    // pointer hits reach the card beneath them.
    shade.RaycastTarget = false;
    kit::Icon(lock, "lock", 84, kit::TopRight(30, 24)).RaycastTarget = false;
    card.lockGroup = engine::Ref<Node>(lock);
    // Added to the card's root and not to LockGroup, so hiding the group alone does not hide this
    // text.
    auto& lockText = Unkeyed(kit::Label(root, "",
                                        {.at = kit::BottomLeft(290, 26),
                                         .width = LockTextWidth,
                                         .height = 64,
                                         .size = 32,
                                         .color = kit::Rgb(0xffc533),
                                         .align = kit::Align::Left,
                                         .heavy = true}));
    lockText.GetNode().SetName("LockText");
    card.lockText = engine::Ref<Label>(lockText);

    Node& dot = root.AddChild("Noti");
    // Negative offsets push the badge 10 units out past the card's corner.
    kit::TopRight(-10, -10).Apply(RectTransform::Of(dot), {56, 56});
    kit::AddBadge(dot).SetMark(true);
    card.notiIcon = engine::Ref<Node>(dot);
    card.decorationVariantRoot = engine::Ref<Node>(decorations);
}

// Builds the dialog with an empty column; the cards come from the separate template registered
// under CardTemplatePath and belong in cardContainer.
void BuildPopupChapterSelect(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupChapterSelect>();
    Node& frame = kit::Dialog(root, {.title = "chapter_select_title", .size = ListDialog});
    // The frame may have no close button, in which case the popup's reference stays unset.
    if (engine::ui::Button* close = kit::CloseButtonOf(frame))
        popup.closeButton = engine::Ref<engine::ui::Button>(*close);
    Node& well = kit::Well(frame, {.at = kit::Fill(glm::vec4(36, 44, 36, 130)), .size = {0, 0}});
    // The column is exactly as wide as a card, so a change of CardSize.x carries over to it.
    kit::ScrollColumnHandle cards = kit::ScrollColumn(
        well, {.inset = glm::vec4(12), .width = CardSize.x, .spacing = 24, .padding = {0, 0, 20, 20}});
    popup.scrollView = engine::Ref<engine::ui::ScrollView>(*cards.Scroll);
    popup.cardContainer = engine::Ref<Node>(*cards.Content);
}

// The slot is 50 units taller than its square frame, which leaves room for the label at the
// bottom. The label is 20 wider than the slot; with the row's gap of 22, neighbouring labels stay
// 2 units apart.
void BuildWeaponSlot(Node& row, int index) {
    Node& node = row.AddChild("WeaponSlot" + std::to_string(index));
    RectTransform::Of(node).SetSizeDelta({WeaponSlot, WeaponSlot + 50});
    auto& element = node.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = WeaponSlot;
    element.PreferredHeight = WeaponSlot + 50;
    auto& slot = node.Add<UI_ChapterWeaponSlot>();
    Node& frame = kit::ItemFrame(node, {.at = kit::Top(0), .size = WeaponSlot, .style = kit::Blue});
    Image& icon = Picture(frame, "Icon", "", {WeaponSlot - 40, WeaponSlot - 40}, kit::Centre());
    icon.PreserveAspect = true;
    slot.icon = engine::Ref<Image>(icon);
    // Refers to the same node as icon, so the picture's rect can be changed without looking it up.
    slot.iconRect = engine::Ref<RectTransform>(RectTransform::Of(icon.GetNode()));
    auto& label =
        Unkeyed(kit::Label(node, "", {.at = kit::Bottom(0), .width = WeaponSlot + 20, .size = 28, .heavy = true}));
    slot.label = engine::Ref<Label>(label);
}

// The contents come from mission_card_views, and this component only keeps the returned parts.
void BuildChapterMissionCard(Node& root) {
    auto& card = root.Add<UI_ChapterMissionCard>();
    card.parts = mission_card_views::Build(root);
    auto& element = root.Add<engine::ui::LayoutElement>();
    // The qualified CardSize is the mission card's; the plain name would take the chapter card's
    // size from this file.
    element.PreferredWidth = mission_card_views::CardSize.x;
    element.PreferredHeight = mission_card_views::CardSize.y;
}

// Lays out the detail popup from top to bottom at fixed offsets and hands the popup references to
// the parts it fills or listens to.
void BuildPopupChapterDetail(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupChapterDetail>();
    // Made without a close button and with an empty title; the popup has its own Back button and
    // its own title label, placed below.
    Node& frame = kit::Dialog(root, {.title = "", .size = DetailDialog, .closable = false});
    auto& title =
        Unkeyed(kit::Label(frame, "", {.at = kit::Top(40), .width = 700, .height = 150, .size = 56, .heavy = true}));
    title.GetNode().SetName("TitleText");
    popup.titleText = engine::Ref<Label>(title);
    // Each arrow ends 40 + 112 = 152 units from its side. The title, 700 wide and centred in 1020,
    // starts at 160, so 8 units stay free on both sides.
    auto previous = kit::IconButton(frame, "arrow_left", kit::Blue, 112, kit::TopLeft(40, 60));
    previous.GetNode().SetName("PrevZoneButton");
    popup.prevZoneButton = engine::Ref<engine::ui::Button>(previous.Get());
    auto next = kit::IconButton(frame, "arrow_right", kit::Blue, 112, kit::TopRight(40, 60));
    next.GetNode().SetName("NextZoneButton");
    popup.nextZoneButton = engine::Ref<engine::ui::Button>(next.Get());

    // The blocks below follow one another by hand: icon and facts take 220 to 520, the weapon
    // heading is at 545, its row takes 600 to 800, and the mission heading is at 815. A taller
    // block means moving all those after it.
    Node& iconWell = kit::Well(frame, {.at = kit::TopLeft(60, 220), .size = {300, 300}});
    Image& icon = Picture(iconWell, "ZoneIcon", "", {260, 260}, kit::Centre());
    icon.PreserveAspect = true;
    popup.zoneIconImage = engine::Ref<Image>(icon);
    auto& content = Unkeyed(kit::Body(
        frame, {.at = kit::TopLeft(400, 220), .width = 560, .height = 300, .size = 38, .align = kit::Align::Left}));
    content.GetNode().SetName("ContentText");
    popup.contentText = engine::Ref<Label>(content);

    kit::Title(frame, "chapter_detail_weapons", {.at = kit::Top(545), .width = 700, .size = 40});
    // Five slots of 150 with four gaps of 22 take 838 units, which fits the 1020 wide dialog.
    Node& weapons = kit::Row(frame, {.at = kit::Top(600), .gap = 22});
    weapons.SetName("WeaponSlots");
    for (int i = 0; i < WeaponSlotCount; ++i)
        BuildWeaponSlot(weapons, i);
    popup.weaponSlotsRoot = engine::Ref<Node>(weapons);

    kit::Title(frame, "chapter_detail_missions", {.at = kit::Top(815), .width = 700, .size = 40});
    Node& missions = kit::Column(frame, {.at = kit::Top(870), .gap = 16});
    missions.SetName("MissionCards");
    for (int i = 0; i < MissionCardCount; ++i) {
        // Goes through the template registry instead of calling the builder, so the mission card's
        // template must be registered before this popup is built.
        Node* card = root.GetWorld().Instantiate(MissionCardTemplate, &missions);
        // A card that cannot be made or lacks the component is left out, so zoneMissionCards may
        // hold fewer than MissionCardCount entries.
        if (card && card->Get<UI_ChapterMissionCard>())
            popup.zoneMissionCards.emplace_back(card->Get<UI_ChapterMissionCard>());
    }

    // The two buttons and their gap take 340 + 60 + 400 = 800 units of the dialog's width.
    Node& buttons = kit::Row(frame, {.at = kit::Bottom(50), .gap = 60});
    auto back = kit::Button(buttons, "chapter_detail_back", kit::Blue, {.size = {340, 140}});
    back.GetNode().SetName("BackButton");
    popup.backButton = engine::Ref<engine::ui::Button>(back.Get());
    auto play = kit::Button(buttons, "home_play", kit::Yellow, {.size = {400, 150}});
    play.GetNode().SetName("PlayButton");
    popup.playButton = engine::Ref<engine::ui::Button>(play.Get());
}

void Register(std::string path, engine::TemplateBuilder builder) {
    // The first registration of a path stays: a second call changes nothing, and a template
    // already registered elsewhere under the same path is kept.
    if (!engine::World::HasTemplate(path)) engine::World::RegisterTemplate(path, std::move(builder));
}

} // namespace

// Has to run before either popup or a chapter card is instantiated. The popup paths are the HUD
// template folder followed by the popup's HudName, so renaming a HudName moves its template as
// well.
void RegisterChapterSelectViews() {
    Register(PopupChapterSelect::CardTemplatePath, BuildChapterCard);
    Register(MissionCardTemplate, BuildChapterMissionCard);
    Register(std::string(BaseManagerHUD::TemplateFolder) + PopupChapterSelect::HudName, BuildPopupChapterSelect);
    Register(std::string(BaseManagerHUD::TemplateFolder) + PopupChapterDetail::HudName, BuildPopupChapterDetail);
}

} // namespace marlow
