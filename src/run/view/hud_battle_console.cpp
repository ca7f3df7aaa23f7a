#include "run/view/hud_battle_console.h"

#include "engine/scene/node.h"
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

// Above the bottom block (318 high, 24 from the bottom), left of the learned-skills button.
constexpr glm::vec2 LogSize{860, 230};
constexpr float LogBottom = 24 + 318 + 20;

} // namespace

void BuildHudBattleConsole(engine::Node& panel, HUDBattle& hud) {
    engine::Node& log = panel.AddChild("ConsoleLog");
    auto& rect = engine::ui::RectTransform::Of(log);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({20, LogBottom});
    rect.SetSizeDelta(LogSize);
    engine::Node& lines = log.AddChild("TextLogContainer");
    engine::ui::RectTransform::Of(lines).Stretch();
    auto& layout = lines.Add<engine::ui::VerticalLayoutGroup>();
    layout.SetSpacing(4);
    layout.SetChildControl(false, false);
    layout.SetChildForceExpand(false, false);
    auto& console = log.Add<ConsoleLogUI>();
    console.textLogContainer = engine::Ref<engine::Node>(lines);
    hud.consoleLog = engine::Ref<ConsoleLogUI>(console);

    // The damage meter: the total list on the left, the per-turn list on the right, the squad's total per turn on top.
    engine::Node& meterNode = panel.AddChild("ConsoleBattle");
    auto& meterRect = engine::ui::RectTransform::Of(meterNode);
    meterRect.SetAnchors({0, 0}, {0, 0});
    meterRect.SetPivot({0, 0});
    meterRect.SetAnchoredPosition({20, LogBottom});
    meterRect.SetSizeDelta(LogSize);
    auto& meter = meterNode.Add<ConsoleBattleUI>();
    auto& total = kit::Label(meterNode, "0/t", {.at = kit::TopLeft(0, 0), .width = 400, .size = 30, .heavy = true});
    meter.textTotalDps = engine::Ref<engine::ui::Label>(total);
    for (int side = 0; side < 2; ++side) {
        engine::Node& list = meterNode.AddChild(side == 0 ? "TotalDmgContainer" : "DpsDmgContainer");
        auto& listRect = engine::ui::RectTransform::Of(list);
        listRect.SetAnchors({side * 0.5f, 0}, {side * 0.5f + 0.5f, 1});
        listRect.SetOffsetMin({side == 0 ? 0.0f : 10.0f, 0});
        listRect.SetOffsetMax({side == 0 ? -10.0f : 0.0f, -40});
        auto& layout = list.Add<engine::ui::VerticalLayoutGroup>();
        layout.SetSpacing(2);
        layout.SetChildControl(false, false);
        layout.SetChildForceExpand(false, false);
        (side == 0 ? meter.totalDmgContainer : meter.dpsDmgContainer) = engine::Ref<engine::Node>(list);
    }
    meterNode.SetActive(false);
    hud.consoleBattle = engine::Ref<ConsoleBattleUI>(meter);
    hud.dpsLogAnimConfig = ConsoleBattleDpsLogAnimConfig::Load();
}

void HUDBattle::AddLog(std::string text) {
    if (ConsoleLogUI* log = consoleLog.Get()) log->AddLogUI(std::move(text));
}

void HUDBattle::AddLogKey(std::string_view key) { AddLog(Loc::Get(key)); }

} // namespace marlow
