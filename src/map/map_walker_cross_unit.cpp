/*
 * Gives a walk one set of calls for driving either an agent or a map character. Each constructor
 * fills the same four callbacks for its kind, so the move calls need not ask which one they hold.
 * Visibility and weapons have no callback and go through the typed handles instead, the agent's
 * first. A unit built from null has neither callbacks nor handles, so its calls do nothing.
 */
#include "map/map_walker_cross_unit.h"

#include "combat/units/agent.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "map/map_walker_npc.h"

namespace marlow {

// The callbacks hold handles, so a walker destroyed mid-walk turns them into no-ops instead of dangling.
MapExploreGateCrossUnit::MapExploreGateCrossUnit(Agent* agent) {
    // Returning before any member is set leaves _transform empty, which is what makes IsValid
    // false.
    if (!agent) return;
    engine::Ref<Agent> ref(agent);
    engine::Ref<engine::Node> node(agent->GetNode());
    _transform = node;
    _moveBegin = [ref](glm::vec3 target) {
        if (ref) ref->NotifyExploreMoveBegin(target);
    };
    _moveEnd = [ref] {
        if (ref) ref->NotifyExploreMoveEnd();
    };
    _forceIdle = [ref] {
        if (ref) ref->ForceMapLocomotionIdle();
    };
    // An agent's tweens are stopped through its node, so this callback holds the node's handle and
    // not the agent's.
    _killTweens = [node] {
        if (node) engine::tween::Kill(node.Get());
    };
    _agent = ref;
}

MapExploreGateCrossUnit::MapExploreGateCrossUnit(NpcUnit* npc) {
    if (!npc) return;
    engine::Ref<NpcUnit> ref(npc);
    _transform = engine::Ref<engine::Node>(npc->GetNode());
    _moveBegin = [ref](glm::vec3 target) {
        if (ref) ref->NotifyExploreMoveBegin(target);
    };
    _moveEnd = [ref] {
        if (ref) ref->NotifyExploreMoveEnd();
    };
    _killTweens = [ref] {
        if (ref) ref->KillMoveTweens();
    };
    _forceIdle = [ref] {
        if (ref) ref->ForceMapLocomotionIdle();
    };
    _npc = ref;
    IsRescueNpc = true;
}

bool MapExploreGateCrossUnit::IsMapVisualVisible() const {
    if (Agent* agent = _agent.Get()) return agent->IsMapGameplayVisualVisible();
    if (NpcUnit* npc = _npc.Get()) return npc->IsMapGameplayVisualVisible();
    // With no walker left the answer is hidden.
    return false;
}

void MapExploreGateCrossUnit::SetMapVisualVisible(bool visible) const {
    if (Agent* agent = _agent.Get())
        agent->SetMapGameplayVisualVisible(visible);
    else if (NpcUnit* npc = _npc.Get())
        npc->SetMapGameplayVisualVisible(visible);
}

void MapExploreGateCrossUnit::SetWeaponsHiddenInElevator(bool hidden) const {
    if (Agent* agent = _agent.Get()) agent->SetWeaponsHiddenInElevator(hidden);
}

// Pair each begin with an end: a character counts them and keeps running until the last one is
// closed.
void MapExploreGateCrossUnit::NotifyExploreMoveBegin(glm::vec3 targetPos) const {
    // Calling an empty std::function throws, so units built from nothing depend on this test.
    if (_moveBegin) _moveBegin(targetPos);
}

void MapExploreGateCrossUnit::NotifyExploreMoveEnd() const {
    if (_moveEnd) _moveEnd();
}

void MapExploreGateCrossUnit::KillMoveTweens() const {
    if (_killTweens) _killTweens();
}

void MapExploreGateCrossUnit::ForceMapLocomotionIdle() const {
    if (_forceIdle) _forceIdle();
}

} // namespace marlow
