// The templates of the level-up card pick: the popup with its row of cards and the reroll and "get all" buttons,
// the power-up card, its tier star, the four rarity intro effects; and the learned-skills popup with its group
// header, grid, slot and tooltip.
#include "rooms/cards/view/cards_views.h"
#include "rooms/cards/view/card_intro_fx_preview.h"

#include <string>

#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "items/rarity_set_up.h"
#include "rooms/cards/view/popup_roguelike.h"
#include "rooms/cards/view/popup_skills_learned.h"
#include "rooms/cards/view/ui_card_intro_fx.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "ui/kit/kit.h"
#include "ui/widgets/panel_item_layout.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// The card and intro effect paths are shared constants because the preview bench instantiates the
// same templates. The star and skill paths below are spelt out here, and the builders reach those
// templates through them.
constexpr const char* CardPath = CardRoguelikeTemplatePath;
constexpr const char* StarPath = "HUD/Roguelike/StarSlot";
constexpr const char* IntroFxCommonPath = CardIntroFxCommonTemplatePath;
constexpr const char* IntroFxRarePath = CardIntroFxRareTemplatePath;
constexpr const char* IntroFxEpicPath = CardIntroFxEpicTemplatePath;
constexpr const char* IntroFxLegendaryPath = CardIntroFxLegendaryTemplatePath;
constexpr const char* SkillHeaderPath = "HUD/SkillsLearned/GroupHeader";
constexpr const char* SkillGridPath = "HUD/SkillsLearned/Grid";
constexpr const char* SkillSlotPath = "HUD/SkillsLearned/Slot";

constexpr glm::vec2 CardSize{316, 580};
constexpr const char* CardFrame = "ui/cards/card_grey.svg";
constexpr float CardGap = 26;
constexpr float CardIconSize = 150;
constexpr float StarSize = 44;
// The text band of a card: from under its stars to just above its bottom edge.
constexpr float CardTextTop = 262;
// The band is 580 - 262 - 24 = 294 high. The name and the gap take 50 + 16 of it, which leaves 228
// for the description.
constexpr float CardTextBottom = 24;
constexpr float CardTextGap = 16;
constexpr float CardNameHeight = 50;
constexpr glm::vec2 AdButtonSize{400, 156};
constexpr float AdIconSize = 64;

using kit::Unkeyed;

// The common start of both popups: the root fills its parent and gets a canvas group, then the
// popup component, which is returned for the builder to wire up.
template <class Hud>
Hud& HudRoot(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    return root.Add<Hud>();
}

// The size is that of the picture, not of the node, whose rect the caller sets: the tooltip's pill
// draws a 96 x 48 picture over 190 x 56. A border switches to slicing, so that the corners keep
// their shape when stretched. Raycasts are turned off, so a picture meant to take taps has to turn
// them on again.
Image& Picture(Node& node, std::string_view path, glm::vec2 size, glm::vec4 border = glm::vec4(0)) {
    auto& image = node.Add<Image>();
    image.Sprite = kit::Picture(path, size, border);
    if (border != glm::vec4(0)) image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
    return image;
}

// ---- a star of a tier row

void BuildStarSlot(Node& root) {
    // Both pictures fill the same square, one over the other. The slot component gets the two
    // nodes so that it can show one and hide the other.
    RectTransform::Of(root).SetSizeDelta({StarSize, StarSize});
    auto& slot = root.Add<UI_RoguelikeStarSlot>();
    Node& on = root.AddChild("On");
    RectTransform::Of(on).Stretch();
    Picture(on, kit::art::Icon("star"), {StarSize, StarSize});
    Node& off = root.AddChild("Off");
    RectTransform::Of(off).Stretch();
    Picture(off, "ui/cards/star_off.svg", {StarSize, StarSize});
    slot.starOn = engine::Ref<Node>(on);
    slot.starOff = engine::Ref<Node>(off);
}

// Makes the star that a row's other stars are modelled on. The container is set first, so the
// caller has its row even when the template cannot be made and null is returned. A size of 0 keeps
// the template's own 44.
UI_RoguelikeStarSlot* GetStar(Node& row, engine::Ref<RectTransform>& container, float size = 0) {
    container = engine::Ref<RectTransform>(&RectTransform::Of(row));
    Node* star = row.GetWorld().Instantiate(StarPath, &row);
    if (!star) return nullptr;
    if (size > 0) RectTransform::Of(*star).SetSizeDelta({size, size});
    return star->Get<UI_RoguelikeStarSlot>();
}

