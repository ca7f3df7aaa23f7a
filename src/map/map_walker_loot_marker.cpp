/*
 * Builds the loot ring and runs it from spawn to despawn. ShowOver spawns a marker, Init ties it
 * to the squad and the camera, and StatProgress starts the fill that Update advances. A run ends
 * in Complete or in OnDisable; whichever comes first clears _running, so the other does nothing
 * and the callback is called once. The count of running markers is shared by all of them, and each
 * start and end changes it before refreshing the map's highlight.
 */
#include "map/map_walker_loot_marker.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/spawn.h"
#include "map/map_manager.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {
// Design units: the ring reads at phone size without covering the squad.
constexpr float MarkerSize = 150;
constexpr float SackSize = 96;
// World units above the squad's feet: over the heads of the figures.
constexpr glm::vec2 OverTheHeads{0, 1.45f};
} // namespace

void BuildNotifyLootMarker(engine::Node& root) {
    engine::ui::RectTransform::Of(root).SetSizeDelta({MarkerSize, MarkerSize});
    auto& marker = root.Add<UI_NotifyLoot>();
    marker.Offset = OverTheHeads;
    auto ring = [&root](const char* name, const char* picture) -> engine::ui::Image& {
        engine::Node& node = root.AddChild(name);
        auto& rect = engine::ui::RectTransform::Of(node);
        // Anchors in opposite corners with a size delta of 0 stretch a layer over the whole root,
        // so both rings come out 150 by 150.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        auto& image = node.Add<engine::ui::Image>();
        image.Sprite = kit::Picture(picture, {MarkerSize, MarkerSize});
        image.RaycastTarget = false;
        return image;
    };
    ring("Track", "map/loot_ring_track.svg");
    engine::ui::Image& fill = ring("Fill", "map/loot_ring.svg");
    fill.Type = engine::ui::ImageType::Filled;
    fill.Fill = engine::ui::FillMethod::Radial360;
    fill.Origin = 2;
    fill.FillAmount = 0;
    // SetFill reaches the ring only through this handle; without it the timer still runs but
    // nothing is seen to fill.
    marker.imageProgress = engine::Ref<engine::ui::Image>(fill);
    kit::Icon(root, "loot_sack", SackSize);
}

void UI_NotifyLoot::ShowOver(const std::string& templatePath, engine::Node& followed,
                             std::function<void()> onComplete) {
    engine::Node* node = templatePath.empty() ? nullptr : SpawnUI(templatePath, followed.WorldPosition());
    UI_NotifyLoot* marker = node ? node->Get<UI_NotifyLoot>() : nullptr;
    if (!marker) {
        // The template spawned but carries no marker component. The copy is handed back first, so
        // it does not stay on screen once the pick-up is over.
        if (node) Despawn(*node);
        if (onComplete) onComplete();
        return;
    }
    marker->Init(&followed);
    // With a duration of 0 or less this completes and despawns the marker before it returns, so do
    // not touch the marker after this call.
    marker->StatProgress(std::move(onComplete));
}

void UI_NotifyLoot::Init(engine::Node* followed) {
    target = engine::Ref<engine::Node>(followed);
    cam = engine::Ref<engine::Camera>(engine::Camera::Main());
    canvas = engine::Ref<engine::ui::Canvas>(GetNode().GetInParent<engine::ui::Canvas>(true));
}

// Start a marker only when it is not running: each start adds one to the shared count, while an
// end takes just one off.
void UI_NotifyLoot::StatProgress(std::function<void()> callback) {
    onComplete = std::move(callback);
    _elapsedTime = 0;
    _running = true;
    ++_activeRunningCount;
    Show(true);
    SetFill(0);
    RefreshNeighborHighlight();
    // Finishing here also keeps a run that starts with a duration of 0 away from the division in
    // Update.
    if (_duration <= 0) Complete();
}

// Hiding is no pause: switching the node off in the middle of a fill ends the run through
// OnDisable.
void UI_NotifyLoot::Show(bool show) {
    isShow = show;
    GetNode().SetActive(show);
}

void UI_NotifyLoot::Update() {
    if (!_running) return;
    _elapsedTime += GetWorld().GetClock().DeltaTime();
    // With the default 1.5 seconds, 0.6 elapsed gives 0.4. A long frame that overshoots is held at
    // 1 and completes.
    const float progress = std::clamp(_elapsedTime / _duration, 0.0f, 1.0f);
    SetFill(progress);
    if (progress >= 1) Complete();
}

void UI_NotifyLoot::LateUpdate() { FollowTarget(); }

void UI_NotifyLoot::FollowTarget() {
    engine::Node* followed = target.Get();
    engine::Camera* camera = cam.Get();
    if (followed && camera) {
        const glm::vec3 world = followed->WorldPosition() + glm::vec3(Offset.x, Offset.y, 0);
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        const glm::ivec2 size = camera->PixelSize();
        // Behind the camera or off screen: the marker stays where it was last seen.
        const bool seen = screen.z > 0 && screen.x >= 0 && screen.y >= 0 && screen.x <= static_cast<float>(size.x) &&
                          screen.y <= static_cast<float>(size.y);
        if (engine::Node* parent = GetNode().Parent(); seen && parent)
            if (auto local = engine::ui::ScreenToLocalPoint(*parent, glm::vec2(screen)))
                GetNode().SetLocalPosition(glm::vec3(*local + Offset, 0));
    }
    // Half size when the camera is fully zoomed out, wherever the marker stands.
    const GamePlayManager* gamePlay = GamePlayManager::Instance();
    const float zoomOut = gamePlay ? std::clamp(gamePlay->CameraZoomOut01(), 0.0f, 1.0f) : 0.0f;
    // Full size at zoom 0, 0.75 at 0.5 and half at 1. Without a game manager the marker keeps full
    // size.
    GetNode().SetLocalScale(glm::vec3(1 - 0.5f * zoomOut));
}

void UI_NotifyLoot::Complete() {
    if (!_running) return;
    // Cleared before the callback and the despawn, so anything they set off that comes back into
    // Complete or OnDisable returns at once.
    _running = false;
    _activeRunningCount = std::max(_activeRunningCount - 1, 0);
    SetFill(1);
    RefreshNeighborHighlight();
    // The callback is moved out and the member emptied before the call, so it cannot be run a
    // second time from this marker.
    auto callback = std::exchange(onComplete, nullptr);
    if (callback) callback();
    Despawn(GetNode());
}

void UI_NotifyLoot::OnDisable() {
    if (!_running) return;
    // Switched off mid-fill (its screen closed): the pick-up still finishes, but the marker is not pooled again.
    auto callback = std::exchange(onComplete, nullptr);
    _running = false;
    _activeRunningCount = std::max(_activeRunningCount - 1, 0);
    RefreshNeighborHighlight();
    if (callback) callback();
}

void UI_NotifyLoot::SetFill(float amount) {
    if (engine::ui::Image* image = imageProgress.Get()) image->FillAmount = amount;
}

void UI_NotifyLoot::RefreshNeighborHighlight() {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    // The highlight reads IsRunning: it goes dark while a marker fills and comes back once the last one ends.
    const GamePlayManager* gamePlay = GamePlayManager::Instance();
    const PlayerInstance* main = gamePlay ? gamePlay->MainPlayer() : nullptr;
    // Without a main player the map is given no room.
    map->RefreshNeighborSelectHighlight(main ? main->CurrRoom() : nullptr);
}

} // namespace marlow
