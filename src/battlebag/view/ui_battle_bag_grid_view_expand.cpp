// The bag grid view's growth animation (the frame grows while the old cells glide to their new places, then the new
// cells pop in) and the skill-cell borders with their reveal.
#include <cmath>
#include <limits>

#include "battlebag/battle_bag_skill_cell_buff.h"
#include "battlebag/view/ui_battle_bag_cells.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "engine/anim/tween.h"
#include "engine/core/clock.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

using engine::ui::RectTransform;

namespace {

// The whole reveal takes about 1.07 seconds: 0.35 for the fade, then three blinks of 0.12 down and
// 0.12 up, which is 0.72.
constexpr float RevealFadeSeconds = 0.35f;
constexpr int RevealBlinks = 3;
constexpr float RevealBlinkAlpha = 0.25f;
constexpr float RevealBlinkHalfSeconds = 0.12f;

bool NearlyEqual(float a, float b) {
    const float diff = std::abs(a - b);
    return diff <= 8 * std::numeric_limits<float>::denorm_min() ||
           diff <= 0.000001f * std::max(std::abs(a), std::abs(b));
}

glm::vec4 BorderColor(SkillCellBuffType type) { return SpriteStoreConfig::GetBagColors().GetSkillCellBorder(type); }

} // namespace

// ---- growth

void UI_BattleBagGridView::ForceFinishUpgradeAnimation() {
    // Without a running routine there is nothing to jump to the end of, so a flag raised by
    // BeginUpgradeAnimation alone stays up here.
    if (_upgradeAnimRoutine.Done()) return;
    _upgradeAnimRoutine.Stop();
    _upgradeAnimRoutine = {};
    if (!_upgradeAnimInProgress) return;
    // Both are taken out of the fields before anything else runs. The completion is called inside
    // FinishUpgradeExpansion while newCells, passed by reference, has still to be read, and a call
    // back into this class from there must not find the same completion waiting a second time.
    auto completion = std::move(_pendingUpgradeCompletion);
    auto newCells = std::move(_pendingUpgradeNewCells);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; OnDisable
    // tests this field to decide whether a growth is pending.
    _pendingUpgradeCompletion = nullptr;
    _pendingUpgradeNewCells.clear();
    // The final false skips the pop-in: an interrupted growth goes straight to its end state, with
    // the new cells at full size.
    FinishUpgradeExpansion(_pendingUpgradeTargetW, _pendingUpgradeTargetH, newCells, std::move(completion), false);
}

// This only raises the flag, so the view can count as animating before a routine exists.
// PlayUpgradeExpansionAnimation raises it again, and CancelUpgradeAnimation takes it down if the
// growth never starts.
void UI_BattleBagGridView::BeginUpgradeAnimation() { _upgradeAnimInProgress = true; }

// Sizes are read at the moment of the call, so this has to be called before the grid data and the
// frame take their new size. Captured too late, the state equals the target and the routine finds
// nothing to animate.
BagUpgradeAnimationState UI_BattleBagGridView::CaptureUpgradeAnimationState() {
    CaptureParentBase();
    BagUpgradeAnimationState state;
    if (_grid) {
        state.GridWidth = _grid->Data().gridWidth;
        state.GridHeight = _grid->Data().gridHeight;
    }
    // The parent's real size is preferred, since it includes padding and any earlier sizing.
    // Without a parent the bare grid size stands in.
    state.ParentWidth = parent ? parent->Size().x : GridAxisPx(state.GridWidth);
    state.ParentHeight = parent ? parent->Size().y : GridAxisPx(state.GridHeight);
    return state;
}

// Unlike ForceFinishUpgradeAnimation this drops the completion without calling it and does not
// apply the target size. Only the layers go back to their base; content and frame keep whatever
// size the last step gave them.
void UI_BattleBagGridView::CancelUpgradeAnimation() {
    _upgradeAnimInProgress = false;
    _pendingUpgradeCompletion = nullptr;
    _pendingUpgradeNewCells.clear();
    RestoreLayerBase();
    _upgradeAnimRoutine.Stop();
    _upgradeAnimRoutine = {};
}

