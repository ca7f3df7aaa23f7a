// The gate-crossing adapter: a squad agent or a non-player unit as a crossing moves it, with what to tell the unit
// when a move begins or ends. The map's own adapter replaces this one when the map's walkers bring it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace marlow {

class Agent;

// A squad agent or a non-player unit as the crossing moves it.
class MapExploreGateCrossUnit {
public:
    MapExploreGateCrossUnit() = default;
    static MapExploreGateCrossUnit ForAgent(Agent& agent);
    // A non-player unit (a rescued survivor): only its transform moves.
    static MapExploreGateCrossUnit ForNonPlayerUnit(engine::Node& transform);

    // The transform still exists.
    bool IsValid() const;
    engine::Node* Transform() const;
    Agent* AgentUnit() const;
    bool IsRescueNpc = false;

    // Faces the target and plays the walk.
    void NotifyExploreMoveBegin(glm::vec3 target) const;
    void NotifyExploreMoveEnd() const;
    void KillMoveTweens() const;
    void ForceMapLocomotionIdle() const;
    bool IsMapVisualVisible() const;
    void SetMapVisualVisible(bool visible) const;
    // Agents only.
    void SetWeaponsHiddenInElevator(bool hidden) const;

private:
    engine::Ref<engine::Node> transform_;
    engine::Ref<Agent> agent_;
};

} // namespace marlow
