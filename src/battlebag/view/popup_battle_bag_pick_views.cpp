// The pick popup's template: the item info panel that slides in from the top, the backpack panel with its DPS
// and coin readouts and the bag grid, and the bottom group with the row of offers, the expand and craft buttons,
// the recycle bin with the run's total, and Close. Also the drag info panel and the merge burst.
#include "battlebag/view/battle_bag_pick_views.h"

#include <string>

#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_drag_info_panel.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "battlebag/view/ui_battle_bag_pick_list_drop_area.h"
#include "battlebag/view/ui_farm_bp_bag_hud.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "foundation/core/pool_object.h"
#include "foundation/core/spawn.h"
#include "rooms/mysterybox/view/ui_mystery_box_bubble.h"
#include "tutorial/view/ui_tut_hand.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// The merge burst, registered with the bag views.
constexpr const char* MergeBurstPath = "Effects/BattleBag/Fx_Merge";
// Used twice: as the size of the Info host the popup places, and as the size the drag info panel's
// frame is drawn for. The offsets in BuildBattleBagDragInfoPanel are worked out against these 1000
// by 300 units, so a change here means going over them too.
constexpr glm::vec2 InfoSize{1000, 300};
constexpr glm::vec2 BagPanelSize{1060, 1000};
constexpr glm::vec2 GridFrameSize{1000, 780};
// From the panel's top to the bag frame's top: the ribbon and the readouts.
constexpr float GridFrameTop = 130;
// Room the grid frame may take inside the panel before it is scaled down.
constexpr glm::vec2 GridFrameRoom{1030, 760};
constexpr BagGridPadding GridFramePadding{18, 18, 18, 18};
// The list takes the upper 330 of these 660 units. The actions panel gets 660 - 330 - 8 = 322 and
// stands 8 above the bottom edge, so its top meets the list's lower edge at 330.
constexpr glm::vec2 BottomSize{1080, 660};
constexpr glm::vec2 PickListSize{1040, 330};
constexpr glm::vec2 ActionButtonSize{300, 150};
constexpr glm::vec2 RecycleBinSize{190, 190};
constexpr glm::vec2 CloseSize{440, 132};
// Slice borders must leave a middle to stretch: the 64 by 48 track art keeps 16 by 4 units between
// its borders, and the 64 by 40 fill art keeps 24 by 4.
constexpr glm::vec4 TrackBorder{24, 22, 24, 22};
constexpr glm::vec4 FillBorder{20, 18, 20, 18};
// The size the button art is drawn at and its slice border: the ribbon stretches it like a button.
constexpr glm::vec2 ButtonArtSize{160, 128};
// On the 160 by 128 art this leaves a 72 by 40 middle. For the 420 by 110 ribbon only that middle
// changes, to 332 by 22, while the corners keep their shape.
constexpr float ButtonArtBorder = 44;

using kit::Unkeyed;

// Adds a child node, unlike Sliced, which draws on the node it is given. The place comes before
// the size here, the reverse of kit::Picture.
Image& Picture(Node& parent, std::string_view name, std::string_view path, kit::At at, glm::vec2 size) {
    Image& image = kit::Picture(parent, name, path, size, at);
    image.PreserveAspect = true;
    return image;
}

// The size is that of the art, not of the node: the node's rect must be set separately, and
// slicing stretches the art to it. Raycasts are off so that the decoration does not take the
// pointer from what lies behind it.
Image& Sliced(Node& node, std::string_view picture, glm::vec2 size, glm::vec4 border) {
    auto& image = node.Add<Image>();
    image.Sprite = kit::Picture(picture, size, border);
    image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
    return image;
}

