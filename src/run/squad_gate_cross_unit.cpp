/*
 * Lets a gate crossing handle an agent and a plain scene node through one type. ForAgent stores
 * the agent and its node, ForNonPlayerUnit only a node and the rescue flag. Move, idle and weapon
 * calls go to the agent and do nothing without one, while tweens are killed on the node.
 * Visibility asks the agent first and falls back to the node.
 */
#include "run/squad_gate_cross_unit.h"

#include "combat/units/agent.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"

namespace marlow {

MapExploreGateCrossUnit MapExploreGateCrossUnit::ForAgent(Agent& agent) {
    MapExploreGateCrossUnit unit;
    unit.transform_ = engine::Ref<engine::Node>(&agent.GetNode());
    unit.agent_ = engine::Ref<Agent>(&agent);
    return unit;
}

MapExploreGateCrossUnit MapExploreGateCrossUnit::ForNonPlayerUnit(engine::Node& transform) {
    MapExploreGateCrossUnit unit;
    unit.transform_ = engine::Ref<engine::Node>(&transform);
    unit.IsRescueNpc = true;
    return unit;
}

// Validity rests on the node alone, so a unit without an agent is valid until its node is gone.
bool MapExploreGateCrossUnit::IsValid() const { return static_cast<bool>(transform_); }
engine::Node* MapExploreGateCrossUnit::Transform() const { return transform_.Get(); }
Agent* MapExploreGateCrossUnit::AgentUnit() const { return agent_.Get(); }

// TODO(rooms): the rescued survivor's own walk, facing and idle hooks (NpcUnit) when the rescue rooms bring it.
void MapExploreGateCrossUnit::NotifyExploreMoveBegin(glm::vec3 target) const {
    if (Agent* agent = agent_.Get()) agent->NotifyExploreMoveBegin(target);
}
void MapExploreGateCrossUnit::NotifyExploreMoveEnd() const {
    if (Agent* agent = agent_.Get()) agent->NotifyExploreMoveEnd();
}
void MapExploreGateCrossUnit::KillMoveTweens() const {
    if (engine::Node* node = transform_.Get()) engine::tween::Kill(node);
}
void MapExploreGateCrossUnit::ForceMapLocomotionIdle() const {
    if (Agent* agent = agent_.Get()) agent->ForceMapLocomotionIdle();
}
bool MapExploreGateCrossUnit::IsMapVisualVisible() const {
    if (Agent* agent = agent_.Get()) return agent->IsMapGameplayVisualVisible();
    // With no agent the node's own active flag counts as visibility; with no node either, the unit
    // counts as hidden.
    engine::Node* node = transform_.Get();
    return node && node->ActiveSelf();
}
void MapExploreGateCrossUnit::SetMapVisualVisible(bool visible) const {
    if (Agent* agent = agent_.Get())
        agent->SetMapGameplayVisualVisible(visible);
    else if (engine::Node* node = transform_.Get())
        node->SetActive(visible);
}
void MapExploreGateCrossUnit::SetWeaponsHiddenInElevator(bool hidden) const {
    if (Agent* agent = agent_.Get()) agent->SetWeaponsHiddenInElevator(hidden);
}

} // namespace marlow