Node& StarRow(Node& parent, kit::At at, float width) {
    Node& row = parent.AddChild("Stars");
    at.Apply(RectTransform::Of(row), {width, StarSize});
    auto& layout = row.Add<engine::ui::HorizontalLayoutGroup>();
    layout.SetSpacing(4);
    layout.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    // Control and expansion are both off, so the group only places the stars and leaves their
    // sizes as GetStar set them. Few stars stay together in the middle instead of spreading over
    // the width.
    layout.SetChildControl(false, false);
    layout.SetChildForceExpand(false, false);
    return row;
}

// ---- the card

void BuildCard(Node& root) {
    // The size is given twice: as the rect itself, and as the preferred size for a layout group
    // that controls its children.
    RectTransform::Of(root).SetSizeDelta(CardSize);
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = CardSize.x;
    element.PreferredHeight = CardSize.y;
    auto& card = root.Add<UI_CardRoguelike>();
    auto& button = root.Add<engine::ui::Button>();
    card.button = engine::Ref<engine::ui::Button>(&button);

    // All that is seen of the card hangs under this node, not under the root. The root belongs to
    // the layout group that places the cards, while the drop moves and scales the pivot; animating
    // the root would set the two against each other.
    Node& pivot = root.AddChild("Pivol");
    RectTransform::Of(pivot).Stretch();
    card.pivol = engine::Ref<RectTransform>(&RectTransform::Of(pivot));
    card.pivolCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(&pivot.Add<engine::ui::CanvasGroup>());

    Node& frame = pivot.AddChild("ImageBG");
    RectTransform::Of(frame).Stretch();
    // The frame is stretched over the card, which is taller than the frame's own shape.
    auto& background = frame.Add<Image>();
    // The frame takes the raycasts for the button on the root, as it covers the whole card. The
    // icon, made by Picture, lets them through.
    background.Sprite = kit::StretchedPicture(CardFrame, CardSize);
    background.RaycastTarget = true;
    card.ImageBG = engine::Ref<Image>(&background);

    Node& icon = pivot.AddChild("Icon");
    // From the top down, the icon takes 40 to 190 and the stars 206 to 250, and the text band
    // starts at 262. A change to one of these sizes has to keep the three apart.
    kit::Top(40).Apply(RectTransform::Of(icon), {CardIconSize, CardIconSize});
    auto& iconImage = Picture(icon, kit::art::Icon("skills"), {CardIconSize, CardIconSize});
    iconImage.PreserveAspect = true;
    card.iconImage = engine::Ref<Image>(&iconImage);

    // The row is 256 wide. Five stars of 40 with gaps of 4 take 216; a sixth would need 260 and
    // run over.
    card.starTemplate = engine::Ref<UI_RoguelikeStarSlot>(
        GetStar(StarRow(pivot, kit::Top(206), CardSize.x - 60), card.starContainer, 40));

    // The name over the description; a card without a name (one that needs a weapon, whose description opens with
    // that weapon's name) gives the whole band to its description.
    Node& text = pivot.AddChild("Text");
    RectTransform::Of(text).Stretch({18, CardTextBottom, 18, CardTextTop});
    auto& column = text.Add<engine::ui::VerticalLayoutGroup>();
    column.SetSpacing(CardTextGap);
    // The column sets the children's heights from their layout elements, and with vertical
    // expansion off the name stays at its own height instead of sharing the spare room.
    column.SetChildControl(true, true);
    column.SetChildForceExpand(true, false);
    auto& name = kit::Label(text, "", {.width = CardSize.x - 36, .height = CardNameHeight, .size = 36, .heavy = true});
    name.GetNode().SetName("Name");
    auto& nameRow = name.GetNode().Add<engine::ui::LayoutElement>();
    nameRow.MinHeight = nameRow.PreferredHeight = CardNameHeight;
    card.nameText = engine::Ref<Label>(Unkeyed(&name));
    auto& description = kit::Label(text, "", {.width = CardSize.x - 44, .height = 228, .size = 30});
    description.GetNode().SetName("Description");
    auto& descriptionRow = description.GetNode().Add<engine::ui::LayoutElement>();
    // With no height of its own and the only flexible share, the description takes what the name
    // leaves: 294 - 50 - 16 = 228, or all 294 when the name is hidden.
    descriptionRow.MinHeight = descriptionRow.PreferredHeight = 0;
    descriptionRow.FlexibleHeight = 1;
    card.descriptionText = engine::Ref<Label>(Unkeyed(&description));
}

