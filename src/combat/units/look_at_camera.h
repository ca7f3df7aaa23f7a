// Turns a unit's visual towards the camera while the unit's root keeps the rotation that facing and attack motions
// give it. It sits on the unit's child "LookAtCamera", under which the unit's visual root is moved. A unit turned
// only to face left or right keeps billboarding, mirrored; a unit aimed by an attack shows its true rotation until
// the motion turns it back.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class Node;
} // namespace engine

namespace marlow {

class LookAtCamera : public engine::Component {
public:
    static constexpr const char* DefaultNodeName = "LookAtCamera";
    static constexpr const char* ModelNodeName = "Model";
    static constexpr const char* PivotNodeName = "Pivot";
    // Children with these exact names are never taken for the visual root.
    static constexpr std::array<std::string_view, 6> ExcludedVisualRootNames{
        "LookAtCamera", "FX_Dot", "WeaponContainer", "Weapon", "FirePoint", "hitFX"};

    // The camera to face; when unset the map camera, else the scene's main camera.
    engine::Ref<engine::Camera> targetCamera;
    // Whose left or right facing the billboard follows.
    engine::Ref<engine::Node> facingSource;
    bool pauseBillboardWhenAimed = true;
    bool autoSetupOnAwake = true;

    // Builds or finds the look-at node under the root and moves the visual root under it; null for no root.
    static LookAtCamera* EnsureVisualHierarchy(engine::Node* unitRoot);
    // Turns the node once; also run after every frame's updates.
    void ApplyBillboard();
    void RefreshFacingSource();
    engine::Camera* ResolveCamera() const;

    // The steps, open for the map's walkers and for tests.
    static engine::Node* ResolveFacingSource(engine::Node* unitRoot);
    static bool ShouldPauseBillboard(const engine::Node& facing, const engine::Node* unitRoot);
    static bool IsFacingOnlyRotation(const engine::Node& node);
    static engine::Node& GetOrCreateLookAtNode(engine::Node& unitRoot);
    static engine::Node* FindVisualRootToReparent(engine::Node& unitRoot, const engine::Node& lookAtNode);
    static engine::Node* FindDirectSpineVisualChild(engine::Node& unitRoot);
    static engine::Node* FindDirectSpriteVisualChild(engine::Node& unitRoot);
    static bool IsExcludedVisualRootName(std::string_view name);

protected:
    void Awake() override;
    void LateUpdate() override { ApplyBillboard(); }

private:
    engine::Ref<engine::Node> _unitRoot;
};

} // namespace marlow
