/*
 * Builds the node trees of three popups and registers each builder as a template under the HUD
 * template folder. Each builder puts its HUD component on the root, creates the widgets, and hands
 * the component references to the nodes it will fill in later, so labels start empty and lists
 * start without cells. The two chapter popups share BuildUnlockPanel, which returns raw pointers
 * that they wrap in references. That panel also carries a component which resizes the dialog on
 * every LateUpdate from the cells then present, so the popups never compute a height themselves.
 */
#include "campaign/home/view/campaign_popup_views.h"

#include <algorithm>
#include <string>

#include "battlebag/battle_bag_item_so.h"
#include "campaign/home/view/popup_new_chapter.h"
#include "campaign/home/view/popup_new_weapon.h"
#include "campaign/home/view/popup_unlock_new_chapter.h"
#include "campaign/ui/chapter_unlock_item_preview.h"
#include "combat/templates/unit_templates.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "platform/resource_store.h"
#include "progression/collection/view/popup_collection_list.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/kit/text_key.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::RectTransform;

constexpr float UnlockDialogWidth = 920;
// Only the width lasts: UnlockPanelFit replaces the height with one worked out from the number of
// rows.
constexpr glm::vec2 CellWellSize{840, 600};
// Inside the well: the caption above the cells, a margin below them.
constexpr float WellCaption = 90;
// WellCaption and WellBottom serve both as the insets of the cell holder and as terms of
// WellHeight; the two uses must agree, or the rows no longer fit the well.
constexpr float WellBottom = 30;
constexpr glm::vec2 CellSize{188, 240};
constexpr glm::vec2 CellSpacing{10, 30};
// Above the stack: the title ribbon; below it: the close button and its margins.
constexpr float StackTop = 120;
constexpr float StackGap = 92;
// The close button stands 60 above the bottom edge and is 132 high, so 48 of the 240 remain
// between it and the stack.
constexpr float BelowStack = 240;
// Used by the grid and by the row count in UnlockPanelFit. Four cells take 4 * 188 + 3 * 10 = 782
// of the 800 inside the well's side insets, so a fifth column would need narrower cells or a wider
// dialog.
constexpr int CellColumns = 4;
constexpr glm::vec2 CloseSize{400, 132};
constexpr float ChapterIconSize = 240;

template <class Hud>
Hud& HudRoot(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    return root.Add<Hud>();
}

// Words the popup writes itself: the label keeps no text key, so a change of language leaves them.
using kit::Unkeyed;

// The first registration of a path wins: a repeated call leaves the existing template alone and
// drops the new builder.
void Register(std::string_view name, engine::TemplateBuilder builder) {
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + std::string(name);
    if (!engine::World::HasTemplate(path)) engine::World::RegisterTemplate(path, std::move(builder));
}

// ---- the new weapon

constexpr glm::vec2 WeaponDialogSize{900, 1120};
// The empty bag cells behind a weapon's footprint picture.
constexpr glm::vec4 FootprintColor = kit::Rgb(0x747c99);
// Long guns are wide and flat: the picture takes nearly the whole well to read at phone size.
constexpr float WeaponIconSize = 380;
constexpr float FootprintCell = 64;
constexpr float FootprintGap = 6;
constexpr float StatIconSize = 64;

// Returns the value label, not the row, because the popup only has to write the number. A line is
// 64 + 16 + 220 = 300 wide, so two of them with the gap of 60 take 660 of the 900 wide dialog.
engine::ui::Label& StatLine(Node& parent, std::string_view icon) {
    Node& line = kit::Row(parent, {.gap = 16});
    kit::Icon(line, icon, StatIconSize);
    return kit::Label(line, "", {.width = 220, .height = 64, .size = 48, .align = kit::Align::Left, .heavy = true});
}

