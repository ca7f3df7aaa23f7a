// A container that hides its own background (and a few extra objects) while none of the items it watches is
// visible, so that an empty strip of the screen shows no empty frame.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Graphic;
}

namespace marlow {

class UI_AutoHideEmptyContainer : public engine::Component {
public:
    std::vector<engine::Ref<engine::Node>> items;
    // Empty: every graphic on the container's own node.
    std::vector<engine::Ref<engine::ui::Graphic>> backgroundGraphics;
    std::vector<engine::Ref<engine::Node>> extraObjects;

    // Shows the background while some watched item is itself active.
    void Refresh();
    bool Visible() const { return _visible; }

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

private:
    friend class UI_AutoHideEmptyContainerChild;
    void Bind();
    // A watched item was switched on or off.
    void OnItemChanged();
    void ApplyVisibility(bool visible);

    bool _bound = false;
    bool _hasState = false;
    bool _visible = false;
};

// Put on each watched item by its container: tells it when the item is switched on or off.
class UI_AutoHideEmptyContainerChild : public engine::Component {
public:
    void Bind(UI_AutoHideEmptyContainer& owner) { _owner = engine::Ref<UI_AutoHideEmptyContainer>(owner); }

protected:
    void OnEnable() override { Notify(); }
    void OnDisable() override { Notify(); }

private:
    void Notify() {
        if (auto* owner = _owner.Get()) owner->OnItemChanged();
    }
    engine::Ref<UI_AutoHideEmptyContainer> _owner;
};

} // namespace marlow
