/*
 * Shows a time of day on four sliding digit windows and a separator, and recolours them for night
 * and for danger alerts. SetTime turns minutes into four characters, compares them with those of
 * the last time and passes each changed one to its window, which slides by means of a temporary
 * second label. Colour has two layers: the normal one, day or night, and the blinking alert on top
 * of it. While an alert runs, a tint change is only stored, and ending the alert puts the stored
 * colour back. Tweens are kept in fields so that a newer time or the end of an alert can cancel
 * them.
 */
#include "run/view/slip_clock_module_ui.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace marlow {

namespace tween = engine::tween;
using engine::ui::Label;
using engine::ui::RectTransform;

namespace {
constexpr float MinBlinkHalfDuration = 0.05f; // seconds
constexpr const char* IncomingName = "NumIncoming";

// Starts an endless blink that the caller must keep and kill. The duration covers one direction
// only, so 0.75 gives a full cycle of 1.5 seconds. Alpha is set to 1 first so the fade starts from
// full strength even if an earlier blink was cut halfway.
tween::Tween Blink(Label& label, glm::vec4 color, float half) {
    label.Color = glm::vec4(glm::vec3(color), 1);
    // The floor keeps a zero or negative duration from producing an endless loop of zero-length
    // steps.
    return tween::Fade(label, 0, std::max(half, MinBlinkHalfDuration))
        .SetEase(tween::Ease::Linear)
        .SetLoops(tween::Infinite, tween::LoopType::Yoyo)
        .RealTime();
}
} // namespace

// ---- one window

void SlipClockDigitHandle::Awake() {
    _handleRect = engine::Ref<RectTransform>(RectTransform::Of(GetNode()));
    // A label assigned beforehand is kept; only an empty reference is looked up by name.
    if (!digitLabel)
        if (auto* num = GetNode().Find("Num"))
            if (auto* label = num->Get<Label>()) digitLabel = engine::Ref<Label>(*label);
    if (auto* label = digitLabel.Get()) _labelRect = engine::Ref<RectTransform>(RectTransform::Of(label->GetNode()));
    // The window's height is the distance of one slide. It is measured once here, and held to at
    // least 1 so that a window without a size still gets a valid step.
    _stepHeight = std::max(1.0f, _handleRect->Size().y);
    EnsureClipMask();
}

void SlipClockDigitHandle::OnDestroy() {
    KillSlideTween();
    EndMilestoneAlert();
    DestroyIncoming();
}

void SlipClockDigitHandle::EnsureClipMask() {
    if (!GetNode().Get<engine::ui::RectMask>()) GetNode().Add<engine::ui::RectMask>();
}

void SlipClockDigitHandle::ShowDigit(char digit) {
    if (auto* label = digitLabel.Get()) label->SetText(std::string(1, digit));
}

// Ends any slide in progress and puts the window into a settled state. The incoming copy must be
// removed here too, because normally the slide's completion does that.
void SlipClockDigitHandle::SetInstant(char digit) {
    KillSlideTween();
    DestroyIncoming();
    _currentDigit = digit;
    ShowDigit(digit);
    ResetLabelPosition();
}

void SlipClockDigitHandle::PrepareLabelForSlide(RectTransform& labelRect) {
    // With both anchors on the same point the size delta is the label's full size, so it can be
    // set to the parent's size, and position (0, 0) means centred in the window.
    labelRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    labelRect.SetPivot({0.5f, 0.5f});
    if (auto* parent = labelRect.GetNode().Parent()) labelRect.SetSizeDelta(RectTransform::Of(*parent).Size());
}

void SlipClockDigitHandle::ResetLabelPosition() {
    if (auto* rect = _labelRect.Get()) rect->SetAnchoredPosition({0, 0});
}

void SlipClockDigitHandle::KillSlideTween() {
    _slideTween.Kill();
    _slideTween = {};
}

void SlipClockDigitHandle::DestroyIncoming() {
    if (auto* incoming = _incomingObject.Get()) incoming->Destroy();
    _incomingObject.Reset();
}

std::vector<Label*> SlipClockDigitHandle::GetDigitLabels() const {
    std::vector<Label*> labels;
    GetNode().GetAllInChildren<Label>(labels, true);
    // Labels that are being destroyed still sit in the tree until the frame ends.
    std::erase_if(labels, [](Label* label) { return label->GetNode().IsDestroying(); });
    return labels;
}

