// The player's stats: a summary panel (health, damage, armor) with a button that opens the full list, and that
// list as a popup of basic and advanced rows.
#pragma once

#include <memory>
#include <string>

#include "combat/stats/stat.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

class PanelItem_Layout;
class TalentsStat;

// One row of the stat list.
class TextBar_Stat : public engine::Component {
public:
    engine::Ref<engine::ui::Label> textNameStat;
    engine::Ref<engine::ui::Label> textValueStat;
    engine::Ref<engine::ui::Image> highlightBG;

    void SetData(StatType type, float value, bool isHighlight);
};

class PopupInfoStats : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupInfoStats";
    static constexpr const char* TemplatePath = "HUD/PopupInfoStats";

    engine::Ref<PanelItem_Layout> BasicStatsLayout;
    engine::Ref<PanelItem_Layout> AdvancedStatsLayout;
    // The row template (a template path).
    std::string statRowPrefab;

    // One row per stat type, NONE included; Damage, Health and Armor on the basic panel.
    void SetData(BaseStats& stats);

private:
    bool isHighlightBasicStat = false;
    bool isHighlightAdvancedStat = false;
};

// The stats summary panel of a screen.
class UI_InfoStats : public engine::Component {
public:
    engine::Ref<engine::ui::Label> textHealth;
    engine::Ref<engine::ui::Label> textDamage;
    engine::Ref<engine::ui::Label> textArmor;
    engine::Ref<engine::ui::Button> btnShowAllStats;

    void RefreshAll();
    // Rounded half to even, as a whole number.
    static std::string FormatRounded(float value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OpenAllStats();

    BaseStats* playerStats = nullptr;
    TalentsStat* statTalents = nullptr;
};

} // namespace marlow
