// The component on every event-room NPC, whatever its kind: it stands still in its room, facing one way, idle.
#pragma once

#include <glm/vec3.hpp>

#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace marlow {

class NpcUnit;

class MerchantNpcController : public engine::Component {
public:
    // A pooled copy of the template at the point, without a parent; none without a template or on failure.
    static MerchantNpcController* SpawnInRoom(std::string_view templatePath, glm::vec3 worldPos, int facing);

    NpcUnit* Unit();
    // Turns the figure to the facing (negative: toward -X), idle and visible.
    void InitStatic(int facing);

protected:
    void Awake() override;

private:
    engine::Ref<NpcUnit> unit_;
};

} // namespace marlow
