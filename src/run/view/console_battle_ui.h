// The battle damage meter: while a battle of the main player runs, two ranked lists of the squad's damage sources
// (the squad itself and each weapon), one by total damage and one by damage per turn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "run/view/console_battle_dps_log_anim_config.h"

namespace engine::ui {
class Label;
class Slider;
} // namespace engine::ui

namespace marlow {

class BattleInstance;
class UnitBase;

// One row's view: the rank, a bar, the amount and the share.
class UI_DpsLog : public engine::Component {
public:
    static constexpr const char* TemplatePath = "HUD/Console/UI_DpsLog";

    engine::Ref<engine::ui::Label> sdText;
    engine::Ref<engine::ui::Slider> dpsBar;
    engine::Ref<engine::ui::Label> textDps;
    engine::Ref<engine::ui::Label> textRatio;
    engine::Ref<engine::Node> panelHuman;

    // Values at once: fill and share clamped to 0..1, the amount to at least 0.
    void SetValues(float fillRatio, float amount, float shareRatio, std::string amountSuffix);
    void SetRank(int rank);
    void SetHumanPresentation(bool isHuman);
    float DisplayedAmount() const { return _amount; }
    float DisplayedShare() const { return _share; }

    // "1st", "2nd", "3rd", "4th", "11th", "21st"...
    static std::string Ordinal(int rank);
    // "{amount}{suffix}" with the amount rounded half to even; the share as "{0:0.#}%".
    static std::string AmountText(float amount, const std::string& suffix);
    static std::string ShareText(float share);

private:
    float _amount = 0;
    float _share = 0;
    std::string _suffix;
};

class ConsoleBattleUI : public engine::Component {
public:
    static constexpr const char* PlayerSourceKey = "Player";

    struct SourceRow {
        std::string Key;
        std::string TypeKey;
        glm::vec4 FillColor{1};
        int Level = 0;
        float TotalDamage = 0;
        engine::Ref<UI_DpsLog> TotalRow, DpsRow;
    };

    std::string uiDpsLogPrefab = UI_DpsLog::TemplatePath;
    engine::Ref<engine::Node> totalDmgContainer;
    engine::Ref<engine::Node> dpsDmgContainer;
    engine::Ref<engine::ui::Label> textTotalDps;
    glm::vec4 playerFillColor{0.35f, 0.82f, 0.95f, 1};
    std::vector<glm::vec4> fillColors = DefaultFillColors();
    std::shared_ptr<const ConsoleBattleDpsLogAnimConfig> AnimConfig;

    void BeginBattle(BattleInstance* battle);
    void EndBattle();
    void RecordDamage(UnitBase* source, float damage);
    void Clear();
    // Total damage over the elapsed turns (at least 1); 0 without a battle.
    float GetTotalDps() const;
    bool IsTracking() const { return _tracking; }
    const std::vector<SourceRow>& Rows() const { return _rows; }
    // The rows in the order of one list: by total damage, or by damage per turn; ties by key.
    std::vector<const SourceRow*> Ranked(bool perTurn) const;

    static std::vector<glm::vec4> DefaultFillColors();
    // The first palette colour no row uses (red, green and blue each within 0.01), else a generated one.
    glm::vec4 AssignUniqueFillColor(const std::string& typeKey) const;

protected:
    void Update() override;

private:
    SourceRow* GetOrCreateRow(UnitBase* source);
    void RefreshRows();
    float ElapsedTurns() const;
    UI_DpsLog* SpawnRowView(engine::Node* container, const std::string& content);

    std::vector<SourceRow> _rows;
    bool _tracking = false;
    BattleInstance* _battle = nullptr;
    int _displayedTurnCount = -1;
};

// Registers the row template "HUD/Console/UI_DpsLog".
void RegisterConsoleBattleTemplates();

} // namespace marlow
