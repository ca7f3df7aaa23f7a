// One talent of the talent list: its icon, grey until the talent is bought; a frame that changes once it is bought;
// a pulsing ready mark while it can be bought now; a selection frame; and the tutorial's target. A tap selects it.
// The list reuses a slot view for other rows, so its state is that of the last SetData.
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "progression/talents/talents_stat_config.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class TalentSelectionController;
class TalentsScroller;
class TalentsStat;

class TalentSlotIconView : public engine::Component {
public:
    static constexpr float ReadyIndicatorTweenDuration = 0.5f;
    static constexpr float ReadyIndicatorCycleDuration = 1.0f;

    // ---- template references; a missing one skips the step that uses it
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Image> frameImage;
    engine::render::SpareRegion frameUnpurchasedSprite;
    engine::render::SpareRegion framePrimaryPurchasedSprite;
    engine::render::SpareRegion frameSecondaryPurchasedSprite;
    engine::Ref<engine::Node> readyIndicatorImage;
    // The indicator's looping pulse; made by the slot when the template gives none.
    engine::tween::Tween readyIndicatorTween;
    engine::Ref<engine::Node> selectionFrameImage;
    engine::Ref<engine::ui::RectTransform> tutorialAnchor;

    TalentColumn Column() const { return _column; }
    int Level() const { return _level; }
    // Always 0 in the primary column.
    int MilestoneGroup() const { return _milestoneGroup; }
    // The rectangle that the detail panel aligns to.
    engine::ui::RectTransform& AttachRect() const;

    void SetData(TalentsStat* statTalents, TalentColumn column, int level, int milestoneGroup);
    // Draws the slot from the current talent state.
    void Refresh();
    void Bind(TalentSelectionController* selection);
    void BindScroller(TalentsScroller* scroller);

    // Every indicator that starts pulsing after this pulses in step with the first one.
    static void ResetReadyIndicatorSyncOrigin() { s_readyIndicatorSyncOrigin = -1; }

    void EnsureTutorialAnchor(const std::string& anchorId);
    // Any corner of the tutorial anchor (else of the slot) lies on the screen.
    bool IsTutorialTargetVisibleOnScreen() const;

    // What the last Refresh drew, for tests and the playtest scan.
    bool ShowsPurchased() const { return _showsPurchased; }
    bool IconIsGrey() const { return _iconGrey; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClicked();
    void SetIconGrey(bool grey);
    void SyncReadyIndicator();
    void EnsureReadyIndicatorTween();

    // A time in unscaled seconds; −1 when unset.
    inline static double s_readyIndicatorSyncOrigin = -1;

    TalentsStat* _statTalents = nullptr;
    engine::Ref<TalentsScroller> _scroller;
    engine::Ref<TalentSelectionController> _selection;
    TalentColumn _column = TalentColumn::Primary;
    int _level = -1;
    int _milestoneGroup = 0;
    bool _iconGrey = false;
    bool _showsPurchased = false;
};

// The icon of a talent level: its own icon id, else the icon of its first stat.
class TalentUpgradeIconCatalog {
public:
    // A picture path; empty when the entry is missing or nothing is registered.
    static std::string GetIcon(const StatIncreasePerLevel* entry);
    // The first stat of the hero buffs, else of the weapon buffs; NONE without either.
    static StatType ResolvePrimaryStatType(const StatIncreasePerLevel* entry);
};

} // namespace marlow
