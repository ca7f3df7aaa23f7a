// A dropdown whose arrow turns while its list is open.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/dropdown.h"

namespace marlow {

class UIArrowDropdown : public engine::ui::Dropdown {
public:
    engine::Ref<engine::ui::RectTransform> arrow; // optional
    // The arrow's turn about the view axis, in degrees.
    float collapsedArrowZ = 90;
    float expandedArrowZ = -90;

protected:
    void Awake() override;
    void OnListOpening() override { SetArrow(true); }
    void OnListClosing() override { SetArrow(false); }

private:
    void SetArrow(bool expanded);
};

} // namespace marlow