void BuildPopupNewWeapon(Node& root) {
    auto& popup = HudRoot<PopupNewWeapon>(root);
    // The shipped blades and bats are three cells long as well.
    popup.footprint3x3WeaponIds = {"Rifle", "Shotgun", "SMG", "Machete", "Bat"};
    Node& frame = kit::Dialog(root, {.title = "new_weapon_title", .size = WeaponDialogSize, .closable = false});
    // The dialog helper returns only the frame, so the dim is looked up by its node name. If no
    // such node is found, backdropButton stays unset.
    if (Node* dim = root.Find("Dim")) {
        auto& backdrop = dim->Add<engine::ui::Button>();
        popup.backdropButton = engine::Ref<engine::ui::Button>(&backdrop);
    }
    // The frame itself closes the popup too: the hint says a tap anywhere does.
    frame.Add<engine::ui::Button>().OnClick.Bind(popup, &PopupNewWeapon::OnButtonBack);
    popup.content = engine::Ref<Node>(&frame);
    if (Node* title = frame.Find("Title/Text"))
        popup.titleText = engine::Ref<engine::ui::Label>(Unkeyed(title->Get<engine::ui::Label>()));

    Node& well = kit::Well(frame, {.at = kit::Top(110), .size = {420, 380}});
    Node& iconNode = well.AddChild("WeaponIcon");
    RectTransform::Of(iconNode).SetSizeDelta({WeaponIconSize, WeaponIconSize});
    auto& icon = iconNode.Add<engine::ui::Image>();
    icon.PreserveAspect = true;
    // The picture takes no taps of its own, which leaves them to the button on the frame.
    icon.RaycastTarget = false;
    popup.weaponIcon = engine::Ref<engine::ui::Image>(&icon);

    auto& name = kit::Label(frame, "", {.at = kit::Top(520), .width = 760, .height = 84, .size = 64, .heavy = true});
    popup.weaponNameText = engine::Ref<engine::ui::Label>(&name);

    Node& stats = kit::Row(frame, {.at = kit::Top(630), .gap = 60});
    popup.attackValueText = engine::Ref<engine::ui::Label>(&StatLine(stats, "sword"));
    popup.speedAttackValueText = engine::Ref<engine::ui::Label>(&StatLine(stats, "cooldown"));

    // The text runs from 60 to 580, and the footprint well starts at 900 - 50 - 240 = 610, so a
    // wider description soon meets it.
    auto& description = kit::Body(
        frame, {.at = kit::TopLeft(60, 740), .width = 520, .height = 240, .size = 34, .align = kit::Align::Left});
    popup.descriptionText = engine::Ref<engine::ui::Label>(Unkeyed(&description));

    // The bag cells the weapon fills, beside its description.
    Node& footprint = kit::Well(frame, {.at = kit::TopRight(50, 740), .size = {240, 240}});
    Node& grid = footprint.AddChild("FootprintCells");
    // The insets leave 240 - 2 * 18 = 204, exactly three cells and two gaps (3 * 64 + 2 * 6). A
    // change to the cell, the gap or the well has to keep this sum, or the nine cells stop forming
    // a 3 by 3 square.
    RectTransform::Of(grid).Stretch({18, 18, 18, 18});
    auto& layout = grid.Add<engine::ui::GridLayoutGroup>();
    layout.SetCellSize({FootprintCell, FootprintCell});
    layout.SetSpacing(glm::vec2(FootprintGap));
    layout.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    for (int i = 0; i < 9; ++i) {
        Node& cell = grid.AddChild("Cell");
        RectTransform::Of(cell).SetSizeDelta({FootprintCell, FootprintCell});
        auto& image = cell.Add<engine::ui::Image>();
        image.Sprite = kit::Picture("ui/bag/cell.svg", {FootprintCell, FootprintCell});
        image.Color = FootprintColor;
        image.RaycastTarget = false;
    }
    popup.footprintCellGrid = engine::Ref<engine::ui::GridLayoutGroup>(&layout);
    // Over the cells, each weapon's footprint as the collection draws it; the popup shows the one of its weapon.
    for (const WeaponTemplate& weapon : WeaponTemplates()) {
        const std::string id(weapon.id);
        const std::string picture = "ui/collection/footprints/" + id + ".svg";
        // A weapon without a footprint picture gets no node and no entry in weaponFootprintImages,
        // so a lookup by id there can come up empty.
        if (!platform::ResourceStore::Main().Exists(picture)) continue;
        Node& node = footprint.AddChild("Footprint_" + id);
        auto& image = node.Add<engine::ui::Image>();
        // The extent is computed from the same cell size and gap as the grid, so that the
        // picture's cells match the ones behind it.
        image.Sprite = kit::Picture(
            picture, PopupCollectionDetail::FootprintExtent(BattleBagItemSO::GetFromID(id + "_1"),
                                                            glm::vec2(FootprintCell), glm::vec2(FootprintGap)));
        image.RaycastTarget = false;
        // Every footprint starts hidden; they all share one well and would otherwise be drawn over
        // each other.
        node.SetActive(false);
        popup.weaponFootprintImages.push_back({id, engine::Ref<engine::ui::Image>(&image)});
    }

    auto& hint = kit::Label(frame, "", {.at = kit::Bottom(60), .width = 700, .size = 36, .color = kit::Muted});
    popup.tapToCloseText = engine::Ref<engine::ui::Label>(&hint);
}

// ---- the completed chapter and the opened chapter

