/*
 * Draws one talent slot and turns its click into a selection. SetData binds the slot to a talent
 * and calls Refresh, which works out whether it is bought, buyable or selected and sets the icon,
 * frame and marks to match. A click only informs the selection controller; the selection frame
 * follows at the next Refresh. The pulsing ready marks share one static time origin, and the
 * catalog at the end picks the icon.
 */
#include "progression/talents/view/talent_slot_icon_view.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "progression/talents/talent_unlock_evaluator.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/talents_stat_wrapper.h"
#include "progression/talents/view/talent_selection_controller.h"
#include "progression/talents/view/talents_scroller.h"
#include "tutorial/tutorial_anchor.h"
#include "ui/kit/widgets.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

namespace {

// How far the ready mark swells at the top of its pulse.
constexpr float ReadyPulseScale = 1.25f;

// The picture at a graphic's own size.
engine::render::Region PictureFor(const engine::ui::Image& image, const std::string& path) {
    return kit::Picture(path, engine::ui::RectTransform::Of(image.GetNode()).Size());
}

} // namespace

engine::ui::RectTransform& TalentSlotIconView::AttachRect() const { return engine::ui::RectTransform::Of(GetNode()); }

void TalentSlotIconView::Awake() {
    Component::Awake();
    EnsureReadyIndicatorTween();
}

void TalentSlotIconView::OnDestroy() {
    // The pulse loops without end, so it has to be stopped here before the node it scales goes
    // away.
    readyIndicatorTween.Kill();
    Component::OnDestroy();
}

void TalentSlotIconView::Bind(TalentSelectionController* selection) {
    _selection =
        selection ? engine::Ref<TalentSelectionController>(*selection) : engine::Ref<TalentSelectionController>();
}

void TalentSlotIconView::BindScroller(TalentsScroller* scroller) {
    _scroller = scroller ? engine::Ref<TalentsScroller>(*scroller) : engine::Ref<TalentsScroller>();
}

void TalentSlotIconView::SetData(TalentsStat* statTalents, TalentColumn column, int level, int milestoneGroup) {
    _statTalents = statTalents;
    _column = column;
    _level = level;
    // The selection controller also stores group 0 for the primary column, so both sides describe
    // a primary talent alike.
    _milestoneGroup = column == TalentColumn::Primary ? 0 : milestoneGroup;
    if (button) {
        // Slots are bound again as rows are reused. Without clearing the old listeners, one click
        // would select several times. This also drops listeners added from elsewhere.
        button->OnClick.RemoveAllListeners();
        button->OnClick.Add([self = engine::Ref<TalentSlotIconView>(this)] {
            if (self) self->OnClicked();
        });
    }
    Refresh();
}

void TalentSlotIconView::Refresh() {
    const bool shown = _level >= 1 && _statTalents;
    GetNode().SetActive(shown);
    if (!shown) return;

    const std::string& treeId = _statTalents->talentTreeId;
    const StatIncreasePerLevel* entry =
        TalentsStatWrapper::Instance().GetLevelConfig(treeId, _column, _level, _milestoneGroup);
    if (entry && iconImage) {
        const std::string icon = TalentUpgradeIconCatalog::GetIcon(entry);
        // A talent without an icon switches the image off, so a reused slot does not keep the
        // previous talent's picture.
        if (!icon.empty()) iconImage->Sprite = PictureFor(*iconImage, icon);
        iconImage->SetEnabled(!icon.empty());
    }

    // While the scroller defers the purchase visual, a bought talent is still drawn as not bought,
    // and _showsPurchased records what is drawn, not what is owned.
    const bool deferred = _scroller && _scroller->ShouldDeferSlotPurchaseVisual(_column, _level, _milestoneGroup);
    const bool purchased =
        !deferred && TalentUnlockEvaluator::IsPurchased(_statTalents, _column, _level, _milestoneGroup);
    const bool buyable = TalentUnlockEvaluator::IsPurchasable(_statTalents, _column, _level, _milestoneGroup);
    const bool selected = _selection && _selection->HasSelection() && _selection->SelectedColumn() == _column &&
                          _selection->SelectedLevel() == _level &&
                          (_column == TalentColumn::Primary || _selection->SelectedMilestoneGroup() == _milestoneGroup);
    _showsPurchased = purchased;

    SetIconGrey(!purchased);

    if (frameImage) {
        engine::render::Region frame = frameUnpurchasedSprite;
        if (purchased && _column == TalentColumn::Secondary) {
            frame = frameSecondaryPurchasedSprite;
        } else if (purchased) {
            // A bought primary talent prefers the background belonging to its icon id and falls
            // back to the common purchased frame when there is none. A frame that ends up empty
            // disables the image below.
            const std::string background =
                entry ? SpriteStoreConfig::GetTalentBackground(entry->IconId) : std::string();
            frame = background.empty() ? framePrimaryPurchasedSprite.Get() : PictureFor(*frameImage, background);
        }
        frameImage->Sprite = frame;
        frameImage->SetEnabled(bool(frame));
        frameImage->Color = glm::vec4(1);
        frameImage->Material = {};
    }

    if (readyIndicatorImage) {
        readyIndicatorImage->SetActive(buyable);
        if (buyable) SyncReadyIndicator();
    }
    if (selectionFrameImage) selectionFrameImage->SetActive(selected);
    // The button stays pressable for locked and bought talents too, as a click selects and does
    // not buy.
    if (button) button->SetInteractable(true);
}

