// The growth fund popup's template: the line headers, the list of rows with the progress bar, edge, lock and buy
// button laid over it, the row cell with its three reward cards, and the footer's Claim all and tier buttons.
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "items/view/ui_card_item.h"
#include "offers/growthfund/view/popup_growth_fund.h"
#include "offers/view/offer_view_parts.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/view/resource_bar_view.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::RectTransform;
using offer_views::Keep;

// The well is inset by 30 at the sides, ListTop above and ListBottom below. 1000 - 60 gives the
// 940 of ListWidth and 1720 - 320 - 250 leaves 1150 of height, so these values change together.
constexpr glm::vec2 DialogSize{1000, 1720};
constexpr float ListWidth = 940;
constexpr float ListTop = 320;
constexpr glm::vec2 HeaderPicture{160, 128};
constexpr float HeaderPictureBorder = 44;
constexpr float ListBottom = 250;
// The x of the level column and of the three lines, from the list's centre.
constexpr float LevelX = -345;
// The lines stand 220 apart, which leaves 50 between cards of 170. The first card starts at -125 -
// 85 = -210, clear of the level pill, which ends at -345 + 75 = -270.
constexpr float LineX[3] = {-125, 95, 315};
constexpr float CardSize = 170;
constexpr float TrackWidth = 26;
constexpr glm::vec2 BuyRowSize{256, 108};

// The size and border choose the picture and its slices; the node's own rect is left alone, so a
// bar can ask for a 120 high picture and be resized later. Raycasts are off so that decoration
// does not take taps from what lies under it.
Image& Sliced(Node& node, std::string_view picture, glm::vec2 size, float border) {
    auto& image = node.Add<Image>();
    image.Sprite = kit::Picture(picture, size, glm::vec4(border));
    image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
    return image;
}

// The dot starts inactive, so nothing is flagged until a refresh makes it visible.
NotiIconView& Dot(Node& parent) {
    Node& dot = offer_views::Child(parent, "Noti", kit::TopRight(-14, -14), {52, 52});
    auto& view = dot.Add<NotiIconView>();
    kit::AddBadge(dot).SetMark(true);
    dot.SetActive(false);
    return view;
}

// Children draw in the order they are added: card, amount, lock shade, claimed veil, dot. The
// overlays have to follow the card to dim it, and the dot comes last to stay bright on its corner.
void BuildRewardItem(Node& root) {
    RectTransform::Of(root).SetSizeDelta({CardSize, CardSize});
    auto& item = root.Add<UI_GrowthFundRewardItem>();
    // Practically unseen, yet it gives the button a raycast surface over the whole cell. The lock
    // and the veil have raycasts off, so taps on them land here.
    root.Add<Image>().Color = {1, 1, 1, 0.001f};
    item.button = Keep(root.Add<engine::ui::Button>());
    item.rewardCard = Keep(offer_views::RewardCard(root, "Card", CardSize));
    offer_views::AmountLabel(root, CardSize);
    Node& lock = root.AddChild("Lock");
    RectTransform::Of(lock).Stretch();
    auto& shade = lock.Add<Image>();
    shade.Color = kit::Rgb(0x1b1733, 0.55f);
    shade.RaycastTarget = false;
    kit::Icon(lock, "lock", 64, kit::Centre()).RaycastTarget = false;
    item.lockGroup = Keep(lock);
    Node& claimed = root.AddChild("Claimed");
    RectTransform::Of(claimed).Stretch();
    auto& veil = claimed.Add<Image>();
    veil.Color = kit::Rgb(0x1b1733, 0.45f);
    veil.RaycastTarget = false;
    kit::Icon(claimed, "check", 84, kit::Centre()).RaycastTarget = false;
    // The lock group is left on and this one off, so a fresh cell looks locked until ApplyState
    // decides otherwise.
    claimed.SetActive(false);
    item.claimedGroup = Keep(claimed);
    item.notiIcon = Keep(Dot(root));
}

