// The collection's popups. The list: a dialog with the resource bar above it, three category tabs and a scrolling
// well of rows, each row the item's name over its five tier cells. The detail: the item's picture and name, its
// description, its attributes as icon pills and its footprint drawn over a grid of bag cells.
#include <string>

#include "battlebag/battle_bag_item_so.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "progression/collection/collection_manager.h"
#include "progression/collection/view/popup_collection_list.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/view/resource_bar_view.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// The lengths below are in the popups' layout units, and several depend on each other. Five tier
// cells of 160 with gaps of 12 take 5 × 160 + 4 × 12 = 848, which fits the row width of 900, so a
// wider cell or gap needs a wider row too.
constexpr glm::vec2 ListDialog{1020, 1560};
constexpr float RowWidth = 900;
constexpr float RowHeight = 250;
constexpr float TierCell = 160;
constexpr float TierIcon = 118;
constexpr glm::vec2 TabSize{290, 130};
constexpr glm::vec2 DetailDialog{920, 1360};
constexpr float FootprintCell = 76;
constexpr float FootprintGap = 6;
// Three cells, the two gaps between them and 18 on each side: 228 + 12 + 36 = 276. The 36 must
// stay twice the inset given to FootprintCells, or a full 3 × 3 grid no longer fits its well
// exactly.
constexpr float FootprintBox = 3 * FootprintCell + 2 * FootprintGap + 36;

using kit::Unkeyed;

using kit::Picture;

// The dot starts switched off. CollectionTabButton::SetNoti and CollectionTierUI::SetState turn it
// on through the notiIcon reference that the caller stores.
Node& Dot(Node& parent, float inset) {
    Node& dot = parent.AddChild("Noti");
    kit::TopRight(inset, inset).Apply(RectTransform::Of(dot), {52, 52});
    kit::AddBadge(dot).SetMark(true);
    dot.SetActive(false);
    return dot;
}

// ---- the list

void BuildTierCell(Node& row, ItemCollection& owner, int index) {
    // The node names count from 1 like the tiers, while index counts from 0.
    Node& node = row.AddChild("Tier" + std::to_string(index + 1));
    RectTransform::Of(node).SetSizeDelta({TierCell, TierCell});
    auto& element = node.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = TierCell;
    element.PreferredHeight = TierCell;
    auto& cell = node.Add<CollectionTierUI>();
    auto& frame = node.Add<Image>();
    frame.Sprite = kit::Picture(kit::art::Frame(kit::Blue), {TierCell, TierCell});
    cell.frame = engine::Ref<Image>(frame);
    auto& button = node.Add<engine::ui::Button>();
    button.PressedScale = 0.94f;
    // The click goes to the cell itself, which decides by its state whether to open the detail,
    // claim or do nothing. The button therefore needs no rebinding when the state changes.
    button.OnClick.Bind(cell, &CollectionTierUI::OnClick);
    cell.button = engine::Ref<engine::ui::Button>(button);
    // The holder is not just for placement: GetMaxIconScale reads the size of the icon's parent as
    // the room the icon may grow into. Here that is 144 × 144, so half the room is 72 each way.
    Node& iconHolder = node.AddChild("IconHolder");
    kit::Centre().Apply(RectTransform::Of(iconHolder), {TierCell - 16, TierCell - 16});
    // The path is empty because the picture depends on the item, and ApplyIcon sets it later. The
    // size given here stays the base size that ApplyIcon multiplies by the row's scale.
    Image& icon = Picture(iconHolder, "Icon", "", {TierIcon, TierIcon}, kit::Centre());
    // TryGetIconShape works out the outline of a picture fitted with its aspect kept, so the
    // drawing has to follow the same rule.
    icon.PreserveAspect = true;
    cell.icon = engine::Ref<Image>(icon);
    auto& tierLabel = Unkeyed(kit::Label(node, std::to_string(index + 1),
                                         {.at = kit::BottomLeft(10, 6), .width = 40, .size = 30, .heavy = true}));
    tierLabel.GetNode().SetName("TierNumber");
    // The gem and its amount lie over the icon's place in the cell. SetState shows either this
    // node or the icon, so the two are not seen together.
    Node& reward = node.AddChild("Reward");
    RectTransform::Of(reward).Stretch();
    Image& gem = Picture(reward, "Gem", kit::art::Icon("gem"), {84, 84}, kit::Centre(0, 14));
    gem.PreserveAspect = true;
    cell.rewardImage = engine::Ref<Image>(gem);
    auto& amount =
        Unkeyed(kit::Label(reward, "", {.at = kit::Bottom(10), .width = TierCell - 20, .size = 36, .heavy = true}));
    cell.rewardText = engine::Ref<Label>(amount);
    reward.SetActive(false);
    cell.reward = engine::Ref<Node>(reward);
    cell.notiIcon = engine::Ref<Node>(Dot(node, -8));
    // The position in tiers is the tier number less one, and SetData, RefreshStates and ClaimTier
    // count on that. Cells must be appended in ascending tier order.
    owner.tiers.emplace_back(cell);
}

