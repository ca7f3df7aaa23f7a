// The talents screen: under the resource bar and the title, a well holding the talent tree, highest level on top.
// Each row has the primary talent on the left and the secondary on the right, joined to the row below by lines that
// fill as talents are bought, and a centre spine numbered by level; a milestone group starts with a pill on the
// spine. The detail panel opens beside the selected slot; a round button scrolls back to the next level to buy.
#include "progression/talents/view/talents_views.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "progression/talents/view/hud_talents.h"
#include "progression/talents/view/talent_detail_panel.h"
#include "progression/talents/view/talent_dual_row_item.h"
#include "progression/talents/view/talent_selection_controller.h"
#include "progression/talents/view/talent_slot_icon_view.h"
#include "progression/talents/view/talents_scroller.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/view/resource_bar_view.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/home_sky.h"
#include "ui/kit/kit.h"
#include "ui/kit/screen_fill.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// Builds the talents screen as a node tree in code and registers the builders as templates.
// BuildHUDTalents lays out the backdrop and top bar, then BuildList adds the list, the marker, the
// detail panel and the components that drive them. Rows are not built here directly: the scroller
// receives BuildTalentRow as its row template. Each builder creates its nodes first and then hands
// references to the component that shows, hides or fills them later. Children are drawn in the
// order they are added, so the order of the calls is also the layering.
constexpr const char* ModifierBarPath = "HUD/Talents/ModifierBar_Stat";
constexpr const char* ArtFolder = "ui/talents/";
// Keeps clear of the bottom tab bar, which is drawn over the tab screens.
constexpr float TabBarHeight = 196;
// Leaves 20 units under the title ribbon, which starts at 140 and is 140 high.
constexpr float ListTop = 300;
constexpr float ListMargin = 28;
// The margin comes off both sides: a design 1080 wide would give a list of 1024.
constexpr float ListWidth = kit::DesignSize.x - 2 * ListMargin;

// Shared with the scroller, because a connecting line is one row long and must reach the slot of
// the row below.
constexpr float RowHeight = TalentsScroller::DualRowHeight;
constexpr float SlotBox = 176;   // the slot's tap area and selection frame
constexpr float SlotFrame = 150; // the drawn frame
constexpr float SlotIcon = 100;
constexpr float ReadyMark = 60;
constexpr float SpineWidth = 26;
// Narrower than the 26 of the track, so 7 units of dark edge stay visible on either side of the
// fill.
constexpr float SpineFillWidth = 12;
constexpr float LevelDot = 72;
constexpr float LineWidth = 24;
// Half the line's width, which leaves a dark edge of 6 units on both sides.
constexpr float LineFillWidth = 12;
constexpr float SeparatorHeight = 10;
constexpr glm::vec2 SeparatorPill{120, 64};
constexpr glm::vec2 MarkerSize{980, 188};
constexpr float MarkerAlpha = 0.7f;
constexpr glm::vec2 PanelSize{560, 340};
constexpr float ModifierBarHeight = 80;
// The panel's column right of its icon: the title and the buffs.
constexpr float PanelColumnLeft = 172;
// The column starts at 172, which is the icon well's 24 + 128 plus a gap of 20. It ends at 172 +
// 364 = 536, leaving a margin of 24 in the 560 wide panel.
constexpr float PanelColumnWidth = 364;
constexpr float JumpButtonSize = 128;

const glm::vec4 PrimaryFill = kit::Rgb(0xffc533);
const glm::vec4 SecondaryFill = kit::Rgb(0xb56cff);
const glm::vec4 Reached = kit::Rgb(0xffc533);
const glm::vec4 Unreached = kit::Rgb(0x747c99);

// Turns a short name into an asset path: "icons/Health" becomes "ui/talents/icons/Health.svg".
std::string Art(std::string_view name) { return std::string(ArtFolder) + std::string(name) + ".svg"; }

using kit::Unkeyed;

// A flat coloured rectangle for spines and lines. It takes no raycasts, so presses go through it
// to whatever lies beneath.
Image& Colour(Node& parent, std::string name, glm::vec4 color) {
    Node& node = parent.AddChild(std::move(name));
    auto& image = node.Add<Image>();
    image.Color = color;
    image.RaycastTarget = false;
    return image;
}