// ---- the intro effects: a warm glow, two ray fans, a bloom, a rim flash, two rings and the card-shaped flash

struct FxLook {
    // Only the colour counts; FxGraphic replaces the alpha with 0.
    glm::vec4 Tint;
    float Scale; // how far the back glow reaches around the card
    bool Rays;
    bool SecondRing;
};

// Centres the graphic and makes it fully transparent, so a newly made effect shows nothing until
// its alpha is raised.
Image& FxGraphic(Image& image, glm::vec2 size, glm::vec4 tint) {
    kit::Centre().Apply(RectTransform::Of(image.GetNode()), size);
    image.Color = tint;
    image.Color.a = 0;
    return image;
}

Image& FxGraphic(Node& parent, const char* name, std::string_view path, glm::vec2 size, glm::vec4 tint,
                 glm::vec4 border = glm::vec4(0)) {
    return FxGraphic(Picture(parent.AddChild(name), path, size, border), size, tint);
}

// The bloom and the ray fans reach further for each rarer card: drawn at a size for each rarity, they are kept only
// while a card shows them, not in the atlas for good.
Image& ReachingFxGraphic(Node& parent, const char* name, std::string_view path, glm::vec2 size, glm::vec4 tint) {
    // Built without Picture, which would fetch the sprite the usual way, so raycasts have to be
    // turned off here as well.
    auto& image = parent.AddChild(name).Add<Image>();
    image.Sprite = engine::render::PictureStore::Main().GetOwnTexture(std::string(path), size);
    image.RaycastTarget = false;
    return FxGraphic(image, size, tint);
}

// Builds one effect in two halves, Back and Front, so that the glow, rays and rings can be put
// behind the cards while the flash and the rim stay over them. Parts that a look leaves out keep
// empty references, which the effect component has to allow for.
void BuildIntroFx(Node& root, Rarity rarity, const FxLook& look) {
    RectTransform::Of(root).Stretch();
    auto& fx = root.Add<UI_CardIntroFX>();
    fx.rarity = rarity;

    Node& back = root.AddChild("Back");
    RectTransform::Of(back).Stretch();
    fx.backRoot = engine::Ref<RectTransform>(&RectTransform::Of(back));
    // Scales with the card's height. Epic gives 580 x 1.15 = 667, so its bloom is about 867 across
    // and its ray fans about 1000 and 800; Common gives 522 and a bloom of about 679.
    const float reach = CardSize.y * look.Scale;
    fx.bloom = engine::Ref<engine::ui::Graphic>(
        &ReachingFxGraphic(back, "Bloom", "effects/cards/glow.svg", {reach * 1.3f, reach * 1.3f}, look.Tint));
    if (look.Rays) {
        fx.raysA = engine::Ref<engine::ui::Graphic>(
            &ReachingFxGraphic(back, "RaysA", "effects/cards/rays.svg", {reach * 1.5f, reach * 1.5f}, look.Tint));
        fx.raysB = engine::Ref<engine::ui::Graphic>(
            &ReachingFxGraphic(back, "RaysB", "effects/cards/rays.svg", {reach * 1.2f, reach * 1.2f}, kit::White));
    }
    // This glow has the same size for all rarities, as it follows the card's shape and not the
    // reach.
    fx.cardGlow = engine::Ref<engine::ui::Graphic>(
        &FxGraphic(back, "CardGlow", "effects/cards/glow.svg", {CardSize.x * 1.5f, CardSize.y * 1.35f}, look.Tint));
    fx.ring = engine::Ref<engine::ui::Graphic>(
        &FxGraphic(back, "Ring", "effects/cards/ring.svg", {CardSize.x, CardSize.x}, look.Tint));
    if (look.SecondRing)
        fx.ring2 = engine::Ref<engine::ui::Graphic>(
            &FxGraphic(back, "Ring2", "effects/cards/ring.svg", {CardSize.x, CardSize.x}, kit::White));

    Node& front = root.AddChild("Front");
    RectTransform::Of(front).Stretch();
    fx.frontRoot = engine::Ref<RectTransform>(&RectTransform::Of(front));
    // Shaped as the card it flashes over: its frame stretched over it (each card gives its own as the intro plays).
    auto& flash = FxGraphic(front.AddChild("Flash").Add<Image>(), CardSize, kit::White);
    flash.Sprite = kit::StretchedPicture(CardFrame, CardSize);
    // The flash covers the whole card, so it must not catch the taps meant for the frame beneath
    // it.
    flash.RaycastTarget = false;
    flash.Color = glm::vec4(1, 1, 1, 0);
    fx.flash = engine::Ref<Image>(&flash);
    fx.rim = engine::Ref<engine::ui::Graphic>(&FxGraphic(front, "Rim", "effects/cards/rim.svg", CardSize, look.Tint));
    // Without ray fans there is nothing to turn.
    if (!look.Rays) fx.raysSpin = 0;
}

