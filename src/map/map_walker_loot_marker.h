// The progress marker over the main squad while it picks up a room's loot: it fills over a fixed time, then calls
// back. While any marker runs the map takes no room taps and shows no neighbour highlight.
#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class Node;
namespace ui {
class Canvas;
class Image;
} // namespace ui
} // namespace engine

namespace marlow {

class UI_NotifyLoot : public engine::Component {
public:
    // ---- set in the template
    engine::Ref<engine::ui::Image> imageProgress;
    // Added in world units above the target, and again in canvas units on screen.
    glm::vec2 Offset{0, 0};

    // True while any marker runs.
    static bool IsRunning() { return _activeRunningCount > 0; }
    static int ActiveRunningCount() { return _activeRunningCount; }
    bool Running() const { return _running; }
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }

    // Spawns the marker from its template on the UI over the followed squad and starts it; without a template (or when
    // it cannot be spawned) the completion runs at once, so a pick-up never waits on a missing marker.
    static void ShowOver(const std::string& templatePath, engine::Node& followed, std::function<void()> onComplete);

    // Follows the target; takes the main camera and the canvas above the marker.
    void Init(engine::Node* followed);
    // Starts filling; a duration of 0 or less completes at once.
    void StatProgress(std::function<void()> onComplete);
    void Show(bool show);
    // Ends the marker once, calls back and goes back to the pool.
    void Complete();

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SetFill(float amount);
    void RefreshNeighborHighlight();
    void FollowTarget();

    inline static int _activeRunningCount = 0;
    // Seconds.
    float _duration = 1.5f;
    std::function<void()> onComplete;
    bool isShow = false;
    float _elapsedTime = 0;
    bool _running = false;
    engine::Ref<engine::Node> target;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::Camera> cam;
};

// The marker's template: a ring that fills clockwise from the top round the loot sack, over the squad's heads.
void BuildNotifyLootMarker(engine::Node& root);

} // namespace marlow
