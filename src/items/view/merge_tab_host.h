// What the merge tab asks of the screen that holds it (the equipment screen).
#pragma once

#include "items/equipment_type.h"

namespace marlow {

class MergeTabHost {
public:
    virtual ~MergeTabHost() = default;
    // The resource bar and the bottom tab bar: hidden while the tab is open.
    virtual void SetMergeOverlayChromeVisible(bool visible) = 0;
    // The bag list again, after the tab closes.
    virtual void RefreshInventoryAfterMerge() = 0;
    // A worn item changed tier: its slot shows it again.
    virtual void RefreshEquippedSlot(EquipmentType type) = 0;
};

} // namespace marlow
