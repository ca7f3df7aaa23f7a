// The shop in the game's look. Under the resource bar a row of four tabs (Top-up, Deals, Packs, Chests) opens one
// scrolling page at a time: the Top-up page stacks the free gem banner, the chapter pack banner, the gold panel
// (whose first cell carries the free daily coins) and the gem panel; Deals and Packs are titled panels of rows with
// their reward cards; the chest page holds two chest offers and the banner chest. The drop-rate popup lists a chest's
// tiers as titled sections of cards with their percentages.
#include "offers/shop/view/shop_views.h"

#include <string>
#include <type_traits>
#include <utility>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "items/rarity.h"
#include "items/view/ui_card_item.h"
#include "offers/packs/view/popup_chapter_pack.h"
#include "offers/shop/view/hud_shop.h"
#include "offers/shop/view/popup_infor_chest.h"
#include "offers/shop/view/shop_chest_items.h"
#include "offers/shop/view/shop_item_base.h"
#include "offers/shop/view/ui_shop_reset.h"
#include "offers/shop/view/ui_shop_topup.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/view/resource_bar_view.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/kit/screen_fill.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/panel_item_layout.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// ---- template paths
constexpr const char* RowPanelPath = "HUD/Shop/PanelItem_Rows";
constexpr const char* CellPanelPath = "HUD/Shop/PanelItem_Cells";
constexpr const char* GoldPanelPath = "HUD/Shop/PanelItem_Gold";
constexpr const char* ResetPanelPath = "HUD/Shop/PanelItem_ShopReset";
constexpr const char* DealRowPath = "HUD/Shop/ShopItem_Deal";
constexpr const char* ResetRowPath = "HUD/Shop/ShopItem_Reset";
constexpr const char* ResourceCellPath = "HUD/Shop/ShopItem_Resource";
constexpr const char* DropRatePanelPath = "HUD/Shop/PanelItem_DropRate";
constexpr const char* RateCardPath = "HUD/Shop/UI_CardItem_Rate";

// ---- sizes (design units)
// Keeps clear of the bottom tab bar, which is drawn over the tab screens.
constexpr float TabBarHeight = 196;
// The tab row starts 150 under the top and is TabSize.y = 150 high, so it ends at 300 and the
// pages begin 18 units below it. Nothing ties these numbers together: moving or resizing the tabs
// means changing this one too.
constexpr float PagesTop = 318;
constexpr float PageWidth = 1020;
constexpr float PanelWidth = 1000;
constexpr float PanelTitleHeight = 96;
constexpr float PanelPadding = 24;
constexpr glm::vec2 TabSize{246, 150};
constexpr float TabIcon = 84;
constexpr float TabGap = 10;
// The width is a panel's inner width, PanelWidth - 2 * PanelPadding = 1000 - 48 = 952, written out
// by hand. A change to the panel or its padding must be repeated here.
constexpr glm::vec2 RowSize{952, 290};
constexpr glm::vec2 CellSize{300, 430};
// Three cells and two gaps fill the inner width of a panel exactly: 3 * 300 + 2 * 26 = 952. A
// wider gap or cell would push the grid past the panel's padding.
constexpr float CellGap = 26;
constexpr float RewardCard = 200;
constexpr glm::vec2 PriceButton{270, 124};
constexpr glm::vec2 BannerSize{PanelWidth, 330};
constexpr glm::vec2 ChestItemSize{PanelWidth, 600};
constexpr glm::vec2 ChestBannerSize{PanelWidth, 720};
constexpr float RateCardWidth = 156;
constexpr float RateCardHeight = 236;
// Five cards with the drop-rate grid's gap of 8 take 5 * 156 + 4 * 8 = 812, which fits the 832
// units that BuildDropRatePanel gives its grid. A sixth would need 976.
constexpr int RateColumns = 5;
// The size of the gear details that a tapped card opens over it, so that their close button covers this one.
constexpr glm::vec2 DropRateDialogSize{960, 1440};
constexpr float BadgeSize = 60;
constexpr float InfoButton = 100;

// Takes the bare name, without folder or extension: "gold_1" becomes "ui/shop/gold_1.svg".
// Pictures from other folders, such as those of the chests, are passed as full paths instead.
std::string ShopArt(std::string_view name) { return "ui/shop/" + std::string(name) + ".svg"; }

using kit::Unkeyed;

// A label for text set at run time: it starts empty and goes through Unkeyed, as it has no text
// key of its own. The parent's tree holds the label, and the returned reference is there for
// wiring it into a component.
Label& Words(Node& parent, std::string name, kit::TextOptions options) {
    Label& label = Unkeyed(kit::Label(parent, "", options));
    label.GetNode().SetName(std::move(name));
    return label;
}

// A picture that keeps its shape inside its box.
Image& FittedPicture(Node& parent, std::string_view name, std::string_view path, glm::vec2 size, kit::At at) {
    Image& image = kit::Picture(parent, name, path, size, at);
    image.PreserveAspect = true;
    return image;
}

// A red dot with a word or number in it, hidden until its owner shows it.
Label& Badge(Node& parent, kit::At at) {
    // The function returns the label inside the dot, not the dot. A caller that shows, hides or
    // resizes the whole badge has to go up through GetNode().Parent().
    Node& dot = parent.AddChild("NotiIcon");
    at.Apply(RectTransform::Of(dot), {BadgeSize, BadgeSize});
    auto& image = dot.Add<Image>();
    image.Sprite = kit::Picture(kit::art::Badge, {BadgeSize, BadgeSize});
    // Badges hang over the corner of a button, so the dot must not catch the taps meant for what
    // is under it.
    image.RaycastTarget = false;
    Label& text = Words(dot, "Text",
                        {.at = kit::Fill(4), .width = BadgeSize, .height = BadgeSize - 8, .size = 30, .heavy = true});
    text.SetText("!");
    // Hiding the dot hides its text as well, since the label is a child of it. Setting the text
    // alone therefore shows nothing; the dot has to be made active.
    dot.SetActive(false);
    return text;
}