using kit::Picture;

// ---- a row

TalentSlotIconView& BuildSlot(Node& row, std::string name, float anchorX) {
    Node& node = row.AddChild(std::move(name));
    // Anchored to a fraction of the row's width and to its middle, so the slots keep their columns
    // if the row is wider or narrower.
    RectTransform::Of(node).Place({anchorX, 0.5f}, {0, 0}, {SlotBox, SlotBox});
    auto& slot = node.Add<TalentSlotIconView>();

    // The pictures hang under the button's node, not beside it, so they belong to what the button
    // scales when pressed.
    Node& press = node.AddChild("Button");
    RectTransform::Of(press).Stretch();
    auto& face = press.Add<Image>();
    face.Color = glm::vec4(0); // the tap area; the frame draws the slot
    auto& button = press.Add<engine::ui::Button>();
    button.PressedScale = 0.94f;

    Image& frame = Picture(press, "Frame", Art("slot_locked"), {SlotFrame, SlotFrame}, kit::Centre());
    Image& icon = Picture(press, "Icon", Art("icons/Health"), {SlotIcon, SlotIcon}, kit::Centre(0, 4));
    icon.PreserveAspect = true;
    Image& selection = Picture(press, "SelectionFrame", Art("slot_selected"), {SlotBox, SlotBox}, kit::Centre());
    selection.GetNode().SetActive(false);
    // The inset works out as 88 - 75 - 12 = 1 from the corner of the tap area, which puts the mark
    // 12 units outside the corner of the drawn frame.
    Image& ready = Picture(press, "ReadyIndicator", Art("ready_mark"), {ReadyMark, ReadyMark},
                           kit::TopRight(SlotBox / 2 - SlotFrame / 2 - 12, SlotBox / 2 - SlotFrame / 2 - 12));
    ready.GetNode().SetActive(false);
    Node& anchor = press.AddChild("TutAnchor");
    // As large as the drawn frame, not the wider tap area, so a tutorial pointer fits what the
    // player sees.
    kit::Centre().Apply(RectTransform::Of(anchor), {SlotFrame, SlotFrame});

    slot.button = engine::Ref<engine::ui::Button>(button);
    slot.frameImage = engine::Ref<Image>(frame);
    slot.iconImage = engine::Ref<Image>(icon);
    // The locked frame the slot starts with is also its unbought look, so it is taken from the
    // image and not loaded again.
    slot.frameUnpurchasedSprite = frame.Sprite;
    slot.framePrimaryPurchasedSprite = kit::Picture(Art("slot_primary"), {SlotFrame, SlotFrame});
    slot.frameSecondaryPurchasedSprite = kit::Picture(Art("slot_secondary"), {SlotFrame, SlotFrame});
    slot.selectionFrameImage = engine::Ref<Node>(selection.GetNode());
    slot.readyIndicatorImage = engine::Ref<Node>(ready.GetNode());
    slot.tutorialAnchor = engine::Ref<RectTransform>(RectTransform::Of(anchor));
    return slot;
}

// The line from a slot down to the next one below (the row sizes it); its fill climbs from below.
void BuildLine(Node& row, const char* name, const char* fillName, float anchorX, glm::vec4 fillColor) {
    Image& track = Colour(row, name, kit::Ink);
    // The pivot at the top and the anchor at the row's middle make the line hang from the slot's
    // centre down to the centre of the slot below.
    RectTransform::Of(track.GetNode()).Place({anchorX, 0.5f}, {0, 0}, {LineWidth, RowHeight}, {0.5f, 1});
    Image& fill = Colour(track.GetNode(), fillName, fillColor);
    RectTransform& fillRect = RectTransform::Of(fill.GetNode());
    // Stretched along the track with 4 units taken off its length, 2 at each end, so the dark edge
    // also closes the top and bottom.
    fillRect.SetAnchors({0.5f, 0}, {0.5f, 1});
    fillRect.SetSizeDelta({LineFillWidth, -4});
    // The filled type makes FillAmount matter: the purchase animation runs it from 0 to 1 to draw
    // the line.
    fill.Type = engine::ui::ImageType::Filled;
    fill.Fill = engine::ui::FillMethod::Vertical;
    fill.Origin = 0;
}