// ---- the popup

constexpr float PopupColumnGap = 28;

// Makes one of the two ad buttons and gathers the parts that the popup changes later. The caption
// is made with the text 3 so that the button has a count label at all.
PopupRoguelike::AdsButton AdButton(Node& parent, const char* name, std::string_view key, kit::Style style) {
    auto handle = kit::Button(parent, key, style, {.size = AdButtonSize, .caption = "3"});
    Node& node = handle.GetNode();
    node.SetName(name);
    PopupRoguelike::AdsButton view;
    view.button = engine::Ref<engine::ui::Button>(&handle.Get());
    view.captionText = engine::Ref<Label>(Unkeyed(handle.Text()));
    // The count label is found by its node's name. If no such node exists, countText stays empty
    // and the button is still usable.
    if (Node* count = node.Find("Caption")) view.countText = engine::Ref<Label>(Unkeyed(count->Get<Label>()));
    // The negative offsets let the icon hang over the button's top-left corner.
    auto& ad = kit::Icon(node, "ad", AdIconSize, kit::TopLeft(-10, -14));
    ad.GetNode().SetName("AdIcon");
    view.adIcon = engine::Ref<Node>(ad.GetNode());
    auto& badge = kit::AddBadge(node);
    badge.SetMark(true);
    view.badge = engine::Ref<RectTransform>(&RectTransform::Of(badge.GetNode()));
    return view;
}

void BuildPopupRoguelike(Node& root) {
    auto& popup = HudRoot<PopupRoguelike>(root);
    kit::Dim(root);
    Node& panel = root.AddChild("Panel");
    RectTransform::Of(panel).Stretch();
    popup._panelRect = engine::Ref<RectTransform>(&RectTransform::Of(panel));

    // Added before the column with the cards, so that the glows moved into it are drawn behind
    // them.
    Node& fxLayer = panel.AddChild("CardFxLayer");
    RectTransform::Of(fxLayer).Stretch();
    popup.cardFxLayer = engine::Ref<RectTransform>(&RectTransform::Of(fxLayer));

    // Title, hint, cards and the ad buttons stand in one column centred on the screen, so that the cards move to
    // the middle whenever the buttons are hidden.
    Node& column = kit::Column(panel, {.gap = PopupColumnGap});
    column.SetName("Content");
    kit::Title(column, "roguelike_pick_title", {.width = 900, .size = 84});
    kit::Body(column, {.width = 900, .height = 60, .key = "roguelike_pick_hint", .color = kit::Muted});

    Node& row = column.AddChild("PanelItem");
    // Room for three cards: 3 x 316 + 2 x 26 = 1000 wide, and one card high.
    kit::Centre().Apply(RectTransform::Of(row), {3 * CardSize.x + 2 * CardGap, CardSize.y});
    auto& layout = row.Add<PanelItem_Layout>();
    popup.PanelItem = engine::Ref<PanelItem_Layout>(&layout);
    Node& grid = row.AddChild("GridLayout");
    RectTransform::Of(grid).Stretch();
    auto& line = grid.Add<engine::ui::HorizontalLayoutGroup>();
    line.SetSpacing(CardGap);
    // Cards keep their own size, and fewer than three stand centred in the same row instead of at
    // its left end.
    line.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    line.SetChildControl(false, false);
    line.SetChildForceExpand(false, false);

    Node& buttons = kit::Row(column, {.gap = 48});
    buttons.SetName("AdsButtons");
    popup.adsButtonsRoot = engine::Ref<Node>(buttons);
    popup.rerollButton = AdButton(buttons, "Reroll", "roguelike_reroll", kit::Blue);
    popup.getAllButton = AdButton(buttons, "GetAll", "roguelike_get_all", kit::Green);
    engine::ui::Button* pressable[] = {popup.rerollButton.button.Get(), popup.getAllButton.button.Get()};
    UI_ClickScale::EnsureOn(pressable);

    // The popup gets template paths, not finished cards, and makes the cards and effects it needs
    // when it is shown. The templates under these paths must be registered by then.
    popup.cardRoguelikePrefab = CardPath;
    popup.cardIntroFxCommon = IntroFxCommonPath;
    popup.cardIntroFxRare = IntroFxRarePath;
    popup.cardIntroFxEpic = IntroFxEpicPath;
    popup.cardIntroFxLegendary = IntroFxLegendaryPath;
}

