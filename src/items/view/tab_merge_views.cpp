// The merge tab's template: the recipe well (result, target and material cards, in a three-card and a two-card
// layout), the hint under it, the two buttons and the grid of every piece of gear.
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "items/view/equipment_bottom_scroller.h"
#include "items/view/equipment_views.h"
#include "items/view/tab_merge.h"
#include "items/view/ui_card_item.h"
#include "items/view/ui_card_merge.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::RectTransform;

// The three-card layout sets the limit for these widths: four cards of 150, three symbols of 56
// and six gaps of 14 come to 852, inside the 900 of RecipeSize. Check that sum before enlarging a
// card, a symbol or the gap.
constexpr float RecipeCardSize = 150;
constexpr float RecipeTop = 22;
constexpr glm::vec2 RecipeSize{900, 190};
constexpr float SymbolSize = 56;
// The vertical positions are chained, so changing one height moves what lies below it: the hint
// starts at 22 + 190 + 6 = 218, the buttons at 218 + 44 + 6 = 268 and the grid at 268 + 112 + 18 =
// 398.
constexpr float HintTop = RecipeTop + RecipeSize.y + 6;
constexpr float HintHeight = 44;
constexpr float ButtonsTop = HintTop + HintHeight + 6;
constexpr glm::vec2 ButtonSize{360, 112};
constexpr float GridTop = ButtonsTop + ButtonSize.y + 18;
// Narrow enough sides that a row of the bag's cards fits with the badge over its last card's corner.
constexpr float GridMargin = 8;
constexpr float GridListInset = 4;
// The dim over a recipe card that is not lit.
constexpr float OverlayAlpha = 0.5f;

// One recipe card: the empty-slot picture, the card and the dim over it.
UI_CardMerge& RecipeCard(Node& parent, std::string_view name) {
    Node& root = parent.AddChild(std::string(name));
    RectTransform::Of(root).SetSizeDelta({RecipeCardSize, RecipeCardSize});
    // The component goes on the card's root first, and its references are filled in below as the
    // children are built.
    auto& merge = root.Add<UI_CardMerge>();

    Node& empty = kit::Well(root, {.at = kit::Fill(), .size = {RecipeCardSize, RecipeCardSize}});
    empty.SetName("Empty");
    // The faint plus is about a third of the card, 150 * 0.34 = 51.
    kit::Icon(empty, "plus", RecipeCardSize * 0.34f).Color = kit::Rgb(0xffffff, 0.25f);
    merge.emptySlot = engine::Ref(&empty);

    Node& cardRoot = root.AddChild("Item");
    RectTransform::Of(cardRoot).Stretch();
    UI_InventoryGearCard& card = BuildInventoryGearCard(cardRoot, RecipeCardSize);
    card.showLevelText = true;
    // Built as a gear card but held by its base type, so the recipe slot depends on UI_CardItem
    // alone.
    merge.cardItem = engine::Ref<UI_CardItem>(card);

    Node& overlay = root.AddChild("Overlay");
    RectTransform::Of(overlay).Stretch(glm::vec4(6));
    Image& dim = overlay.Add<Image>();
    dim.Color = kit::Rgb(0x1b1733, OverlayAlpha);
    // The dim lies over the card, so it must not take the pointer or it would catch taps meant for
    // the card.
    dim.RaycastTarget = false;
    merge.ImageOverlay = engine::Ref(&overlay);
    return merge;
}

// The icon gets a cell of fixed size so that the row can place it like a card. The cell is named
// after the icon, so the three-card layout has two cells called "plus".
void Symbol(Node& row, std::string_view icon) {
    Node& cell = row.AddChild(std::string(icon));
    RectTransform::Of(cell).SetSizeDelta({SymbolSize, SymbolSize});
    kit::Icon(cell, icon, SymbolSize);
}

// target + material (+ material) -> result
Node& RecipeLayout(Node& well, std::string_view name, int materials, engine::Ref<UI_CardMerge>& result,
                   engine::Ref<UI_CardMerge>& target, std::vector<engine::Ref<UI_CardMerge>>& slots) {
    // Children are added in reading order, since the row places them in that order. The slot list
    // is appended to and not cleared, so it must arrive empty: with two materials it ends as
    // Material0, Material1.
    Node& row = kit::Row(well, {.at = kit::Centre(), .gap = 14});
    row.SetName(std::string(name));
    target = engine::Ref(&RecipeCard(row, "Target"));
    for (int i = 0; i < materials; ++i) {
        Symbol(row, "plus");
        slots.push_back(engine::Ref(&RecipeCard(row, "Material" + std::to_string(i))));
    }
    Symbol(row, "arrow_right");
    result = engine::Ref(&RecipeCard(row, "Result"));
    return row;
}