// A kit button whose label shows words set at run time (a price), named for scripts.
kit::ButtonHandle PriceButtonOf(Node& parent, std::string name, kit::Style style, kit::At at,
                                glm::vec2 size = PriceButton) {
    // "common_free" is only the caption the button is built with. Unkeyed then frees the label for
    // the price its owner writes; the test is there because a handle may come without a label.
    kit::ButtonHandle button = kit::Button(parent, "common_free", style, {.at = at, .size = size});
    button.GetNode().SetName(std::move(name));
    if (button.Text()) Unkeyed(*button.Text());
    return button;
}

// A page panel's width and its raised face behind the content, outside the layout; returns the face's picture.
Image& PanelFace(Node& root) {
    // The height is left at 0 on purpose: each caller adds a ContentSizeFitter to the same node,
    // and that sets the height from the content.
    RectTransform::Of(root).SetSizeDelta({PanelWidth, 0});
    // The face is added before any other child of the panel. BuildDropRatePanel counts on this
    // when it places a line by sibling index, so keep this call ahead of the code that adds
    // content.
    Node& face = root.AddChild("Face");
    RectTransform::Of(face).Stretch();
    auto& background = face.Add<Image>();
    background.Sprite = kit::Picture(kit::art::Panel, {128, 128}, glm::vec4(44));
    // Sliced, with a border of 44 on each side of the 128 picture, so the corners keep their shape
    // while the panel grows with its rows.
    background.Type = engine::ui::ImageType::Sliced;
    background.RaycastTarget = false;
    // The face shares its parent with the title and the grid. Without this flag the vertical
    // layout would give it a slot of its own and push the content down.
    face.Add<engine::ui::LayoutElement>().IgnoreLayout = true;
    return background;
}

// A titled panel: the kit's raised panel sized to its content, the title on top and the cells in a grid.
PanelItem_Layout& BuildTitledPanel(Node& root, glm::vec2 cell, int columns, glm::vec2 spacing) {
    // The height is worked out from the inside: the grid is fitted to its cells, the column adds
    // the title and the padding, and the fitter on the root takes the sum. Cells can therefore be
    // added to contentContainer later without anyone setting a height.
    Image& background = PanelFace(root);
    auto& panel = root.Add<PanelItem_Layout>();
    panel.backgroundImg = engine::Ref<Image>(background);
    auto& column = root.Add<engine::ui::VerticalLayoutGroup>();
    column.SetPadding({PanelPadding, PanelPadding, 12, PanelPadding + 8});
    column.SetSpacing(8);
    column.SetChildAlignment(engine::ui::Alignment::UpperCenter);
    column.SetChildForceExpand(false, false);
    // The column controls its children's heights but not their widths. That is why the title
    // carries a LayoutElement with a preferred height, while the title and the grid each set their
    // own width.
    column.SetChildControl(false, true);
    root.Add<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::Unconstrained,
                                                     engine::ui::ContentSizeFitter::Fit::PreferredSize);
    Label& title =
        Words(root, "Title",
              {.width = PanelWidth - 2 * PanelPadding, .height = PanelTitleHeight - 20, .size = 48, .heavy = true});
    title.GetNode().Add<engine::ui::LayoutElement>().PreferredHeight = PanelTitleHeight - 20;
    panel.namePanel = engine::Ref<Label>(title);
    Node& grid = root.AddChild("GridLayout");
    // Only the width is fixed; the fitter below supplies the height. Seven gold-sized cells in
    // three columns make three rows, so 3 * 430 + 2 * 26 = 1342.
    RectTransform::Of(grid).SetSizeDelta({PanelWidth - 2 * PanelPadding, 0});
    auto& layout = grid.Add<engine::ui::GridLayoutGroup>();
    layout.SetCellSize(cell);
    layout.SetSpacing(spacing);
    layout.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount, columns);
    layout.SetChildAlignment(engine::ui::Alignment::UpperCenter);
    grid.Add<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::Unconstrained,
                                                     engine::ui::ContentSizeFitter::Fit::PreferredSize);
    panel.contentContainer = engine::Ref<Node>(grid);
    return panel;
}

// ---- rows and cells

void BuildRewardCard(Node& root) { BuildCardItem(root, RewardCard); }
// A pack's card counts a single ticket or key too ("x1"), as the reward cards of the other offers do.
void BuildPackRewardCard(Node& root) { BuildInventoryGearCard(root, RewardCard); }

