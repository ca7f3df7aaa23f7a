#include "run/view/hud_battle_console.h"

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "run/view/console_battle_ui.h"
#include "run/view/console_log_ui.h"
#include "run/view/hud_battle.h"
#include "ui/kit/kit.h"

namespace marlow {
namespace {

// The bottom block: 400 high, 24 from the bottom, 1040 wide and centred; the bag button takes its right end.
constexpr float BlockBottom = 24;
constexpr float BlockHeight = 400;
constexpr float BlockLeft = (1080 - 1040) / 2.0f;
// Inside the block, under the stats row and left of the bag button: two lines of the log.
constexpr glm::vec2 LogInset{28, 14};
constexpr glm::vec2 LogSize{740, 96};
// The damage meter stands on the block, left of the learned-skills button.
constexpr float LogBottom = BlockBottom + BlockHeight + 20;

// The damage meter: a panel as wide as the log with a header, and two wells side by side for the lists. It grows
// upwards with its rows, up to MeterMaxRows.
constexpr float MeterWidth = 880;
constexpr float MeterPad = 16;
constexpr float MeterHeaderHeight = 56;
constexpr float MeterRowStep = 56; // a 52-unit row and the gap to the next
constexpr float MeterWellPad = 6;
constexpr int MeterMaxRows = 5;

// A column's header and well, on one half of the meter's panel.
engine::Node& MeterColumn(engine::Node& meterNode, int side, std::string_view titleKey) {
    const float half = (MeterWidth - 3 * MeterPad) / 2;
    const float left = MeterPad + static_cast<float>(side) * (half + MeterPad);
    auto& title = kit::Label(meterNode, kit::Text(titleKey),
                             {.at = kit::TopLeft(left + 12, 12),
                              .width = half - 24,
                              .size = 30,
                              .color = kit::Muted,
                              .align = kit::Align::Left,
                              .wrap = false,
                              .heavy = true});
    title.GetNode().SetName(side == 0 ? "TotalTitle" : "DpsTitle");
    title.GetNode().Add<kit::TextKey>().Key = std::string(titleKey);
    engine::Node& well = kit::Well(meterNode, {.at = kit::TopLeft(left, MeterHeaderHeight), .size = {half, 100}});
    auto& wellRect = engine::ui::RectTransform::Of(well);
    // Stretched down to the panel's bottom padding, whatever the panel's height.
    wellRect.SetAnchors({0, 0}, {0, 1});
    wellRect.SetOffsetMin({left, MeterPad});
    wellRect.SetOffsetMax({left + half, -MeterHeaderHeight});
    engine::Node& list = well.AddChild(side == 0 ? "TotalDmgContainer" : "DpsDmgContainer");
    engine::ui::RectTransform::Of(list).Stretch(glm::vec4(MeterWellPad));
    list.Add<engine::ui::RectMask>();
    auto& layout = list.Add<engine::ui::VerticalLayoutGroup>();
    layout.SetSpacing(MeterRowStep - 52);
    layout.SetChildControl(false, false);
    layout.SetChildForceExpand(false, false);
    return list;
}

void BuildDamageMeter(engine::Node& panel, HUDBattle& hud) {
    engine::Node& meterNode = kit::Panel(panel, {.at = kit::BottomLeft(20, LogBottom), .size = {MeterWidth, 300}});
    meterNode.SetName("ConsoleBattle");
    auto& meterRect = engine::ui::RectTransform::Of(meterNode);
    // Anchored at its bottom, so that growing it raises only its top.
    meterRect.SetAnchors({0, 0}, {0, 0});
    meterRect.SetPivot({0, 0});
    meterRect.SetAnchoredPosition({20, LogBottom});
    auto& meter = meterNode.Add<ConsoleBattleUI>();
    meter.headerHeight = MeterHeaderHeight + MeterPad + 2 * MeterWellPad;
    meter.rowStep = MeterRowStep;
    meter.maxShownRows = MeterMaxRows;
    meter.totalDmgContainer = engine::Ref<engine::Node>(MeterColumn(meterNode, 0, "battle_dps_total"));
    meter.dpsDmgContainer = engine::Ref<engine::Node>(MeterColumn(meterNode, 1, "battle_dps_per_turn"));
    // The squad's total per turn, at the right end of the per-turn header.
    auto& total = kit::Label(meterNode, "0/t",
                             {.at = kit::TopRight(MeterPad + 12, 10),
                              .width = 200,
                              .size = 34,
                              .color = kit::ColorsOf(kit::Yellow).Face,
                              .align = kit::Align::Right,
                              .wrap = false,
                              .heavy = true});
    total.GetNode().SetName("TotalDps");
    meter.textTotalDps = engine::Ref<engine::ui::Label>(total);
    meterNode.SetActive(false);
    hud.consoleBattle = engine::Ref<ConsoleBattleUI>(meter);
}

} // namespace

void BuildHudBattleConsole(engine::Node& panel, engine::Node& bottomContent, HUDBattle& hud) {
    engine::Node& log = bottomContent.AddChild("ConsoleLog");
    auto& rect = engine::ui::RectTransform::Of(log);
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({BlockLeft + LogInset.x - 540, BlockBottom + LogInset.y});
    rect.SetSizeDelta(LogSize);
    // The newest line stands at the bottom; older ones move up and are cut off at the top.
    log.Add<engine::ui::RectMask>();
    // The column stands on the log's bottom edge and grows upwards as tall as its lines.
    engine::Node& lines = log.AddChild("TextLogContainer");
    auto& linesRect = engine::ui::RectTransform::Of(lines);
    linesRect.SetAnchors({0, 0}, {1, 0});
    linesRect.SetPivot({0, 0});
    linesRect.SetAnchoredPosition({0, 0});
    linesRect.SetSizeDelta({0, LogSize.y});
    lines.Add<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::Unconstrained,
                                                      engine::ui::ContentSizeFitter::Fit::PreferredSize);
    auto& layout = lines.Add<engine::ui::VerticalLayoutGroup>();
    layout.SetSpacing(4);
    layout.SetChildAlignment(engine::ui::Alignment::LowerLeft);
    // Each line sizes itself to its text (an experience line with a level-up takes two); the list only places them.
    layout.SetChildControl(false, false);
    layout.SetChildForceExpand(false, false);
    auto& console = log.Add<ConsoleLogUI>();
    console.textLogContainer = engine::Ref<engine::Node>(lines);
    hud.consoleLog = engine::Ref<ConsoleLogUI>(console);

    BuildDamageMeter(panel, hud);
    hud.dpsLogAnimConfig = ConsoleBattleDpsLogAnimConfig::Load();
}

void HUDBattle::AddLog(std::string text) {
    if (ConsoleLogUI* log = consoleLog.Get()) log->AddLogUI(std::move(text));
}

void HUDBattle::AddLogKey(std::string_view key) { AddLog(Loc::Get(key)); }

} // namespace marlow
