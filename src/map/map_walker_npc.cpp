/*
 * Drives a map character's animation, facing and visibility. Open moves are counted in
 * _mapMoveDepth, and each change to the count is followed by RefreshLocomotion, which picks run or
 * idle from it. The renderers are collected at the first visibility change and kept until the node
 * is enabled again.
 */
#include "map/map_walker_npc.h"

#include <cmath>

#include "combat/units/look_at_camera.h"
#include "combat/units/unit_base.h"
#include "engine/anim/rig_player.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"

namespace marlow {

namespace {
// A target closer than this along X keeps the facing.
constexpr float FacingDeadZoneX = 0.01f;
} // namespace

void NpcUnit::Awake() {
    if (!skeletonAnimation)
        if (auto* rig = GetNode().GetInChildren<engine::RigPlayer>(true))
            skeletonAnimation = engine::Ref<engine::RigPlayer>(rig);
    if (useLookAtCamera && !lookAtCamera)
        lookAtCamera = engine::Ref<LookAtCamera>(LookAtCamera::EnsureVisualHierarchy(&GetNode()));
}

void NpcUnit::OnEnable() {
    _rendererCacheDirty = true;
    RefreshLocomotion();
}

void NpcUnit::RefreshLocomotion() {
    engine::RigPlayer* rig = skeletonAnimation.Get();
    const std::string& name = _mapMoveDepth >= 1 ? animRun : animIdle;
    // When the rig lacks the animation, whatever is playing goes on.
    if (!rig || name.empty() || !rig->HasAnimation(name)) return;
    rig->SetAnimation(name, true);
}

void NpcUnit::SetFacing(int direction) {
    glm::vec3 euler = GetNode().LocalEuler();
    euler.y = direction < 0 ? 180.0f : 0.0f;
    GetNode().SetLocalEuler(euler);
}

int NpcUnit::ReadFacingFromTransform() const { return UnitBase::FacingFromLocalEulerY(GetNode().LocalEuler().y); }

void NpcUnit::NotifyExploreMoveBegin(glm::vec3 targetPos) {
    ++_mapMoveDepth;
    const float dx = targetPos.x - GetNode().WorldPosition().x;
    // With a distance of -0.5 it turns to -X; with 0.005 it keeps its facing, so a nearly vertical
    // move does not flip it.
    if (std::fabs(dx) > FacingDeadZoneX) SetFacing(dx < 0 ? -1 : 1);
    RefreshLocomotion();
}

void NpcUnit::NotifyExploreMoveEnd() {
    // An end that arrives after ForceMapLocomotionIdle finds 0 and leaves it there.
    if (_mapMoveDepth > 0) --_mapMoveDepth;
    RefreshLocomotion();
}

void NpcUnit::ForceMapLocomotionIdle() {
    _mapMoveDepth = 0;
    RefreshLocomotion();
}

void NpcUnit::KillMoveTweens() { engine::tween::Kill(&GetNode()); }

void NpcUnit::RebuildRendererCache() {
    _renderers = CollectMapGameplayRenderers(GetNode());
    _rendererCacheDirty = false;
}

void NpcUnit::SetMapGameplayVisualVisible(bool visible) {
    if (_rendererCacheDirty) RebuildRendererCache();
    for (auto& renderer : _renderers)
        if (renderer) renderer->SetEnabled(visible);
    _visible = visible;
}

void NpcUnit::DespawnSelf() {
    // Stopped first, so no tween goes on moving a node that is back in its pool.
    KillMoveTweens();
    Despawn(GetNode());
}

} // namespace marlow