// Builds the row of both the Deals and the Packs page. Row must be a component with nameText,
// rewardItemContainer, prefabCardItem, buyButton and priceText; a type lacking one of them fails
// to compile.
template <class Row>
void BuildRow(Node& root) {
    RectTransform::Of(root).SetSizeDelta(RowSize);
    // The Packs list controls its rows' heights and reads this value. The Deals grid sizes its
    // rows by its cell size instead, which is the same RowSize, so a row looks alike in both.
    root.Add<engine::ui::LayoutElement>().PreferredHeight = RowSize.y;
    auto& face = root.Add<Image>();
    face.Sprite = kit::Picture(kit::art::Well, {128, 128}, glm::vec4(44));
    face.Type = engine::ui::ImageType::Sliced;
    face.RaycastTarget = false;
    auto& row = root.Add<Row>();
    row.nameText = engine::Ref<Label>(Words(root, "Name",
                                            {.at = kit::TopLeft(30, 18),
                                             .width = 640,
                                             .height = 60,
                                             .size = 40,
                                             .align = kit::Align::Left,
                                             .heavy = true}));
    Node& cards = root.AddChild("Rewards");
    kit::BottomLeft(20, 6).Apply(RectTransform::Of(cards), {640, RewardCard});
    // With the pivot in the bottom left corner, a change of the strip's size or scale leaves that
    // corner in place, and the cards stay lined up with the row's left edge.
    RectTransform::Of(cards).SetPivot({0, 0});
    auto& line = cards.Add<engine::ui::HorizontalLayoutGroup>();
    // The same gap as ShopItem_Deal::CardGap, though neither is derived from the other. At full
    // size three cards take 3 * 200 + 2 * 14 = 628 of the strip's 640.
    line.SetSpacing(14);
    line.SetChildAlignment(engine::ui::Alignment::MiddleLeft);
    line.SetChildForceExpand(false, false);
    row.rewardItemContainer = engine::Ref<Node>(cards);
    // Chosen at compile time by the exact type: ShopItem_Reset gets the card that counts single
    // items, and a type derived from it would fall to the other branch.
    if constexpr (std::is_same_v<Row, ShopItem_Reset>)
        row.prefabCardItem = BuildPackRewardCard;
    else
        row.prefabCardItem = BuildRewardCard;
    kit::ButtonHandle buy = PriceButtonOf(root, "BuyButton", kit::Green, kit::Right(28, -20));
    row.buyButton = engine::Ref<engine::ui::Button>(buy.Get());
    row.priceText = engine::Ref<Label>(buy.Text());
}

// The gold and gem cell: amount on top, picture, name, price button.
ShopItem_Resource& BuildResourceCellOn(Node& root) {
    // Works on a node it is given and returns the component, so that BuildGoldPanel can build its
    // cells in place and hang more on the first of them.
    RectTransform::Of(root).SetSizeDelta(CellSize);
    auto& face = root.Add<Image>();
    face.Sprite = kit::Picture(kit::art::Well, {128, 128}, glm::vec4(44));
    face.Type = engine::ui::ImageType::Sliced;
    face.RaycastTarget = false;
    auto& cell = root.Add<ShopItem_Resource>();
    cell.valueText = engine::Ref<Label>(
        Words(root, "Value", {.at = kit::Top(16), .width = CellSize.x - 30, .height = 60, .size = 46, .heavy = true}));
    // Gem cells come from this same builder, so they too start with the gold picture; iconItem is
    // the reference through which it can be changed.
    Image& icon = FittedPicture(root, "Icon", ShopArt("gold_1"), {190, 190}, kit::Top(74));
    cell.iconItem = engine::Ref<Image>(icon);
    cell.nameText = engine::Ref<Label>(
        Words(root, "Name", {.at = kit::Bottom(146), .width = CellSize.x - 30, .height = 64, .size = 32}));
    kit::ButtonHandle buy = PriceButtonOf(root, "BuyButton", kit::Green, kit::Bottom(18), {260, 120});
    cell.buyButton = engine::Ref<engine::ui::Button>(buy.Get());
    cell.priceText = engine::Ref<Label>(buy.Text());
    return cell;
}

// A template builder returns nothing, so this wrapper drops the component that BuildResourceCellOn
// hands back.
void BuildResourceCell(Node& root) { BuildResourceCellOn(root); }

// One column of full-width rows, so the grid acts as a plain list; the horizontal gap is 0 because
// no two cells stand side by side.
void BuildRowPanel(Node& root) { BuildTitledPanel(root, RowSize, 1, {0, 20}); }
void BuildCellPanel(Node& root) { BuildTitledPanel(root, CellSize, 3, {CellGap, CellGap}); }

// The gold panel holds its cells from the start; the first also claims the free daily coins.
void BuildGoldPanel(Node& root) {
    PanelItem_Layout& panel = BuildTitledPanel(root, CellSize, 3, {CellGap, CellGap});
    // Marks the panel as one that already has its cells in contentContainer, unlike the row and
    // cell panels above, whose grids start empty.
    panel.usePreplacedChildren = true;
    for (int i = 0; i < 3; ++i) {
        Node& node = panel.contentContainer->AddChild("GoldCell_" + std::to_string(i));
        ShopItem_Resource& cell = BuildResourceCellOn(node);
        // Everything below is for the first cell alone; the other two are plain resource cells.
        if (i != 0) continue;
        // The first cell carries two components on one node, the shop item and the free daily
        // view, and they share the button, the price label and the amount label. A change to what
        // one of them writes there has to reckon with the other.
        auto& view = node.Add<ShopFreeDailyView>();
        view.slotId = ShopFreeDailySlotId::Gold;
        // The free coins read as the cells beside them do: the amount alone.
        view.valueFormat = "{0}";
        view.btnClaim = cell.buyButton;
        view.btnText = cell.priceText;
        view.valueText = cell.valueText;
        view.shopItem = engine::Ref<ShopItem_Resource>(cell);
        Label& badgeText = Badge(node, kit::TopRight(-8, -8));
        // Badge returned the text, so its parent is the dot. The view gets both: the dot to show
        // or hide, the text to fill.
        view.badge = engine::Ref<Node>(*badgeText.GetNode().Parent());
        view.badgeText = engine::Ref<Label>(badgeText);
    }
}