// ---- the learned skills

constexpr glm::vec2 SkillsDialogSize{960, 1500};
// Room for the list's empty-state line, or one row of slots under its group header.
constexpr float SkillsDialogMinHeight = 560;
constexpr float SlotSize = 150;
constexpr float SlotGap = 20;
// Five slots take 5 x 150 + 4 x 20 = 830, which fits the 840 of the list (960 - 120). A sixth
// column would need 1000.
constexpr int SlotColumns = 5;
constexpr glm::vec2 BubbleSize{540, 260};
constexpr glm::vec2 TailSize{56, 40};

void BuildSkillHeader(Node& root) {
    // The same 840 as the grid and the scroll column, so that a header lines up with the slots
    // under it.
    RectTransform::Of(root).SetSizeDelta({SkillsDialogSize.x - 120, 64});
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = SkillsDialogSize.x - 120;
    element.PreferredHeight = 64;
    kit::Label(root, "",
               {.at = kit::Fill(glm::vec4(8, 0, 8, 0)), .size = 38, .align = kit::Align::Left, .heavy = true});
}

void BuildSkillGrid(Node& root) {
    RectTransform::Of(root).SetSizeDelta({SkillsDialogSize.x - 120, SlotSize});
    auto& grid = root.Add<engine::ui::GridLayoutGroup>();
    grid.SetCellSize({SlotSize, SlotSize});
    grid.SetSpacing({SlotGap, SlotGap});
    // The column count is fixed, so a group grows downwards: a sixth slot opens a second row, and
    // the cells then take 150 + 20 + 150 = 320 in height.
    grid.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount, SlotColumns);
}

void BuildSkillSlot(Node& root) {
    RectTransform::Of(root).SetSizeDelta({SlotSize, SlotSize});
    auto& slot = root.Add<UI_SkillLearnedSlot>();
    auto& background = Picture(root, "ui/frame_grey.svg", {160, 160}, glm::vec4(40));
    // Picture turned this off, but the slot's button sits on this same node and needs the
    // background to receive its taps.
    background.RaycastTarget = true;
    slot.rarityBG = engine::Ref<Image>(&background);
    static constexpr std::pair<Rarity, const char*> Frames[] = {
        {Rarity::Common, "grey"}, {Rarity::Uncommon, "green"},   {Rarity::Rare, "blue"},
        {Rarity::Epic, "purple"}, {Rarity::Legendary, "yellow"}, {Rarity::Mythical, "red"}};
    // The frames are made with the same size and border as the background above, so the slot can
    // swap its sprite by rarity while the sliced drawing stays right. A rarity not listed in the
    // table gets no entry.
    for (auto [rarity, colour] : Frames)
        slot.rarityCards[rarity] = kit::Picture(std::string("ui/frame_") + colour + ".svg", {160, 160}, glm::vec4(40));
    Node& icon = root.AddChild("Icon");
    kit::Centre(0, 12).Apply(RectTransform::Of(icon), {SlotSize - 48, SlotSize - 48});
    auto& iconImage = Picture(icon, kit::art::Icon("skills"), {SlotSize - 48, SlotSize - 48});
    iconImage.PreserveAspect = true;
    slot.iconImage = engine::Ref<Image>(&iconImage);
    // The stars are smaller here because the row is only 150 wide: four of 34 with gaps of 4 take
    // 148.
    slot.starTemplate =
        engine::Ref<UI_RoguelikeStarSlot>(GetStar(StarRow(root, kit::Bottom(-10), SlotSize), slot.starContainer, 34));
    slot.button = engine::Ref<engine::ui::Button>(&root.Add<engine::ui::Button>());
}