// A readout: an icon and a number beside it.
Label& Readout(Node& parent, std::string_view name, std::string_view icon, kit::At at) {
    // The parts are fitted to the 330 wide group by hand: the icon spans 8 to 72, and the number
    // starts at 84 and may run to 324.
    Node& group = parent.AddChild(std::string(name));
    at.Apply(RectTransform::Of(group), {330, 80});
    kit::Icon(group, icon, 64, kit::Left(8));
    auto& text = kit::Label(group, "0",
                            {.at = kit::Left(84), .width = 240, .size = 48, .align = kit::Align::Left, .heavy = true});
    text.Style.RichText = true;
    return Unkeyed(text);
}

// Hands the panel back through the reference parameter, because the grid view needs it after both
// have been built. The panel stretches over this host, so moving popup.infoGroup carries the whole
// panel with it.
void BuildInfo(Node& root, PopupBattleBagPick& popup, UI_BattleBagDragInfoPanel*& panel) {
    Node& info = root.AddChild("Info");
    kit::Top(24).Apply(RectTransform::Of(info), InfoSize);
    popup.infoGroup = RectTransform::Of(info);
    panel = &BuildBattleBagDragInfoPanel(info);
}

// infoPanel may be null: the popup's builder passes null, since the bag is built before the info
// panel, and sets the view's dragInfoPanel afterwards.
void BuildBag(Node& root, PopupBattleBagPick& popup, UI_BattleBagDragInfoPanel* infoPanel) {
    Node& host = root.AddChild("BagGridHost");
    // Centred in the room between the info panel and the bottom group, so that it shrinks towards its middle.
    kit::Centre(0, 160).Apply(RectTransform::Of(host), BagPanelSize);
    // Being on the host, the group covers the ribbon, the readouts, the grid and the farm totals
    // together.
    popup.bagGridHostCanvasGroup = host.Add<engine::ui::CanvasGroup>();
    kit::Panel(host, {.at = kit::Fill(), .size = BagPanelSize});

    Node& ribbon = host.AddChild("Ribbon");
    // The negative offset lifts the ribbon 46 above the panel's top edge. The other 64 of its 110
    // units hang inside, ending just above the readouts, which start at 72.
    kit::Top(-46).Apply(RectTransform::Of(ribbon), {420, 110});
    Sliced(ribbon, kit::art::Button(kit::Purple), ButtonArtSize, glm::vec4(ButtonArtBorder));
    kit::Title(ribbon, "battlebag_title", {.width = 380, .size = 56});

    popup.textDps = Readout(host, "DpsGroup", "dps", kit::TopLeft(40, 72));
    popup.textCoinValue = Readout(host, "GoldGroup", "coin", kit::TopRight(40, 72));

    Node& frame = host.AddChild("GridFrame");
    kit::Top(GridFrameTop).Apply(RectTransform::Of(frame), GridFrameSize);
    Sliced(frame, kit::art::Well, {96, 96}, {32, 32, 32, 32});
    if (Node* grid = host.GetWorld().Instantiate(UI_BattleBagGridView::TemplatePath, &frame)) {
        if (auto* view = grid->Get<UI_BattleBagGridView>()) {
            // The view is told which frame it sits in and how much border to leave inside it. Its
            // own cellHitSlopFraction is passed back to it, so the hit tolerance from the grid's
            // template is kept.
            view->ConfigureHostedGridLayout(&RectTransform::Of(frame), GridFramePadding, view->cellHitSlopFraction);
            view->dragInfoPanel = infoPanel;
            // Reached only when the grid template could be instantiated and carries the view
            // component. Otherwise the frame stays empty and popup.gridView unset, so code that
            // reads it must allow for null.
            popup.gridView = view;
        }
    }

    // The blueprint farm's fragment totals sit over the bag; hidden outside that mode.
    popup.farmBpHud = engine::Ref<UI_FarmBPBagHud>(BuildFarmBpBagHud(host));
}