void TalentSlotIconView::OnClicked() {
    if (_level < 1 || !_selection) return;
    _selection->Select(_column, _level, _milestoneGroup);
}

// A not-yet-bought talent shows its icon through the renderer's grey effect ("_Grayscale" is the effect's amount).
void TalentSlotIconView::SetIconGrey(bool grey) {
    _iconGrey = grey;
    if (!iconImage) return;
    if (grey) {
        // Turning grey off removes only the grey effect; a different material on the icon is left
        // in place.
        iconImage->Material = engine::render::Material{engine::render::Effect::Grayscale, {1, 0, 0, 0}};
    } else if (iconImage->Material.Kind == engine::render::Effect::Grayscale) {
        iconImage->Material = {};
    }
    iconImage->Color = glm::vec4(1);
}

void TalentSlotIconView::EnsureReadyIndicatorTween() {
    // Safe to call repeatedly: an existing tween is kept, and a mark that was missing in Awake
    // gets its tween at the first sync.
    if (readyIndicatorTween.Valid() || !readyIndicatorImage) return;
    // Swells and settles back once a cycle; paused until the slot syncs it.
    readyIndicatorImage->SetLocalScale(glm::vec3(1));
    // Real time matches the clock SyncReadyIndicator takes its phase from.
    readyIndicatorTween = engine::tween::Scale(*readyIndicatorImage, ReadyPulseScale, ReadyIndicatorTweenDuration)
                              .SetEase(engine::tween::Ease::InOutSine)
                              .SetLoops(engine::tween::Infinite, engine::tween::LoopType::Yoyo)
                              .RealTime()
                              .Pause();
}

// Every pulsing mark on screen is in the same phase: each jumps to the time since the shared origin.
void TalentSlotIconView::SyncReadyIndicator() {
    EnsureReadyIndicatorTween();
    if (!readyIndicatorImage) return;
    const double now = engine::Clock::Main().RealTime();
    if (s_readyIndicatorSyncOrigin < 0) s_readyIndicatorSyncOrigin = now;
    // With a cycle of 2 seconds and the origin at 10, a mark synced at 13.5 jumps to 1.5, where
    // one synced at 12 has also arrived. This holds only while the cycle covers one swell and its
    // return, twice the tween's duration.
    const double phase = std::fmod(now - s_readyIndicatorSyncOrigin, double(ReadyIndicatorCycleDuration));
    readyIndicatorTween.Goto(float(phase)).Play();
}

void TalentSlotIconView::EnsureTutorialAnchor(const std::string& anchorId) {
    if (!tutorialAnchor || anchorId.empty()) return;
    // Once active, this anchor replaces the slot itself as the target of the on-screen test below.
    tutorialAnchor->GetNode().SetActive(true);
    TutorialAnchor::Ensure(tutorialAnchor->GetNode(), anchorId);
}

bool TalentSlotIconView::IsTutorialTargetVisibleOnScreen() const {
    const engine::ui::RectTransform* target = nullptr;
    if (tutorialAnchor && tutorialAnchor->GetNode().ActiveInHierarchy())
        target = tutorialAnchor.Get();
    else if (GetNode().ActiveInHierarchy())
        target = &AttachRect();
    if (!target) return false;
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(target->GetNode());
    const glm::vec2 screen = glm::vec2(engine::ui::Screen::Size());
    // One corner inside the screen is enough, so a slot partly scrolled out still counts as
    // visible; points exactly on the edge count as inside. Without a canvas, world corners are
    // taken as screen points.
    for (const glm::vec3& corner : target->WorldCorners()) {
        const glm::vec2 point = canvas ? canvas->WorldToScreen(corner) : glm::vec2(corner);
        if (point.x >= 0 && point.x <= screen.x && point.y >= 0 && point.y <= screen.y) return true;
    }
    return false;
}

// ---- icons

StatType TalentUpgradeIconCatalog::ResolvePrimaryStatType(const StatIncreasePerLevel* entry) {
    if (!entry) return StatType::NONE;
    // The stat that comes first decides the icon; weapon stats are used only when there are no
    // ordinary ones.
    if (!entry->statIncreases.empty()) return entry->statIncreases.begin()->first;
    if (!entry->weaponStatIncreases.empty()) return entry->weaponStatIncreases.begin()->first;
    return StatType::NONE;
}

std::string TalentUpgradeIconCatalog::GetIcon(const StatIncreasePerLevel* entry) {
    if (!entry) return {};
    // The talent's own icon wins if the store knows it. Otherwise the name of its first stat
    // serves as the icon id, and a talent with no stats yields an empty string, which makes
    // Refresh hide the image.
    if (!entry->IconId.empty())
        if (std::string own = SpriteStoreConfig::GetTalentIcon(entry->IconId); !own.empty()) return own;
    const StatType stat = ResolvePrimaryStatType(entry);
    return stat == StatType::NONE ? std::string() : SpriteStoreConfig::GetTalentIcon(engine::EnumName(stat));
}

} // namespace marlow