// The scroller component sits on the well and drives the list inside it. The last value of the
// well's margins is GridTop, which keeps the grid below the buttons.
EquipmentBottomScroller& MergeGrid(Node& root) {
    Node& well =
        kit::Well(root, {.at = kit::Fill(glm::vec4(GridMargin, GridMargin, GridMargin, GridTop)), .size = {0, 0}});
    well.SetName("MergeList");
    kit::ScrollListHandle rows = kit::ScrollList(well, glm::vec4(GridListInset, 10, GridListInset, 10));
    auto& list = *rows.List;
    list.PaddingTop = 32; // room for the badges over the first row
    list.PaddingBottom = 12;
    auto& grid = well.Add<EquipmentBottomScroller>();
    grid.scroller = engine::Ref(&list);
    // The row "prefab" is a builder function, not a finished node, so rows are made on demand.
    grid.cellViewPrefab = BuildEquipmentCellRow;
    return grid;
}

} // namespace

// Builds the tab under the given area and hands back its component with the references filled in.
// The tab is returned inactive, so the caller has to activate it.
Tab_Merge& BuildTabMerge(Node& area) {
    Node& root = area.AddChild("Tab_Merge");
    RectTransform::Of(root).Stretch();
    Node& panel = kit::Panel(root, {.at = kit::Fill(), .size = {0, 0}});
    panel.SetName("Panel");
    auto& tab = root.Add<Tab_Merge>();

    Node& recipe = kit::Well(panel, {.at = kit::Top(RecipeTop), .size = RecipeSize});
    recipe.SetName("Recipe");
    // Both layouts are centred in the same well and would overlap if shown together, so the tab
    // gets a separate root, result, target and slot list for each.
    tab.mergeVisualX3 =
        engine::Ref(&RecipeLayout(recipe, "MergeVisualX3", 2, tab.resultItemX3, tab.targetItemX3, tab.itemSlotsX3));
    tab.mergeVisualX2 =
        engine::Ref(&RecipeLayout(recipe, "MergeVisualX2", 1, tab.resultItemX2, tab.targetItemX2, tab.itemSlotsX2));
    kit::Body(panel, {.at = kit::Top(HintTop),
                      .width = 960,
                      .height = HintHeight,
                      .key = "merge_hint",
                      .size = kit::CaptionTextSize,
                      .color = kit::Muted});

    Node& buttons = kit::Row(panel, {.at = kit::Top(ButtonsTop), .gap = 40});
    auto mergeAll = kit::Button(buttons, "merge_all", kit::Blue, {.size = ButtonSize});
    mergeAll.GetNode().SetName("BtnMergeAll");
    Node& badge = mergeAll.GetNode().AddChild("NotiIcon");
    RectTransform::Of(badge).Stretch();
    kit::AddBadge(badge).SetMark(true);
    // The badge starts hidden; the tab holds the node itself and can switch it on.
    badge.SetActive(false);
    tab.autoMergeNotiIcon = engine::Ref(&badge);
    tab.btnMergeAuto = engine::Ref(&mergeAll.Get());
    // The button starts with the face for a merge that cannot be made, which suits a recipe with
    // nothing in it yet.
    auto confirm = kit::Button(buttons, "merge_confirm", tab.cannotMergeSprite, {.size = ButtonSize});
    confirm.GetNode().SetName("BtnMerge");
    tab.btnMergeManual = engine::Ref(&confirm.Get());
    if (auto* label = confirm.Text()) tab.mergeManualLabel = engine::Ref(label);
    // The kit's white titles on both faces; the greyed one a shade dimmer.
    tab.canMergeTextColor = kit::White;
    tab.cannotMergeTextColor = kit::Muted;

    auto close = kit::IconButton(panel, "close", kit::Red, 96, kit::TopRight(-20, -20));
    close.GetNode().SetName("BtnClose");
    tab.btnClose = engine::Ref(&close.Get());

    tab.itemScrollerAll = engine::Ref(&MergeGrid(panel));
    root.SetActive(false);
    return tab;
}

} // namespace marlow