// A slider used purely as a progress bar: it sizes the fill through FillRect and takes no input.
// The fill lies in an area inset by the outline's width, so a full bar does not cover the track's
// outline.
engine::ui::Slider& ProgressSlider(Node& parent, kit::At at, glm::vec2 size) {
    Node& node = parent.AddChild("SliderProcess");
    at.Apply(RectTransform::Of(node), size);
    Sliced(node, kit::art::BarTrack, {64, 48}, TrackBorder);
    Node& area = node.AddChild("FillArea");
    RectTransform::Of(area).Stretch(glm::vec4(kit::OutlineWidth));
    Node& fill = area.AddChild("Fill");
    RectTransform::Of(fill).Stretch();
    Sliced(fill, kit::art::BarFill(kit::Yellow), {64, 40}, FillBorder);
    auto& slider = node.Add<engine::ui::Slider>();
    slider.FillRect = RectTransform::Of(fill);
    slider.SetInteractable(false);
    return slider;
}

void BuildPickList(Node& bottom, PopupBattleBagPick& popup) {
    Node& panel = kit::Panel(bottom, {.at = kit::Top(0), .size = PickListSize});
    panel.SetName("PickListPanel");
    // Bag items dropped anywhere over the list go back into it.
    panel.Add<Image>().Color = {0, 0, 0, 0};
    popup.pickListDropArea = panel.Add<UI_BattleBagPickListDropArea>();

    Node& viewport = panel.AddChild("Viewport");
    RectTransform::Of(viewport).Stretch({16, 34, 16, 16});
    viewport.Add<engine::ui::RectMask>();
    // Alpha 0 draws nothing, but the image gives the viewport a surface the pointer can hit in the
    // gaps between offers.
    viewport.Add<Image>().Color = {0, 0, 0, 0};
    auto& scroll = viewport.Add<engine::ui::ScrollView>();
    // Both axes start off, so as built a drag does not scroll the list. The popup receives the
    // scroll view below and can switch an axis on through it.
    scroll.Horizontal = false;
    scroll.Vertical = false;
    scroll.MovementType = engine::ui::ScrollView::Movement::Clamped;

    // The offers' container: the lessons' hands follow anchors under it as the list moves.
    Node& content = viewport.AddChild(UI_TutHand::InventoryLootName);
    auto& rect = RectTransform::Of(content);
    // Pinned to the viewport's left edge over its full height, with the pivot on the left too, so
    // the content grows to the right when its width changes and its left end stays put.
    rect.SetAnchors({0, 0}, {0, 1});
    rect.SetPivot({0, 0.5f});
    // A starting width of 1040 - 32 = 1008, the viewport's width after 16 units on either side.
    // The size fitter below replaces it with the row's preferred width; the 0 keeps the height
    // equal to the viewport's.
    rect.SetSizeDelta({PickListSize.x - 32, 0});
    auto& row = content.Add<engine::ui::HorizontalLayoutGroup>();
    row.SetPadding({16, 16, 0, 0});
    // The row only places the offers: they keep their own width and height and are not spread out
    // to fill spare room.
    row.SetChildControl(false, false);
    row.SetChildForceExpand(false, false);
    row.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    content.Add<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::PreferredSize,
                                                        engine::ui::ContentSizeFitter::Fit::Unconstrained);
    scroll.Content = rect;
    popup.pickListRoot = rect;
    // Built under the content rather than the panel, so the bubble travels with the offers as the
    // list moves.
    popup.mysteryBoxBubble = BuildMysteryBoxBubble(content);
    popup.pickListScrollRect = scroll;
    // The bar is a child of the panel, not of the viewport, so it neither scrolls nor gets
    // clipped. It occupies 12 to 30 units above the panel's bottom edge.
    popup.pickListProcessSlider = ProgressSlider(panel, kit::Bottom(12), {600, 18});
}