// Laid out like BuildTitledPanel, but the title shares a header line with a countdown, and the
// rows stand in a vertical list, not a grid. The two builders repeat the same padding, spacing and
// fitters, so a change of look belongs in both.
void BuildResetPanel(Node& root) {
    PanelFace(root);
    auto& panel = root.Add<PanelItem_ShopReset>();
    auto& column = root.Add<engine::ui::VerticalLayoutGroup>();
    column.SetPadding({PanelPadding, PanelPadding, 12, PanelPadding + 8});
    column.SetSpacing(8);
    column.SetChildAlignment(engine::ui::Alignment::UpperCenter);
    column.SetChildForceExpand(false, false);
    column.SetChildControl(false, true);
    root.Add<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::Unconstrained,
                                                     engine::ui::ContentSizeFitter::Fit::PreferredSize);
    Node& header = root.AddChild("Header");
    RectTransform::Of(header).SetSizeDelta({PanelWidth - 2 * PanelPadding, PanelTitleHeight - 20});
    // All four channels are 0, alpha included, so this image draws nothing.
    header.Add<engine::ui::Image>().Color = glm::vec4(0);
    header.Add<engine::ui::LayoutElement>().PreferredHeight = PanelTitleHeight - 20;
    panel.namePanel = engine::Ref<Label>(
        Words(header, "Title",
              {.at = kit::Left(10), .width = 560, .height = 70, .size = 48, .align = kit::Align::Left, .heavy = true}));
    // The timer beside it takes the 280 units that start 10 from the right edge, so it ends at 290
    // and the icon at 300 clears it by 10. The icon's far side is at 356, which leaves the title
    // its 570 of the header's 952.
    kit::Icon(header, "cooldown", 56, kit::Right(300));
    panel.timeSpan = engine::Ref<Label>(Words(header, "Timer",
                                              {.at = kit::Right(10),
                                               .width = 280,
                                               .height = 60,
                                               .size = 40,
                                               .color = kit::Muted,
                                               .align = kit::Align::Right,
                                               .heavy = true}));
    Node& rows = root.AddChild("Rows");
    RectTransform::Of(rows).SetSizeDelta({RowSize.x, 0});
    auto& list = rows.Add<engine::ui::VerticalLayoutGroup>();
    list.SetSpacing(20);
    list.SetChildAlignment(engine::ui::Alignment::UpperCenter);
    list.SetChildForceExpand(false, false);
    // Heights are controlled here, so each row is as tall as the preferred height that BuildRow
    // gives it. Three rows make the list 3 * 290 + 2 * 20 = 910 high, and the panel grows with it.
    list.SetChildControl(false, true);
    rows.Add<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::Unconstrained,
                                                     engine::ui::ContentSizeFitter::Fit::PreferredSize);
    panel.contentContainer = engine::Ref<Node>(rows);
}

// ---- the drop rates

void BuildRateCard(Node& root) {
    RectTransform::Of(root).SetSizeDelta({RateCardWidth, RateCardHeight});
    auto& rate = root.Add<UI_CardItem_Rate>();
    Node& card = root.AddChild("Card");
    // The card is a square of 156 - 12 = 144 at the top of the 236 high cell. The percentage takes
    // 56 units from 4 above the bottom, which leaves 32 free between them.
    kit::Top(0).Apply(RectTransform::Of(card), {RateCardWidth - 12, RateCardWidth - 12});
    rate.visualItem = engine::Ref<UI_CardItem>(BuildCardItem(card, RateCardWidth - 12));
    rate.ratePercentText = engine::Ref<Label>(
        Words(root, "Rate", {.at = kit::Bottom(4), .width = RateCardWidth, .height = 56, .size = 32, .heavy = true}));
}

// Starts from the common titled panel and then adjusts it: narrower, with a rate line under the
// title, a star in the corner and one face picture per tier.
void BuildDropRatePanel(Node& root) {
    PanelItem_Layout& panel = BuildTitledPanel(root, {RateCardWidth, RateCardHeight}, RateColumns, {8, 12});
    // Overrides the width that PanelFace set, so it must come after BuildTitledPanel. The panel
    // becomes 880 wide, and its inner parts 832, which is 880 less the padding of 24 on both
    // sides.
    RectTransform::Of(root).SetSizeDelta({PanelWidth - 120, 0});
    if (auto* grid = panel.contentContainer.Get()) RectTransform::Of(*grid).SetSizeDelta({PanelWidth - 168, 0});
    if (panel.namePanel) {
        panel.namePanel->GetNode().SetName("Tier");
        RectTransform::Of(panel.namePanel->GetNode()).SetSizeDelta({PanelWidth - 168, PanelTitleHeight - 30});
    }
    Label& rate = Words(root, "RateLine", {.width = PanelWidth - 168, .height = 48, .size = 34});
    rate.GetNode().Add<engine::ui::LayoutElement>().PreferredHeight = 48;
    // The face is child 0 and the title child 1, so index 2 puts the rate line between the title
    // and the grid. Left where it was added, it would stand below the cards. Another child added
    // before the grid would shift this number.
    rate.GetNode().SetSiblingIndex(2);
    panel.ratePanel = engine::Ref<Label>(rate);
    Image& star = FittedPicture(root, "SGrade", kit::art::Icon("star"), {64, 64}, kit::TopLeft(30, 26));
    // Keeps the star out of the column, so it stays in the corner over the title line instead of
    // taking a slot of its own.
    star.GetNode().Add<engine::ui::LayoutElement>().IgnoreLayout = true;
    star.GetNode().SetActive(false);
    panel.sGradeIcon = engine::Ref<Node>(star.GetNode());
    // The section's face takes its tier's colour.
    const std::pair<Rarity, kit::Style> tiers[] = {{Rarity::Common, kit::Grey},
                                                   {Rarity::Uncommon, kit::Green},
                                                   {Rarity::Rare, kit::Blue},
                                                   {Rarity::Epic, kit::Purple},
                                                   {Rarity::EpicPlus1, kit::Purple},
                                                   {Rarity::EpicPlus2, kit::Purple},
                                                   {Rarity::Legendary, kit::Yellow},
                                                   {Rarity::LegendaryPlus1, kit::Yellow},
                                                   {Rarity::LegendaryPlus2, kit::Yellow},
                                                   {Rarity::LegendaryPlus3, kit::Yellow},
                                                   {Rarity::Mythical, kit::Red}};
    // The plus steps of a tier share its colour but need their own entries, because the map is
    // keyed by the exact rarity. A rarity that is missing from the table gets no picture here.
    for (const auto& [rarity, style] : tiers)
        panel.rarityBackgroundSprites[rarity] = kit::Picture(kit::art::Frame(style), {128, 128}, glm::vec4(40));
}