// A divider across the row's bottom edge, built in two complete looks, reached and unreached. The
// separator component receives both nodes and can show either without recolouring anything.
void BuildSeparator(Node& row, TalentDualRow_Item& item) {
    Node& node = row.AddChild("MilestoneSeparator");
    RectTransform::Of(node).Place({0.5f, 0}, {0, 0}, {0, SeparatorPill.y});
    // Place sets a single anchor point, so the stretch across the row has to come after it. The
    // width of 0 then means no difference from the row's full width.
    RectTransform::Of(node).SetAnchors({0, 0}, {1, 0});
    auto& separator = node.Add<TalentGroupSeparator_Item>();
    Node& unreached = node.AddChild("LineUnreached");
    RectTransform::Of(unreached).Stretch();
    Image& greyLine = Colour(unreached, "Line", Unreached);
    RectTransform::Of(greyLine.GetNode()).Place({0.5f, 0.5f}, {0, 0}, {0, SeparatorHeight});
    // Leaves 4 percent of the row free at each end of the line.
    RectTransform::Of(greyLine.GetNode()).SetAnchors({0.04f, 0.5f}, {0.96f, 0.5f});
    Picture(unreached, "Pill", Art("separator_pill"), SeparatorPill, kit::Centre());
    Node& reached = node.AddChild("LineReached");
    RectTransform::Of(reached).Stretch();
    Image& goldLine = Colour(reached, "Line", Reached);
    RectTransform::Of(goldLine.GetNode()).Place({0.5f, 0.5f}, {0, 0}, {0, SeparatorHeight});
    RectTransform::Of(goldLine.GetNode()).SetAnchors({0.04f, 0.5f}, {0.96f, 0.5f});
    Picture(reached, "Pill", Art("separator_pill_reached"), SeparatorPill, kit::Centre());
    // Added after both looks, so the star and the number lie over whichever pill is shown. The
    // star covers -42 to -2 and the label's box -10 to 46, which keeps the pair inside the pill's
    // half width of 60.
    kit::Icon(node, "star", 40, kit::Centre(-22, 0)).RaycastTarget = false;
    auto& label = Unkeyed(kit::Label(node, "", {.at = kit::Centre(18, 0), .width = 56, .size = 36, .heavy = true}));
    separator.labelText = engine::Ref<Label>(label);
    separator.lineReachedImage = engine::Ref<Node>(reached);
    separator.lineUnreachedImage = engine::Ref<Node>(unreached);
    item.milestoneSeparator = engine::Ref<TalentGroupSeparator_Item>(separator);
}

// The layers from back to front are the spine, its dot and fill, the level number, the lines, the
// slots and the separator. The marker later goes in as the first child and so ends up behind them.
void BuildTalentRow(Node& root) {
    RectTransform::Of(root).Stretch();
    auto& row = root.Add<TalentDualRow_Item>();
    // 75 - 2 = 73: the gap is 2 units short of the frame's half height, so a line's end tucks
    // under the frame and leaves no slit.
    row.lineSlotGap = SlotFrame / 2 - 2;

    // The spine: a track, the fill of bought levels (collapsed from the bottom until bought), the level's dot.
    Image& track = Colour(root, "Spine", kit::Ink);
    RectTransform::Of(track.GetNode()).Place({0.5f, 0}, {0, 0}, {SpineWidth, 0}, {0.5f, 0});
    // Stretched over the row's full height, so the spines of neighbouring rows join into one
    // unbroken line.
    RectTransform::Of(track.GetNode()).SetAnchors({0.5f, 0}, {0.5f, 1});
    Picture(root, "LevelDot", Art("level_dot"), {LevelDot, LevelDot}, kit::Centre());
    Image& bar = Colour(root, "ProgressBar", PrimaryFill);
    RectTransform::Of(bar.GetNode()).Place({0.5f, 0}, {0, 0}, {SpineFillWidth, 0}, {0.5f, 0});
    RectTransform::Of(bar.GetNode()).SetAnchors({0.5f, 0}, {0.5f, 1});
    row.progressBar = engine::Ref<Node>(bar.GetNode());
    // Inside the bar, over the plain dot: squashed with the bar until the level is bought.
    Picture(bar.GetNode(), "LevelDotDone", Art("level_dot_done"), {LevelDot, LevelDot}, kit::Centre());
    auto& level = Unkeyed(kit::Label(root, "", {.at = kit::Centre(0, 2), .width = 70, .size = 32, .heavy = true}));
    row.levelText = engine::Ref<Label>(level);

    // The lines come before the slots, whose frames must cover the line ends.
    BuildLine(root, "LineLeft", "LineLeftProgress", 0.25f, PrimaryFill);
    BuildLine(root, "LineRight", "LineRightProgress", 0.75f, SecondaryFill);
    row.leftSlot = engine::Ref<TalentSlotIconView>(BuildSlot(root, "LeftSlot", 0.25f));
    row.rightSlot = engine::Ref<TalentSlotIconView>(BuildSlot(root, "RightSlot", 0.75f));
    BuildSeparator(root, row);
}