void UI_BattleBagGridView::PlayUpgradeExpansionAnimation(BagUpgradeAnimationState fromState, int targetGridWidth,
                                                         int targetGridHeight, BagCell normalizationShift,
                                                         std::vector<BagCell> pendingNewCells,
                                                         std::function<void()> onExpansionComplete) {
    // This has to come before the fields below are filled. A growth still running is finished with
    // its own completion, target and cells, and those live in the same fields.
    ForceFinishUpgradeAnimation();
    _pendingUpgradeCompletion = std::move(onExpansionComplete);
    // The target is kept here as well as in the routine's arguments, because
    // ForceFinishUpgradeAnimation stops the routine and then needs the size it was heading for.
    _pendingUpgradeTargetW = targetGridWidth;
    _pendingUpgradeTargetH = targetGridHeight;
    _pendingUpgradeNewCells = std::move(pendingNewCells);
    _upgradeAnimInProgress = true;
    _upgradeAnimRoutine =
        StartRoutine(UpgradeExpansionRoutine(fromState, targetGridWidth, targetGridHeight, normalizationShift));
}

// The visual root speaks for all five layers, which relies on them sharing one rest position.
// While a base is held a second call keeps it, since the root may already be displaced and would
// give a wrong base.
void UI_BattleBagGridView::CaptureLayerBase() {
    if (_upgradeLayerRootBaseValid || !visualRoot) return;
    _upgradeLayerRootBase = visualRoot->AnchoredPosition();
    _upgradeLayerRootBaseValid = true;
}

// The offset is measured from the stored base and not from the current position, so calling this
// every frame builds up no drift.
void UI_BattleBagGridView::PlaceLayers(glm::vec2 offset) {
    for (RectTransform* layer :
         {visualRoot.Get(), skillBuffRoot.Get(), previewRoot.Get(), interactionRoot.Get(), itemsRoot.Get()})
        if (layer) layer->SetAnchoredPosition(_upgradeLayerRootBase + offset);
}

// Dropping the valid mark lets the next growth capture a fresh base. Without a captured base the
// layers are left alone, as the stored position would mean nothing.
void UI_BattleBagGridView::RestoreLayerBase() {
    if (!_upgradeLayerRootBaseValid) return;
    PlaceLayers({0, 0});
    _upgradeLayerRootBaseValid = false;
}