// Builds one cell for the scroller, which calls it through cellViewPrefab. The height has to stay
// CellHeight: the scroller gives the same value to the list and works out the edge's position from
// it.
void BuildRow(Node& root) {
    RectTransform::Of(root).SetSizeDelta({ListWidth, GrowthFundScroller::CellHeight});
    auto& row = root.Add<UI_GrowthFundRowItem>();
    Node& band = offer_views::Child(root, "Band", kit::Centre(), {ListWidth - 20, GrowthFundScroller::CellHeight - 14});
    Sliced(band, kit::art::Panel, {ListWidth - 20, GrowthFundScroller::CellHeight - 14}, 40).Color.a = 0.55f;
    Node& level = offer_views::Child(root, "Level", kit::Centre(LevelX, 0), {150, 90});
    Sliced(level, kit::art::Pill, {150, 90}, 40);
    row.levelText = Keep(offer_views::Text(level, "LevelText", 40, kit::Centre(), {140, 60}, true));
    // In line order: index 0 is item1, the free line, and uses LineX[0]. UI_GrowthFundRowItem
    // walks its items in the same order, so swapping two here would show rewards under the wrong
    // header.
    engine::Ref<UI_GrowthFundRewardItem>* items[3] = {&row.item1, &row.item2, &row.item3};
    for (int line = 0; line < 3; ++line) {
        Node& cell = offer_views::Child(root, "Item" + std::to_string(line + 1), kit::Centre(LineX[line], 0),
                                        {CardSize, CardSize});
        // This adds the UI_GrowthFundRewardItem that the next statement looks up and dereferences
        // unchecked, so it has to run first.
        BuildRewardItem(cell);
        *items[line] = Keep(*cell.Get<UI_GrowthFundRewardItem>());
    }
}

// The key serves both as the title's text key and as part of the node's name. At 206 wide on a
// step of 220, neighbouring headers keep 14 between them. The node is returned so that the tier
// lines can hang a lock on it.
Node& Header(Node& frame, std::string_view key, float x, kit::Style style) {
    Node& header =
        offer_views::Child(frame, std::string("Header_") + std::string(key), kit::Top(ListTop - 110, x), {206, 90});
    // Drawn from the button picture at its own shape and stretched by its slices, as the kit's buttons are.
    Sliced(header, kit::art::Button(style), HeaderPicture, HeaderPictureBorder);
    // Clear of the lock on its top-left corner.
    kit::Title(header, key, {.at = kit::Centre(12, 6), .width = 164, .size = 36, .wrap = false});
    return header;
}

// Plain pointers into the scene tree, used only while the popup is being built; the popup's fields
// take their own references through Keep. Label may be null, so it is checked before use, while
// the others are always set.
struct TierButton {
    engine::ui::Button* Button;
    engine::ui::Label* Label;
    Node* Panel;
    engine::ui::Label* Value;
};

TierButton BuildTierButton(Node& footer, std::string_view name, std::string_view key, kit::Style style, float x) {
    kit::ButtonHandle button =
        kit::Button(footer, key, style, {.at = kit::Centre(x, 0), .size = {290, 150}, .textSize = 38});
    button.GetNode().SetName(std::string(name));
    // A child of the button, so it moves with it. RefreshTier shows it only while the tier is not
    // taken and its percentage is above 0.
    Node& badge = offer_views::Child(button.GetNode(), "SuperValue", kit::TopRight(-30, -34), {150, 70});
    Sliced(badge, kit::art::Button(kit::Red), {150, 70}, 30);
    auto& value = offer_views::Text(badge, "Value", 34, kit::Centre(0, 4), {140, 50}, true);
    return {&button.Get(), button.Text(), &badge, &value};
}

