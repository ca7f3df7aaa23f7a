/*
 * Shows the player's stats in a summary that follows changes and in a popup filled once when it
 * opens. While enabled, the summary listens to the player's own health, damage and armor and to
 * talent updates, but the numbers it prints come from the model's effective stats. Its button
 * opens the popup and hands it those effective stats, from which one row per stat type is built.
 * The popup listens to nothing here, so its rows keep the values of that moment.
 */
#include "progression/talents/view/popup_info_stats.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/core/number_format.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "progression/talents/extension_stat_type.h"
#include "progression/talents/talents_stat.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace {

bool IsBasicStat(StatType type) {
    return type == StatType::Damage || type == StatType::Health || type == StatType::Armor;
}

PlayerModel* Model() {
    GameManager* game = GameManager::Instance();
    return game ? game->PlayerModel() : nullptr;
}

} // namespace

void TextBar_Stat::SetData(StatType type, float value, bool isHighlight) {
    if (textNameStat) textNameStat->SetText(ExtensionStatType::GetStatName(type));
    if (textValueStat) {
        // Armor counts as a basic stat but is formatted like the advanced ones, through
        // GetStatValue.
        const bool shortForm = type == StatType::Damage || type == StatType::Health;
        textValueStat->SetText(shortForm ? Extensions_Number::FormatShortNumber(value)
                                         : ExtensionStatType::GetStatValue(type, value));
    }
    if (highlightBG) highlightBG->SetEnabled(isHighlight);
}

void PopupInfoStats::SetData(BaseStats& stats) {
    const std::string basicTitle = "Basic Stats";
    const std::string advancedTitle = "Advanced Stats";
    if (BasicStatsLayout) BasicStatsLayout->InitPanel(&basicTitle);
    if (AdvancedStatsLayout) AdvancedStatsLayout->InitPanel(&advancedTitle);
    // Each panel alternates on its own and starts unshaded: the three basic rows get false, true,
    // false, whatever advanced types come between them.
    isHighlightBasicStat = false;
    isHighlightAdvancedStat = false;
    for (StatType type : ExtensionStatType::CachedStatTypes()) {
        Stat* stat = stats.GetStat(type);
        // A type the stats do not hold still gets its row, with the value 0.
        const float value = stat ? stat->GetMaxValue() : 0;
        const bool basic = IsBasicStat(type);
        PanelItem_Layout* layout = basic ? BasicStatsLayout.Get() : AdvancedStatsLayout.Get();
        // A reference, so the flip at the end of the loop is stored for the panel this row belongs
        // to.
        bool& highlight = basic ? isHighlightBasicStat : isHighlightAdvancedStat;
        if (!layout) continue;
        if (auto* row = layout->AddContent<TextBar_Stat>(statRowPrefab)) row->SetData(type, value, highlight);
        highlight = !highlight;
    }
}

// Keeps the pointers it subscribed to, so that OnDisable detaches from the same objects even if
// the current model has changed by then.
void UI_InfoStats::OnEnable() {
    PlayerModel* model = Model();
    playerStats = model ? &model->PlayerStats() : nullptr;
    statTalents = model ? &model->StatTalents : nullptr;
    // Without a model nothing is bound, and the next try comes with the next enable.
    if (!playerStats) return;
    if (btnShowAllStats) {
        btnShowAllStats->OnClick.RemoveAllListeners();
        btnShowAllStats->OnClick.Add(*this, &UI_InfoStats::OpenAllStats);
    }
    playerStats->Health.OnChangeValue.Add(*this, &UI_InfoStats::RefreshAll);
    playerStats->Damage.OnChangeValue.Add(*this, &UI_InfoStats::RefreshAll);
    playerStats->Armor.OnChangeValue.Add(*this, &UI_InfoStats::RefreshAll);
    if (statTalents) statTalents->OnUpdateData.Add(*this, &UI_InfoStats::RefreshAll);
    // Changes made while the panel was disabled were not heard, so the texts are brought up to
    // date at once.
    RefreshAll();
}

void UI_InfoStats::OnDisable() {
    if (playerStats) {
        playerStats->Health.OnChangeValue.Remove(*this, &UI_InfoStats::RefreshAll);
        playerStats->Damage.OnChangeValue.Remove(*this, &UI_InfoStats::RefreshAll);
        playerStats->Armor.OnChangeValue.Remove(*this, &UI_InfoStats::RefreshAll);
    }
    if (statTalents) statTalents->OnUpdateData.Remove(*this, &UI_InfoStats::RefreshAll);
}

void UI_InfoStats::RefreshAll() {
    PlayerModel* model = Model();
    if (!playerStats || !model) return;
    BaseStats& effective = model->GetEffectivePlayerStats();
    if (textHealth) textHealth->SetText(Extensions_Number::FormatShortNumber(effective.Health.GetMaxValue()));
    if (textDamage) textDamage->SetText(Extensions_Number::FormatShortNumber(effective.Damage.GetMaxValue()));
    if (textArmor) textArmor->SetText(FormatRounded(effective.Armor.GetMaxValue()));
}

std::string UI_InfoStats::FormatRounded(float value) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The cast to an integer keeps
    // to_string from printing decimals.
    return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

void UI_InfoStats::OpenAllStats() {
    PopupManagerHUD* manager = PopupManagerHUD::Instance();
    PlayerModel* model = Model();
    if (!manager || !model) return;
    // The cast gives null both when no screen came back and when it is of another type; nothing is
    // filled then.
    if (auto* popup = dynamic_cast<PopupInfoStats*>(manager->ShowHUD(PopupInfoStats::HudName, false, false, {}, {})))
        popup->SetData(model->GetEffectivePlayerStats());
}

} // namespace marlow