// Positions are measured from the bottom group's edges. Close spans 24 to 156 in height and the
// two action buttons 176 to 326, just under the list's edge at 330. Expand spans 40 to 340 across
// and craft 360 to 660, so a larger ActionButtonSize soon closes these 20 and 4 unit gaps.
void BuildActions(Node& bottom, PopupBattleBagPick& popup) {
    auto expand = kit::Button(bottom, "battlebag_expand_bag", kit::Green,
                              {.at = kit::BottomLeft(40, 176), .size = ActionButtonSize, .textSize = 40});
    expand.GetNode().SetName("Button_UpgradeBag");
    popup.buttonUpgradeBag = expand.Get();
    // Text() can give null, in which case popup.textUpgradeBagButton stays unset.
    if (Label* text = expand.Text()) {
        text->Style.RichText = true;
        popup.textUpgradeBagButton = Unkeyed(*text);
    }
    Node& expandAd = expand.GetNode().AddChild("Icon_Ad");
    kit::TopRight(-8, -8).Apply(RectTransform::Of(expandAd), {64, 64});
    Picture(expandAd, "Badge", "icons/ad.svg", kit::Fill(), {64, 64});
    // The badge picture is a child of this node, so switching the one node shows or hides the
    // whole ad mark. It starts hidden, as does the one on the craft button.
    expandAd.SetActive(false);
    popup.upgradeBagAdIcon = expandAd;

    auto craft = kit::Button(bottom, "battlebag_random_craft", kit::Blue,
                             {.at = kit::BottomLeft(360, 176), .size = ActionButtonSize, .textSize = 40});
    craft.GetNode().SetName("Button_Craft");
    popup.buttonCraft = craft.Get();
    if (Label* text = craft.Text()) {
        text->Style.RichText = true;
        popup.textCraftButton = Unkeyed(*text);
    }
    auto& confirmCraft = kit::Title(craft.GetNode(), "battlebag_craft_confirm", {.width = 270, .size = 40});
    confirmCraft.GetNode().SetName("ConfirmCraft");
    // This is a second caption on the same button, over the ordinary one. It starts inactive so
    // that the two do not show on top of each other; Close is built the same way.
    confirmCraft.GetNode().SetActive(false);
    popup.textConfirmCraft = confirmCraft;
    Node& craftAd = craft.GetNode().AddChild("Icon_Ad");
    kit::TopRight(-8, -8).Apply(RectTransform::Of(craftAd), {64, 64});
    Picture(craftAd, "Badge", "icons/ad.svg", kit::Fill(), {64, 64});
    craftAd.SetActive(false);
    popup.craftAdIcon = craftAd;
    popup.showCraftButton = true;

    Node& bin = bottom.AddChild("RecycleBox");
    kit::BottomRight(40, 160).Apply(RectTransform::Of(bin), RecycleBinSize);
    popup.recycleBox = RectTransform::Of(bin);
    popup.recycleBoxImageClose =
        Picture(bin, "Closed", "ui/bag/recycle_bin_closed.svg", kit::Fill(), RecycleBinSize).GetNode();
    Image& open = Picture(bin, "Open", "ui/bag/recycle_bin_open.svg", kit::Fill(), RecycleBinSize);
    // The open and closed pictures fill the same rect, so only one should be active at a time. The
    // bin starts closed.
    open.GetNode().SetActive(false);
    popup.recycleBoxImageOpen = open.GetNode();
    popup.recycleCollectFlySprite = "icons/recycle.svg";
    Node& total = bin.AddChild("RecycleGroup");
    kit::Bottom(8).Apply(RectTransform::Of(total), {150, 70});
    Sliced(total, kit::art::Pill, {96, 64}, {30, 30, 30, 30});
    auto& totalText = kit::Label(total, "0", {.width = 130, .size = 44, .heavy = true});
    totalText.GetNode().SetName("TextTotalRecycle");
    popup.textTotalRecycle = Unkeyed(totalText);
    auto& gain = kit::Label(bin, "", {.at = kit::Top(-10), .width = 220, .size = 40, .heavy = true});
    gain.GetNode().SetName("RecycleGain");
    gain.Style.RichText = true;
    // The gain preview is separate from the running total in the pill below, and starts empty and
    // hidden.
    gain.GetNode().SetActive(false);
    popup.textRecycleGainPreview = Unkeyed(gain);

    auto close = kit::Button(bottom, "battlebag_close", kit::Yellow, {.at = kit::Bottom(24), .size = CloseSize});
    close.GetNode().SetName("Button_Close");
    popup.buttonClose = close.Get();
    popup.textCloseButton = close.Text();
    auto& confirmClose = kit::Title(close.GetNode(), "battlebag_close_confirm", {.width = 400, .size = 40});
    confirmClose.GetNode().SetName("ConfirmClose");
    confirmClose.GetNode().SetActive(false);
    popup.textConfirmClose = confirmClose;
}