// Each step works out sizes from the captured state and the elapsed time, never from the previous
// step, so uneven frames do not affect the result. The arguments are taken by value because they
// must outlive the caller across the waits.
engine::Routine UI_BattleBagGridView::UpgradeExpansionRoutine(BagUpgradeAnimationState from, int targetW, int targetH,
                                                              BagCell shift) {
    _upgradeAnimInProgress = true;
    CaptureParentBase();
    CaptureLayerBase();
    const float targetParentW = GridAxisPx(targetW) + float(parentPadding.left + parentPadding.right);
    const float targetParentH = GridAxisPx(targetH) + float(parentPadding.top + parentPadding.bottom);
    // All five conditions must hold. A shift with equal sizes still animates, because the old
    // cells have to glide. When nothing differs the loop is skipped and the growth is finished
    // without waiting a frame, pop-in included.
    const bool unchanged = from.GridWidth == targetW && from.GridHeight == targetH &&
                           NearlyEqual(targetParentW, from.ParentWidth) &&
                           NearlyEqual(targetParentH, from.ParentHeight) && shift == BagCell{0, 0};
    if (!unchanged) {
        const float step = CellLayoutStep();
        const float fromW = GridAxisPx(from.GridWidth), fromH = GridAxisPx(from.GridHeight);
        const float toW = GridAxisPx(targetW), toH = GridAxisPx(targetH);
        float elapsed = 0;
        while (true) {
            // Unscaled time keeps the growth running at its normal pace when game time is slowed
            // or paused.
            elapsed += float(GetWorld().GetClock().UnscaledDeltaTime());
            const float t = std::clamp(elapsed / UpgradeExpansionDuration, 0.0f, 1.0f);
            // Smoothstep gives a soft start and end. At t = 0.25, e is 0.0625 * 2.5 = 0.15625, so
            // a growth from 4 to 6 columns stands at 4.3125 columns.
            const float e = t * t * (3 - 2 * t);
            const float animW = float(from.GridWidth) + float(targetW - from.GridWidth) * e;
            const float animH = float(from.GridHeight) + float(targetH - from.GridHeight) * e;
            if (content) {
                content->SetSizeWithCurrentAnchors(0, GridAxisPx(animW));
                content->SetSizeWithCurrentAnchors(1, GridAxisPx(animH));
                // At e = 0 both terms are zero and the layers sit at their base. At e = 1 the two
                // half differences cancel and shift * step remains, so a shift of (1, 0) ends
                // exactly one cell step along x. FinishUpgradeExpansion takes that remainder away
                // again through RestoreLayerBase, once the slots are rebuilt.
                const glm::vec2 offset{
                    (GridAxisPx(animW) - fromW) / 2 + e * ((fromW - toW) / 2 + float(shift.x) * step),
                    (GridAxisPx(animH) - fromH) / 2 + e * ((fromH - toH) / 2 + float(shift.y) * step)};
                PlaceLayers(offset);
            } else {
                PlaceLayers({0, 0});
            }
            if (parent) {
                const glm::vec2 frame{from.ParentWidth + (targetParentW - from.ParentWidth) * e,
                                      from.ParentHeight + (targetParentH - from.ParentHeight) * e};
                parent->SetSizeWithCurrentAnchors(0, frame.x);
                parent->SetSizeWithCurrentAnchors(1, frame.y);
                // Fit and position follow each size change, since both were last settled for the
                // previous step's frame.
                FitParentToScreen(frame);
                ResetParentPosition();
            }
            // The wait comes before the exit test, so the last step, with t clamped to 1, is shown
            // for a frame before the slots are rebuilt.
            co_await engine::NextFrame{};
            if (elapsed >= UpgradeExpansionDuration) break;
        }
    }
    // The handle is cleared before the completion can run. Otherwise a call to
    // ForceFinishUpgradeAnimation from inside it would stop the very routine that is making the
    // call.
    _upgradeAnimRoutine = {};
    auto completion = std::move(_pendingUpgradeCompletion);
    auto newCells = std::move(_pendingUpgradeNewCells);
    _pendingUpgradeCompletion = nullptr;
    _pendingUpgradeNewCells.clear();
    FinishUpgradeExpansion(targetW, targetH, newCells, std::move(completion), true);
}

// Common end of a growth, whether played out or cut short. The completion runs before BuildSlots
// so that what it changes in the grid is already in the slots, and the layers return to base only
// after that rebuild.
void UI_BattleBagGridView::FinishUpgradeExpansion(int targetW, int targetH, const std::vector<BagCell>& newCells,
                                                  std::function<void()> onComplete, bool playAppearEffects) {
    ApplyContentAndParentSizes(targetW, targetH);
    if (onComplete) onComplete();
    BuildSlots();
    RefreshSlotsVisual();
    RestoreLayerBase();
    if (playAppearEffects) {
        auto cellsOf = [&](BagCell c) -> std::array<engine::Node*, 3> {
            std::array<engine::Node*, 3> nodes{};
            // A negative x turns into a huge size_t and fails the first test, while y is tested
            // directly. Only _emptyVisualSlots is checked for range, so BuildSlots must give the
            // skill slots and hit cells the same shape.
            if (size_t(c.x) >= _emptyVisualSlots.size() || c.y < 0 ||
                size_t(c.y) >= _emptyVisualSlots[size_t(c.x)].size())
                return nodes;
            if (auto* v = _emptyVisualSlots[size_t(c.x)][size_t(c.y)].Get()) nodes[0] = &v->GetNode();
            if (auto* s = _skillSlots[size_t(c.x)][size_t(c.y)].Get()) nodes[1] = &s->GetNode();
            if (auto* h = _hitCells[size_t(c.x)][size_t(c.y)].Get()) nodes[2] = &h->GetNode();
            return nodes;
        };
        // The new cells are shrunk to nothing before the items are refreshed, so they do not show
        // at full size ahead of their pop-in. Older tweens are killed first, as they would keep
        // writing the scale.
        for (BagCell c : newCells)
            for (engine::Node* node : cellsOf(c))
                if (node) {
                    engine::tween::Kill(node);
                    node->SetLocalScale(glm::vec3(0, 0, 1));
                }
        NormalizeGridItemsToRotationZero();
        RefreshItemViews();
        // The nodes are looked up again and not kept from the first loop, so no pointer has to
        // survive the item refresh in between.
        for (BagCell c : newCells)
            for (engine::Node* node : cellsOf(c))
                if (node) {
                    engine::tween::Kill(node);
                    engine::tween::Scale(*node, glm::vec3(1), UpgradeNewSlotScaleDuration)
                        .SetEase(engine::tween::Ease::OutQuad)
                        .RealTime()
                        .SetLink(*node);
                }
    } else {
        NormalizeGridItemsToRotationZero();
        RefreshItemViews();
    }
    // Lowered last, so the completion and the rebuild still run with the view marked as animating.
    _upgradeAnimInProgress = false;
}