// The current digit changes only when the slide completes, so CurrentDigit still gives the
// outgoing digit while the window is moving.
tween::Tween SlipClockDigitHandle::AnimateTo(char newDigit) {
    if (newDigit == _currentDigit) return {};
    Label* label = digitLabel.Get();
    // Without a label or its rectangles there is nothing to move, so the digit is recorded at
    // once.
    if (!label || !_labelRect || !_handleRect) {
        SetInstant(newDigit);
        return {};
    }
    KillSlideTween();
    DestroyIncoming();
    PrepareLabelForSlide(*_labelRect);

    engine::Node& incoming = GetNode().AddChild(IncomingName);
    auto& copy = incoming.Add<Label>();
    copy.Style = label->Style;
    copy.Color = label->Color;
    copy.SetText(std::string(1, newDigit));
    auto& copyRect = RectTransform::Of(incoming);
    PrepareLabelForSlide(copyRect);
    // The copy waits one window height above the centre, where the clip mask hides it until the
    // slide brings it in.
    copyRect.SetAnchoredPosition({0, _stepHeight});
    _incomingObject = engine::Ref<engine::Node>(incoming);

    // The copy was created after the alert began and has no blink of its own. Restarting the blink
    // on both labels also keeps them in step with each other.
    if (_milestoneAlertActive) RefreshMilestoneAlertVisuals(_milestoneAlertColor, _milestoneAlertBlinkDuration);
    ResetLabelPosition();

    RectTransform* labelRect = _labelRect.Get();
    auto seq = tween::Sequence();
    seq.Append(tween::MoveAnchored(*labelRect, glm::vec2(0, -_stepHeight), slideDuration).SetEase(slideEase));
    seq.Join(tween::MoveAnchored(copyRect, glm::vec2(0, 0), slideDuration).SetEase(slideEase));
    // On completion the original label takes over the new digit at the centre before the copy is
    // removed, so the digit does not jump. The callback uses this component, and the link ties the
    // tween to its lifetime.
    seq.RealTime().SetLink(*this).OnComplete([this, newDigit] {
        ShowDigit(newDigit);
        ResetLabelPosition();
        DestroyIncoming();
        _currentDigit = newDigit;
        _slideTween = {};
    });
    _slideTween = seq;
    return seq;
}

void SlipClockDigitHandle::SetTint(bool tinted, glm::vec4 tintColor) {
    Label* label = digitLabel.Get();
    if (!label) return;
    // The untinted colour is captured once, on the first call. During an alert the label carries
    // the blink colour, so the colour saved when the alert began is used instead.
    if (!_defaultColorCaptured) {
        _defaultColor = _milestoneAlertActive ? _savedNormalColor : label->Color;
        _defaultColorCaptured = true;
    }
    _savedNormalColor = tinted ? tintColor : _defaultColor;
    if (_milestoneAlertActive) return; // applied when the blink ends
    for (Label* each : GetDigitLabels())
        each->Color = _savedNormalColor;
}

void SlipClockDigitHandle::BeginMilestoneAlert(glm::vec4 alertColor, float blinkHalfDuration) {
    _milestoneAlertColor = alertColor;
    _milestoneAlertBlinkDuration = blinkHalfDuration;
    // Only the first call saves the normal colour. A second call during an alert would otherwise
    // save the blink colour and restore that at the end.
    if (!_milestoneAlertActive)
        if (Label* label = digitLabel.Get()) _savedNormalColor = label->Color;
    _milestoneAlertActive = true;
    RefreshMilestoneAlertVisuals(alertColor, blinkHalfDuration);
}

void SlipClockDigitHandle::RefreshMilestoneAlertVisuals(glm::vec4 alertColor, float blinkHalfDuration) {
    // The old blinks go first, otherwise two tweens would drive the alpha of the same label.
    KillMilestoneAlertTweens();
    for (Label* label : GetDigitLabels())
        _milestoneAlertTweens.push_back(Blink(*label, alertColor, blinkHalfDuration));
}

void SlipClockDigitHandle::KillMilestoneAlertTweens() {
    for (auto& blink : _milestoneAlertTweens)
        blink.Kill();
    _milestoneAlertTweens.clear();
}

void SlipClockDigitHandle::EndMilestoneAlert() {
    KillMilestoneAlertTweens();
    // Without a running alert the saved colour may be out of date, so the labels are left alone.
    if (!_milestoneAlertActive) return;
    _milestoneAlertActive = false;
    // The blink may have stopped at any alpha, so the colour is restored fully opaque.
    for (Label* label : GetDigitLabels())
        label->Color = glm::vec4(glm::vec3(_savedNormalColor), 1);
}

// ---- the clock

