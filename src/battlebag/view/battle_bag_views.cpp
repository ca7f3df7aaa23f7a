// The templates of the bag's screens: the grid view with its cells, the item view, the merge hint line, the floating
// value text, the bag popup and the peek view.
#include "battlebag/view/battle_bag_views.h"

#include <string>

#include "battlebag/view/popup_battle_bag.h"
#include "battlebag/view/popup_battle_bag_view.h"
#include "battlebag/view/ui_battle_bag_buff_value_text.h"
#include "battlebag/view/ui_battle_bag_cells.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/widgets.h"

namespace marlow {

using engine::Node;
using engine::ui::Image;
using engine::ui::RectTransform;

namespace {

// Taken from the grid view, so the templates and the grid's own layout use one cell size.
constexpr float Cell = UI_BattleBagGridView::GridCellSizePx;
// The slice borders keep the picture's corners at their own size while the middle stretches, so
// the picture can be drawn larger than a cell.
constexpr glm::vec4 CellSlice{28, 28, 28, 28};
// Enough hit rectangles for the most ragged footprint a bag item may have.
constexpr int CellHitTargetCount = 8;
constexpr const char* CellPicture = "ui/bag/cell.svg";
constexpr const char* BorderPicture = "ui/bag/skill_border.svg";
// The boosted icon's shine: from time 0, a sweep every 1.8 s, a band of 0.3 of the icon, at half strength.
constexpr glm::vec4 BoostedShine{0, -1.8f, 0.3f, 0.5f};

// Makes a node follow its parent's rectangle. Positive margins keep it inside the parent, negative
// ones let it reach beyond.
void Stretch(Node& node, glm::vec4 margins = glm::vec4(0)) { RectTransform::Of(node).Stretch(margins); }

// The picture shared by the cell templates. It ignores the pointer, so decorative cells cannot
// take input meant for the hit cells; the hit cell switches that back on through the returned
// reference.
Image& CellImage(Node& node) {
    auto& image = node.Add<Image>();
    image.Sprite = kit::Picture(CellPicture, {Cell, Cell}, CellSlice);
    image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
    return image;
}

void BuildVisualCell(Node& root) {
    RectTransform::Of(root).Place({0, 0}, {Cell / 2, Cell / 2}, {Cell, Cell});
    CellImage(root);
    root.Add<UI_BattleBagVisualCell>();
}

// Built like the visual cell; only the component differs, so a change to the size or picture of
// one usually belongs in both.
void BuildPreviewCell(Node& root) {
    RectTransform::Of(root).Place({0, 0}, {Cell / 2, Cell / 2}, {Cell, Cell});
    CellImage(root);
    root.Add<UI_BattleBagPreviewCell>();
}

// The only cell template whose image takes pointer input. Its rectangle also gives the floating
// buff texts their position, so its size affects where they appear.
void BuildHitCell(Node& root) {
    RectTransform::Of(root).Place({0, 0}, {Cell / 2, Cell / 2}, {Cell, Cell});
    CellImage(root).RaycastTarget = true;
    root.Add<UI_BattleBagHitCell>();
}

void BuildSkillCell(Node& root) {
    RectTransform::Of(root).Place({0, 0}, {Cell / 2, Cell / 2}, {Cell, Cell});
    // The cell's own picture starts switched off, which leaves only the border child to be drawn.
    CellImage(root).SetEnabled(false);
    auto& cell = root.Add<UI_BattleBagSkillCell>();
    Node& border = root.AddChild("Border");
    // The negative margin lets the border reach 6 pixels past the cell on all sides, so it frames
    // the cell from outside.
    Stretch(border, glm::vec4(-6));
    auto& image = border.Add<Image>();
    image.Sprite = kit::Picture(BorderPicture, {Cell, Cell}, CellSlice);
    image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
    cell.skillEffectCellBorder = engine::Ref<Image>(&image);
}

// The pivot is the middle of the left edge, so the line grows and turns about its starting point.
// Placing that point on one end and changing width and angle is enough to reach the other end; the
// width of 100 is only a start value.
void BuildMergeHintLine(Node& root) {
    RectTransform::Of(root).Place({0.5f, 0.5f}, {0, 0}, {100, UI_BattleBagGridView::MergeHintLineThicknessPx},
                                  {0, 0.5f});
    auto& image = root.Add<Image>();
    image.Color = kit::Rgb(0xffd54a);
    image.RaycastTarget = false;
}

// The label starts empty and gets its text when Play is called on the component, which reaches it
// through the reference set below.
void BuildBuffValueText(Node& root) {
    RectTransform::Of(root).Place({0.5f, 0.5f}, {0, 0}, {240, 56});
    auto& label = kit::Label(root, "", {.at = kit::Fill(), .width = 240, .size = kit::NumberTextSize, .heavy = true});
    label.GetNode().SetName("Text");
    auto& text = root.Add<UI_BattleBagBuffValueText>();
    text.label = engine::Ref<engine::ui::Label>(&label);
}

// The root is one cell in size. The children of the stack are added in drawing order: the off
// icon, the icon over it, and the hit rectangles last, so that neither icon lies on top of them.
void BuildItemView(Node& root) {
    RectTransform::Of(root).Place({0, 0}, {Cell / 2, Cell / 2}, {Cell, Cell});
    root.Add<engine::ui::CanvasGroup>();
    auto& view = root.Add<UI_BattleBagItemView>();
    Node& stack = root.AddChild("ItemStack");
    Stretch(stack);
    Node& off = stack.AddChild("IconOff");
    Stretch(off, glm::vec4(10));
    off.Add<Image>().RaycastTarget = false;
    // Starts inactive, so a new item view shows only the normal icon.
    off.SetActive(false);
    Node& icon = stack.AddChild("Icon");
    Stretch(icon, glm::vec4(10));
    auto& iconImage = icon.Add<Image>();
    iconImage.RaycastTarget = false;
    // Items can cover footprints that are not square; the picture keeps its proportions when the
    // icon is stretched over one.
    iconImage.PreserveAspect = true;
    Node& hits = stack.AddChild("CellHitTargets");
    Stretch(hits);
    for (int i = 0; i < CellHitTargetCount; ++i) {
        Node& hit = hits.AddChild("Hit_" + std::to_string(i));
        // All hit rectangles start on the same spot. With anchor and pivot both at (0, 0), a
        // rectangle's position is simply the corner of the cell it covers.
        RectTransform::Of(hit).Place({0, 0}, {0, 0}, {Cell, Cell}, {0, 0});
        // Invisible, but unlike the two icons it does not switch RaycastTarget off, so these
        // rectangles take the pointer for the item.
        hit.Add<Image>().Color = {0, 0, 0, 0};
    }
    view.icon = engine::Ref<Image>(&iconImage);
    // A kind the merchant made worth more keeps a slow shine sweeping over its icon.
    view.iconBoostMaterial = {engine::render::Effect::Shine, BoostedShine};
}

// The grid view: five layers over the grid's rectangle, drawn bottom to top (the skill borders over the items).
void BuildGridView(Node& root) {
    RectTransform::Of(root).Place({0.5f, 0.5f}, {0, 0}, {Cell, Cell});
    auto& view = root.Add<UI_BattleBagGridView>();
    for (const char* name : {"VisualRoot", "PreviewRoot", "InteractionRoot", "ItemsRoot", "SkillBuffRoot"}) {
        Node& layer = root.AddChild(name);
        auto& rect = RectTransform::Of(layer);
        // Anchors at both corners with a zero size delta make the layer take on any size the grid
        // gets later. The pivot at (0, 0) puts the layer's origin in its corner, so children can
        // be placed by offsets counted from there.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({0, 0});
        rect.SetAnchoredPosition({0, 0});
    }
    // A template path, not a node: the item view template must be registered under it before the
    // grid makes its first item.
    view.itemViewPrefab = UI_BattleBagItemView::TemplatePath;
    view.cellSpacing = 12;
    view.emptySlotSprite = kit::Picture(CellPicture, {Cell, Cell}, CellSlice);
}

// A bag grid view inside a well that it sizes to the grid; returns the view.
UI_BattleBagGridView& BagWell(Node& parent, kit::At at, BagGridPadding padding) {
    Node& well = kit::Well(parent, {.at = at, .size = {600, 400}});
    well.SetName("BagGridHost");
    // Needs the grid view template to be registered already. RegisterBattleBagViews registers it
    // ahead of the two popups whose builders call this.
    Node* made = parent.GetWorld().Instantiate(UI_BattleBagGridView::TemplatePath, &well);
    auto& view = *made->Get<UI_BattleBagGridView>();
    // Unequal padding moves the grid off the well's centre by half the difference: left 40 and
    // right 20 shift it by 10 to the right. The equal padding of 24 that both popups pass gives no
    // shift.
    RectTransform::Of(*made).Place(
        {0.5f, 0.5f}, {float(padding.left - padding.right) / 2, float(padding.bottom - padding.top) / 2}, {Cell, Cell});
    view.ConfigureHostedGridLayout(&RectTransform::Of(well), padding, 0.3f);
    return view;
}

// Both popup builders add this layer last, so it is drawn over the whole popup, including the bag
// and its buttons.
Node& DragGhostLayer(Node& root) {
    Node& ghosts = root.AddChild("DragGhostRoot");
    Stretch(ghosts);
    return ghosts;
}

// Returns the label and not the pill, since the popups only rewrite the number. The "0" stands
// until their first RefreshCoins.
engine::ui::Label& CoinLine(Node& parent, kit::At at) {
    auto pill = kit::Pill(parent, {.at = at, .width = 300, .icon = "coin", .text = "0"});
    pill.Amount->GetNode().SetName("TextCoinValue");
    return *pill.Amount;
}

// Builds the tree and hands its parts to the popup's references. The run-end settings are left
// empty here, so RunEndPresentation falls back to the bag manager's.
void BuildPopupBattleBag(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupBattleBag>();
    // The dialog gets no close control of its own; the button added at the bottom closes the
    // popup.
    Node& dialog = kit::Dialog(root, {.title = "battle_bag_title", .size = {1000, 1200}, .closable = false});
    popup.textCoinValue = engine::Ref(&CoinLine(dialog, kit::Top(120)));
    popup.gridView = engine::Ref(&BagWell(dialog, kit::Centre(0, 10), {24, 24, 24, 24}));
    // Both tooltip lines start without text. Show hides them, and SetTooltip brings back the ones
    // that have something to say.
    auto& up = kit::Body(dialog, {.at = kit::Top(190), .width = 900, .height = 60, .size = kit::CaptionTextSize});
    up.GetNode().SetName("TextDescriptionUp");
    popup.textDescriptionUp = engine::Ref(&up);
    auto& down = kit::Body(dialog, {.at = kit::Bottom(190), .width = 900, .height = 60, .size = kit::CaptionTextSize});
    down.GetNode().SetName("TextDescriptionDown");
    popup.textDescriptionDown = engine::Ref(&down);
    auto close = kit::Button(dialog, "battle_bag_close", kit::Yellow, {.at = kit::Bottom(48), .size = {380, 128}});
    close.GetNode().SetName("ButtonClose");
    popup.buttonClose = engine::Ref(&close.Get());
    DragGhostLayer(root);
}

// The peek has no close button and no tooltip lines, because it is shown and faded from outside.
void BuildPopupBattleBagView(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupBattleBagView>();
    // The dimmed background must not take taps, in keeping with the peek's canvas group, which
    // lets them through as well.
    kit::Dim(root).RaycastTarget = false;
    // The height is only a start value: FitPanelToBag replaces it. That method climbs from the
    // grid view to the well and on to this panel, so a node put in between would be resized in the
    // panel's place.
    Node& panel = kit::Panel(root, {.at = kit::Centre(0, 140), .size = {1000, 1100}});
    panel.SetName("Panel");
    auto& title = kit::Title(panel, "battle_bag_title", {.at = kit::Top(40), .width = 600});
    title.GetNode().SetName("Title");
    popup.textCoinValue = engine::Ref(&CoinLine(panel, kit::Top(130)));
    popup.gridView = engine::Ref(&BagWell(panel, kit::Centre(0, -50), {24, 24, 24, 24}));
    DragGhostLayer(root);
}

// The first builder registered under a path stays, so registering the whole set again changes
// nothing.
template <class F>
void Register(const std::string& path, F build) {
    if (!engine::World::HasTemplate(path)) engine::World::RegisterTemplate(path, build);
}

} // namespace

// The paths come from the classes that load them, which keeps both sides in step. The parts are
// registered before the popups that are built from them.
void RegisterBattleBagViews() {
    Register(UI_BattleBagGridView::VisualCellResource, BuildVisualCell);
    Register(UI_BattleBagGridView::PreviewCellResource, BuildPreviewCell);
    Register(UI_BattleBagGridView::SkillCellResource, BuildSkillCell);
    Register(UI_BattleBagGridView::HitCellResource, BuildHitCell);
    Register(UI_BattleBagGridView::MergeHintLineResource, BuildMergeHintLine);
    Register(UI_BattleBagGridView::BuffValueTextResource, BuildBuffValueText);
    Register(UI_BattleBagGridView::TemplatePath, BuildGridView);
    Register(UI_BattleBagItemView::TemplatePath, BuildItemView);
    Register(std::string(BaseManagerHUD::TemplateFolder) + PopupBattleBag::HudName, BuildPopupBattleBag);
    Register(std::string(BaseManagerHUD::TemplateFolder) + PopupBattleBagView::HudName, BuildPopupBattleBagView);
}

} // namespace marlow