// Builds one empty row. The name, pictures, states and claim handlers come from
// ItemCollection::SetData, which may run many times on the same row as the tabs change.
void BuildItemRow(Node& root) {
    RectTransform::Of(root).SetSizeDelta({RowWidth, RowHeight});
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = RowWidth;
    element.PreferredHeight = RowHeight;
    auto& row = root.Add<ItemCollection>();
    auto& back = root.Add<Image>();
    back.Sprite = kit::Picture(kit::art::Panel, {128, 128}, glm::vec4(44));
    back.Type = engine::ui::ImageType::Sliced;
    back.RaycastTarget = false;
    auto& title = Unkeyed(kit::Label(root, "",
                                     {.at = kit::TopLeft(36, 14),
                                      .width = 600,
                                      .height = 56,
                                      .size = 40,
                                      .align = kit::Align::Left,
                                      .heavy = true}));
    title.GetNode().SetName("TextTitle");
    // Besides showing the name, this label is handed to the gem's flight in ClaimTier.
    row.textTitle = engine::Ref<Label>(title);
    Node& cells = kit::Row(root, {.at = kit::Bottom(22), .gap = 12});
    cells.SetName("Tiers");
    for (int i = 0; i < ItemCollection::TierCount; ++i)
        BuildTierCell(cells, row, i);
}

// Returns the tab so that the caller can add it to the menu's list. The button is not bound here;
// CollectionTabMenu::Wire does that when the popup is first shown.
CollectionTabButton& BuildTab(Node& row, CollectionItemCategory category, std::string_view icon, std::string_view key) {
    Node& node = row.AddChild(std::string("Tab_") + engine::EnumName(category));
    RectTransform::Of(node).SetSizeDelta(TabSize);
    auto& element = node.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = TabSize.x;
    element.PreferredHeight = TabSize.y;
    auto& tab = node.Add<CollectionTabButton>();
    tab.category = category;
    tab.selectedSprite = kit::Picture(kit::art::Button(kit::Blue), {160, 128}, glm::vec4(44));
    tab.unSelectedSprite = kit::Picture(kit::art::Button(kit::Grey), {160, 128}, glm::vec4(44));
    auto& background = node.Add<Image>();
    // Each tab starts with the unselected look, and CollectionTabMenu::Select later gives the
    // chosen one its own sprite.
    background.Sprite = tab.unSelectedSprite;
    background.Type = engine::ui::ImageType::Sliced;
    tab.background = engine::Ref<Image>(background);
    auto& button = node.Add<engine::ui::Button>();
    UI_ClickScale::EnsureOn(&button);
    tab.button = engine::Ref<engine::ui::Button>(button);
    Node& line = kit::Row(node, {.at = kit::Centre(0, 6), .gap = 10});
    kit::Icon(line, icon, 64).RaycastTarget = false;
    kit::Title(line, key, {.width = 190, .size = 30, .align = kit::Align::Left, .shrink = false});
    tab.notiIcon = engine::Ref<Node>(Dot(node, -10));
    return tab;
}