// Settles the promise to the caller without touching the view: the completion is called, but no
// sizes, slots or effects follow. Flag and layers are left to OnDisable.
void UI_BattleBagGridView::FlushInterruptedUpgradeAnimation() {
    _upgradeAnimRoutine.Stop();
    _upgradeAnimRoutine = {};
    auto completion = std::move(_pendingUpgradeCompletion);
    _pendingUpgradeCompletion = nullptr;
    _pendingUpgradeNewCells.clear();
    if (completion) completion();
}

void UI_BattleBagGridView::OnDisable() {
    // Either sign is enough, a waiting completion or a live routine. The completion must not get
    // lost when the view is switched off mid-growth, since the caller may depend on it.
    if (_pendingUpgradeCompletion || !_upgradeAnimRoutine.Done()) {
        FlushInterruptedUpgradeAnimation();
        _upgradeAnimInProgress = false;
        RestoreLayerBase();
    }
}

// ---- skill-cell borders

void UI_BattleBagGridView::RefreshSkillCellBorders() {
    if (!_grid || _skillSlots.empty()) return;
    for (int y = 0; y < _grid->Data().gridHeight; ++y)
        for (int x = 0; x < _grid->Data().gridWidth; ++x)
            ApplySkillBorderToCell({x, y}, _grid->GetSkillCellBuff({x, y}));
}

void UI_BattleBagGridView::ApplySkillBorderToCell(BagCell cell, SkillCellBuffType buffType) {
    // The cell has to be inside the grid and also inside the built slots, because the grid data
    // can have grown before BuildSlots has caught up.
    if (!_grid || !_grid->IsInside(cell) || size_t(cell.x) >= _skillSlots.size() ||
        size_t(cell.y) >= _skillSlots[size_t(cell.x)].size())
        return;
    UI_BattleBagSkillCell* skill = _skillSlots[size_t(cell.x)][size_t(cell.y)].Get();
    if (!skill) return;
    // A disabled cell hides its border even if it carries a buff.
    if (buffType == SkillCellBuffType::None || !_grid->IsCellEnabled(cell))
        skill->SetVisible(false, {});
    else
        skill->SetVisible(true, BorderColor(buffType));
}

void UI_BattleBagGridView::PlaySkillCellBorderReveal(BagCell cell, SkillCellBuffType buffType,
                                                     std::function<void()> onComplete) {
    // This brings every other border in line with the grid first. It can also hide this cell's
    // border, which is why the border is switched on explicitly below.
    RefreshSkillCellBorders();
    UI_BattleBagSkillCell* skill = nullptr;
    if (_grid && !_skillSlots.empty() && _grid->IsInside(cell) && size_t(cell.x) < _skillSlots.size() &&
        size_t(cell.y) < _skillSlots[size_t(cell.x)].size())
        skill = _skillSlots[size_t(cell.x)][size_t(cell.y)].Get();
    // With no border to animate the completion is called at once, so a caller waiting for the
    // reveal is not left hanging.
    if (!skill || !skill->SkillBorderImage()) {
        if (onComplete) onComplete();
        return;
    }
    const glm::vec4 color = BorderColor(buffType);
    skill->SetVisible(true, color);
    engine::ui::Image* border = skill->SkillBorderImage();
    // A fade left over from an earlier reveal would fight over the alpha. Alpha is then set to
    // zero right away, so the full colour does not flash up before the routine's first step.
    engine::tween::Kill(border);
    border->Color = {color.r, color.g, color.b, 0};
    StartRoutine(SkillBorderRevealRoutine(cell, color, std::move(onComplete)));
}

