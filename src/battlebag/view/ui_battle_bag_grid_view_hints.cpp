// The bag grid view's merge hints (lines from a dragged item to every item it could merge with, and the bounce of
// each), the effects after a merge, and the shared drag ghost.
#include <algorithm>
#include <cmath>

#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "battlebag/view/ui_battle_bag_view_geometry.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

namespace marlow {

using bagview::BoxIn;
using bagview::OverlapArea;
using bagview::ToLocal;
using engine::Node;
using engine::ui::Rect;
using engine::ui::RectTransform;

// ---- merge hints

namespace {

// The rectangle that clips a view: the nearest working rect mask on it or above it, however far; only without one
// the viewport of the nearest scroll view above it.
RectTransform* ClipRectOf(const UI_BattleBagItemView& view) {
    // A mask that is switched off is passed over, and the walk goes on to the next one above.
    for (const Node* node = &view.GetNode(); node; node = node->Parent())
        if (auto* mask = node->Get<engine::ui::RectMask>(); mask && mask->IsActiveAndEnabled())
            return &RectTransform::Of(const_cast<Node&>(*node));
    for (const Node* node = view.GetNode().Parent(); node; node = node->Parent())
        if (auto* scroll = node->Get<engine::ui::ScrollView>()) return &scroll->ViewRect();
    return nullptr;
}

} // namespace

// A view without any clip counts as visible, a null view does not. Both boxes are measured in the
// clip's own space, and any overlap with a positive area is enough, so a half-scrolled item still
// counts.
bool UI_BattleBagGridView::IsItemInVisibleClip(UI_BattleBagItemView* view) const {
    if (!view) return false;
    RectTransform* clip = ClipRectOf(*view);
    if (!clip) return true;
    const Node* space = &clip->GetNode();
    const Rect a = BoxIn(RectTransform::Of(view->GetNode()), *space);
    const Rect b = clip->LocalRect();
    return OverlapArea(a, b) > 0;
}

void UI_BattleBagGridView::ShowMergeHints(UI_BattleBagItemView* source) {
    // Clearing first means that every early return below leaves no old hints behind.
    ClearMergeHints();
    auto* mgr = BattleBagManager::ExistingInstance();
    if (!source || !source->Data() || !mgr) return;
    _mergeHintSource = engine::Ref<UI_BattleBagItemView>(source);
    for (const auto& [uid, ref] : _itemViews) {
        UI_BattleBagItemView* view = ref.Get();
        // Pick-list offers are skipped here because the popup supplies them below; taking them in
        // both places would list a target twice. Visibility is not tested yet, since a target out
        // of sight now can be scrolled into view during the drag.
        if (!view || view == dragGhostView.Get() || view == source || view->IsDragging() || view->IsPickListOffer())
            continue;
        if (view->Data() && BattleBagManager::CanMerge(source->Data().get(), view->Data().get()))
            _mergeHintTargets.emplace_back(view);
    }
    if (auto* popup = GetNode().GetInParent<PopupBattleBagPick>(true)) {
        std::vector<UI_BattleBagItemView*> offers;
        popup->CollectMergeablePickOffers(source, mgr, offers);
        for (UI_BattleBagItemView* offer : offers)
            if (offer != source) _mergeHintTargets.emplace_back(offer);
    }
    if (_mergeHintTargets.empty()) {
        // The source doubles as the switch for LateUpdate, so with no targets it is reset and the
        // per-frame layout stays off.
        _mergeHintSource = {};
        return;
    }
    EnsureMergeHintLines(_mergeHintTargets.size());
    LayoutMergeHints();
}

// The lines form a pool that grows to the largest count asked for. ClearMergeHints hides them and
// keeps them, so later drags reuse the same nodes.
void UI_BattleBagGridView::EnsureMergeHintLines(size_t count) {
    RectTransform* ghostRoot = DragGhostRoot();
    // The ghost layer is preferred; the grid's content is the fallback when no such layer can be
    // found.
    RectTransform* lineParent = ghostRoot ? ghostRoot : content.Get();
    if (!lineParent || !engine::World::HasTemplate(MergeHintLineResource)) return;
    while (_mergeHintLines.size() < count) {
        Node* made = GetWorld().Instantiate(MergeHintLineResource, &lineParent->GetNode());
        if (!made) return;
        made->SetName("MergeHintLine_" + std::to_string(_mergeHintLines.size()));
        made->SetAsFirstSibling();
        // A new line has no position yet, so it stays hidden until LayoutMergeHints places it.
        made->SetActive(false);
        _mergeHintLines.emplace_back(&RectTransform::Of(*made));
    }
}

// Remembers whose bounce is already running. Without it the layout, which runs every frame, would
// start the effect over each time.
bool UI_BattleBagGridView::IsBounced(const UI_BattleBagItemView* view) const {
    return std::any_of(_mergeHintBounced.begin(), _mergeHintBounced.end(),
                       [&](const auto& r) { return r.Get() == view; });
}

// Brings bounces and lines in step with what is visible right now. Targets out of sight take no
// line, so lines are handed out without gaps and do not belong to a fixed target.
void UI_BattleBagGridView::LayoutMergeHints() {
    UI_BattleBagItemView* source = _mergeHintSource.Get();
    if (!source) return;
    const glm::vec3 start = source->GetFlyFromWorldPosition();
    size_t line = 0;
    for (const auto& ref : _mergeHintTargets) {
        UI_BattleBagItemView* target = ref.Get();
        if (!target) continue;
        if (!IsItemInVisibleClip(target)) {
            if (IsBounced(target)) {
                // Forgetting the target here is what makes its bounce start again when it is
                // scrolled back into view.
                std::erase_if(_mergeHintBounced, [&](const auto& r) { return r.Get() == target; });
                target->StopPreviewMergeEffect();
            }
            continue;
        }
        if (!IsBounced(target)) {
            _mergeHintBounced.emplace_back(target);
            target->PlayPreviewMergeEffect();
        }
        // Pool entries whose node has gone are stepped over.
        while (line < _mergeHintLines.size() && !_mergeHintLines[line])
            ++line;
        if (line >= _mergeHintLines.size()) break;
        RectTransform& rect = *_mergeHintLines[line++];
        rect.GetNode().SetActive(true);
        rect.GetNode().SetAsFirstSibling();
        LayoutMergeHintLine(rect, start, target->GetFlyFromWorldPosition(), ClipRectOf(*target));
    }
    for (size_t i = line; i < _mergeHintLines.size(); ++i)
        if (_mergeHintLines[i]) _mergeHintLines[i]->GetNode().SetActive(false);
}

// Start and end are turned into the line's parent space, since that is where its position, length
// and angle are set.
void UI_BattleBagGridView::LayoutMergeHintLine(RectTransform& line, glm::vec3 startWorld, glm::vec3 endWorld,
                                               RectTransform* clip) {
    const Node* space = line.GetNode().Parent();
    if (!space) return;
    const Rect parentRect = RectTransform::Of(const_cast<Node&>(*space)).LocalRect();
    glm::vec2 a = ToLocal(*space, startWorld), b = ToLocal(*space, endWorld);
    if (clip) {
        const Rect box = BoxIn(*clip, *space);
        // The end is held inside the clip, so a line to a partly hidden item stops at the visible
        // edge. A clip box of one unit or less on either side is ignored, as it would pull every
        // end to nearly the same spot.
        if (box.Size.x > 1 && box.Size.y > 1) b = glm::clamp(b, box.Min, box.Max());
    }
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    // A line this short has no useful direction. It is only hidden for this pass; the next layout
    // switches it on again before calling here.
    if (length < 1) {
        line.GetNode().SetActive(false);
        return;
    }
    // Anchored at the parent's centre, so positions are measured from there.
    line.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With the pivot in the middle of the left edge the line grows away from its start and turns
    // about it, so only length and angle depend on the end. For d = (30, 40) that gives a length
    // of 50 and about 53.1 degrees.
    line.SetPivot({0, 0.5f});
    line.SetAnchoredPosition(a - parentRect.Centre());
    line.SetSizeDelta({length, MergeHintLineThicknessPx});
    line.GetNode().SetLocalScale(glm::vec3(1));
    line.GetNode().SetLocalEuler({0, 0, glm::degrees(std::atan2(d.y, d.x))});
}

void UI_BattleBagGridView::ClearMergeHints() {
    // The stop goes to every target still alive, bounced or not, and has to come before the lists
    // are emptied.
    for (const auto& ref : _mergeHintTargets)
        if (ref) ref->StopPreviewMergeEffect();
    _mergeHintTargets.clear();
    _mergeHintBounced.clear();
    _mergeHintSource = {};
    for (const auto& line : _mergeHintLines)
        if (line) line->GetNode().SetActive(false);
}

// The layout is repeated each frame because the source is being dragged and the targets can scroll
// meanwhile.
void UI_BattleBagGridView::LateUpdate() {
    if (_mergeHintSource) LayoutMergeHints();
}

// The merged item either plays its appear effect or, if it could merge again with something in
// sight, bounces together with those partners. These bounces are not entered in the hint lists, so
// LateUpdate does not follow them.
void UI_BattleBagGridView::PlayPostMergeEffects(UI_BattleBagItemView* mergedView) {
    if (!mergedView) return;
    auto* mgr = BattleBagManager::ExistingInstance();
    if (!mgr || !mergedView->Data()) {
        mergedView->PlayAppearEffect(0);
        return;
    }
    std::vector<UI_BattleBagItemView*> followUps;
    for (const auto& [uid, ref] : _itemViews) {
        UI_BattleBagItemView* view = ref.Get();
        // Pick-list offers are not skipped here, unlike in ShowMergeHints, which is why the
        // popup's offers are checked against the list before being added.
        if (!view || view == dragGhostView.Get() || view == mergedView || view->IsDragging() || !view->Data()) continue;
        if (BattleBagManager::CanMerge(mergedView->Data().get(), view->Data().get()) && IsItemInVisibleClip(view))
            followUps.push_back(view);
    }
    if (auto* popup = GetNode().GetInParent<PopupBattleBagPick>(true)) {
        std::vector<UI_BattleBagItemView*> offers;
        popup->CollectMergeablePickOffers(mergedView, mgr, offers);
        for (UI_BattleBagItemView* offer : offers)
            if (offer != mergedView && IsItemInVisibleClip(offer) &&
                std::find(followUps.begin(), followUps.end(), offer) == followUps.end())
                followUps.push_back(offer);
    }
    if (followUps.empty()) {
        mergedView->PlayAppearEffect(0);
        return;
    }
    mergedView->PlayPreviewMergeEffect();
    for (UI_BattleBagItemView* view : followUps)
        view->PlayPreviewMergeEffect();
}

// ---- the drag ghost

// The "DragGhostRoot" under the hierarchy's top object; a popup that is loaded under another screen may carry its
// own, directly under one of the view's ancestors (the nearest is taken).
RectTransform* UI_BattleBagGridView::DragGhostRoot() {
    // Only a hit is remembered; after a miss the next call searches again.
    if (dragGhostRoot) return dragGhostRoot.Get();
    auto childNamed = [](Node& node) -> Node* {
        for (size_t i = 0; i < node.ChildCount(); ++i)
            if (node.Child(i).Name() == "DragGhostRoot") return &node.Child(i);
        return nullptr;
    };
    // Climbs to the object directly below the root. In Root > Screen > Panel > Grid it stops at
    // Screen, whose parent has no parent of its own.
    Node* top = &GetNode();
    while (top->Parent() && top->Parent()->Parent())
        top = top->Parent();
    Node* found = childNamed(*top);
    for (Node* node = GetNode().Parent(); !found && node; node = node->Parent())
        found = childNamed(*node);
    // A host without a ghost layer gets one over everything on its top object, which is where it belongs.
    if (!found && top != &GetNode() && top->Get<RectTransform>()) {
        found = &top->AddChild("DragGhostRoot");
        RectTransform::Of(*found).Stretch();
    }
    if (found) dragGhostRoot = engine::Ref<RectTransform>(&RectTransform::Of(*found));
    return dragGhostRoot.Get();
}

UI_BattleBagItemView* UI_BattleBagGridView::EnsureDragGhostView() {
    if (dragGhostView) return dragGhostView.Get();
    RectTransform* root = DragGhostRoot();
    if (!root) return nullptr;
    // A ghost already under the layer is adopted, so grid views that share the layer also share
    // one ghost.
    if (auto* found = root->GetNode().GetInChildren<UI_BattleBagItemView>(true)) {
        dragGhostView = engine::Ref<UI_BattleBagItemView>(found);
        return found;
    }
    if (itemViewPrefab.empty() || !engine::World::HasTemplate(itemViewPrefab)) return nullptr;
    Node* made = GetWorld().Instantiate(itemViewPrefab, &root->GetNode());
    if (!made) return nullptr;
    made->SetName("GhostBattleBagItemView");
    // The ghost stays asleep until BorrowDragGhost wakes it.
    made->SetActive(false);
    dragGhostView = engine::Ref<UI_BattleBagItemView>(made->Get<UI_BattleBagItemView>());
    return dragGhostView.Get();
}

// The result is null when no ghost can be found or made. Without a holder the ghost is still lent,
// but the recorded holder stays as it was.
UI_BattleBagItemView* UI_BattleBagGridView::BorrowDragGhost(UI_BattleBagItemView* holder) {
    UI_BattleBagItemView* ghost = EnsureDragGhostView();
    if (ghost) ghost->GetNode().SetActive(true);
    if (ghost && holder) _dragGhostHolder = engine::Ref<UI_BattleBagItemView>(holder);
    return ghost;
}

void UI_BattleBagGridView::ReturnDragGhost(UI_BattleBagItemView* ghost) {
    if (!ghost) return;
    // The shared ghost is only put to sleep for the next drag and its holder forgotten; any other
    // view handed in is destroyed.
    if (ghost == dragGhostView.Get()) {
        ghost->GetNode().SetActive(false);
        _dragGhostHolder = {};
    } else {
        ghost->GetNode().Destroy();
    }
}

// The record alone does not block a drag. The holder must still say it holds the ghost, so an
// entry left by one that has let go does no harm.
bool UI_BattleBagGridView::DragHeldByAnother(const UI_BattleBagItemView& view) const {
    const UI_BattleBagItemView* holder = _dragGhostHolder.Get();
    return holder && holder != &view && holder->HoldsDragGhost();
}

// There is one ghost, so one drag at a time. A ghost merely flying home is landed at once to make
// way, while one still being dragged refuses the new drag. DragHeldByAnother has already shown
// that the holder is not null.
bool UI_BattleBagGridView::MayBeginDrag(UI_BattleBagItemView& view) {
    if (!DragHeldByAnother(view)) return true;
    UI_BattleBagItemView* holder = _dragGhostHolder.Get();
    if (!holder->IsGhostFlyingHome()) return false;
    holder->LandGhostNow();
    // Asked again because the new drag may start only if the landing really freed the ghost.
    return !DragHeldByAnother(view);
}

} // namespace marlow