void SlipClockModuleUI::Awake() {
    engine::Node& root = GetNode();
    BindHandle(root, hourTens, "HourFirstNum");
    BindHandle(root, hourOnes, "HourSecondNum");
    BindHandle(root, minuteTens, "MinuteFirstNum");
    BindHandle(root, minuteOnes, "MinuteSecondNum");
    BindTimeSeparator(root);
}

void SlipClockModuleUI::BindHandle(engine::Node& root, engine::Ref<SlipClockDigitHandle>& handle,
                                   const char* childName) {
    // A window assigned beforehand is kept. If the child is missing the reference stays empty, and
    // the clock's other methods skip that window.
    if (handle) return;
    engine::Node* child = root.FindDeep(childName);
    if (!child) return;
    handle = engine::Ref<SlipClockDigitHandle>(child->GetOrAdd<SlipClockDigitHandle>());
}

void SlipClockModuleUI::BindTimeSeparator(engine::Node& root) {
    if (timeSeparatorLabel) return;
    if (engine::Node* centre = root.FindDeep("Center"))
        if (auto* label = centre->Get<Label>()) timeSeparatorLabel = engine::Ref<Label>(*label);
}

int SlipClockModuleUI::WrapMinutesOfDay(int minutes) {
    // The remainder keeps the sign of its left operand in C++, so -30 stays -30 and becomes 1410,
    // which is 23:30. In the other direction 1500 becomes 60, which is 01:00.
    const int wrapped = minutes % MinutesPerDay;
    return wrapped < 0 ? wrapped + MinutesPerDay : wrapped;
}

std::string SlipClockModuleUI::DigitsOf(int minutesOfDay, bool hideTime) {
    if (hideTime) return std::string(4, HiddenDigitChar);
    const int m = WrapMinutesOfDay(minutesOfDay);
    // For 1395 minutes this gives 2, 3, 1 and 5, that is 23:15. The last digit can be taken
    // straight from m because 60 is a multiple of 10.
    return {DigitChar(m / 600), DigitChar((m / 60) % 10), DigitChar((m % 60) / 10), DigitChar(m % 10)};
}

void SlipClockModuleUI::SetAllInstant(char hT, char hO, char mT, char mO) {
    if (auto* h = hourTens.Get()) h->SetInstant(hT);
    if (auto* h = hourOnes.Get()) h->SetInstant(hO);
    if (auto* h = minuteTens.Get()) h->SetInstant(mT);
    if (auto* h = minuteOnes.Get()) h->SetInstant(mO);
}

void SlipClockModuleUI::JoinDigitTween(SlipClockDigitHandle* handle, char from, char to) {
    if (!handle || from == to) return;
    // Settling on the old digit first cuts off a slide still running and makes AnimateTo compare
    // against the right digit. If 5 is still sliding to 6 when 7 is due, the window snaps to 6 and
    // then slides to 7.
    handle->SetInstant(from);
    // Each window slides on its own real-time tween, all starting now.
    handle->AnimateTo(to);
}

void SlipClockModuleUI::InsertDigitTween(float atTime, SlipClockDigitHandle* handle, char from, char to) {
    if (!handle || from == to) return;
    handle->SetInstant(from);
    // The window can be destroyed during the delay, so the callback holds a reference and checks
    // it instead of keeping the raw pointer.
    engine::Ref<SlipClockDigitHandle> window(*handle);
    _staggeredSlide = tween::DelayedCall(atTime, [window, to] {
                          if (auto* live = window.Get()) live->AnimateTo(to);
                      }).RealTime();
    _staggeredSlide.SetLink(*this);
}

void SlipClockModuleUI::SetTime(int minutesOfDay, bool allowAnimate, bool hideTime) {
    const int m = WrapMinutesOfDay(minutesOfDay);
    const std::string next = DigitsOf(m, hideTime);
    // The time already shown (or sliding in): a repeat must not cut a digit's staggered slide short.
    if (_hasDisplayedTime && m == _lastMinutesOfDay && hideTime == _lastTimeHidden) return;
    // A stagger still waiting belongs to the time before this one.
    _staggeredSlide.Kill();
    _staggeredSlide = {};
    // Sliding needs an earlier time to slide from, so the first time after creation or
    // ClearDisplay is set at once even when animation is allowed.
    if (allowAnimate && _hasDisplayedTime && _lastMinutesOfDay >= 0) {
        const std::string prev = DigitsOf(_lastMinutesOfDay, _lastTimeHidden);
        JoinDigitTween(hourTens.Get(), prev[0], next[0]);
        JoinDigitTween(hourOnes.Get(), prev[1], next[1]);
        JoinDigitTween(minuteTens.Get(), prev[2], next[2]);
        // From 10:09 to 10:10 both minute digits change, so the ones wait 0.1 seconds by default.
        // From 10:08 to 10:09 only the ones change and they slide immediately. Hiding the time
        // counts as a change to '-' in each window.
        const bool stagger = prev[2] != next[2] && prev[3] != next[3] && minuteOnesStaggerDelay > 0;
        if (stagger)
            InsertDigitTween(minuteOnesStaggerDelay, minuteOnes.Get(), prev[3], next[3]);
        else
            JoinDigitTween(minuteOnes.Get(), prev[3], next[3]);
    } else {
        SetAllInstant(next[0], next[1], next[2], next[3]);
    }
    // The wrapped value is stored, so 1500 after 60 is recognised as the same time.
    _lastMinutesOfDay = m;
    _lastTimeHidden = hideTime;
    _hasDisplayedTime = true;
}