engine::Routine UI_BattleBagGridView::SkillBorderRevealRoutine(BagCell cell, glm::vec4 color,
                                                               std::function<void()> onComplete) {
    UI_BattleBagSkillCell* skill =
        size_t(cell.x) < _skillSlots.size() && size_t(cell.y) < _skillSlots[size_t(cell.x)].size()
            ? _skillSlots[size_t(cell.x)][size_t(cell.y)].Get()
            : nullptr;
    // The reference is tested again after each wait, because the slots can be rebuilt while the
    // routine sleeps.
    engine::Ref<engine::ui::Image> border(skill ? skill->SkillBorderImage() : nullptr);
    if (!border) {
        if (onComplete) onComplete();
        co_return;
    }
    // Alpha rises linearly, reaching one half after 0.175 seconds, and the clamp keeps the last,
    // overshooting step at 1.
    float t = 0;
    while (t < RevealFadeSeconds) {
        t += float(GetWorld().GetClock().UnscaledDeltaTime());
        // A border gone mid-fade ends the show, not the reveal: the completion still comes.
        if (!border) break;
        border->Color = {color.r, color.g, color.b, std::clamp(t / RevealFadeSeconds, 0.0f, 1.0f)};
        co_await engine::NextFrame{};
    }
    if (border) border->Color = color;
    // Each blink dips to a quarter alpha and comes back to full. The border may vanish during
    // either fade, hence the test between them and in the loop condition.
    for (int i = 0; i < RevealBlinks && border; ++i) {
        co_await engine::tween::Fade(*border, RevealBlinkAlpha, RevealBlinkHalfSeconds).RealTime();
        if (!border) break;
        co_await engine::tween::Fade(*border, 1.0f, RevealBlinkHalfSeconds).RealTime();
    }
    if (onComplete) onComplete();
}

void UI_BattleBagGridView::SetSkillEffectCellBorder(BagCell cell, SkillCellBuffType buffType) {
    if (!_grid) return;
    // The grid is written first and only this one cell repainted. ApplySkillBorderToCell still has
    // the last word, so a cell that is disabled stays without a border.
    _grid->SetSkillCellBuff(cell, buffType, 2);
    ApplySkillBorderToCell(cell, buffType);
}

// ---- skill-cell value texts

void UI_BattleBagGridView::ShowSkillCellBuffPlacementFeedback(const BattleBagItemRef& item, BagCell fromAnchor,
                                                              BagCell toAnchor, int rotation, bool fromWasOnGrid,
                                                              bool toWasOnGrid,
                                                              std::optional<glm::vec3> itemWorldPosition) {
    const std::string& textTemplate = ResolveBuffValueTextPrefab();
    if (textTemplate.empty()) return;
    BattleBagSkillCellBuffFeedback::ShowPlacementDelta(this, textTemplate, item.get(), fromAnchor, toAnchor, rotation,
                                                       fromWasOnGrid, toWasOnGrid, itemWorldPosition);
}

void UI_BattleBagGridView::ShowSkillCellBuffAppearanceFeedback(const BattleBagItemRef& item, SkillCellBuffType buffType,
                                                               BagCell cell) {
    const std::string& textTemplate = ResolveBuffValueTextPrefab();
    if (textTemplate.empty()) return;
    BattleBagSkillCellBuffFeedback::ShowBuffAppearanceFeedback(this, textTemplate, item.get(), buffType, cell);
}

// A template set on the view wins over the default resource. The default is remembered once found;
// until then the result is empty, the callers show no text, and the next call looks again.
const std::string& UI_BattleBagGridView::ResolveBuffValueTextPrefab() {
    if (!buffValueTextPrefab.empty()) return buffValueTextPrefab;
    if (_resolvedBuffValueTextPrefab.empty() && engine::World::HasTemplate(BuffValueTextResource))
        _resolvedBuffValueTextPrefab = BuffValueTextResource;
    return _resolvedBuffValueTextPrefab;
}

} // namespace marlow