void BuildPopupCollectionList(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupCollectionList>();
    Node& frame = kit::Dialog(root, {.title = "collection_title", .size = ListDialog});
    frame.SetName("CollectionDialog");
    // The close button is optional: without one btnBack stays empty and Awake skips the binding.
    if (engine::ui::Button* close = kit::CloseButtonOf(frame)) popup.btnBack = engine::Ref<engine::ui::Button>(*close);
    Node& top = root.AddChild("TopBar");
    RectTransform::Of(top).Stretch();
    top.Add<engine::ui::SafeArea>();
    popup.resourceBar = engine::Ref<ResourceBar>(BuildResourceBar(top, {.at = kit::Top(28), .pillWidth = 300}));

    Node& tabs = kit::Row(frame, {.at = kit::Top(120), .gap = 14});
    tabs.SetName("Tabs");
    auto& menu = frame.Add<CollectionTabMenu>();
    // The order of these three calls is the order on screen, and the first tab is also the one
    // SelectDefault falls back on when no tab has the default category.
    menu.tabButtons.emplace_back(BuildTab(tabs, CollectionItemCategory::Weapon, "sword", "collection_tab_weapons"));
    menu.tabButtons.emplace_back(BuildTab(tabs, CollectionItemCategory::Valuable, "coin", "collection_tab_valuables"));
    menu.tabButtons.emplace_back(BuildTab(tabs, CollectionItemCategory::PassiveGear, "shield", "collection_tab_gear"));
    popup.tabMenu = engine::Ref<CollectionTabMenu>(menu);

    Node& well = kit::Well(frame, {.at = kit::Fill(glm::vec4(40, 50, 40, 280)), .size = {0, 0}});
    kit::ScrollColumnHandle rows =
        kit::ScrollColumn(well, {.inset = glm::vec4(12), .width = RowWidth, .spacing = 16, .padding = {0, 0, 16, 24}});
    Node& content = *rows.Content;
    popup.scrollRect = engine::Ref<engine::ui::ScrollView>(*rows.Scroll);
    // The first row is made from the registered template and serves as both a real row and a
    // marker. PopupCollectionList::ShowCategory adds further rows under this row's parent, and
    // without this row it shows no items at all.
    Node* first = root.GetWorld().Instantiate(ItemCollection::TemplatePath, &content);
    if (first) popup.itemCollectionTemplate = engine::Ref<ItemCollection>(first->Get<ItemCollection>());

    // A layer as large as the whole popup, outside the scrolling well. The rows receive it in
    // ShowCategory and pass it on when a claimed gem flies off.
    Node& fly = root.AddChild("FlyLayer");
    RectTransform::Of(fly).Stretch();
    popup.flyLayer = engine::Ref<RectTransform>(RectTransform::Of(fly));
}

// ---- the detail

PopupCollectionDetail::AttributeFrame Attribute(Node& parent, std::string name, std::string_view icon) {
    Node& pill = kit::Well(parent, {.size = {250, 90}});
    pill.SetName(std::move(name));
    auto& element = pill.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = 250;
    element.PreferredHeight = 90;
    kit::Icon(pill, icon, 64, kit::Left(14)).RaycastTarget = false;
    auto& value = Unkeyed(kit::Label(pill, "", {.at = kit::Right(14), .width = 150, .size = 40, .heavy = true}));
    // The pill's node and its value label travel together, so AttributeFrame::Set can hide the
    // whole pill or fill in its text.
    return {engine::Ref<Node>(pill), engine::Ref<Label>(value)};
}

// Makes one picture for each named item of the category and records it under its code name, which
// is how SetBagPreview finds it again. Tier 1 gives the shape. An item three cells long and one
// wide gets 3 × 76 + 2 × 6 = 240 by 76; an unknown item counts as a single cell, 76 by 76.
void FootprintImages(Node& parent, CollectionItemCategory category,
                     std::vector<PopupCollectionDetail::CodeNameImageEntry>& out) {
    for (const CollectionConfig::ItemEntry& entry : CollectionManager::GetItems(category)) {
        if (entry.CodeName.empty()) continue;
        // Drawn at the size of the cells it covers, so that the popup never stretches it.
        const glm::vec2 size = PopupCollectionDetail::FootprintExtent(
            BattleBagItemSO::GetFromID(entry.CodeName + "_1"), glm::vec2(FootprintCell), glm::vec2(FootprintGap));
        // The centred position is only a start, since FitFootprint moves the picture onto whole
        // cells once the item and the grid size are known.
        Image& image = Picture(parent, "Footprint_" + entry.CodeName,
                               "ui/collection/footprints/" + entry.CodeName + ".svg", size, kit::Centre());
        out.push_back({entry.CodeName, engine::Ref<Image>(image)});
    }
}