// The popup component is added before any part is built, because each builder stores its nodes and
// widgets straight into it. The order of the calls also sets the order of the root's children:
// dim, bag, info panel, bottom group.
void BuildPopupBattleBagPick(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupBattleBagPick>();
    kit::Dim(root);
    UI_BattleBagDragInfoPanel* infoPanel = nullptr;
    BuildBag(root, popup, nullptr);
    BuildInfo(root, popup, infoPanel);
    // Completes the link that BuildBag left null. The check covers a bag whose grid view could not
    // be made.
    if (UI_BattleBagGridView* view = popup.gridView.Get()) view->dragInfoPanel = infoPanel;

    Node& bottom = root.AddChild("BottomGroup");
    kit::Bottom(0).Apply(RectTransform::Of(bottom), BottomSize);
    popup.bottomGroup = RectTransform::Of(bottom);
    BuildPickList(bottom, popup);
    // The buttons stand on a panel of their own, so the battle screen's bars and buttons do not show between them.
    kit::Panel(bottom, {.at = kit::Bottom(8), .size = {PickListSize.x, BottomSize.y - PickListSize.y - 8}})
        .SetName("ActionsPanel");
    BuildActions(bottom, popup);

    popup.pickRowItemPrefab = UI_BattleBagItemView::TemplatePath;
    // A template path, not an object: it resolves only once RegisterBattleBagPickViews has
    // registered the burst.
    popup.Fx_Merge = MergeBurstPath;
    popup.gridFrameRoom = GridFrameRoom;
    // The first margin is the same constant that placed the frame in BuildBag, so the popup's
    // fitting and the built layout agree on where the frame starts.
    popup.gridFrameMargins = {GridFrameTop, 30};
}

// ---- the info panel

Label& PanelLine(Node& parent, std::string_view name, kit::At at, float width, float size = 34) {
    // Lines start empty and left-aligned, with rich text on so that markup can colour or style
    // part of a line. Callers change alignment, wrapping or height on the returned label.
    auto& label = kit::Label(parent, "", {.at = at, .width = width, .size = size, .align = kit::Align::Left});
    label.GetNode().SetName(std::string(name));
    label.Style.RichText = true;
    return Unkeyed(label);
}