void BuildPopupNewChapter(Node& root) {
    auto& popup = HudRoot<PopupNewChapter>(root);
    // The header is 240 + 110 = 350 high: the icon hangs from its top, the 90 high name stands on
    // its bottom, and 20 stays free between them.
    campaign_popup_views::UnlockPanel panel = campaign_popup_views::BuildUnlockPanel(
        root, "new_chapter_title", "new_chapter_rewards", "new_chapter_ok", ChapterIconSize + 110);
    Node& iconNode = panel.Header->AddChild("ChapterIcon");
    auto& iconRect = RectTransform::Of(iconNode);
    iconRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    iconRect.SetPivot({0.5f, 1});
    iconRect.SetSizeDelta({ChapterIconSize, ChapterIconSize});
    auto& icon = iconNode.Add<engine::ui::Image>();
    icon.PreserveAspect = true;
    icon.RaycastTarget = false;
    auto& name =
        kit::Label(*panel.Header, "", {.at = kit::Bottom(0), .width = 780, .height = 90, .size = 64, .heavy = true});
    popup.ChapterIcon = engine::Ref<engine::ui::Image>(&icon);
    popup.TextChapterName = engine::Ref<engine::ui::Label>(&name);
    popup.btnClose = engine::Ref<engine::ui::Button>(panel.Close);
    popup.Content = engine::Ref<Node>(panel.Frame);
    popup.rewardContainer = engine::Ref<Node>(panel.Container);
    popup.rewardContentHolder = engine::Ref<Node>(panel.Holder);
    popup.contentLayoutGroup =
        engine::Ref<engine::ui::VerticalLayoutGroup>(panel.Stack->Get<engine::ui::VerticalLayoutGroup>());
    // The popup receives build functions in place of ready nodes, since the cells are made when it
    // knows its rewards; the holder is empty until then.
    popup.rankRewardItemPreviewPrefab = BuildRankRewardItemPreviewCell;
    popup.unlockItemPreviewPrefab = BuildChapterUnlockItemPreview;
}

void BuildPopupUnlockNewChapter(Node& root) {
    auto& popup = HudRoot<PopupUnlockNewChapter>(root);
    // With no icon, the header needs only 110: the 90 high name is centred in it with 10 above and
    // below.
    campaign_popup_views::UnlockPanel panel = campaign_popup_views::BuildUnlockPanel(
        root, "new_chapter_title", "new_chapter_unlocked", "new_chapter_ok", 110);
    auto& name =
        kit::Label(*panel.Header, "", {.at = kit::Centre(), .width = 780, .height = 90, .size = 64, .heavy = true});
    popup.TextZoneName = engine::Ref<engine::ui::Label>(&name);
    if (Node* title = panel.Frame->Find("Title/Text"))
        popup.textTitle = engine::Ref<engine::ui::Label>(Unkeyed(title->Get<engine::ui::Label>()));
    // The shared panel sets its caption and button by text key. This popup writes both itself, so
    // the keys are dropped here, while the completed chapter popup keeps them.
    popup.textUnlocked = engine::Ref<engine::ui::Label>(Unkeyed(panel.Caption));
    popup.textClose = engine::Ref<engine::ui::Label>(Unkeyed(panel.CloseLabel));
    popup.btnClose = engine::Ref<engine::ui::Button>(panel.Close);
    popup.Content = engine::Ref<Node>(panel.Frame);
    popup.unlockContainer = engine::Ref<Node>(panel.Container);
    popup.unlockContentHolder = engine::Ref<Node>(panel.Holder);
    popup.contentLayoutGroup =
        engine::Ref<engine::ui::VerticalLayoutGroup>(panel.Stack->Get<engine::ui::VerticalLayoutGroup>());
    popup.itemPreviewPrefab = BuildChapterUnlockItemPreview;
}