void BuildPopupCollectionDetail(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupCollectionDetail>();
    // The shipped blades and bats are three cells long as well.
    popup.footprint3x3WeaponIds = {"Rifle", "Shotgun", "SMG", "Machete", "Bat"};
    Node& frame = kit::Dialog(root, {.title = "collection_detail_title", .size = DetailDialog});
    // The whole dialog frame is what Show scales in and what Hide stops animating, while the
    // dimmed background stays out of it.
    popup.content = engine::Ref<Node>(frame);
    // The dimmed background is looked up by name and gets a button of its own, so a press outside
    // the dialog closes the popup as the close button does.
    if (Node* dim = root.Find("Dim"))
        popup.backdropButton = engine::Ref<engine::ui::Button>(dim->Add<engine::ui::Button>());
    if (engine::ui::Button* close = kit::CloseButtonOf(frame))
        popup.closeButton = engine::Ref<engine::ui::Button>(*close);

    Node& iconWell = kit::Well(frame, {.at = kit::Top(120), .size = {340, 340}});
    Image& icon = Picture(iconWell, "ItemIcon", "", {270, 270}, kit::Centre());
    icon.PreserveAspect = true;
    popup.itemIcon = engine::Ref<Image>(icon);
    auto& name =
        Unkeyed(kit::Label(frame, "", {.at = kit::Top(480), .width = 800, .height = 84, .size = 60, .heavy = true}));
    popup.itemNameText = engine::Ref<Label>(name);
    auto& description = Unkeyed(kit::Body(frame, {.at = kit::Top(580), .width = 800, .height = 150, .size = 34}));
    popup.descriptionText = engine::Ref<Label>(description);

    // All six pills are built here whatever the item, and SetAttributes then shows those that suit
    // its category and values.
    Node& attributes = kit::Row(frame, {.at = kit::Top(750), .gap = 16});
    attributes.SetName("Attributes");
    popup.attackFrame = Attribute(attributes, "Attack", "sword");
    popup.speedFrame = Attribute(attributes, "Speed", "cooldown");
    popup.coinFrame = Attribute(attributes, "Coin", "coin");
    popup.healthFrame = Attribute(attributes, "Health", "healing");
    popup.defFrame = Attribute(attributes, "Def", "armor");
    popup.shieldFrame = Attribute(attributes, "Shield", "shield");

    kit::Title(frame, "collection_detail_footprint", {.at = kit::Top(880), .width = 600, .size = 36});
    Node& footprint = kit::Well(frame, {.at = kit::Top(940), .size = {FootprintBox, FootprintBox}});
    footprint.SetName("Footprint");
    Node& grid = footprint.AddChild("FootprintCells");
    // The inset of 18 on each side leaves 276 − 36 = 240, exactly three cells and two gaps.
    RectTransform::Of(grid).Stretch(glm::vec4(18));
    auto& layout = grid.Add<engine::ui::GridLayoutGroup>();
    layout.SetCellSize({FootprintCell, FootprintCell});
    layout.SetSpacing(glm::vec2(FootprintGap));
    layout.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    // Nine cells cover the larger, 3 × 3 grid. For a 2 × 2 grid SetBagPreview switches off all but
    // the first four and sets two columns.
    for (int i = 0; i < 9; ++i) {
        Node& cell = grid.AddChild("Cell");
        RectTransform::Of(cell).SetSizeDelta({FootprintCell, FootprintCell});
        auto& image = cell.Add<Image>();
        image.Sprite = kit::Picture("ui/bag/cell.svg", {FootprintCell, FootprintCell});
        image.Color = kit::Rgb(0x747c99);
        image.RaycastTarget = false;
    }
    popup.footprintCellGrid = engine::Ref<engine::ui::GridLayoutGroup>(layout);
    const std::pair<CollectionItemCategory, const char*> roots[] = {{CollectionItemCategory::Weapon, "WeaponLoot"},
                                                                    {CollectionItemCategory::Valuable, "ValuableLoot"},
                                                                    {CollectionItemCategory::PassiveGear, "GearLoot"}};
    // Each category has its own root above the grid cells, so changing the category can hide a
    // whole set of pictures at once. A category added to this table also needs its own case below,
    // or its pictures would land in the gear list.
    for (const auto& [category, rootName] : roots) {
        Node& preview = footprint.AddChild(rootName);
        RectTransform::Of(preview).Stretch();
        switch (category) {
        case CollectionItemCategory::Weapon:
            FootprintImages(preview, category, popup.weaponFootprintImages);
            popup.weaponLootRoot = engine::Ref<Node>(preview);
            break;
        case CollectionItemCategory::Valuable:
            FootprintImages(preview, category, popup.valuableFootprintImages);
            popup.valuableLootRoot = engine::Ref<Node>(preview);
            break;
        // Only PassiveGear reaches this branch, as the table holds just the three categories.
        default:
            FootprintImages(preview, category, popup.passiveGearFootprintImages);
            popup.passiveGearLootRoot = engine::Ref<Node>(preview);
            break;
        }
    }
}

// A path that already has a template keeps it, so registering twice does no harm and an earlier
// registration under the same path wins.
void Register(std::string path, engine::TemplateBuilder builder) {
    if (!engine::World::HasTemplate(path)) engine::World::RegisterTemplate(path, std::move(builder));
}

} // namespace

// Has to run before either popup is opened. The list popup's builder instantiates the row template
// by path, and PopupCollectionList::Open checks for its own template under the same folder and HUD
// name as used here.
void RegisterCollectionViews() {
    Register(ItemCollection::TemplatePath, BuildItemRow);
    Register(std::string(BaseManagerHUD::TemplateFolder) + PopupCollectionList::HudName, BuildPopupCollectionList);
    Register(std::string(BaseManagerHUD::TemplateFolder) + PopupCollectionDetail::HudName, BuildPopupCollectionDetail);
}

} // namespace marlow