void SlipClockModuleUI::SetNightTint(bool active) {
    for (auto* handle : {hourTens.Get(), hourOnes.Get(), minuteTens.Get(), minuteOnes.Get()})
        if (handle) handle->SetTint(active, nightDigitColor);
    Label* separator = timeSeparatorLabel.Get();
    if (!separator) return;
    // The day colour is read once, before any night colour is applied, because the separator
    // cannot tell afterwards which colour it started with. During an alert the saved colour stands
    // in for the blinking one.
    if (!_daySeparatorColorCaptured) {
        _daySeparatorColor = _milestoneDangerAlertActive ? _savedSeparatorColor : separator->Color;
        _daySeparatorColorCaptured = true;
    }
    const glm::vec4 normal = active ? nightDigitColor : _daySeparatorColor;
    if (_milestoneDangerAlertActive)
        _savedSeparatorColor = normal; // applied when the alert ends
    else
        separator->Color = normal;
}

// The characters on show are left as they are; only the alert, a waiting slide and the memory of
// the last time are dropped.
void SlipClockModuleUI::ClearDisplay() {
    EndMilestoneDangerAlert();
    _staggeredSlide.Kill();
    _staggeredSlide = {};
    _lastMinutesOfDay = -1;
    _lastTimeHidden = false;
    _hasDisplayedTime = false;
}

void SlipClockModuleUI::BeginMilestoneDangerAlert(float blinkHalfDuration) {
    // A repeated call is ignored along with its duration, so a different blink speed needs
    // EndMilestoneDangerAlert first.
    if (_milestoneDangerAlertActive) return;
    _milestoneDangerAlertActive = true;
    // Zero or less selects the default of 0.75 seconds. A small positive value passes through and
    // is raised to 0.05 in Blink.
    const float half = blinkHalfDuration <= 0 ? milestoneDangerDigitBlinkDuration : blinkHalfDuration;
    ApplyMilestoneDangerAlertToDigits(half);
    BeginTimeSeparatorMilestoneAlert(milestoneDangerDigitColor, half);
}

void SlipClockModuleUI::ApplyMilestoneDangerAlertToDigits(float blinkHalfDuration) {
    for (auto* handle : {hourTens.Get(), hourOnes.Get(), minuteTens.Get(), minuteOnes.Get()})
        if (handle) handle->BeginMilestoneAlert(milestoneDangerDigitColor, blinkHalfDuration);
}

void SlipClockModuleUI::BeginTimeSeparatorMilestoneAlert(glm::vec4 alertColor, float blinkHalfDuration) {
    Label* separator = timeSeparatorLabel.Get();
    if (!separator) return;
    // This must come before Blink, which overwrites the separator's colour at once.
    _savedSeparatorColor = separator->Color;
    _separatorMilestoneAlertTween.Kill();
    _separatorMilestoneAlertTween = Blink(*separator, alertColor, blinkHalfDuration);
}

void SlipClockModuleUI::EndMilestoneDangerAlert() {
    // Ending twice, or clearing the display without an alert, must not write the saved separator
    // colour over the current one.
    if (!_milestoneDangerAlertActive) return;
    _milestoneDangerAlertActive = false;
    for (auto* handle : {hourTens.Get(), hourOnes.Get(), minuteTens.Get(), minuteOnes.Get()})
        if (handle) handle->EndMilestoneAlert();
    EndTimeSeparatorMilestoneAlert();
}

void SlipClockModuleUI::EndTimeSeparatorMilestoneAlert() {
    _separatorMilestoneAlertTween.Kill();
    _separatorMilestoneAlertTween = {};
    if (Label* separator = timeSeparatorLabel.Get()) separator->Color = glm::vec4(glm::vec3(_savedSeparatorColor), 1);
}

} // namespace marlow
