// Lets the squad walk through gates and elevators move a squad member or a map character through the same calls:
// a small value that holds the moved transform and what to tell the walker when a move begins or ends.
#pragma once

#include <glm/vec3.hpp>

#include <functional>

#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace marlow {

class Agent;
class NpcUnit;

class MapExploreGateCrossUnit {
public:
    MapExploreGateCrossUnit() = default;
    // No agent gives an adapter that is not valid and ignores every call.
    explicit MapExploreGateCrossUnit(Agent* agent);
    explicit MapExploreGateCrossUnit(NpcUnit* npc);
    static MapExploreGateCrossUnit ForAgent(Agent& agent) { return MapExploreGateCrossUnit(&agent); }

    engine::Node* Transform() const { return _transform.Get(); }
    bool IsValid() const { return static_cast<bool>(_transform); }
    bool IsRescueNpc = false;
    Agent* AgentUnit() const { return _agent.Get(); }
    NpcUnit* GetNpc() const { return _npc.Get(); }

    bool IsMapVisualVisible() const;
    void SetMapVisualVisible(bool visible) const;
    // Agents only: a character has no weapons.
    void SetWeaponsHiddenInElevator(bool hidden) const;
    void NotifyExploreMoveBegin(glm::vec3 targetPos) const;
    void NotifyExploreMoveEnd() const;
    void KillMoveTweens() const;
    void ForceMapLocomotionIdle() const;

private:
    engine::Ref<engine::Node> _transform;
    std::function<void(glm::vec3)> _moveBegin;
    std::function<void()> _moveEnd, _killTweens, _forceIdle;
    engine::Ref<Agent> _agent;
    engine::Ref<NpcUnit> _npc;
};

} // namespace marlow
