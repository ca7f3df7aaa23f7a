// A character on the map who does not fight: a survivor to rescue, a merchant. It loops idle or run, faces along
// world X, can hide its pictures and returns to its pool. The rescue and merchant rooms place and move it.
#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class RigPlayer;
}

namespace marlow {

class LookAtCamera;

class NpcUnit : public engine::Component {
public:
    // ---- set in the template
    std::string unitId = "NPC_RescueSurvivor";
    // Found among the children, inactive ones included, when not set.
    engine::Ref<engine::RigPlayer> skeletonAnimation;
    std::string animIdle = "Idle";
    std::string animRun = "Run";
    // World units per second, for the rooms that walk it.
    float mapMoveSpeed = 4;
    bool useLookAtCamera = true;
    engine::Ref<LookAtCamera> lookAtCamera;

    const std::string& UnitId() const { return unitId; }
    float MapMoveSpeed() const { return mapMoveSpeed; }
    int MapMoveDepth() const { return _mapMoveDepth; }
    bool IsMapGameplayVisualVisible() const { return _visible; }

    // Run while any move is open, else idle, when the rig has that animation.
    void RefreshLocomotion();
    // Negative faces -X.
    void SetFacing(int direction);
    int ReadFacingFromTransform() const;
    void NotifyExploreMoveBegin(glm::vec3 targetPos);
    // Never below no move.
    void NotifyExploreMoveEnd();
    void ForceMapLocomotionIdle();
    void KillMoveTweens();
    void SetMapGameplayVisualVisible(bool visible);
    void DespawnSelf();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void RebuildRendererCache();

    int _mapMoveDepth = 0;
    bool _visible = true;
    std::vector<engine::Ref<engine::Component>> _renderers;
    bool _rendererCacheDirty = true;
};

} // namespace marlow
