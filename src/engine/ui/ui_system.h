// Runs the UI in the world's frames: once a frame it rebuilds the layouts that changed and fits every canvas, and
// it lets the event system hit UI graphics (ray targets under canvas groups that block rays, front first).
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class World;
}

namespace engine::ui {

// A graphic that shows now, as the playtest tool and tests see it.
struct VisibleGraphic {
    Ref<Node> Target;
    Rect ScreenRect;            // framebuffer pixels, bottom-left origin
    std::string Text;           // a label's text
    bool RaycastTarget = false; // hit by the pointer (a ray target under groups that block rays)
    bool Interactable = false;  // on a node (or under one) with a control that takes input now
    int SortOrder = 0;
};

class UiSystem {
public:
    UiSystem() = default;
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Until Detach or destruction. The event system, when given, must outlive the attachment.
    void Attach(World& world, input::EventSystem* events);
    void Detach();

    // Layouts and canvases brought up to date now.
    static void Refresh();
    // The UI graphics under a screen point (framebuffer pixels), front first.
    static void Raycast(glm::vec2 screen, std::vector<input::RaycastHit>& hits);
    // The front-most of them alone, found without walking what lies behind it; none when there is none.
    static std::optional<input::RaycastHit> RaycastFront(glm::vec2 screen);
    // Every graphic of the screen canvases that shows (not faded out, on screen), in drawing order.
    static std::vector<VisibleGraphic> Visible();

private:
    World* world_ = nullptr;
    uint64_t systemToken_ = 0;
    input::EventSystem* events_ = nullptr;
    input::EventSystem::RaycasterToken raycaster_ = 0;
};

} // namespace engine::ui
