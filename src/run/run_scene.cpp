#include "run/run_scene.h"

#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/touch_controller.h"
#include "run/game_play_manager.h"

namespace marlow {

namespace {

// The camera rig of the map: the building stands in the world's x-y plane, so the rig pans along x and y inside
// the building's grid and the camera looks at it from the front, tilted down just enough to see the floors.
CameraPanZoomController& AddMapCameraRig(engine::Scene& scene) {
    engine::Node& rig = scene.CreateNode("CameraRig");
    auto& controller = rig.Add<CameraPanZoomController>();
    if (engine::Node* eye = scene.Root().Find("Main Camera")) {
        eye->SetParent(&rig, false);
        controller.targetCamera = engine::Ref<engine::Camera>(eye->Get<engine::Camera>());
    }
    controller.cameraRigParent = engine::Ref<engine::Node>(rig);
    controller.useSecondaryRigZoom = true;
    controller.useMapManagerBuildingGridBounds = true;
    controller.secondaryRigPanBoundsPlane = SecondaryRigPanBoundsPlane::WorldX_WorldY;
    controller.panTranslationSpace = PanTranslationSpace::WorldXY;
    // Zoomed in, a room of three cells about fills the width; zoomed out, the widest building does (grid cells are
    // 1 x 2 units).
    controller.minCamLocalZ = -4.5f;
    controller.maxCamLocalZ = -10.5f;
    // Degrees: a little more from close up, where the floor shows best.
    controller.minParentAngleX = 3;
    controller.maxParentAngleX = 7;
    controller.rigZoomOut01 = 1;
    controller.syncRigZoomFromFieldOfViewOnAwake = false;
    controller.secondaryPanWorldPerScreenPixelMin = 0.004f;
    controller.secondaryPanWorldPerScreenPixelMax = 0.011f;
    // Squads and battle lines stand on the floor; the rig aims half a storey higher, at the room's middle.
    controller.exploreFollowRigWorldOffset = {0, 0.8f, 0};
    controller.battleRigTargetWorldOffset = {0, 0.8f, 0};
    // The run starts fully zoomed out; the camera takes that distance, tilt and field of view now.
    controller.ApplySecondaryRigZoomState();
    return controller;
}

} // namespace

void AddRunObjects(engine::Scene& scene) {
    // ---- the map
    scene.CreateNode("MapManager").Add<MapManager>();
    // ---- the map camera
    auto& mapCamera = AddMapCameraRig(scene);
    scene.CreateNode("TouchController").Add<TouchController>().cameraPanZoom =
        engine::Ref<CameraPanZoomController>(mapCamera);
    // ---- the run controller
    auto& gamePlay = scene.CreateNode("GamePlayManager").Add<GamePlayManager>();
    gamePlay.cameraPanZoomController = engine::Ref<CameraPanZoomController>(mapCamera);
}

} // namespace marlow