void BuildTooltip(Node& panel, PopupSkillsLearned& popup) {
    // The area fills the panel, so tail and bubble share one space that reaches beyond the
    // dialog's edges.
    Node& area = panel.AddChild("TooltipArea");
    RectTransform::Of(area).Stretch();
    auto& tooltip = area.Add<UI_SkillLearnedTooltip>();
    popup.tooltip = engine::Ref<UI_SkillLearnedTooltip>(&tooltip);
    tooltip.bubbleWidth = BubbleSize.x;

    Node& tail = area.AddChild("Tail");
    // Tail and bubble are placed with the same arguments but for their size, so equal positions
    // mean the same point for both.
    RectTransform::Of(tail).Place({0, 0}, {0, 0}, TailSize, {0.5f, 0});
    Picture(tail, "ui/cards/tooltip_tail.svg", TailSize);
    tooltip.tail = engine::Ref<RectTransform>(&RectTransform::Of(tail));

    Node& bubble = area.AddChild("Bubble");
    RectTransform::Of(bubble).Place({0, 0}, {0, 0}, BubbleSize, {0.5f, 0});
    Picture(bubble, kit::art::Panel, {128, 128}, glm::vec4(44));
    tooltip.bubble = engine::Ref<RectTransform>(&RectTransform::Of(bubble));

    Node& pill = bubble.AddChild("RarityPill");
    kit::TopLeft(28, 24).Apply(RectTransform::Of(pill), {190, 56});
    auto& pillImage = Picture(pill, "ui/bar_fill_white.svg", {96, 48}, glm::vec4(20, 18, 20, 18));
    tooltip.rarityPill = engine::Ref<Image>(&pillImage);
    auto& rarity = kit::Label(pill, "", {.width = 170, .size = 30, .heavy = true});
    tooltip.rarityText = engine::Ref<Label>(Unkeyed(&rarity));
    tooltip.starTemplate = engine::Ref<UI_RoguelikeStarSlot>(
        GetStar(StarRow(bubble, kit::TopRight(28, 30), 240), tooltip.starContainer, 40));
    // The pill ends 24 + 56 = 80 below the bubble's top, and the text starts at 96. That leaves
    // 260 - 96 - 24 = 140 for the description at the bubble's built height.
    auto& description =
        kit::Label(bubble, "", {.at = kit::Fill(glm::vec4(28, 24, 28, 96)), .size = 32, .align = kit::Align::Left});
    tooltip.descriptionText = engine::Ref<Label>(Unkeyed(&description));
}

void BuildPopupSkillsLearned(Node& root) {
    auto& popup = HudRoot<PopupSkillsLearned>(root);
    auto& dim = kit::Dim(root);
    // The dimmed backdrop doubles as a button, so that the popup can react to a tap beside the
    // dialog. At a pressed scale of 1 the full-screen picture does not shrink under the finger,
    // which would bare the screen's edges.
    auto& scrim = dim.GetNode().Add<engine::ui::Button>();
    scrim.PressedScale = 1;
    popup.scrimButton = engine::Ref<engine::ui::Button>(&scrim);
    // The safe area fits the screen-sized panel; the dialog keeps its own size inside it.
    Node& safe = root.AddChild("Panel");
    RectTransform::Of(safe).Stretch();
    popup._panelRect = engine::Ref<RectTransform>(&RectTransform::Of(safe));
    // The dialog's own dim is off because the root already has one, which is also the button for
    // taps outside.
    Node& frame = kit::Dialog(safe, {.title = "skills_learned_title", .size = SkillsDialogSize, .dim = false});
    popup.panel = engine::Ref<RectTransform>(&RectTransform::Of(frame));
    // A dialog without a close button leaves the reference empty.
    if (auto* close = kit::CloseButtonOf(frame)) popup.closeButton = engine::Ref<engine::ui::Button>(close);

    auto& count = kit::Label(frame, "", {.at = kit::Top(120), .width = 800, .size = 36, .color = kit::Muted});
    popup.countText = engine::Ref<Label>(Unkeyed(&count));

    Node& well = kit::Well(frame, {.at = kit::Fill(glm::vec4(40, 48, 40, 190)), .size = {0, 0}});
    kit::ScrollColumnHandle skills = kit::ScrollColumn(well, {.inset = glm::vec4(20),
                                                              .width = SkillsDialogSize.x - 120,
                                                              .spacing = 14,
                                                              .padding = {0, 0, 10, 30},
                                                              .catchDrags = false});
    popup.scrollRect = engine::Ref<engine::ui::ScrollView>(skills.Scroll);
    Node& content = *skills.Content;
    popup.content = engine::Ref<RectTransform>(&RectTransform::Of(content));

    auto& empty =
        kit::Label(well, "", {.at = kit::Centre(), .width = 700, .height = 200, .size = 38, .color = kit::Muted});
    // The line gets its words by key instead of fixed text. It hangs under the well, not under the
    // scrolled content, so it keeps its place in the middle whatever the list holds.
    empty.GetNode().Add<kit::TextKey>().Key = "skills_learned_empty";
    empty.GetNode().SetName("EmptyState");
    popup.emptyState = engine::Ref<Node>(empty.GetNode());

    // The templates live under the content, hidden; each showing copies them.
    Node* header = popup.GetWorld().Instantiate(SkillHeaderPath, &content);
    Node* grid = popup.GetWorld().Instantiate(SkillGridPath, &content);
    Node* slot = popup.GetWorld().Instantiate(SkillSlotPath, &content);
    // Each of the three may be null when its template cannot be made. The test comes before
    // RectTransform::Of, which needs a real node; the popup then gets an empty reference.
    popup.groupHeaderTemplate = engine::Ref<RectTransform>(header ? &RectTransform::Of(*header) : nullptr);
    popup.gridTemplate =
        engine::Ref<engine::ui::GridLayoutGroup>(grid ? grid->Get<engine::ui::GridLayoutGroup>() : nullptr);
    popup.slotTemplate = engine::Ref<UI_SkillLearnedSlot>(slot ? slot->Get<UI_SkillLearnedSlot>() : nullptr);
    // The dialog is built at its greatest height, 1500; these two limits give the popup the range
    // it may fit the dialog to, from 560 up.
    popup.panelMinHeight = SkillsDialogMinHeight;
    popup.panelMaxHeight = SkillsDialogSize.y;
    // Over the dialog, in the safe area; the popup fits the area under the list's top edge.
    BuildTooltip(safe, popup);
}

} // namespace