// The flash where two items became one: a sparkle that swells and fades on real time (the popup freezes game
// time), then goes back to its pool.
class UI_BattleBagMergeBurst : public engine::Component, public IPoolObject {
public:
    // Nothing is set up once per object: a pooled burst is reused, so its whole starting state is
    // set in OnSpawn.
    void OnCreated() override {}
    void OnSpawn() override {
        auto* group = GetNode().Get<engine::ui::CanvasGroup>();
        // The fade needs the canvas group that BuildMergeBurst adds. Without it no sequence
        // starts, and so nothing here calls Despawn.
        if (!group) return;
        _burst.Kill();
        // A reused burst still has the end state of its last run, alpha 0 and scale 1.25, so both
        // are reset before the new sequence starts.
        group->SetAlpha(1);
        GetNode().SetLocalScale(glm::vec3(0.4f));
        Node& node = GetNode();
        // The two steps run one after the other: 0.18 s of growth, then 0.17 s of fading, so the
        // node goes back to the pool after 0.35 s. The link ties the sequence to this component,
        // since the callback holds a reference to its node.
        _burst = engine::tween::Sequence()
                     .Append(engine::tween::Scale(node, 1.25f, 0.18f).SetEase(engine::tween::Ease::OutQuad))
                     .Append(engine::tween::Fade(*group, 0, 0.17f))
                     .RealTime()
                     .SetLink(*this)
                     .OnComplete([&node] { Despawn(node); });
    }
    // A burst may be returned before its sequence ends. Killing the sequence keeps it from
    // changing a pooled node, or from despawning that node after it has been handed out again.
    void OnDespawn() override { _burst.Kill(); }

private:
    engine::tween::SequenceTween _burst;
};

void BuildMergeBurst(Node& root) {
    // The scale animation works from this size: the sparkle starts at 0.4 x 260 = 104 units and
    // peaks at 1.25 x 260 = 325.
    RectTransform::Of(root).SetSizeDelta({260, 260});
    auto& group = root.Add<engine::ui::CanvasGroup>();
    // The burst plays over the bag, so it must not catch the pointer while the player goes on
    // dragging.
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    auto& image = root.Add<Image>();
    image.Sprite = kit::Picture("effects/cards/sparkle.svg", {260, 260});
    image.RaycastTarget = false;
    root.Add<UI_BattleBagMergeBurst>();
}

} // namespace