// ---- the detail panel

// A buff: the stat's name over its value, in the column beside the panel's icon.
void BuildModifierBar(Node& root) {
    RectTransform::Of(root).SetSizeDelta({PanelColumnWidth, ModifierBarHeight});
    // The container's layout group sizes its children itself and asks for their preferred size, so
    // the same size is repeated here.
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = PanelColumnWidth;
    element.PreferredHeight = ModifierBarHeight;
    auto& bar = root.Add<ModifierBar_Stat>();
    // The name takes the upper half: the fill's insets run left, bottom, right, top, and 40 of the
    // 80 units are kept free below it.
    auto& name = Unkeyed(kit::Label(root, "",
                                    {.at = kit::Fill(glm::vec4(0, ModifierBarHeight / 2, 0, 0)),
                                     .size = 30,
                                     .color = kit::Muted,
                                     .align = kit::Align::Left}));
    // The lower part is 44 high, 4 more than half, giving the larger value text some room; it
    // overlaps the name's box by those 4 units.
    auto& value = Unkeyed(kit::Label(root, "",
                                     {.at = kit::Fill(glm::vec4(0, 0, 0, ModifierBarHeight / 2 - 4)),
                                      .size = 34,
                                      .align = kit::Align::Left,
                                      .heavy = true}));
    bar.nameStat = engine::Ref<Label>(name);
    bar.Value = engine::Ref<Label>(value);
}

