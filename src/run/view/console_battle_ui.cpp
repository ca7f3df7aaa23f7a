#include "run/view/console_battle_ui.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "combat/battle/battle_instance.h"
#include "combat/units/agent.h"
#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "foundation/core/number_format.h"
#include "foundation/core/spawn.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "ui/kit/kit.h"

namespace marlow {
namespace {

bool SameColor(const glm::vec4& a, const glm::vec4& b) {
    return std::fabs(a.r - b.r) <= 0.01f && std::fabs(a.g - b.g) <= 0.01f && std::fabs(a.b - b.b) <= 0.01f;
}

glm::vec4 Hsv(float h, float s, float v) {
    const float c = v * s;
    const float hp = h * 6;
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    glm::vec3 rgb{0};
    if (hp < 1)
        rgb = {c, x, 0};
    else if (hp < 2)
        rgb = {x, c, 0};
    else if (hp < 3)
        rgb = {0, c, x};
    else if (hp < 4)
        rgb = {0, x, c};
    else if (hp < 5)
        rgb = {x, 0, c};
    else
        rgb = {c, 0, x};
    const float m = v - c;
    return {rgb + glm::vec3(m), 1};
}

PlayerInstance* MainPlayer() {
    GamePlayManager* run = GamePlayManager::Instance();
    return run ? run->MainPlayer() : nullptr;
}

bool InMainSquad(const UnitBase* unit, const PlayerInstance* main) {
    if (!unit || !main || unit->UnitType == UnitType::RescueNpc) return false;
    if (unit == main->Leader()) return true;
    for (const auto& member : main->ListUnits())
        if (member.Get() == unit) return true;
    return false;
}

} // namespace

// ---- row view

void UI_DpsLog::SetValues(float fillRatio, float amount, float shareRatio, std::string amountSuffix) {
    _suffix = std::move(amountSuffix);
    _amount = std::max(0.0f, amount);
    _share = std::clamp(shareRatio, 0.0f, 1.0f);
    if (dpsBar) dpsBar->SetValueWithoutNotify(std::clamp(fillRatio, 0.0f, 1.0f));
    if (textDps) textDps->SetText(AmountText(_amount, _suffix));
    if (textRatio) textRatio->SetText(ShareText(_share));
}

void UI_DpsLog::SetRank(int rank) {
    if (!sdText) return;
    sdText->GetNode().SetActive(rank > 0);
    sdText->SetText(rank > 0 ? Ordinal(rank) : std::string());
}

void UI_DpsLog::SetHumanPresentation(bool isHuman) {
    if (panelHuman) panelHuman->SetActive(isHuman);
}

std::string UI_DpsLog::Ordinal(int rank) {
    const int lastTwo = rank % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return fmt::format("{}th", rank);
    switch (rank % 10) {
    case 1:
        return fmt::format("{}st", rank);
    case 2:
        return fmt::format("{}nd", rank);
    case 3:
        return fmt::format("{}rd", rank);
    default:
        return fmt::format("{}th", rank);
    }
}

std::string UI_DpsLog::AmountText(float amount, const std::string& suffix) {
    return fmt::format("{}{}", static_cast<long long>(std::nearbyint(amount)), suffix);
}

std::string UI_DpsLog::ShareText(float share) {
    const double tenth = std::nearbyint(share * 1000.0) / 10.0;
    std::string text = fmt::format("{:.1f}", tenth);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text + "%";
}

// ---- the meter

std::vector<glm::vec4> ConsoleBattleUI::DefaultFillColors() {
    return {{0.95f, 0.78f, 0.22f, 1}, {0.95f, 0.48f, 0.18f, 1}, {0.52f, 0.86f, 0.32f, 1}, {0.90f, 0.28f, 0.32f, 1},
            {0.28f, 0.72f, 0.55f, 1}, {0.72f, 0.48f, 0.92f, 1}, {0.82f, 0.62f, 0.38f, 1}, {0.92f, 0.32f, 0.68f, 1},
            {0.25f, 0.48f, 0.95f, 1}, {0.68f, 0.90f, 0.22f, 1}, {0.42f, 0.28f, 0.82f, 1}, {0.98f, 0.55f, 0.48f, 1}};
}

glm::vec4 ConsoleBattleUI::AssignUniqueFillColor(const std::string& typeKey) const {
    if (typeKey == PlayerSourceKey) return playerFillColor;
    for (const glm::vec4& color : fillColors) {
        const bool used =
            std::ranges::any_of(_rows, [&](const SourceRow& row) { return SameColor(row.FillColor, color); });
        if (!used) return color;
    }
    const auto n = std::ranges::count_if(_rows, [](const SourceRow& row) { return row.TypeKey != PlayerSourceKey; });
    return Hsv(std::fmod(static_cast<float>(n) * 0.17f, 1.0f), 0.55f, 0.92f);
}

void ConsoleBattleUI::BeginBattle(BattleInstance* battle) {
    Clear();
    _battle = battle;
    _tracking = true;
    _displayedTurnCount = -1;
    if (PlayerInstance* main = MainPlayer()) {
        std::vector<UnitBase*> units;
        for (const auto& unit : main->ListUnits())
            units.push_back(unit.Get());
        if (units.empty()) units.push_back(main->Leader());
        for (UnitBase* unit : units) {
            if (!unit || unit->UnitType == UnitType::RescueNpc) continue;
            GetOrCreateRow(unit);
            if (auto* agent = dynamic_cast<Agent*>(unit))
                for (const auto& weapon : agent->GetListWeapons())
                    if (weapon) GetOrCreateRow(weapon.Get());
        }
    }
    RefreshRows();
}

void ConsoleBattleUI::EndBattle() {
    _tracking = false;
    _battle = nullptr;
    _displayedTurnCount = -1;
}

void ConsoleBattleUI::RecordDamage(UnitBase* source, float damage) {
    if (!_tracking || !(damage > 0) || !source) return;
    auto* weapon = dynamic_cast<Weapon*>(source);
    if (weapon && weapon->IsEquipmentProxy() && weapon->Owner()) {
        source = weapon->Owner();
        weapon = nullptr;
    }
    const UnitBase* judged = weapon ? weapon->Owner() : source;
    if (!InMainSquad(judged, MainPlayer())) return;
    if (SourceRow* row = GetOrCreateRow(source)) {
        row->TotalDamage += damage;
        RefreshRows();
    }
}

void ConsoleBattleUI::Clear() {
    _rows.clear();
    for (engine::Node* container : {totalDmgContainer.Get(), dpsDmgContainer.Get()}) {
        if (!container) continue;
        std::vector<engine::Node*> children;
        for (size_t i = 0; i < container->ChildCount(); ++i)
            children.push_back(&container->Child(i));
        for (engine::Node* child : children)
            Despawn(child, true);
    }
}

float ConsoleBattleUI::ElapsedTurns() const { return _battle ? std::max(1.0f, _battle->ElapsedTurns) : 1.0f; }

float ConsoleBattleUI::GetTotalDps() const {
    if (!_battle) return 0;
    float total = 0;
    for (const SourceRow& row : _rows)
        total += row.TotalDamage;
    return total / ElapsedTurns();
}

std::vector<const ConsoleBattleUI::SourceRow*> ConsoleBattleUI::Ranked(bool perTurn) const {
    std::vector<const SourceRow*> order;
    for (const SourceRow& row : _rows)
        order.push_back(&row);
    const float turns = ElapsedTurns();
    auto value = [&](const SourceRow* row) {
        if (!perTurn) return row->TotalDamage;
        return row->TotalDamage > 0 && _battle ? row->TotalDamage / turns : 0.0f;
    };
    std::ranges::stable_sort(order, [&](const SourceRow* a, const SourceRow* b) {
        const float va = value(a), vb = value(b);
        if (va != vb) return va > vb;
        return a->Key < b->Key;
    });
    return order;
}

UI_DpsLog* ConsoleBattleUI::SpawnRowView(engine::Node* container, const std::string& content) {
    if (!container) return nullptr;
    engine::Node* node = SpawnUI(uiDpsLogPrefab, glm::vec3(0), false, container);
    UI_DpsLog* view = node ? node->Get<UI_DpsLog>() : nullptr;
    if (!view) return nullptr;
    node->SetLocalScale(glm::vec3(1));
    view->SetValues(0, 0, 0, content.ends_with("/t") ? "/t" : "");
    view->SetRank(0);
    return view;
}

ConsoleBattleUI::SourceRow* ConsoleBattleUI::GetOrCreateRow(UnitBase* source) {
    auto* weapon = dynamic_cast<Weapon*>(source);
    const std::string key = weapon ? fmt::format("Weapon:{}", weapon->InstanceId()) : std::string(PlayerSourceKey);
    for (SourceRow& row : _rows)
        if (row.Key == key) return &row;
    SourceRow row;
    row.Key = key;
    // TODO(items): a weapon's type key is its resolved inventory id (WeaponInventoryIdHelper) and its icon comes
    // from its bag item definition.
    row.TypeKey = weapon ? (!weapon->UnitID.empty() ? weapon->UnitID : std::string("Weapon")) : PlayerSourceKey;
    row.FillColor = AssignUniqueFillColor(row.TypeKey);
    row.Level = weapon ? weapon->Level() : 0;
    if (UI_DpsLog* total = SpawnRowView(totalDmgContainer.Get(), "0")) row.TotalRow = engine::Ref<UI_DpsLog>(*total);
    if (UI_DpsLog* dps = SpawnRowView(dpsDmgContainer.Get(), "0/t")) row.DpsRow = engine::Ref<UI_DpsLog>(*dps);
    for (UI_DpsLog* view : {row.TotalRow.Get(), row.DpsRow.Get()})
        if (view) view->SetHumanPresentation(row.TypeKey == PlayerSourceKey);
    _rows.push_back(std::move(row));
    return &_rows.back();
}

void ConsoleBattleUI::RefreshRows() {
    float total = 0;
    for (const SourceRow& row : _rows)
        total += row.TotalDamage;
    const auto byTotal = Ranked(false);
    const float top = byTotal.empty() ? 0 : byTotal.front()->TotalDamage;
    for (size_t i = 0; i < byTotal.size(); ++i) {
        UI_DpsLog* view = byTotal[i]->TotalRow.Get();
        if (!view) continue;
        const float damage = byTotal[i]->TotalDamage;
        view->SetValues(top > 0 ? damage / top : 0, damage, total > 0 ? damage / total : 0, "");
        view->SetRank(static_cast<int>(i) + 1);
        view->GetNode().SetSiblingIndex(i);
    }
    const float turns = ElapsedTurns();
    const float totalPerTurn = _battle ? total / turns : 0;
    const auto byTurn = Ranked(true);
    auto perTurn = [&](const SourceRow* row) { return row->TotalDamage > 0 && _battle ? row->TotalDamage / turns : 0; };
    const float topPerTurn = byTurn.empty() ? 0 : perTurn(byTurn.front());
    for (size_t i = 0; i < byTurn.size(); ++i) {
        UI_DpsLog* view = byTurn[i]->DpsRow.Get();
        if (!view) continue;
        const float value = perTurn(byTurn[i]);
        view->SetValues(topPerTurn > 0 ? value / topPerTurn : 0, value, totalPerTurn > 0 ? value / totalPerTurn : 0,
                        "/t");
        view->SetRank(static_cast<int>(i) + 1);
        view->GetNode().SetSiblingIndex(i);
    }
    // TODO(run): animate value changes and row moves with AnimConfig (ShouldTweenValues, ShouldTweenRank).
    if (textTotalDps) textTotalDps->SetText(Extensions_Number::FormatShortNumber(totalPerTurn) + "/t");
    RunAnalyticsTracker::OnBattleDpsUpdated(totalPerTurn);
    _displayedTurnCount = _battle ? _battle->TurnCount : 0;
}

void ConsoleBattleUI::Update() {
    if (_tracking && _battle && _battle->TurnCount != _displayedTurnCount) RefreshRows();
}

namespace {

void BuildDpsLog(engine::Node& root) {
    engine::ui::RectTransform::Of(root).SetSizeDelta({400, 40});
    auto& view = root.Add<UI_DpsLog>();
    auto& rank = kit::Label(root, "", {.at = kit::Left(0), .width = 70, .size = 24, .align = kit::Align::Left});
    view.sdText = engine::Ref<engine::ui::Label>(rank);
    auto& amount = kit::Label(
        root, "0", {.at = kit::Left(80), .width = 150, .size = 26, .align = kit::Align::Left, .heavy = true});
    view.textDps = engine::Ref<engine::ui::Label>(amount);
    auto& share = kit::Label(root, "0%", {.at = kit::Right(0), .width = 110, .size = 24, .align = kit::Align::Right});
    view.textRatio = engine::Ref<engine::ui::Label>(share);
}

} // namespace

void RegisterConsoleBattleTemplates() {
    if (engine::World::HasTemplate(UI_DpsLog::TemplatePath)) return;
    engine::World::RegisterTemplate(UI_DpsLog::TemplatePath, BuildDpsLog);
}

} // namespace marlow
