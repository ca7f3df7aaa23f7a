/*
 * Drives the small effects and helpers of the reward templates from component callbacks and static
 * hooks on DailyReward. Text, icon and sound come through those hooks, and a hook that is not set
 * leaves the widget as the template made it. The two animated components keep a start value, an
 * end value and a time, and step them in Update: a press restarts the button scale from wherever
 * it stands, while the tween returns to the pose it captured on its first Play. Disabling either
 * one puts its target back, so a screen that is shown again starts from its resting look.
 */
#include "dailylibs/dailyreward/view/daily_reward_widgets.h"

#include <algorithm>
#include <cmath>

#include "dailylibs/dailyreward/daily_reward.h"
#include "engine/anim/ease.h"
#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace MW::DailyRewards {

namespace {

// Floor for pass lengths and speeds, so that a zero duration never becomes a division by zero.
constexpr float MinDuration = 0.0001f;

// Brings an angle difference into the range above -180 up to 180, the short way round: 350 becomes
// -10, -190 becomes 170, and 180 stays 180.
float WrapAngle(float difference) {
    float d = std::fmod(difference, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

} // namespace

// ---- press scale

void DailyRewardButtonScale::Awake() {
    // The resting scale is taken from the template here, before any press can change it. Without a
    // target the field keeps its preset value.
    if (engine::Node* target = Target()) scaleDefault = target->LocalScale();
}

void DailyRewardButtonScale::OnPointerDown(engine::input::PointerEvent& /*event*/) {
    ScaleTo(scaleDefault * pressedScale);
}

void DailyRewardButtonScale::OnPointerUp(engine::input::PointerEvent& /*event*/) { ScaleTo(scaleDefault); }

// Starts from the current scale and not from the resting one, so a release in the middle of a
// press turns round without a jump.
void DailyRewardButtonScale::ScaleTo(glm::vec3 to) {
    engine::Node* target = Target();
    if (!target || !IsActiveAndEnabled()) return;
    from_ = target->LocalScale();
    to_ = to;
    t_ = 0;
    running_ = true;
}

void DailyRewardButtonScale::Update() {
    engine::Node* target = Target();
    if (!running_ || !target) return;
    t_ += engine::Clock::Main().UnscaledDeltaTime();
    // This test comes before the division below, so a duration of 0 ends on the first update and
    // never divides by zero.
    if (t_ >= duration) {
        target->SetLocalScale(to_);
        running_ = false;
        return;
    }
    // Quadratic ease-out. Half way through a press from 1 to 0.9, u is 0.5 and e is 0.75, so the
    // scale is already 0.925.
    const float u = 1 - std::clamp(t_ / duration, 0.0f, 1.0f);
    const float e = 1 - u * u;
    target->SetLocalScale(from_ + (to_ - from_) * e);
}

void DailyRewardButtonScale::OnDisable() {
    // Update may not run again to finish a release, so the resting scale is set directly;
    // otherwise the button could come back still shrunk.
    running_ = false;
    if (engine::Node* target = Target()) target->SetLocalScale(scaleDefault);
}

// ---- sound

void DailyRewardButtonSound::Start() {
    if (auto* button = GetNode().Get<engine::ui::Button>()) {
        // Removing first keeps a single registration, so that one click plays one sound.
        button->OnClick.Remove(*this, &DailyRewardButtonSound::Play);
        button->OnClick.Add(*this, &DailyRewardButtonSound::Play);
    }
}

void DailyRewardButtonSound::Play() {
    if (DailyReward::PlaySound) DailyReward::PlaySound(soundKey);
}

// ---- localized label

void DailyRewardTextLocalizer::Awake() {
    if (!textComponent)
        if (auto* own = GetNode().Get<engine::ui::Label>()) textComponent = engine::Ref<engine::ui::Label>(*own);
}

void DailyRewardTextLocalizer::OnEnable() {
    // The listener holds a Ref and tests it before use, so a call that comes after the component
    // is gone does nothing.
    token_ = DailyReward::OnLanguageChanged.Add([ref = engine::Ref<DailyRewardTextLocalizer>(*this)] {
        if (ref) ref->UpdateText();
    });
    // The language may have changed while the component was disabled and not listening, so the
    // text is read again at each enable.
    UpdateText();
}

void DailyRewardTextLocalizer::OnDisable() { DailyReward::OnLanguageChanged.Remove(token_); }

void DailyRewardTextLocalizer::UpdateText() {
    if (!textComponent || id.empty() || !DailyReward::Localizer) return;
    const std::string text = DailyReward::GetText(id);
    // An empty translation leaves the text already on the label.
    if (!text.empty()) textComponent->SetText(text);
}

// ---- ad icon

void DailyRewardAdsIcon::OnEnable() {
    if (!DailyReward::AdsIconProvider || !IconAds) return;
    const std::string sprite = DailyReward::AdsIconProvider();
    if (sprite.empty()) return;
    const glm::vec2 size = engine::ui::RectTransform::Of(IconAds->GetNode()).Size();
    // The picture is asked for at the icon's layout size, with at least 8 on each axis, so a rect
    // of zero size asks for 8 by 8.
    IconAds->Sprite = engine::render::PictureStore::Main().Get(sprite, glm::max(size, glm::vec2(8)));
}

// ---- tween

void DailyRewardTweenAnimation::OnEnable() {
    if (autoPlay) Play();
}

void DailyRewardTweenAnimation::OnDisable() {
    playing_ = false;
    ResetToStart();
}

// Records the target, its parts and its resting values once. Later plays reuse them, so a tween
// restarted half way does not take a moving pose as its start.
void DailyRewardTweenAnimation::Capture() {
    if (captured_) return;
    captured_ = true;
    // Falls back to the component's own node when another target is wanted but none is set.
    node_ = targetIsSelf || !target ? &GetNode() : target.Get();
    graphic_ = node_->Get<engine::ui::Graphic>();
    group_ = node_->Get<engine::ui::CanvasGroup>();
    switch (animationType) {
    case AnimationType::Move:
        startVector_ = node_->WorldPosition();
        break;
    case AnimationType::LocalMove:
        startVector_ = node_->LocalPosition();
        break;
    case AnimationType::Rotate:
        startVector_ = engine::Node::QuatToEuler(node_->WorldRotation());
        break;
    case AnimationType::LocalRotate:
        startVector_ = node_->LocalEuler();
        break;
    case AnimationType::Scale:
        startVector_ = node_->LocalScale();
        break;
    default:
        startVector_ = glm::vec3(0);
        break;
    }
    if (graphic_) startColor_ = graphic_->Color;
    // A canvas group takes precedence over the graphic's own alpha, the same choice Apply makes
    // when it writes a fade.
    startAlpha_ = group_ ? group_->Alpha() : graphic_ ? graphic_->Color.a : 1.0f;
}

glm::vec3 DailyRewardTweenAnimation::EndVector() const {
    glm::vec3 end = endValueV3;
    // A scale tween with no end vector takes the single number for all three axes: 1.2 gives (1.2,
    // 1.2, 1.2), or with isRelative and a start of 1, 2.2.
    if (animationType == AnimationType::Scale && glm::length(endValueV3) <= 0.00001f && endValueFloat != 0)
        end = glm::vec3(endValueFloat);
    return isRelative ? startVector_ + end : end;
}

float DailyRewardTweenAnimation::PassDuration() const {
    if (!isSpeedBased) return std::max(duration, MinDuration);
    // In speed mode the duration field holds units per second: a move of 300 units at 150 lasts 2
    // seconds.
    const float speed = std::max(duration, MinDuration);
    float distance = 0;
    const glm::vec3 end = EndVector();
    switch (animationType) {
    case AnimationType::Rotate:
    case AnimationType::LocalRotate:
        // The axis with the farthest to turn sets the time, measured the short way as in
        // LerpAngles: from 350 to 10 counts as 20 degrees.
        for (int axis = 0; axis < 3; ++axis)
            distance = std::max(distance, std::abs(WrapAngle(end[axis] - startVector_[axis])));
        break;
    case AnimationType::Color:
    case AnimationType::Fade:
        // Colour and fade count as a distance of 1, so a speed of 2 gives half a second.
        distance = 1;
        break;
    default:
        distance = glm::length(end - startVector_);
        break;
    }
    return std::max(distance / speed, MinDuration);
}

void DailyRewardTweenAnimation::Play() {
    if (animationType == AnimationType::None) return;
    Capture();
    playing_ = true;
    delayLeft_ = delay;
    from_ = startVector_;
    to_ = EndVector();
    // Swapping the ends makes the target jump to the end value and travel back to its resting
    // pose.
    if (isFrom) std::swap(from_, to_);
    pass_ = 0;
    t_ = 0;
}

void DailyRewardTweenAnimation::Update() {
    if (!playing_) return;
    const engine::Clock& clock = engine::Clock::Main();
    const float dt = isIndependentUpdate ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        // The frame that uses up the delay moves nothing; the first pass starts on the next
        // update, without the overshoot.
        return;
    }
    const float length = PassDuration();
    // A pass is closed one update after its last step, so the step with the time clamped to 1 has
    // already been applied and the target rests exactly on its end.
    if (t_ >= length) {
        ++pass_;
        t_ = 0;
    }
    // A loops value of 0 counts as one pass, and a negative one never stops here.
    if (loops >= 0 && pass_ >= std::max(loops, 1)) {
        playing_ = false;
        return;
    }
    t_ += dt;
    float k = Evaluate(std::clamp(t_ / length, 0.0f, 1.0f));
    // Odd passes run backwards, counted from 0: the curve value 0.75 is applied as 0.25.
    if (loopType == LoopType::Yoyo && pass_ % 2 == 1) k = 1 - k;
    Apply(k, loopType == LoopType::Incremental ? pass_ : 0);
}

void DailyRewardTweenAnimation::Apply(float k, int increment) {
    if (!node_) return;
    // The swapped ends of a "from" tween are what the pass runs between.
    const glm::vec3 start = playing_ ? from_ : startVector_;
    const glm::vec3 end = playing_ ? to_ : startVector_;
    const glm::vec3 d = end - start;
    // Whole moves done by earlier passes. With a move of 10, pass 2 of an incremental tween runs
    // from 20 to 30 beyond the start. For angles this raw difference and the wrapped one differ by
    // full turns, so passes still join without a jump.
    const glm::vec3 step = d * static_cast<float>(increment);
    switch (animationType) {
    case AnimationType::Move:
        node_->SetWorldPosition(start + d * k + step);
        break;
    case AnimationType::LocalMove:
        node_->SetLocalPosition(start + d * k + step);
        break;
    case AnimationType::Scale:
        node_->SetLocalScale(start + d * k + step);
        break;
    case AnimationType::Rotate:
        node_->SetWorldRotation(engine::Node::EulerToQuat(LerpAngles(start, end, k) + step));
        break;
    case AnimationType::LocalRotate:
        node_->SetLocalEuler(LerpAngles(start, end, k) + step);
        break;
    case AnimationType::Color:
        if (graphic_) graphic_->Color = startColor_ + (endValueColor - startColor_) * k;
        break;
    case AnimationType::Fade: {
        const float alpha = startAlpha_ + (endValueFloat - startAlpha_) * k;
        if (group_)
            group_->SetAlpha(alpha);
        else if (graphic_)
            graphic_->Color.a = alpha;
        break;
    }
    case AnimationType::None:
        break;
    }
}

void DailyRewardTweenAnimation::ResetToStart() {
    if (!captured_) return;
    const bool wasPlaying = playing_;
    // With playing_ off, Apply uses the resting value for both ends, so a "from" tween also
    // returns to the resting pose and not to its swapped start.
    playing_ = false;
    Apply(0, 0);
    playing_ = wasPlaying;
}

// Interpolates each axis the short way, so no axis turns more than 180 degrees in a pass. Half way
// from 350 to 10 the result is 360, not 180.
glm::vec3 DailyRewardTweenAnimation::LerpAngles(glm::vec3 a, glm::vec3 b, float k) {
    glm::vec3 result;
    for (int axis = 0; axis < 3; ++axis)
        result[axis] = a[axis] + WrapAngle(b[axis] - a[axis]) * k;
    return result;
}

float DailyRewardTweenAnimation::Evaluate(float t) const {
    using Curve = engine::tween::Ease;
    // The library's own numbering (kept for what stores it), mapped onto the engine's curves; unset eases out.
    constexpr Curve Curves[] = {
        Curve::OutQuad,  Curve::Linear,     Curve::InSine,  Curve::OutSine,  Curve::InOutSine,  Curve::InQuad,
        Curve::OutQuad,  Curve::InOutQuad,  Curve::InCubic, Curve::OutCubic, Curve::InOutCubic, Curve::InQuart,
        Curve::OutQuart, Curve::InOutQuart, Curve::InQuint, Curve::OutQuint, Curve::InOutQuint, Curve::InExpo,
        Curve::OutExpo,  Curve::InOutExpo,  Curve::InCirc,  Curve::OutCirc,  Curve::InOutCirc,
    };
    // Stops the build when the enum and the table differ in length; their order still has to be
    // matched by hand.
    static_assert(std::size(Curves) == size_t(Ease::InOutCirc) + 1);
    const auto index = static_cast<size_t>(easeType);
    // A stored number outside the enum falls back to OutQuad; a negative one becomes a huge index
    // and takes the same path.
    return engine::tween::Evaluate(index < std::size(Curves) ? Curves[index] : Curve::OutQuad, t);
}

} // namespace MW::DailyRewards
