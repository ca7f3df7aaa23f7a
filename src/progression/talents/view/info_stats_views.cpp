// The stat list popup: a dialog with the basic stats on top and the advanced ones in a scrolling list, each a
// titled panel of rows that alternate their shade.
#include "progression/talents/view/info_stats_views.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "progression/talents/view/popup_info_stats.h"
#include "ui/kit/kit.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// Serves both as the name the row template is registered under and as the path given to the popup,
// so the two cannot drift apart.
constexpr const char* RowPath = "HUD/InfoStats/StatRow";
constexpr glm::vec2 DialogSize{960, 1560};
// Fits the dialog: 960 less 40 on each side for the well and 16 on each side for the scroll inset
// leaves 848.
constexpr float RowWidth = 820;
constexpr float RowHeight = 72;
constexpr float TitleHeight = 70;

using kit::Unkeyed;

void BuildStatRow(Node& root) {
    RectTransform::Of(root).SetSizeDelta({RowWidth, RowHeight});
    // The rows end up in a layout group that controls its children's size, and there the preferred
    // size counts, not the size delta set above.
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = RowWidth;
    element.PreferredHeight = RowHeight;
    auto& row = root.Add<TextBar_Stat>();
    // Added before the two labels, so it lies behind the text.
    Node& shade = root.AddChild("Highlight");
    RectTransform::Of(shade).Stretch();
    auto& highlight = shade.Add<Image>();
    highlight.Color = kit::Rgb(0x4a4685, 0.7f);
    // The shade is decoration only; as a raycast target it would take presses and drags meant for
    // the list.
    highlight.RaycastTarget = false;
    row.highlightBG = engine::Ref<Image>(&highlight);
    // The insets keep name and value apart: the name runs from 28 to 820 − 300 = 520, and the
    // value from 520 to 820 − 28 = 792. A change to one inset needs the matching change in the
    // other.
    auto& name =
        kit::Label(root, "", {.at = kit::Fill(glm::vec4(28, 0, 300, 0)), .size = 34, .align = kit::Align::Left});
    row.textNameStat = engine::Ref<Label>(Unkeyed(name));
    auto& value = kit::Label(root, "",
                             {.at = kit::Fill(glm::vec4(520, 0, 28, 0)),
                              .size = 36,
                              .color = kit::Rgb(0xffc533),
                              .align = kit::Align::Right,
                              .heavy = true});
    row.textValueStat = engine::Ref<Label>(Unkeyed(value));
}

// A title line, then the panel: a column of rows that the popup fills.
PanelItem_Layout& StatsPanel(Node& parent, const char* name) {
    // The title is a sibling placed ahead of the panel, not a child, so it is not one of the
    // panel's rows.
    Node& titleNode = parent.AddChild(std::string(name) + "Title");
    RectTransform::Of(titleNode).SetSizeDelta({RowWidth, TitleHeight});
    auto& titleElement = titleNode.Add<engine::ui::LayoutElement>();
    titleElement.PreferredWidth = RowWidth;
    titleElement.PreferredHeight = TitleHeight;
    auto& title =
        kit::Label(titleNode, "",
                   {.at = kit::Fill(glm::vec4(12, 0, 12, 0)), .size = 42, .align = kit::Align::Left, .heavy = true});
    Node& panel = parent.AddChild(name);
    // Height 0 is only a start: the layout group derives its height from the rows, so ten rows of
    // 72 ask for 720.
    RectTransform::Of(panel).SetSizeDelta({RowWidth, 0});
    auto& rows = panel.Add<engine::ui::VerticalLayoutGroup>();
    rows.SetChildControl(true, true);
    // Without this, spare space would be shared out and stretch the rows beyond their preferred
    // size.
    rows.SetChildForceExpand(false, false);
    auto& layout = panel.Add<PanelItem_Layout>();
    layout.namePanel = engine::Ref<Label>(Unkeyed(title));
    return layout;
}

// Builds the frame and the two empty panels and hands their references to the popup. The rows come
// later, from PopupInfoStats::SetData.
void BuildPopupInfoStats(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupInfoStats>();
    // The safe area fits the screen-sized panel; the dialog keeps its own size inside it.
    Node& safe = root.AddChild("Panel");
    RectTransform::Of(safe).Stretch();
    popup._panelRect = engine::Ref<RectTransform>(&RectTransform::Of(safe));
    Node& frame = kit::Dialog(safe, {.title = "info_stats_title", .size = DialogSize});
    if (auto* close = kit::CloseButtonOf(frame)) {
        BaseHUD* hud = &popup;
        // A plain pointer is enough here, as the button sits below the popup's own node and goes
        // away with it.
        close->OnClick.Bind([hud] { hud->OnButtonBack(); });
    }

    Node& well = kit::Well(frame, {.at = kit::Fill(glm::vec4(40, 48, 40, 130)), .size = {0, 0}});
    Node& content =
        *kit::ScrollColumn(
             well,
             {.inset = glm::vec4(16), .width = RowWidth, .spacing = 8, .padding = {0, 0, 16, 24}, .catchDrags = false})
             .Content;
    // The order of these two calls is the order on screen, since both panels are added to the same
    // column.
    popup.BasicStatsLayout = engine::Ref<PanelItem_Layout>(&StatsPanel(content, "BasicStats"));
    popup.AdvancedStatsLayout = engine::Ref<PanelItem_Layout>(&StatsPanel(content, "AdvancedStats"));
    popup.statRowPrefab = RowPath;
}

} // namespace

void RegisterInfoStatsViews() {
    // The popup template is registered last, so finding it means the row template is there too,
    // and a repeated call changes nothing.
    if (engine::World::HasTemplate(PopupInfoStats::TemplatePath)) return;
    engine::World::RegisterTemplate(RowPath, BuildStatRow);
    engine::World::RegisterTemplate(PopupInfoStats::TemplatePath, BuildPopupInfoStats);
}

} // namespace marlow