void BuildPopupInforChest(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupInforChest>();
    Node& dialog = kit::Dialog(root, {.title = "shop_drop_rate_title", .size = DropRateDialogSize});
    // The handler keeps a Ref to the popup and tests it at each tap, so a tap does nothing once
    // the popup is gone. A dialog without a close button is simply left unbound.
    if (auto* close = kit::CloseButtonOf(dialog))
        close->OnClick.Bind([self = engine::Ref<PopupInforChest>(popup)] {
            if (self) self->OnButtonBack();
        });
    // Looked up after kit::Dialog has run, as nothing before that call adds a child to the root.
    // Without a node of this name the backdrop stays unset.
    if (Node* dim = root.Find("Dim")) popup.backdrop = engine::Ref<Node>(*dim);
    // The footer note reaches 40 + 80 = 120 units up from the dialog's bottom. The vertical insets
    // of 150 and 130 are both larger, so the scrolling list never runs under it.
    Node& well = kit::Well(dialog, {.at = kit::Fill(glm::vec4(24, 150, 24, 130)), .size = {0, 0}});
    // The column is 900 wide for tier panels of 880, and controlWidth is off so that they keep the
    // width they set themselves.
    kit::ScrollColumnHandle rates = kit::ScrollColumn(well, {.inset = glm::vec4(12),
                                                             .width = PanelWidth - 100,
                                                             .spacing = 20,
                                                             .padding = {0, 0, 16, 16},
                                                             .controlWidth = false});
    popup.contentContainer = engine::Ref<Node>(*rates.Content);
    // The popup gets template paths, not nodes, and makes a panel or card by name when it needs
    // one. Both paths must be registered by then, which RegisterShopViews does together with the
    // popup itself.
    popup.prefabLayout = DropRatePanelPath;
    popup.prefabCardItemRate = RateCardPath;
    popup.footerNote = engine::Ref<Label>(
        Words(dialog, "Footer", {.at = kit::Bottom(40), .width = 900, .height = 80, .size = 30, .color = kit::Muted}));
}

// ---- the pages

// A page: a vertical list that scrolls between the tabs and the tab bar. Returns the list.
Node& BuildScrollPage(Node& page) {
    // Callers have to add their content to the returned list. A child put on the page node itself
    // would stay still while the rest scrolls.
    RectTransform::Of(page).Stretch();
    return *kit::ScrollColumn(page,
                              {.width = PageWidth, .spacing = 28, .padding = {0, 0, 12, 40}, .controlWidth = false})
                .Content;
}

Node& FramedBox(Node& parent, std::string name, glm::vec2 size, std::string_view art = kit::art::Panel) {
    Node& node = parent.AddChild(std::move(name));
    RectTransform::Of(node).SetSizeDelta(size);
    // The size is given twice: SizeDelta for the box itself, and the preferred height for a list
    // that sets its children's heights and would otherwise ignore it.
    node.Add<engine::ui::LayoutElement>().PreferredHeight = size.y;
    auto& face = node.Add<Image>();
    face.Sprite = kit::Picture(art, {128, 128}, glm::vec4(44));
    face.Type = engine::ui::ImageType::Sliced;
    face.RaycastTarget = false;
    return node;
}

// The banner has no shop item behind it, only the free daily view for the gem slot. Both the
// banner node and the view are wired here: the page keeps the node, the view keeps the button, the
// labels and the badge.
void BuildFreeGemBanner(Node& content, UIShop_Topup& page) {
    Node& banner = FramedBox(content, "FreeGemBanner", BannerSize, kit::art::Button(kit::Blue));
    page.freeGemBanner = engine::Ref<Node>(banner);
    FittedPicture(banner, "Art", ShopArt("free_gems"), {320, 260}, kit::Left(20, 10));
    kit::Title(banner, "shop_free_gems_title",
               {.at = kit::TopLeft(350, 40), .width = 360, .size = 50, .align = kit::Align::Left});
    auto& view = banner.Add<ShopFreeDailyView>();
    view.slotId = ShopFreeDailySlotId::Gem;
    // The picture ends at 20 + 320 = 340, so the words start at 350. The amount ends at 650, just
    // short of the claim button, whose left edge is at 1000 - 36 - 300 = 664.
    view.valueText = engine::Ref<Label>(Words(
        banner, "Value",
        {.at = kit::Left(350, -40), .width = 300, .height = 90, .size = 76, .align = kit::Align::Left, .heavy = true}));
    kit::ButtonHandle claim = PriceButtonOf(banner, "ClaimButton", kit::Green, kit::Right(36, 6), {300, 136});
    view.btnClaim = engine::Ref<engine::ui::Button>(claim.Get());
    view.btnText = engine::Ref<Label>(claim.Text());
    // The open claim shouts in capitals; the countdown of a spent day does not.
    if (view.btnText) view.btnText->Style.UpperCase = true;
    // The same button shape in grey, with the same size and border, so swapping the picture does
    // not change the outline of the button.
    view.exhaustedButtonSprite = kit::Picture(kit::art::Button(kit::Grey), {160, 128}, glm::vec4(44));
    // Light words on the grey face: the countdown must stay readable through its outline.
    view.exhaustedTextColor = kit::Rgb(0xe6e8f0);
    // Hung on the button, not on the banner, so the badge keeps its corner and disappears along
    // with the button.
    Label& badgeText = Badge(claim.GetNode(), kit::TopRight(-14, -14));
    view.badge = engine::Ref<Node>(*badgeText.GetNode().Parent());
    view.badgeText = engine::Ref<Label>(badgeText);
}

