// A world with an event system, the UI attached and one screen canvas, for UI and input tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiFixture : public testing::Test {
protected:
    explicit UiFixture(glm::ivec2 screen = {1080, 1920}) {
        Screen::SetSize(screen);
        Screen::SetSafeArea(std::nullopt);
        events.Attach(world);
        ui.Attach(world, &events);
        canvasNode = &world.ActiveScene().CreateNode("Canvas");
        canvas = &canvasNode->Add<Canvas>();
        canvasNode->Add<CanvasScaler>();
        canvas->Refresh();
    }
    ~UiFixture() override { Screen::SetSize({1080, 1920}); }

    void Frame(double seconds = 1.0 / 60) { world.Frame(seconds, false); }
    void Frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }

    // A node with a rectangle placed at a point of its parent (design units).
    Node& Box(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
              bool hit = true) {
        Node& node = parent.AddChild(name);
        RectTransform::Of(node).Place(anchor, position, size);
        if (hit) node.Add<Image>();
        return node;
    }

    // Pointer input in framebuffer pixels, handled in the next frame.
    input::Input& In() { return events.GetInput(); }
    void Tap(glm::vec2 at, int pointer = input::MousePointerId) {
        In().PointerDown(pointer, at);
        In().PointerUp(pointer, at);
        Frame();
    }
    // A press, moves in `steps` frames to `to`, and a release.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 5, int pointer = input::MousePointerId) {
        In().PointerDown(pointer, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            In().PointerMove(pointer, glm::mix(from, to, float(i) / float(steps)));
            Frame();
        }
        In().PointerUp(pointer, to);
        Frame();
    }

    World world;
    input::EventSystem events;
    UiSystem ui;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace uitest
