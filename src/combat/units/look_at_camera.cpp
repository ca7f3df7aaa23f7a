/*
 * Keeps a unit's picture turned to the camera while the unit itself turns only to face left or
 * right. The picture is moved under a look-at node below the unit root, and only that node is
 * rotated. EnsureVisualHierarchy builds this arrangement and RefreshFacingSource picks the node
 * whose facing counts, which for a carried weapon is its owner. ApplyBillboard then reads that
 * facing and the camera to set the rotation, or gives way when the unit is aimed. Finding the map
 * camera is shared by all look-at nodes through static state.
 */
#include "combat/units/look_at_camera.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/rig_player.h"
#include "engine/render/camera_component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "run/game_play_manager.h"

namespace marlow {

namespace {
// A shortcut before the arc cosine: a dot of 0.999999 is an angle of about 0.16 degrees, already
// well within the half degree below.
constexpr float FacingOnlyDot = 0.999999f;
constexpr float FacingOnlyDegrees = 0.5f;

const glm::quat FacingLeftTurn = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));

bool FacesLeft(const engine::Node& node) { return UnitBase::FacingFromLocalEulerY(node.LocalEuler().y) < 0; }
} // namespace

bool LookAtCamera::IsExcludedVisualRootName(std::string_view name) {
    return std::find(ExcludedVisualRootNames.begin(), ExcludedVisualRootNames.end(), name) !=
           ExcludedVisualRootNames.end();
}

void LookAtCamera::Awake() {
    engine::Node* parent = GetNode().Parent();
    // The look-at node normally hangs below its unit, so the parent is the root; a node without a
    // parent serves as its own.
    _unitRoot = engine::Ref<engine::Node>(parent ? parent : &GetNode());
    if (autoSetupOnAwake) EnsureVisualHierarchy(_unitRoot.Get());
    RefreshFacingSource();
}

// Searches direct children by name, so repeated calls return the same node. A new one starts with
// no offset, turn or scaling of its own and so does not shift what is hung below it.
engine::Node& LookAtCamera::GetOrCreateLookAtNode(engine::Node& unitRoot) {
    for (size_t i = 0; i < unitRoot.ChildCount(); ++i)
        if (unitRoot.Child(i).Name() == DefaultNodeName) return unitRoot.Child(i);
    engine::Node& node = unitRoot.AddChild(DefaultNodeName);
    node.SetLocalPose(glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1));
    return node;
}

LookAtCamera* LookAtCamera::EnsureVisualHierarchy(engine::Node* unitRoot) {
    if (!unitRoot) return nullptr;
    engine::Node& node = GetOrCreateLookAtNode(*unitRoot);
    auto* look = node.Get<LookAtCamera>();
    if (!look) {
        // Set up here rather than by its own Awake, which would search again.
        look = &node.Add<LookAtCamera>();
        look->autoSetupOnAwake = false;
    }
    // The root must be set before the refresh, which derives the facing source from it.
    look->_unitRoot = engine::Ref<engine::Node>(*unitRoot);
    look->RefreshFacingSource();
    // Once moved, the picture is no longer a direct child of the root, so a later call does not
    // pick it up again.
    if (engine::Node* visual = FindVisualRootToReparent(*unitRoot, node)) visual->SetParent(&node, true);
    return look;
}

// The first match wins: a child with the model name, then for a weapon its pivot, then a rig, then
// a sprite. The excluded names are checked only for the last two. A rig must sit on the child
// itself, while a sprite may lie anywhere below it.
engine::Node* LookAtCamera::FindVisualRootToReparent(engine::Node& unitRoot, const engine::Node& lookAtNode) {
    for (size_t i = 0; i < unitRoot.ChildCount(); ++i) {
        engine::Node& child = unitRoot.Child(i);
        if (&child != &lookAtNode && child.Name() == ModelNodeName) return &child;
    }
    if (unitRoot.Get<Weapon>())
        for (size_t i = 0; i < unitRoot.ChildCount(); ++i)
            if (unitRoot.Child(i).Name() == PivotNodeName) return &unitRoot.Child(i);
    if (engine::Node* rig = FindDirectSpineVisualChild(unitRoot)) return rig;
    return FindDirectSpriteVisualChild(unitRoot);
}

engine::Node* LookAtCamera::FindDirectSpineVisualChild(engine::Node& unitRoot) {
    // Our rigs make no child objects of their own, so a figure is known by its player alone.
    for (size_t i = 0; i < unitRoot.ChildCount(); ++i) {
        engine::Node& child = unitRoot.Child(i);
        if (!IsExcludedVisualRootName(child.Name()) && child.Get<engine::RigPlayer>()) return &child;
    }
    return nullptr;
}