// Builds the panel under the marker's home, where it rests until the scroller sets it beside a
// slot. It starts inactive and comes back with its references filled in.
TalentDetailPanel& BuildDetailPanel(Node& home) {
    Node& root = kit::Panel(home, {.at = kit::Centre(), .size = PanelSize});
    root.SetName("StatInfo");
    root.Get<Image>()->RaycastTarget = true; // a press on the panel keeps it open
    auto& panel = root.Add<TalentDetailPanel>();
    auto& layout = root.Add<PanelItem_Layout>();

    Node& iconWell = kit::Well(root, {.at = kit::TopLeft(24, 24), .size = {128, 128}});
    Image& icon = Picture(iconWell, "Icon", Art("icons/Health"), {100, 100}, kit::Centre());
    icon.PreserveAspect = true;
    auto& title = Unkeyed(kit::Title(
        root, "",
        {.at = kit::TopLeft(PanelColumnLeft, 26), .width = PanelColumnWidth, .size = 42, .align = kit::Align::Left}));

    Node& stats = root.AddChild("StatsModifierContainer");
    RectTransform::Of(stats).Place({0, 1}, {PanelColumnLeft, -80}, {PanelColumnWidth, ModifierBarHeight}, {0, 1});
    auto& column = stats.Add<engine::ui::VerticalLayoutGroup>();
    // The group sets the size of its rows but does not spread them out, so a single buff keeps its
    // own height at the top of the column.
    column.SetChildControl(true, true);
    column.SetChildForceExpand(false, false);
    column.SetChildAlignment(engine::ui::Alignment::UpperLeft);
    layout.contentContainer = engine::Ref<Node>(stats);

    Node& price = root.AddChild("Price");
    RectTransform::Of(price).Stretch();
    // Reaches from 26 to 138 above the panel's bottom. One buff row ends 160 below the top, which
    // is 180 above the bottom, so 42 units stay free between them.
    auto buy = kit::Button(price, "", kit::Green, {.at = kit::Bottom(26), .size = {340, 112}});
    buy.GetNode().SetName("BuyButton");
    auto& priceText =
        Unkeyed(kit::Label(buy.GetNode(), "", {.at = kit::Centre(0, 4), .width = 300, .size = 44, .heavy = true}));
    priceText.GetNode().SetName("textPrice");
    Node& lock = buy.GetNode().AddChild("LockVisual");
    // Negative insets push the lock 18 units out over the button's corner.
    kit::TopRight(-18, -18).Apply(RectTransform::Of(lock), {64, 64});
    kit::Icon(lock, "lock", 64).RaycastTarget = false;
    Node& anchor = buy.GetNode().AddChild("TUT_Archors");
    RectTransform::Of(anchor).Stretch();

    // Stands where the buy button does, its centre at 84 against the button's 82, so the panel
    // keeps its balance when the one replaces the other.
    Node& done = root.AddChild("IconDone");
    kit::Bottom(40).Apply(RectTransform::Of(done), {360, 88});
    kit::Icon(done, "check", 80, kit::Left(0)).RaycastTarget = false;
    kit::Title(done, "talents_bought", {.at = kit::Left(96), .width = 260, .size = 44, .align = kit::Align::Left});

    // A sample buff row: the panel takes its template from it.
    root.GetWorld().Instantiate(ModifierBarPath, &stats);

    panel.root = engine::Ref<Node>(root);
    panel.iconImage = engine::Ref<Image>(icon);
    panel.titleText = engine::Ref<Label>(title);
    panel.panelItemLayout = engine::Ref<PanelItem_Layout>(layout);
    // The path of the same template as the sample row, for the panel to make further buff rows
    // from.
    panel.modifierBarTemplate = ModifierBarPath;
    panel.textPrice = engine::Ref<Label>(priceText);
    panel.buttonBuy = engine::Ref<engine::ui::Button>(buy.Get());
    panel.panelBuy = engine::Ref<Node>(price);
    panel.panelDone = engine::Ref<Node>(done);
    panel.lockVisual = engine::Ref<Node>(lock);
    panel.statInfoRect = engine::Ref<RectTransform>(RectTransform::Of(root));
    panel.tutorialBuyAnchor = engine::Ref<RectTransform>(RectTransform::Of(anchor));
    // Hidden last, once the contents exist and the references are set.
    root.SetActive(false);
    return panel;
}

// ---- the screen

void BuildList(Node& root, HUDTalents& hud) {
    // Insets again run left, bottom, right, top: the well stays 12 units above the tab bar and
    // below the title area.
    Node& well = kit::Well(
        root, {.at = kit::Fill(glm::vec4(ListMargin, TabBarHeight + 12, ListMargin, ListTop)), .size = {0, 0}});
    well.SetName("TalentList");
    kit::Column(RectTransform::Of(well), ListWidth, TabBarHeight + 12, ListTop);
    kit::ScrollListHandle rows = kit::ScrollList(well, glm::vec4(6, 10, 6, 10));
    Node& view = *rows.Viewport;
    auto& list = *rows.List;
    list.PaddingTop = 40;
    list.PaddingBottom = 60;

    // Where the marker and the panel rest while no row carries them, behind the rows.
    Node& home = view.AddChild("Home");
    RectTransform::Of(home).Stretch();
    home.SetAsFirstSibling();
    // A soft band of light behind the last bought row.
    Image& marker = Picture(home, "UpgradedZone", Art("upgraded_zone"), MarkerSize, kit::Centre());
    // The picture is loaded again at 240 x 120 with slice borders of 56. Stretched to 980 x 188,
    // its rounded ends keep their shape and only the 128 x 8 middle grows.
    marker.Sprite = kit::Picture(Art("upgraded_zone"), {240, 120}, glm::vec4(56));
    marker.Type = engine::ui::ImageType::Sliced;
    marker.Color = {1, 1, 1, MarkerAlpha};
    // Stays hidden until the scroller finds a bought row for it; TryAttachUpgradedZoneToCurrentRow
    // switches it on and off.
    marker.GetNode().SetActive(false);

    auto& scroller = root.Add<TalentsScroller>();
    scroller.scroller = engine::Ref<engine::ui::ListView>(list);
    scroller.rowTemplate = BuildTalentRow;
    scroller.upgradedZoneRect = engine::Ref<RectTransform>(RectTransform::Of(marker.GetNode()));
    // Given outright, so the scroller does not have to search for the marker by name or take its
    // parent as the home.
    scroller.upgradedZoneHome = engine::Ref<RectTransform>(RectTransform::Of(home));
    hud.talentsScroller = engine::Ref<TalentsScroller>(scroller);
    hud.detailPanel = engine::Ref<TalentDetailPanel>(BuildDetailPanel(home));
    auto& selection = root.Add<TalentSelectionController>();
    hud.selectionController = engine::Ref<TalentSelectionController>(selection);
    // The scroller and the HUD must share one controller and one panel: the scroller asks the
    // controller for a selection when it moves the panel during a scroll. Both are created after
    // the scroller, hence the assignments at the end.
    scroller.selectionController = hud.selectionController;
    scroller.detailPanel = hud.detailPanel;
}

