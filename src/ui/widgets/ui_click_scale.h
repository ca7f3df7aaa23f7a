// Shrinks a button a little while it is pressed and lets it spring back on release, on real time.
#pragma once

#include <glm/glm.hpp>

#include <span>

#include "engine/core/routine.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Button;
}

namespace marlow {

class UI_ClickScale : public engine::Component,
                      public engine::input::PointerDownHandler,
                      public engine::input::PointerUpHandler {
public:
    // Approach rate per second.
    float animationSpeed = 10;
    // The resting scale, taken when the component is created.
    glm::vec3 LocalSaceCurrent{1, 1, 1};
    // The pressed scale relative to the resting scale.
    float scaleOnPress = 0.9f;

    // Adds one to the button's node when it has none. The button's own press shrink is turned off, so that a
    // button shrinks once.
    static void EnsureOn(engine::ui::Button* button);
    static void EnsureOn(std::span<engine::ui::Button* const> buttons);

    void OnPointerDown(engine::input::PointerEvent& event) override;
    void OnPointerUp(engine::input::PointerEvent& event) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void StopScaling();
    engine::Routine ScaleTowards(glm::vec3 target);

    engine::RoutineHandle scaleCoroutine;
};

} // namespace marlow