// Builds the whole tree once and hands the parts to PopupGrowthFund, which finds them by these
// fields and not by node name. A title or close button that the dialog does not provide leaves its
// field unset, and the popup checks for that.
void BuildPopupGrowthFund(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupGrowthFund>();
    Node& frame = kit::Dialog(root, {.title = "growthfund_title_text", .size = DialogSize});
    if (Node* title = frame.Find("Title/Text"))
        if (auto* label = title->Get<engine::ui::Label>()) popup.textTitle = Keep(*label);
    if (auto* close = kit::CloseButtonOf(frame)) popup.btnBack = Keep(*close);
    // The coins and gems that rewards fly to and rows are bought with, under the title.
    popup.resourceBar = Keep(BuildResourceBar(frame, {.at = kit::Top(76), .energy = false, .pillWidth = 280}));

    kit::Label(frame, "", {.at = kit::Top(ListTop - 98, LevelX), .width = 160, .size = 30, .color = kit::Muted});
    Header(frame, "growthfund_line_free", LineX[0], kit::Green);
    Node& tier2 = Header(frame, "growthfund_line_tier2", LineX[1], kit::Purple);
    Node& tier3 = Header(frame, "growthfund_line_tier3", LineX[2], kit::Yellow);
    // The free line gets no lock, as it needs no tier. RefreshTier hides these two once their line
    // is active.
    for (auto [header, field] :
         {std::pair{&tier2, &popup.headerLockTier2}, std::pair{&tier3, &popup.headerLockTier3}}) {
        Node& lock = offer_views::Child(*header, "Lock", kit::TopLeft(-18, -18), {56, 56});
        kit::Icon(lock, "lock", 56).RaycastTarget = false;
        *field = Keep(lock);
    }

    Node& well = kit::Well(frame, {.at = kit::Fill(glm::vec4(30, ListBottom, 30, ListTop)), .size = {0, 0}});
    well.SetName("List");
    Node& view = well.AddChild("Viewport");
    RectTransform::Of(view).Stretch(glm::vec4(0, 8, 0, 8));
    // The bar, the rows and the edge are all children of this node, so the mask clips them
    // together at the well's borders.
    view.Add<engine::ui::RectMask>();
    // Fully transparent, but still a raycast target, so a drag that starts between the rows has
    // something to land on.
    view.Add<Image>().Color = glm::vec4(0);
    auto& scroll = view.Add<engine::ui::ScrollView>();
    scroll.Horizontal = false;

    // The track, the content and the edge are siblings, so scrolling the content does not carry
    // the other two along; GrowthFundScroller moves them in LateUpdate. The order puts the track
    // under the rows and the edge over them.
    Node& track = view.AddChild("ProgressTrack");
    RectTransform::Of(track).Place({0.5f, 1}, {LevelX, 0}, {TrackWidth, 0}, {0.5f, 1});
    Sliced(track, kit::art::BarTrack, {TrackWidth, 120}, 12);
    Node& fill = track.AddChild("Fill");
    // Anchored and pivoted at the track's top, so a growing height extends it downwards. The width
    // of 26 - 8 = 18 leaves a rim of 4 on either side; the height is set at run time.
    RectTransform::Of(fill).Place({0.5f, 1}, {0, 0}, {TrackWidth - 8, 0}, {0.5f, 1});
    Sliced(fill, kit::art::BarFill(kit::Green), {TrackWidth - 8, 120}, 8);

    Node& content = view.AddChild("Content");
    // With the pivot at the top, an anchored y of 0 shows the first row and a larger y scrolls
    // further down. The scroller reads and writes the scroll position as this value.
    RectTransform::Of(content).Place({0.5f, 1}, {0, 0}, {ListWidth, 0}, {0.5f, 1});
    scroll.Content = engine::Ref<RectTransform>(RectTransform::Of(content));
    auto& list = view.Add<engine::ui::ListView>();
    // The scroller reads these three back for its own geometry, so they can be changed here alone.
    // The bottom padding also lengthens the shade over the locked rows.
    list.PaddingTop = 16;
    list.PaddingBottom = 140;
    list.Spacing = 10;

    Node& line = view.AddChild("ProgressLine");
    // The centre pivot makes the node's y the middle of the gap between two rows, and the height
    // of 10 fills a Spacing of 10 exactly.
    RectTransform::Of(line).Place({0.5f, 1}, {0, 0}, {ListWidth, 10}, {0.5f, 0.5f});
    Node& lock = line.AddChild("ProgressLock");
    // Pivoted at its top on the edge's centre, so it hangs down over the locked rows. As a child
    // of the line it moves and hides with it.
    RectTransform::Of(lock).Place({0.5f, 0.5f}, {0, 0}, {ListWidth, 0}, {0.5f, 1});
    auto& lockShade = lock.Add<Image>();
    lockShade.Color = kit::Rgb(0x1b1733, 0.5f);
    lockShade.RaycastTarget = false;
    auto& edge = line.Add<Image>();
    edge.Color = kit::Rgb(0xffc533);
    edge.RaycastTarget = false;
    // In the level column, across the gap between the last reached row and the first locked one: it covers neither
    // row's rewards nor their levels.
    kit::ButtonHandle buy = kit::Button(line, "growthfund_buy_row", kit::Blue,
                                        {.at = kit::Centre(LevelX + 8, 0), .size = BuyRowSize, .textSize = 28});
    buy.GetNode().SetName("BuyRow");
    // Raised by 17 to make room for the cost along the button's bottom.
    if (engine::ui::Label* label = buy.Text()) RectTransform::Of(label->GetNode()).SetAnchoredPosition({0, 17});
    auto& cost = offer_views::Text(buy.GetNode(), "Cost", 28, kit::Bottom(12), {BuyRowSize.x - 30, 38}, true);

    auto& scroller = view.Add<GrowthFundScroller>();
    scroller.scroller = Keep(list);
    // Handed over as a function: the list calls it whenever it needs another cell, so no rows are
    // built here.
    scroller.cellViewPrefab = BuildRow;
    scroller.progressSlider = Keep(RectTransform::Of(track));
    scroller.progressFill = Keep(RectTransform::Of(fill));
    scroller.progressLine = Keep(line);
    scroller.progressLock = Keep(RectTransform::Of(lock));
    scroller.rowBuyButton = Keep(buy.Get());
    scroller.rowBuyCostText = Keep(cost);
    popup.scroller = Keep(scroller);

    // Three buttons of 290 at -315, 0 and 315 leave gaps of 25 and span -460 to 460, inside the
    // footer's 940.
    Node& footer = offer_views::Child(frame, "Footer", kit::Bottom(60), {940, 160});
    kit::ButtonHandle claimAll =
        kit::Button(footer, "growthfund_claim_all", kit::Green, {.at = kit::Centre(-315, 0), .size = {290, 150}});
    claimAll.GetNode().SetName("BtnClaimAll");
    popup.btnClaimAll = Keep(claimAll.Get());
    if (engine::ui::Label* label = claimAll.Text()) popup.claimAllText = Keep(*label);
    popup.claimAllNotiIcon = Keep(Dot(claimAll.GetNode()));
    TierButton t2 = BuildTierButton(footer, "BtnTakeTier2", "growthfund_take_tier2", kit::Purple, 0);
    TierButton t3 = BuildTierButton(footer, "BtnTakeTier3", "growthfund_take_tier3", kit::Yellow, 315);
    popup.btnTakeTier2 = Keep(*t2.Button);
    popup.btnTakeTier3 = Keep(*t3.Button);
    if (t2.Label) popup.labelTier2 = Keep(*t2.Label);
    if (t3.Label) popup.labelTier3 = Keep(*t3.Label);
    popup.superValuePanelTier2 = Keep(*t2.Panel);
    popup.superValuePanelTier3 = Keep(*t3.Panel);
    popup.superValueTextTier2 = Keep(*t2.Value);
    popup.superValueTextTier3 = Keep(*t3.Value);
}

} // namespace

// The name is the HUD template folder followed by the popup's HudName. The check makes a second
// call harmless and leaves a template already registered under that name in place.
void RegisterGrowthFundViews() {
    const std::string popup = std::string(BaseManagerHUD::TemplateFolder) + PopupGrowthFund::HudName;
    if (!engine::World::HasTemplate(popup)) engine::World::RegisterTemplate(popup, BuildPopupGrowthFund);
}

} // namespace marlow