void BuildTopupPage(Node& page, UIShop_Topup& topup) {
    Node& content = BuildScrollPage(page);
    topup.contentContainer = engine::Ref<Node>(content);
    topup.prefabLayoutGold = GoldPanelPath;
    topup.prefabLayoutGems = CellPanelPath;
    topup.shopItemResourcePrefab = ResourceCellPath;
    // The order of these calls is the order on the page. The two banners are built now, while the
    // gold and gem panels are handed over only as template paths.
    BuildFreeGemBanner(content, topup);
    topup.chapterPackBanner = engine::Ref<UI_ShopChapterPackBanner>(BuildShopChapterPackBanner(content));
}

// Builds no rows, only the scrolling list; the page component receives it with the paths of the
// panel and of the row to fill it with.
void BuildDealsPage(Node& page, UIShop_Deal& deals) {
    deals.contentContainer = engine::Ref<Node>(BuildScrollPage(page));
    deals.prefabLayout = RowPanelPath;
    deals.prefabShopItemDeal = DealRowPath;
}

void BuildPacksPage(Node& page, UIShop_Reset& packs) {
    // The same arrangement as the Deals page, but with the panel that has a countdown in its
    // header and the row that holds a ShopItem_Reset.
    packs.contentContainer = engine::Ref<Node>(BuildScrollPage(page));
    packs.prefabLayout = ResetPanelPath;
    packs.prefabShopItemResource = ResetRowPath;
}

// What every chest offer shows: its picture, name, description, guaranteed line and info button.
template <class Item>
void BuildChestHeader(Node& box, Item& item, std::string_view picture, glm::vec2 pictureSize, float textLeft) {
    // textLeft has to clear the picture, which starts at 24. A chest item's picture ends at 24 +
    // 340 = 364 with the text at 390; the banner's ends at 384 with the text at 400.
    FittedPicture(box, "Chest", picture, pictureSize, kit::TopLeft(24, 40));
    item.NameChest = engine::Ref<Label>(Words(box, "Name",
                                              {.at = kit::TopLeft(textLeft, 40),
                                               .width = 560,
                                               .height = 70,
                                               .size = 54,
                                               .align = kit::Align::Left,
                                               .heavy = true}));
    item.Describle = engine::Ref<Label>(Words(box, "Description",
                                              {.at = kit::TopLeft(textLeft, 118),
                                               .width = 520,
                                               .height = 90,
                                               .size = 32,
                                               .color = kit::Muted,
                                               .align = kit::Align::Left}));
    item.TextGuaranteed = engine::Ref<Label>(
        Words(box, "Guaranteed",
              {.at = kit::TopLeft(textLeft, 214), .width = 560, .height = 66, .size = 32, .align = kit::Align::Left}));
    auto info = kit::IconButton(box, "info", kit::Blue, InfoButton, kit::TopRight(20, 20));
    info.GetNode().SetName("InfoButton");
    item.btnInfoItem = engine::Ref<engine::ui::Button>(info.Get());
}

void BuildChestItem(Node& content, std::string name, std::string_view picture) {
    Node& box = FramedBox(content, std::move(name), ChestItemSize);
    auto& item = box.Add<ShopItem_Chest>();
    BuildChestHeader(box, item, picture, {340, 280}, 390);
    // Starts at 280, exactly where the guaranteed line of the header ends (214 + 66). Making any
    // header line taller means moving this one.
    item.TimeRefreshText = engine::Ref<Label>(Words(box, "RefreshTime",
                                                    {.at = kit::TopLeft(390, 280),
                                                     .width = 560,
                                                     .height = 50,
                                                     .size = 32,
                                                     .color = kit::Muted,
                                                     .align = kit::Align::Left}));
    Node& buttons = kit::Row(box, {.at = kit::Bottom(40), .gap = 40, .size = {940, 140}});
    buttons.SetName("Buttons");
    kit::ButtonHandle ads = kit::Button(buttons, "shop_watch_ads", kit::Blue, {.size = {300, 136}, .icon = "ad"});
    ads.GetNode().SetName("AdsButton");
    item.adsButton = engine::Ref<engine::ui::Button>(ads.Get());
    // The item keeps the label of this badge, not its dot. The dot starts hidden, so a number
    // written to the label is seen only once the dot is active.
    item.numberAvailableAdsText = engine::Ref<Label>(Badge(ads.GetNode(), kit::TopRight(-14, -14)));
    kit::ButtonHandle free = kit::Button(buttons, "common_free", kit::Green, {.size = {340, 136}});
    free.GetNode().SetName("FreeButton");
    item.btnFree = engine::Ref<engine::ui::Button>(free.Get());
    // No field refers to this badge; it can be reached only through the button's node, under the
    // name "NotiIcon".
    Badge(free.GetNode(), kit::TopRight(-14, -14));
    kit::ButtonHandle buy = PriceButtonOf(buttons, "BuyButton", kit::Yellow, kit::Centre(), {340, 136});
    item.buyButton = engine::Ref<engine::ui::Button>(buy.Get());
    item.PriceText = engine::Ref<Label>(buy.Text());
    Badge(buy.GetNode(), kit::TopRight(-14, -14));
    // The key badge shows the key and the count; wider than a dot.
    if (Node* badge = buy.GetNode().Find("NotiIcon")) {
        RectTransform::Of(*badge).SetSizeDelta({150, BadgeSize});
        // The argument asks for inactive nodes as well. Badge leaves the dot switched off, so a
        // search of active nodes alone would miss the label and leave it at the width of a round
        // dot.
        if (auto* text = badge->GetInChildren<Label>(true)) RectTransform::Of(text->GetNode()).SetSizeDelta({140, 52});
    }
}

