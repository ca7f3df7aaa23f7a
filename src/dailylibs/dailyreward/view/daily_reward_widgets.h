// Small components of the daily reward templates: a press-scale effect, a click sound, a label localized through
// the library, the icon of ad buttons, and a self-contained tween that moves, rotates, scales, colours or fades an
// object with a delay, loops and 22 easing curves.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/core/event.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Image;
class Label;
class Graphic;
class CanvasGroup;
} // namespace engine::ui

namespace MW::DailyRewards {

// Shrinks its target while the pointer is down and restores it on release, in unscaled time so it
// also works while the game time is stopped.
class DailyRewardButtonScale : public engine::Component,
                               public engine::input::PointerDownHandler,
                               public engine::input::PointerUpHandler {
public:
    // The node that is scaled. It is not defaulted to the component's own node: left empty, the
    // effect does nothing.
    engine::Ref<engine::Node> objTargetScale;
    float pressedScale = 0.9f;
    float duration = 0.1f; // seconds
    // The resting scale, overwritten in Awake when there is a target. Presses multiply it, so a
    // button resting at 2 shrinks to 1.8.
    glm::vec3 scaleDefault{1, 1, 1};

    engine::Node* Target() const { return objTargetScale.Get(); }
    void ScaleTo(glm::vec3 to);
    bool IsScaling() const { return running_; }
    void OnPointerDown(engine::input::PointerEvent& event) override;
    void OnPointerUp(engine::input::PointerEvent& event) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    bool running_ = false;
    glm::vec3 from_{1}, to_{1};
    float t_ = 0;
};

// Hooks the click of the button on its own node and passes soundKey to the host's sound hook.
class DailyRewardButtonSound : public engine::Component {
public:
    std::string soundKey = "openclose";
    void Play();

protected:
    void Start() override;
};

class DailyRewardTextLocalizer : public engine::Component {
public:
    // The text key; while it is empty the label is left alone.
    std::string id;
    // When left empty, Awake takes the label on the same node.
    engine::Ref<engine::ui::Label> textComponent;
    void UpdateText();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Taken in OnEnable and given back in OnDisable, so the pair must stay matched.
    engine::ListenerToken token_ = 0;
};

class DailyRewardAdsIcon : public engine::Component {
public:
    engine::Ref<engine::ui::Image> IconAds;

protected:
    void OnEnable() override;
};

enum class AnimationType : int { None = 0, Move, LocalMove, Rotate, LocalRotate, Scale, Color, Fade };
// Restart repeats the same run, Yoyo turns back on each second pass, and Incremental begins each
// pass where the one before ended. Colour and fade ignore the increment.
enum class LoopType : int { Restart = 0, Yoyo, Incremental };
// The value is an index into the curve table in Evaluate, so a change here needs the same change
// there.
enum class Ease : int {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
};

class DailyRewardTweenAnimation : public engine::Component {
public:
    AnimationType animationType = AnimationType::LocalRotate;
    bool targetIsSelf = true;
    // Read only when targetIsSelf is false, and only at the first Play; changing it later has no
    // effect.
    engine::Ref<engine::Node> target;
    float delay = 0;
    // Seconds; a speed when speed-based.
    float duration = 1;
    Ease easeType = Ease::OutQuad;
    LoopType loopType = LoopType::Yoyo;
    // -1: endless; 0 and 1: one pass.
    int loops = -1;
    bool isSpeedBased = false;
    // The end value is an offset from the captured start. It applies to the vector kinds, not to
    // colour or fade.
    bool isRelative = false;
    // Runs from the end value to the resting one. It applies to the vector kinds only.
    bool isFrom = false;
    // Unscaled time for the delay and the passes.
    bool isIndependentUpdate = false;
    bool autoPlay = true;
    // The end alpha of a fade, or a uniform end scale when endValueV3 is zero.
    float endValueFloat = 0;
    glm::vec3 endValueV3{0};
    glm::vec4 endValueColor{1, 1, 1, 1};

    void Play();
    // Puts the captured values back without changing whether the tween is playing; before the
    // first Play there is nothing to restore.
    void ResetToStart();
    bool IsPlaying() const { return playing_; }
    float Evaluate(float t) const;
    static glm::vec3 LerpAngles(glm::vec3 a, glm::vec3 b, float k);
    // The seconds one pass lasts.
    float PassDuration() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Capture();
    glm::vec3 EndVector() const;
    void Apply(float k, int increment);

    // Plain pointers filled once by Capture, so the target node and its parts must live as long as
    // the tween uses them.
    engine::Node* node_ = nullptr;
    engine::ui::Graphic* graphic_ = nullptr;
    engine::ui::CanvasGroup* group_ = nullptr;
    glm::vec3 startVector_{0};
    glm::vec4 startColor_{1};
    float startAlpha_ = 1;
    bool captured_ = false;

    bool playing_ = false;
    float delayLeft_ = 0;
    glm::vec3 from_{0}, to_{0};
    // Finished passes since Play, counted from 0; it decides the yoyo direction and the
    // incremental offset.
    int pass_ = 0;
    float t_ = 0;
};

} // namespace MW::DailyRewards