// Fits the dialog to what it lists: the well takes as many rows as there are cells, and without the well the frame
// shrinks to its header, so that no empty row or band shows.
class UnlockPanelFit : public engine::Component {
public:
    engine::Ref<Node> Frame;
    engine::Ref<Node> Container;
    engine::Ref<Node> Holder;
    // Must equal the height given to the header node, because the header is not measured again.
    float HeaderHeight = 0;

protected:
    // Reads the scene anew each time, so a popup may show or hide the well and add or remove cells
    // without telling this component.
    void LateUpdate() override {
        // Nothing is resized until all three references are set, which happens only after the
        // component has been added.
        if (!Frame || !Container || !Holder) return;
        const bool withWell = Container->ActiveSelf();
        int cells = 0;
        for (size_t i = 0; i < Holder->ChildCount(); ++i) {
            const Node& cell = Holder->Child(i);
            // Hidden cells and cells on their way out are still children of the holder; counting
            // them could keep a row that shows nothing.
            if (cell.ActiveSelf() && !cell.IsDestroying()) ++cells;
        }
        // Rounds up: 4 cells give (4 + 3) / 4 = 1 row and 5 give 2. No cells would give 0, so a
        // visible but empty well still keeps one row.
        const int rows = std::max(1, (cells + CellColumns - 1) / CellColumns);
        const float wellHeight = WellHeight(rows);
        float height = StackTop + HeaderHeight + BelowStack;
        // The gap counts only together with the well, as it lies between the header and the well.
        // With a 110 header, one row gives 120 + 110 + 240 + 92 + 360 = 922, and a hidden well
        // gives 470.
        if (withWell) height += StackGap + wellHeight;
        auto& container = RectTransform::Of(*Container);
        // The sizes are written only when the height differs, so a settled dialog is left
        // untouched. The well is sized even while hidden and has the right height once shown.
        if (container.SizeDelta().y != wellHeight) container.SetSizeDelta({CellWellSize.x, wellHeight});
        auto& frame = RectTransform::Of(*Frame);
        if (frame.SizeDelta().y != height) frame.SetSizeDelta({UnlockDialogWidth, height});
    }

private:
    // One row gives 90 + 240 + 30 = 360, two give 90 + 480 + 30 + 30 = 630. It expects at least
    // one row, since zero would subtract a spacing.
    static float WellHeight(int rows) {
        return WellCaption + rows * CellSize.y + (rows - 1) * CellSpacing.y + WellBottom;
    }
};

} // namespace

namespace campaign_popup_views {

// The returned pointers refer to nodes and components that belong to the tree under root, so they
// are valid only as long as that tree. The caller fills the header and the holder.
UnlockPanel BuildUnlockPanel(Node& root, std::string_view titleKey, std::string_view captionKey,
                             std::string_view closeKey, float headerHeight) {
    UnlockPanel panel;
    // A starting height only, 1162 for a 110 header; the first LateUpdate of UnlockPanelFit sets
    // the one that matches the cells.
    const float height = StackTop + headerHeight + StackGap + CellWellSize.y + BelowStack;
    Node& frame = kit::Dialog(root, {.title = titleKey, .size = {UnlockDialogWidth, height}, .closable = false});
    panel.Frame = &frame;
    // The header and the well stand in a column: without cells the well goes and the header stands alone.
    Node& stack = kit::Column(frame, {.at = kit::Top(StackTop), .gap = StackGap});
    // Pivoted at its top edge, so the stack grows and shrinks downwards while the header stays in
    // place under the ribbon.
    RectTransform::Of(stack).SetPivot({0.5f, 1});
    panel.Stack = &stack;
    Node& header = stack.AddChild("Header");
    RectTransform::Of(header).SetSizeDelta({UnlockDialogWidth - 80, headerHeight});
    panel.Header = &header;
    Node& well = kit::Well(stack, {.size = CellWellSize});
    well.SetName("Container");
    panel.Container = &well;
    panel.Caption = &kit::Title(well, captionKey, {.at = kit::Top(18), .width = 760, .size = 40});
    Node& holder = well.AddChild("Cells");
    // Stretched with fixed insets, so the holder follows the well's height: at 630 it is 630 - 90
    // - 30 = 510 high, just two rows and their spacing.
    RectTransform::Of(holder).Stretch({20, WellBottom, 20, WellCaption}); // left, bottom, right, top
    auto& grid = holder.Add<engine::ui::GridLayoutGroup>();
    grid.SetCellSize(CellSize);
    grid.SetSpacing(CellSpacing);
    // The column count is fixed, not left to the width, because UnlockPanelFit divides by the same
    // number to find the rows.
    grid.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount, CellColumns);
    grid.SetChildAlignment(engine::ui::Alignment::UpperCenter);
    panel.Holder = &holder;
    auto close = kit::Button(frame, closeKey, kit::Green, {.at = kit::Bottom(60), .size = CloseSize});
    close.GetNode().SetName("Close");
    panel.Close = &close.Get();
    panel.CloseLabel = close.Text();
    UI_ClickScale::EnsureOn(&close.Get());
    auto& fit = frame.Add<UnlockPanelFit>();
    fit.Frame = engine::Ref<Node>(&frame);
    fit.Container = engine::Ref<Node>(&well);
    fit.Holder = engine::Ref<Node>(&holder);
    fit.HeaderHeight = headerHeight;
    return panel;
}

} // namespace campaign_popup_views

// Only stores the builders; the trees are built when a template is instantiated, so this has to
// run before any of these popups is opened.
void RegisterCampaignPopupViews() {
    Register(PopupNewWeapon::HudName, BuildPopupNewWeapon);
    Register(PopupNewChapter::HudName, BuildPopupNewChapter);
    Register(PopupUnlockNewChapter::HudName, BuildPopupUnlockNewChapter);
}

} // namespace marlow