void BuildChestBanner(Node& content, UIShop_Equipment& page) {
    Node& box = FramedBox(content, "ChestBanner", ChestBannerSize, kit::art::Button(kit::Purple));
    auto& item = box.Add<ShopItem_BanerChest>();
    page.shopItem_Baner_1 = engine::Ref<ShopItem_BanerChest>(item);
    BuildChestHeader(box, item, "ui/chests/gear_legendary.svg", {360, 320}, 400);
    item.TextGuaranteedX10 = engine::Ref<Label>(
        Words(box, "GuaranteedX10",
              {.at = kit::TopLeft(400, 270), .width = 560, .height = 66, .size = 32, .align = kit::Align::Left}));
    Node& buttons = kit::Row(box, {.at = kit::Bottom(44), .gap = 60, .size = {940, 230}});
    buttons.SetName("Buttons");
    // Builds one caption, button and badge in a slot of their own. The capture by reference is
    // fine because the lambda is called only within this function. It returns the address of the
    // badge's label, which stays valid as the node tree holds it.
    const auto open = [&buttons](std::string name, std::string_view caption, kit::Style style) {
        Node& slot = buttons.AddChild(name + "Slot");
        RectTransform::Of(slot).SetSizeDelta({380, 220});
        kit::Title(slot, caption, {.at = kit::Top(0), .width = 380, .size = 40});
        // The name is moved here, so the slot's name, made from a copy above, has to be built
        // first. The button is 150 high at the bottom of a 220 slot, which leaves 70 for the
        // caption.
        kit::ButtonHandle button = PriceButtonOf(slot, std::move(name), style, kit::Bottom(0), {380, 150});
        Label& badge = Badge(button.GetNode(), kit::TopRight(-14, -14));
        RectTransform::Of(*badge.GetNode().Parent()).SetSizeDelta({150, BadgeSize});
        RectTransform::Of(badge.GetNode()).SetSizeDelta({140, 52});
        return std::pair{button, &badge};
    };
    auto [x1, badge1] = open("BuyX1", "shop_open_x1", kit::Yellow);
    auto [x10, badge10] = open("BuyX10", "shop_open_x10", kit::Green);
    // The single opening takes the item's buyButton, and the opening of ten has a button field of
    // its own. Swapping the two handles would charge and open the wrong number.
    item.buyButton = engine::Ref<engine::ui::Button>(x1.Get());
    item.PriceText_X1 = engine::Ref<Label>(x1.Text());
    item.btnButton_x10 = engine::Ref<engine::ui::Button>(x10.Get());
    item.PriceText_X10 = engine::Ref<Label>(x10.Text());
    (void)badge1;
    (void)badge10;
}

void BuildChestsPage(Node& page, UIShop_Equipment& chests) {
    Node& content = BuildScrollPage(page);
    BuildChestItem(content, "ChestItem_Silver", "ui/chests/gear_great.svg");
    BuildChestItem(content, "ChestItem_Gold", "ui/chests/gear_epic.svg");
    // Finds the two items again by the names given just above, so the strings must match in both
    // places: a name that is not found is skipped silently. The list's order is silver first, then
    // gold, whatever the order on the page.
    for (const char* name : {"ChestItem_Silver", "ChestItem_Gold"})
        if (Node* node = content.Find(name)) chests.listEquipmentChest.emplace_back(node->Get<ShopItem_Chest>());
    BuildChestBanner(content, chests);
}

// ---- the screen

struct TabLook {
    // Used three ways: for the name of the tab node, for that of the page node, and to choose the
    // page component in BuildHUDShop. Renaming an entry means changing the comparison there too.
    const char* Name;
    const char* Key;
    // Owns its text, because ShopArt returns a temporary string; a pointer or view into it would
    // dangle as soon as the table was built.
    std::string Icon;
};

