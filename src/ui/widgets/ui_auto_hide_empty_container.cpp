/*
 * Shows or hides a container's background by whether a watched item is active. Bind puts a child
 * component on each item, and that child's enable and disable calls come back through
 * OnItemChanged to Refresh, which checks the items again and hands the result to ApplyVisibility.
 */
#include "ui/widgets/ui_auto_hide_empty_container.h"

#include "engine/scene/node.h"
#include "engine/ui/graphic.h"

namespace marlow {

void UI_AutoHideEmptyContainer::Awake() { Bind(); }

void UI_AutoHideEmptyContainer::Bind() {
    if (_bound) return;
    _bound = true;
    if (backgroundGraphics.empty()) {
        std::vector<engine::ui::Graphic*> own;
        GetNode().GetAll<engine::ui::Graphic>(own);
        for (auto* graphic : own)
            backgroundGraphics.emplace_back(*graphic);
    }
    for (const auto& item : items) {
        engine::Node* node = item.Get();
        if (!node) continue;
        auto* child = node->Get<UI_AutoHideEmptyContainerChild>();
        if (!child) child = &node->Add<UI_AutoHideEmptyContainerChild>();
        child->Bind(*this);
    }
}

void UI_AutoHideEmptyContainer::OnItemChanged() {
    // A container that is off skips this, as its OnEnable refreshes anyway.
    if (IsActiveAndEnabled()) Refresh();
}

void UI_AutoHideEmptyContainer::Refresh() {
    Bind();
    bool visible = false;
    for (const auto& item : items)
        if (item && item->ActiveSelf()) visible = true;
    ApplyVisibility(visible);
}

void UI_AutoHideEmptyContainer::ApplyVisibility(bool visible) {
    // _visible starts false, so without _hasState a first result of false would return here and
    // leave the background showing.
    if (_hasState && visible == _visible) return;
    _hasState = true;
    _visible = visible;
    for (const auto& graphic : backgroundGraphics)
        if (graphic) graphic->SetEnabled(visible);
    for (const auto& extra : extraObjects)
        if (extra && extra->ActiveSelf() != visible) extra->SetActive(visible);
}

} // namespace marlow
