// The battle damage meter: while a battle of the main player runs, two ranked lists of the squad's damage sources
// (the squad itself and each weapon), one by total damage and one by damage per turn. Bars, amounts and shares move
// to their new values and rows slide to their new places as the ranking changes, as its animation asset says.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/ease.h"
#include "engine/core/object.h"
#include "engine/render/atlas.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "items/rarity.h"
#include "run/view/console_battle_dps_log_anim_config.h"

namespace engine::ui {
class Image;
class Label;
class Slider;
} // namespace engine::ui

namespace marlow {

class BattleBagItemSO;
class BattleInstance;
class UnitBase;
class Weapon;

// One row's view: the rank, the source's icon in its rarity frame, a bar, the amount and the share.
class UI_DpsLog : public engine::Component {
public:
    static constexpr const char* TemplatePath = "HUD/Console/UI_DpsLog";

    // Shown for the squad's own row.
    engine::Ref<engine::Node> panelHuman;
    // The bar's picture by rank: first, second, third and any other place (picture paths).
    std::string dpsBarSprite1sd, dpsBarSprite2sd, dpsBarSprite3sd, dpsBarSpriteOther;
    engine::Ref<engine::ui::Label> sdText;
    engine::Ref<engine::ui::Slider> dpsBar;
    engine::Ref<engine::ui::Image> iconWeapon;
    engine::Ref<engine::ui::Label> textDps;
    engine::Ref<engine::ui::Label> textRatio;
    // The bar's fill; found on the slider's fill rectangle when not set.
    engine::Ref<engine::ui::Image> fillImage;
    // The icon's frame, in the source's rarity.
    engine::Ref<engine::ui::Image> panelIcon;

    // A fresh row: no rank, the icon (shown only when there is one, posed as its bag item poses it), the colour, and
    // the values at once ("/t" after the amount when the content ends with it).
    void Setup(const engine::render::Region& icon, float ratio, const std::string& content, glm::vec4 fillColor,
               bool useCustomFillColor, const BattleBagItemSO* iconItem);
    // Fill and share clamped to 0..1, the amount to at least 0; moved there over `duration` of game time when
    // animated, else at once.
    void SetValues(float fillRatio, float amount, float shareRatio, std::string amountSuffix, bool animate = false,
                   float duration = 0, engine::tween::Ease ease = engine::tween::DefaultEase);
    // Above 0: the ordinal and the rank's bar picture; otherwise the label is emptied and hidden.
    void SetRank(int rank);
    void SetHumanPresentation(bool isHuman);
    // The rarity's frame around the icon (below 0 counts as Common); nothing without a frame.
    void SetPanelIconRarity(Rarity rarity);
    // The bar keeps the look of its rank's picture: the source colour is recorded but does not tint it.
    void SetFillColor(glm::vec4 colour, bool useCustom);
    void KillValueTweens(bool complete);

    float DisplayedAmount() const { return _amount; }
    float DisplayedShare() const { return _share; }
    int Rank() const { return _rank; }
    glm::vec4 FillColor() const { return _fillColor; }

    // "1st", "2nd", "3rd", "4th", "11th", "21st"...
    static std::string Ordinal(int rank);
    // "{amount}{suffix}" with the amount rounded half to even; the share as "{0:0.#}%".
    static std::string AmountText(float amount, const std::string& suffix);
    static std::string ShareText(float share);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void FindFillImage();
    void ShowAmount(float amount);
    void ShowShare(float share);

    float _amount = 0;
    float _share = 0;
    int _rank = 0;
    std::string _suffix;
    glm::vec4 _fillColor{1};
    glm::vec4 _fillStartColor{1};
    bool _fillColorRecorded = false;
};

class ConsoleBattleUI : public engine::Component {
public:
    static constexpr const char* PlayerSourceKey = "Player";
    static constexpr const char* TotalOrderTweenId = "ConsoleBattle_TotalOrder";
    static constexpr const char* DpsOrderTweenId = "ConsoleBattle_DpsOrder";

    struct SourceRow {
        std::string Key;
        std::string TypeKey;
        engine::render::SpareRegion Icon; // its rows' images show it
        // The bag item the icon came from; none when it came from elsewhere.
        const BattleBagItemSO* IconItem = nullptr;
        glm::vec4 FillColor{1};
        int Level = 0;
        float TotalDamage = 0;
        engine::Ref<UI_DpsLog> TotalRow, DpsRow;
    };

    std::string uiDpsLogPrefab = UI_DpsLog::TemplatePath;
    engine::Ref<engine::Node> totalDmgContainer;
    engine::Ref<engine::Node> dpsDmgContainer;
    // The squad row's picture path; none: the hero's avatar.
    std::string playerIcon;
    engine::Ref<engine::ui::Label> textTotalDps;
    bool useTypeFillColors = true;
    glm::vec4 playerFillColor{0.35f, 0.82f, 0.95f, 1};
    std::vector<glm::vec4> fillColors = DefaultFillColors();
    std::shared_ptr<const ConsoleBattleDpsLogAnimConfig> AnimConfig;

    // Layout: the meter's node grows upwards to show its rows, `headerHeight` plus `rowStep` a row, up to
    // `maxShownRows` (the lists clip the rest, the lowest ranks). No growth while rowStep is 0.
    float headerHeight = 0;
    float rowStep = 0;
    int maxShownRows = 0;

    void BeginBattle(BattleInstance* battle);
    void EndBattle();
    void RecordDamage(UnitBase* source, float damage);
    void Clear();
    // Total damage over the elapsed turns (at least 1); 0 without a battle.
    float GetTotalDps() const;
    float TotalDps() const { return GetTotalDps(); }
    bool IsTracking() const { return _tracking; }
    const std::vector<SourceRow>& Rows() const { return _rows; }
    // The rows in the order of one list: by total damage, or by damage per turn; ties by key.
    std::vector<const SourceRow*> Ranked(bool perTurn) const;

    static std::vector<glm::vec4> DefaultFillColors();
    // The first palette colour no row uses (red, green and blue each within 0.01), else a generated one.
    glm::vec4 AssignUniqueFillColor(const std::string& typeKey) const;
    // The bag item that shows a weapon: by its type key and level, then its unit id; none when neither is known.
    static const BattleBagItemSO* ResolveWeaponItem(const std::string& typeKey, const Weapon* weapon);

protected:
    void Update() override;
    void OnDisable() override;

private:
    SourceRow* GetOrCreateRow(UnitBase* source);
    void ResolveIcon(SourceRow& row, UnitBase* source) const;
    void ApplyPanelIconRarity(UI_DpsLog& view, const SourceRow& row) const;
    void RefreshRows(bool allowTween);
    void ApplyRowOrder(engine::Node* container, bool useTotalRows, const std::vector<const SourceRow*>& order,
                       bool animate, float duration, engine::tween::Ease ease);
    void StopReorderAnimations();
    void FitHeight();
    float ElapsedTurns() const;
    UI_DpsLog* SpawnRowView(engine::Node* container);

    std::vector<SourceRow> _rows;
    std::vector<glm::vec2> _orderFrom, _orderTo;
    bool _tracking = false;
    BattleInstance* _battle = nullptr;
    int _displayedTurnCount = -1;
};

// Registers the row template "HUD/Console/UI_DpsLog".
void RegisterConsoleBattleTemplates();

} // namespace marlow
