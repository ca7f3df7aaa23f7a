// The panel that opens beside the selected talent slot: the talent's icon, name and buffs, its price and the buy
// button, a done mark once bought and a lock while it is not next. It rests hidden at its home until a slot is
// selected, then rides along inside that slot's row. A purchase goes through the talent state; the list animates it.
#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "progression/talents/talents_stat_config.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class PanelItem_Layout;
class TalentSlotIconView;
class TalentsScroller;
class TalentsStat;

// One buff of the panel: the stat's name and its value text.
class ModifierBar_Stat : public engine::Component {
public:
    engine::Ref<engine::ui::Label> nameStat;
    engine::Ref<engine::ui::Label> Value;

    void SetData(StatType statType, const std::string& value);
};

class TalentDetailPanel : public engine::Component {
public:
    static constexpr float StatInfoBounceScale = 1.06f;
    static constexpr float StatInfoBounceUpDuration = 0.1f;
    static constexpr float StatInfoBounceDownDuration = 0.2f;
    // From the slot to the panel's near edge, in layout units.
    static constexpr float SlotHalfWidth = 175;

    // ---- template references; a missing one skips its step
    engine::Ref<engine::Node> root;
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Label> titleText;
    engine::Ref<PanelItem_Layout> panelItemLayout;
    // The template path of a buff row (a ModifierBar_Stat).
    std::string modifierBarTemplate;
    engine::Ref<engine::ui::Label> textPrice;
    engine::Ref<engine::ui::Button> buttonBuy;
    engine::Ref<engine::Node> panelBuy, panelDone, lockVisual;
    engine::Ref<engine::ui::RectTransform> statInfoRect;
    engine::Ref<engine::ui::RectTransform> tutorialBuyAnchor;

    void Initialize(TalentsStat* statTalents);
    void BindScroller(TalentsScroller* scroller);
    void SetHomeParent(engine::Node* homeParent, size_t siblingIndex);

    // Moves the panel into the row beside the slot, drawn above the row's content.
    void AttachToRow(engine::ui::RectTransform& rowRect, TalentSlotIconView& slot, TalentColumn column);
    // Right of a primary slot, left of a secondary one.
    void ApplyRowSlotOffset(const engine::ui::RectTransform& slotRect, TalentColumn column);
    void ReturnToHome();
    // Hidden at home while the selected slot is out of view; the selection stays.
    void RestAtHome();

    void ShowSelection(TalentColumn column, int level, int milestoneGroup);
    void ClearSelection();
    void RefreshBuyState();
    void PopulateStats(const StatIncreasePerLevel* config);
    void AddBuffRows(const tsl::ordered_map<StatType, float>* increases, TalentBuffTarget target);
    void UpdatePriceDisplay(bool isNextLevel, bool isLocked);
    void RefreshStatsLayout();
    void OnBuyClicked();
    void PlayStatInfoBounce();

    // A level is selected and the panel shows.
    bool IsVisibleForTutorial() const;
    void EnsureTutorialBuyAnchor(const std::string& anchorId);
    // Presses the buy button for the tutorial, when it can be pressed.
    void TryInvokeBuyFromTutorial();

    int SelectedLevel() const { return _level; }
    TalentColumn SelectedColumn() const { return _column; }

protected:
    void Awake() override;

private:
    engine::Routine CoRefreshStatsLayoutNextFrame();
    const StatIncreasePerLevel* SelectedEntry() const;

    TalentsStat* _statTalents = nullptr;
    engine::Ref<TalentsScroller> _scroller;
    TalentColumn _column = TalentColumn::Primary;
    int _level = -1;
    int _milestoneGroup = 0;
    engine::Ref<engine::Node> _homeParent;
    size_t _homeSiblingIndex = 0;
    engine::RoutineHandle _layoutRoutine;
};

// Binds a detail panel to an authored "StatInfo" object by its children's names, for a screen whose template
// carries no ready-made panel.
class TalentDetailPanelWire {
public:
    static void WireFromStatInfo(TalentDetailPanel* panel, engine::Node* statInfoRoot);
    // The buff row template: the template of the first buff row under the root, remembered for every later panel;
    // empty when the root holds none.
    static const std::string& ResolveModifierBarTemplate(engine::Node& statInfoRoot);

private:
    inline static std::string _modifierBarTemplate;
};

} // namespace marlow
