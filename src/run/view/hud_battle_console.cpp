#include "run/view/hud_battle_console.h"

#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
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
}

void HUDBattle::AddLog(std::string text) {
    if (ConsoleLogUI* log = consoleLog.Get()) log->AddLogUI(std::move(text));
}

void HUDBattle::AddLogKey(std::string_view key) { AddLog(Loc::Get(key)); }

} // namespace marlow