// Layers the screen from back to front: sky, shade, top bar, list. The HUD component is added
// early so that the later builders can store their references in it.
void BuildHUDTalents(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    Image& sky = kit::HomeSky(root);
    sky.RaycastTarget = true; // a press here closes the detail panel
    kit::ScreenFill(root, "Shade", kit::Rgb(0x322e63, 0.72f));
    auto& hud = root.Add<HUDTalents>();

    Node& top = root.AddChild("TopBar");
    RectTransform::Of(top).Stretch();
    // Only the top bar follows the safe area; the sky and shade sit on the root and may run under
    // a notch.
    top.Add<engine::ui::SafeArea>();
    hud.ResourceBar = engine::Ref<ResourceBar>(
        BuildResourceBar(top, {.at = kit::Top(28), .energy = false, .pillWidth = 300, .gap = 40}));
    // The title on the kit's ribbon (its picture is 320 x 140 with these slice borders).
    Node& ribbon = top.AddChild("Title");
    kit::Top(140).Apply(RectTransform::Of(ribbon), {520, 140});
    auto& band = ribbon.Add<Image>();
    // The side borders of 104 keep the ribbon's ends undistorted while its middle stretches from
    // 320 to 520.
    band.Sprite = kit::Picture(kit::art::Ribbon, {320, 140}, {104, 48, 104, 48});
    band.Type = engine::ui::ImageType::Sliced;
    band.RaycastTarget = false;
    kit::Title(ribbon, "main_tab_talent", {.at = kit::Fill(glm::vec4(96, 40, 96, 14)), .size = 56});

    BuildList(root, hud);

    // Beside the title: the list's bottom edge is where the detail panel opens for the first levels.
    auto jump = kit::IconButton(top, "arrow_down", kit::Blue, JumpButtonSize,
                                kit::Top(146, ListWidth / 2 - 12 - JumpButtonSize / 2));
    // The button's right edge lies 12 units inside the list's. It spans 146 to 274 from the top,
    // so its centre at 210 matches the ribbon's and it ends above the list.
    jump.GetNode().SetName("JumpToCurrentLevel");
    hud.buttonJumpToCurrentLevel = engine::Ref<engine::ui::Button>(jump.Get());
}

} // namespace

void RegisterTalentViews() {
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + HUDTalents::HudName;
    // Makes repeated calls harmless. The HUD's path is registered last, so finding it means the
    // buff row's template is there as well.
    if (engine::World::HasTemplate(path)) return;
    // BuildDetailPanel instantiates this template while the HUD is being built, so it has to be
    // known before the first HUD is made.
    engine::World::RegisterTemplate(ModifierBarPath, BuildModifierBar);
    engine::World::RegisterTemplate(path, BuildHUDTalents);
}

} // namespace marlow