engine::Node* LookAtCamera::FindDirectSpriteVisualChild(engine::Node& unitRoot) {
    for (size_t i = 0; i < unitRoot.ChildCount(); ++i) {
        engine::Node& child = unitRoot.Child(i);
        if (!IsExcludedVisualRootName(child.Name()) && child.GetInChildren<engine::SpriteRenderer>(true)) return &child;
    }
    return nullptr;
}

engine::Node* LookAtCamera::ResolveFacingSource(engine::Node* unitRoot) {
    if (!unitRoot) return nullptr;
    // A carried weapon follows its agent's facing.
    if (auto* weapon = unitRoot->Get<Weapon>(); weapon && weapon->Owner()) return &weapon->Owner()->GetNode();
    return unitRoot;
}

void LookAtCamera::RefreshFacingSource() {
    // Falls back to the parent while no root has been stored.
    engine::Node* root = _unitRoot ? _unitRoot.Get() : GetNode().Parent();
    facingSource = engine::Ref<engine::Node>(ResolveFacingSource(root));
}

bool LookAtCamera::IsFacingOnlyRotation(const engine::Node& node) {
    const glm::quat expected = FacesLeft(node) ? FacingLeftTurn : glm::quat(1, 0, 0, 0);
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
    // keeps rounding from pushing acos out of its range.
    const float d = std::min(std::fabs(glm::dot(node.LocalRotation(), expected)), 1.0f);
    if (d > FacingOnlyDot) return true;
    return glm::degrees(2 * std::acos(d)) < FacingOnlyDegrees;
}

// A weapon's facing node is its owner, so an upright owner says nothing about an aimed weapon. The
// weapon's own root is therefore tested as well, and either one being tilted pauses the billboard.
bool LookAtCamera::ShouldPauseBillboard(const engine::Node& facing, const engine::Node* unitRoot) {
    if (!IsFacingOnlyRotation(facing)) return true;
    return unitRoot && unitRoot != &facing && !IsFacingOnlyRotation(*unitRoot);
}

engine::Camera* LookAtCamera::ResolveCamera() const {
    if (targetCamera) return targetCamera.Get();
    // The map camera, looked for at most once a frame for every look-at node together and kept while it lives.
    static engine::Ref<CameraPanZoomController> mapCamera;
    // Starts at the largest value, so the search also runs in frame 0.
    static uint64_t searchedFrame = ~uint64_t(0);
    if (!mapCamera) {
        const uint64_t frame = GetWorld().GetClock().FrameCount();
        if (frame != searchedFrame) {
            searchedFrame = frame;
            GamePlayManager* gamePlay = GamePlayManager::Instance();
            CameraPanZoomController* found = gamePlay ? gamePlay->GetCameraPanZoomController() : nullptr;
            if (!found) found = GetWorld().FindFirst<CameraPanZoomController>();
            mapCamera = engine::Ref<CameraPanZoomController>(found);
        }
    }
    if (mapCamera)
        if (engine::Camera* camera = mapCamera->ResolvedTargetCamera()) return camera;
    return engine::Camera::Main();
}

void LookAtCamera::ApplyBillboard() {
    // Works the source out again when the stored one is unset or gone.
    engine::Node* facing = facingSource ? facingSource.Get() : ResolveFacingSource(_unitRoot.Get());
    if (!facing) return;
    if (pauseBillboardWhenAimed && ShouldPauseBillboard(*facing, _unitRoot.Get())) {
        // With no turn of its own, the node lets the picture follow the unit's aimed rotation.
        GetNode().SetLocalRotation(glm::quat(1, 0, 0, 0));
        return;
    }
    engine::Camera* camera = ResolveCamera();
    if (!camera) return;
    const engine::Node& eye = camera->GetNode();
    // Uses the camera's direction rather than the line from camera to unit, so the pictures stand
    // parallel to each other wherever they are on the map.
    const glm::quat look = glm::quatLookAtLH(eye.Forward(), eye.Up());
    // Setting the world rotation overrides the turn inherited from the unit, so facing left has to
    // be put back as a half turn. Multiplied on the right, it turns the picture about its own
    // upright axis.
    GetNode().SetWorldRotation(FacesLeft(*facing) ? look * FacingLeftTurn : look);
}

} // namespace marlow