// The panel stretches over whatever parent it is given, but its contents sit at fixed offsets, so
// the parent should be InfoSize. The returned reference is to a component on a node under that
// parent and lasts no longer than the node does.
UI_BattleBagDragInfoPanel& BuildBattleBagDragInfoPanel(Node& parent) {
    Node& node = parent.AddChild("DragInfoPanel");
    RectTransform::Of(node).Stretch();
    auto& panel = node.Add<UI_BattleBagDragInfoPanel>();
    Node& frame = kit::Panel(node, {.at = kit::Fill(), .size = InfoSize});
    // Dereferenced without a check: this relies on kit::Panel putting an Image on the node it
    // returns.
    auto& back = *frame.Get<Image>();
    panel.background = back;

    // The well spans 24 to 224 across, which is why the text to its right starts at 250.
    Node& well = kit::Well(node, {.at = kit::Left(24), .size = {200, 200}});
    Node& avatar = well.AddChild("Avatar");
    kit::Centre().Apply(RectTransform::Of(avatar), {170, 170});
    auto& avatarImage = avatar.Add<Image>();
    avatarImage.PreserveAspect = true;
    avatarImage.RaycastTarget = false;
    panel.avatar = avatarImage;

    panel.nameLabel = kit::Label(
        node, "", {.at = kit::TopLeft(250, 24), .width = 500, .size = 44, .align = kit::Align::Left, .heavy = true});
    Unkeyed(*panel.nameLabel);
    panel.priceLabel = PanelLine(node, "Price", kit::TopRight(24, 30), 220, 38);
    // PanelLine aligns left; the price is turned to the right so that its end stays at the panel's
    // margin however many digits it has. Its box starts at 1000 - 24 - 220 = 756, just past the
    // name's end at 750.
    panel.priceLabel->Style.Horizontal = engine::text::HorizontalAlignment::Right;

    Node& stats = node.AddChild("PrimaryStats");
    // The 720 wide row holds the three 200 wide lines (648 with gaps) or one of them beside the
    // 420 wide resistance line (644), but not all four. The layout group places them, so the
    // kit::Left() given to each is only a starting place.
    kit::TopLeft(250, 84).Apply(RectTransform::Of(stats), {720, 56});
    auto& row = stats.Add<engine::ui::HorizontalLayoutGroup>();
    row.SetSpacing(24);
    row.SetChildControl(false, false);
    row.SetChildForceExpand(false, false);
    row.SetChildAlignment(engine::ui::Alignment::MiddleLeft);
    panel.primaryStatsGroup = stats;
    panel.attackLabel = PanelLine(stats, "Attack", kit::Left(), 200);
    panel.attackSpeedLabel = PanelLine(stats, "Speed", kit::Left(), 200);
    panel.defenceLabel = PanelLine(stats, "Shield", kit::Left(), 200);
    panel.damageResistanceLabel = PanelLine(stats, "Resistance", kit::Left(), 420);
    // A heal item has no row of stats: its healing line reads under its description.

    panel.descriptionWeaponLabel = PanelLine(node, "DescriptionWeapon", kit::TopLeft(250, 150), 720, 30);
    // Starts at 96, inside the band of the stats row (84 to 140), so it suits only an item that
    // shows no stats. The weapon description above starts at 150, clear of that row.
    panel.descriptionLabel = PanelLine(node, "Description", kit::TopLeft(250, 96), 720, 30);
    for (Label* label : {panel.descriptionWeaponLabel.Get(), panel.descriptionLabel.Get()}) {
        // PanelLine makes a single line, so both descriptions get a 120 high box to wrap in. The
        // weapon one then ends at 270, inside the 300 high panel.
        RectTransform::Of(label->GetNode()).SetSizeDelta({720, 120});
        label->Style.Wrap = true;
        label->Color = kit::Muted;
    }
    // Shares its place with the weapon description, so the two are alternatives. The battle entry
    // line sits 40 below, room for one line at size 30, and neither of these wraps.
    panel.descriptionShieldLabel = PanelLine(node, "DescriptionShield", kit::TopLeft(250, 150), 720, 30);
    panel.battleEntryShieldLabel = PanelLine(node, "BattleEntryShield", kit::TopLeft(250, 190), 720, 30);
    panel.coinBoostStatsLabel = PanelLine(node, "CoinBoost", kit::BottomLeft(250, 20), 500, 30);

    Node& icons = node.AddChild("PowerUps");
    // Three 72 wide icons with 8 between them take 232 of the 300 units; a fourth would need 312.
    kit::BottomRight(24, 18).Apply(RectTransform::Of(icons), {300, 72});
    auto& iconRow = icons.Add<engine::ui::HorizontalLayoutGroup>();
    iconRow.SetSpacing(8);
    iconRow.SetChildControl(false, false);
    iconRow.SetChildForceExpand(false, false);
    iconRow.SetChildAlignment(engine::ui::Alignment::MiddleRight);
    panel.powerUpIconContainer = icons;
    Node& iconTemplate = icons.AddChild("PowerUpIconTemplate");
    RectTransform::Of(iconTemplate).SetSizeDelta({72, 72});
    auto& templateFrame = iconTemplate.Add<Image>();
    templateFrame.Sprite = kit::Picture(kit::art::Frame(kit::Grey), {72, 72});
    iconTemplate.AddChild("Icon").Add<Image>();
    // The template is a pattern for the power-up icons and lives in the same container, so it is
    // kept inactive to stay out of view.
    iconTemplate.SetActive(false);
    panel.powerUpIconTemplate = templateFrame;
    return panel;
}

// May be called again without registering anything twice. The burst has its own check ahead of the
// early return, so it is registered even when the popup's template already exists.
void RegisterBattleBagPickViews() {
    if (!engine::World::HasTemplate(MergeBurstPath)) engine::World::RegisterTemplate(MergeBurstPath, BuildMergeBurst);
    // The path is joined from the HUD manager's folder and the popup's HudName, so a change to
    // either moves the template's key with it.
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + PopupBattleBagPick::HudName;
    if (engine::World::HasTemplate(path)) return;
    engine::World::RegisterTemplate(path, BuildPopupBattleBagPick);
}

} // namespace marlow