void BuildHUDShop(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    // What is behind the shop takes no taps, at the window's sides either.
    kit::ScreenFill(root, "Backdrop", kit::Backdrop).RaycastTarget = true;
    auto& hud = root.Add<HUDShop>();

    Node& top = root.AddChild("TopBar");
    RectTransform::Of(top).Stretch();
    // The tabs, the pages and the resource bar are all children of this node and so stay inside
    // the safe area. The backdrop hangs on the root, so it also covers what lies outside.
    top.Add<engine::ui::SafeArea>();
    hud.resourceBar = engine::Ref<ResourceBar>(
        BuildResourceBar(top, {.at = kit::Top(28), .energy = false, .pillWidth = 300, .gap = 40}));

    Node& tabs = top.AddChild("Tabs");
    // Four tabs and three gaps: 4 * 246 + 3 * 10 = 1014. The 4 and the 3 are written by hand and
    // must follow the number of entries in the table of looks.
    kit::Top(150).Apply(RectTransform::Of(tabs), {4 * TabSize.x + 3 * TabGap, TabSize.y});
    auto& panel = tabs.Add<PanelShop>();
    hud.shopPanel = engine::Ref<PanelShop>(panel);
    panel.selectedFrame = kit::Picture(kit::art::TabOn, {160, 160}, glm::vec4(40));
    panel.unselectedFrame = kit::Picture(kit::art::TabOff, {160, 160}, glm::vec4(40));

    Node& pages = top.AddChild("Pages");
    // The insets keep the pages above the bottom tab bar (196) and below the shop's own tabs
    // (318).
    RectTransform::Of(pages).Stretch({0, TabBarHeight, 0, PagesTop});
    const TabLook looks[] = {{"TopUp", "shop_tab_topup", ShopArt("tab_topup")},
                             {"Deals", "shop_tab_deals", ShopArt("tab_deals")},
                             {"Packs", "shop_tab_packs", ShopArt("tab_packs")},
                             {"Chests", "shop_tab_chests", "ui/chests/gear_great.svg"}};
    for (const TabLook& look : looks) {
        Node& tab = tabs.AddChild(std::string("Tab_") + look.Name);
        // The number of buttons collected so far serves as the tab's index, giving 0, 256, 512 and
        // 768. It holds only while the button is added to the list after this line.
        kit::Left(static_cast<float>(panel.buttons.size()) * (TabSize.x + TabGap))
            .Apply(RectTransform::Of(tab), TabSize);
        auto& frame = tab.Add<Image>();
        frame.Sprite = panel.unselectedFrame;
        frame.Type = engine::ui::ImageType::Sliced;
        auto& button = tab.Add<engine::ui::Button>();
        FittedPicture(tab, "Icon", look.Icon, {TabIcon, TabIcon}, kit::Left(16, 4));
        // The icon ends at 16 + 84 = 100. The text is 246 - 84 - 36 = 126 wide and 14 from the
        // right edge, so it starts at 106 and the two do not touch.
        Label& text = kit::Title(
            tab, look.Key, {.at = kit::Right(14, 4), .width = TabSize.x - TabIcon - 36, .height = 60, .size = 36});
        // buttons, buttonFrames, buttonTexts and shopTabs each grow by one per pass, so the same
        // index means the same tab in all four. A pass that skipped one of them would shift every
        // later tab.
        panel.buttons.emplace_back(button);
        panel.buttonFrames.emplace_back(frame);
        panel.buttonTexts.emplace_back(text);

        Node& page = pages.AddChild(std::string("Page_") + look.Name);
        UIShopBase* base = nullptr;
        // The right side is made a std::string so that the characters are compared; two plain char
        // pointers would compare addresses.
        if (look.Name == std::string("TopUp")) {
            auto& topup = page.Add<UIShop_Topup>();
            BuildTopupPage(page, topup);
            base = &topup;
        } else if (look.Name == std::string("Deals")) {
            auto& deals = page.Add<UIShop_Deal>();
            BuildDealsPage(page, deals);
            base = &deals;
        } else if (look.Name == std::string("Packs")) {
            auto& packs = page.Add<UIShop_Reset>();
            BuildPacksPage(page, packs);
            base = &packs;
        } else {
            // The last branch takes any name not matched above, so a new entry in the table would
            // become a chest page unless it gets a branch of its own. Every branch sets base,
            // which is used without a test below.
            auto& chests = page.Add<UIShop_Equipment>();
            BuildChestsPage(page, chests);
            base = &chests;
        }
        panel.shopTabs.emplace_back(base);
        Node& dot = tab.AddChild("Noti");
        kit::TopRight(6, 6).Apply(RectTransform::Of(dot), {50, 50});
        dot.Add<NotiIconView>();
        kit::AddBadge(dot).SetMark(true);
        dot.SetActive(false);
        // The dot stands on the tab, but the page holds the reference to it, so a page can mark
        // its tab while another page is open.
        base->tabNotiIcon = engine::Ref<Node>(dot);
    }
    // Gathered after the loop, when all the tabs exist, so that the press effect is put on them in
    // one call. The list of raw pointers lives only until the end of this function.
    std::vector<engine::ui::Button*> pressable;
    for (const auto& button : panel.buttons)
        pressable.push_back(button.Get());
    UI_ClickScale::EnsureOn(pressable);
}

} // namespace

void RegisterShopViews() {
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + HUDShop::HudName;
    // The HUD's own template stands for the whole set: it is registered last, so finding it means
    // the others are in place, and a second call changes nothing.
    if (engine::World::HasTemplate(path)) return;
    engine::World::RegisterTemplate(RowPanelPath, BuildRowPanel);
    engine::World::RegisterTemplate(CellPanelPath, BuildCellPanel);
    engine::World::RegisterTemplate(GoldPanelPath, BuildGoldPanel);
    engine::World::RegisterTemplate(ResetPanelPath, BuildResetPanel);
    // One builder serves two paths; the template argument decides which component the row gets,
    // and with it which reward card.
    engine::World::RegisterTemplate(DealRowPath, BuildRow<ShopItem_Deal>);
    engine::World::RegisterTemplate(ResetRowPath, BuildRow<ShopItem_Reset>);
    engine::World::RegisterTemplate(ResourceCellPath, BuildResourceCell);
    engine::World::RegisterTemplate(DropRatePanelPath, BuildDropRatePanel);
    engine::World::RegisterTemplate(RateCardPath, BuildRateCard);
    engine::World::RegisterTemplate(std::string(BaseManagerHUD::TemplateFolder) + PopupInforChest::HudName,
                                    BuildPopupInforChest);
    // Keep this last. Registered earlier, it would satisfy the test at the top of the function
    // before the panels, rows and popup it goes with were there.
    engine::World::RegisterTemplate(path, BuildHUDShop);
}

} // namespace marlow
