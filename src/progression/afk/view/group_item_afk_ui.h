// One fixed-rate row of the idle popup: the reward's icon and its rate ("100/h").
#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

struct AfkFixedResource;

class GroupItemAFKUI : public engine::Component {
public:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Label> textValue;

    // Hidden for a missing or unconfigured row.
    void SetData(const AfkFixedResource* resource);
};

} // namespace marlow