// The popup's path stands for the whole set: once it is registered, a further call returns at
// once. Were that path registered elsewhere first, none of the templates below would be.
void RegisterCardViews() {
    const std::string popupPath = PopupRoguelike::TemplatePath;
    if (engine::World::HasTemplate(popupPath)) return;
    engine::World::RegisterTemplate(StarPath, BuildStarSlot);
    engine::World::RegisterTemplate(CardPath, BuildCard);
    // The effect builders run whenever a template is instantiated, long after this function has
    // returned, so each lambda keeps its own copy of its colour.
    const glm::vec4 grey = kit::Rgb(0xdfe4ef), blue = kit::Rgb(0x7cc4ff), purple = kit::Rgb(0xcf9bff),
                    gold = kit::Rgb(0xffd86b);
    // Rarer looks add to the plainer ones: Common has neither rays nor a second ring, Rare has the
    // rays, Epic and Legendary have both. The scale grows from 0.9 to 1.3 along the way.
    engine::World::RegisterTemplate(
        IntroFxCommonPath, [grey](Node& root) { BuildIntroFx(root, Rarity::Common, {grey, 0.9f, false, false}); });
    engine::World::RegisterTemplate(
        IntroFxRarePath, [blue](Node& root) { BuildIntroFx(root, Rarity::Rare, {blue, 1.0f, true, false}); });
    engine::World::RegisterTemplate(
        IntroFxEpicPath, [purple](Node& root) { BuildIntroFx(root, Rarity::Epic, {purple, 1.15f, true, true}); });
    engine::World::RegisterTemplate(
        IntroFxLegendaryPath, [gold](Node& root) { BuildIntroFx(root, Rarity::Legendary, {gold, 1.3f, true, true}); });
    // Building the popup for the learned skills instantiates the header, grid and slot templates,
    // and the slot the star. Registering only stores the builders, so the order here is free as
    // long as all are in place before the first popup is made.
    engine::World::RegisterTemplate(popupPath, BuildPopupRoguelike);
    engine::World::RegisterTemplate(SkillHeaderPath, BuildSkillHeader);
    engine::World::RegisterTemplate(SkillGridPath, BuildSkillGrid);
    engine::World::RegisterTemplate(SkillSlotPath, BuildSkillSlot);
    engine::World::RegisterTemplate(PopupSkillsLearned::TemplatePath, BuildPopupSkillsLearned);
    RegisterCardIntroFXPreview();
}

} // namespace marlow
