// The HUD's building clock as flip digits: four digit windows (hour tens and ones, minute tens and ones) and a
// separator. A changed digit slides down out of its window while the new one slides in from above; after midnight
// the digits take a night colour, and while a danger notice shows they blink red. Everything runs on real time.
#pragma once

#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
namespace ui {
class Label;
class RectTransform;
} // namespace ui
} // namespace engine

namespace marlow {

// One digit window: its label, clipped to the window, and the copy that slides in during a change.
class SlipClockDigitHandle : public engine::Component {
public:
    engine::Ref<engine::ui::Label> digitLabel;
    float slideDuration = 0.35f; // seconds
    engine::tween::Ease slideEase = engine::tween::Ease::OutCubic;

    void SetInstant(char digit);
    // The slide to the digit, or an empty tween when there is nothing to slide (the digit is then set at once).
    engine::tween::Tween AnimateTo(char newDigit);
    void SetTint(bool tinted, glm::vec4 tintColor);
    void BeginMilestoneAlert(glm::vec4 alertColor, float blinkHalfDuration);
    void EndMilestoneAlert();

    char CurrentDigit() const { return _currentDigit; }
    bool IsSliding() const { return _slideTween.Valid(); }
    // The label and the incoming copy, if any.
    std::vector<engine::ui::Label*> GetDigitLabels() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshMilestoneAlertVisuals(glm::vec4 alertColor, float blinkHalfDuration);
    void KillMilestoneAlertTweens();
    void EnsureClipMask();
    void PrepareLabelForSlide(engine::ui::RectTransform& labelRect);
    void ResetLabelPosition();
    void KillSlideTween();
    void DestroyIncoming();
    void ShowDigit(char digit);

    engine::Ref<engine::ui::RectTransform> _handleRect;
    engine::Ref<engine::ui::RectTransform> _labelRect;
    float _stepHeight = 1;
    char _currentDigit = ' ';
    engine::tween::Tween _slideTween;
    engine::Ref<engine::Node> _incomingObject;
    bool _milestoneAlertActive = false;
    glm::vec4 _savedNormalColor{1, 1, 1, 1};
    glm::vec4 _defaultColor{1, 1, 1, 1};
    bool _defaultColorCaptured = false;
    glm::vec4 _milestoneAlertColor{1, 0, 0, 1};
    float _milestoneAlertBlinkDuration = 0.75f;
    std::vector<engine::tween::Tween> _milestoneAlertTweens;
};

class SlipClockModuleUI : public engine::Component {
public:
    static constexpr int MinutesPerDay = 1440;
    static constexpr char HiddenDigitChar = '-';

    engine::Ref<SlipClockDigitHandle> hourTens, hourOnes, minuteTens, minuteOnes;
    engine::Ref<engine::ui::Label> timeSeparatorLabel;
    // Seconds the minute-ones slide starts after the others when both minute digits change.
    float minuteOnesStaggerDelay = 0.1f;
    glm::vec4 milestoneDangerDigitColor{1, 0, 0, 1};
    float milestoneDangerDigitBlinkDuration = 0.75f;
    glm::vec4 nightDigitColor{1, 0.5f, 0.5f, 1};

    void SetTime(int minutesOfDay, bool allowAnimate, bool hideTime);
    void SetNightTint(bool active);
    // Forgets the last time, so the next one shows at once.
    void ClearDisplay();
    void BeginMilestoneDangerAlert(float blinkHalfDuration);
    void EndMilestoneDangerAlert();

    static char DigitChar(int value) { return static_cast<char>('0' + value); }
    static int WrapMinutesOfDay(int minutes);
    // The four digits of a time, '-' for all of them while hidden.
    static std::string DigitsOf(int minutesOfDay, bool hideTime);
    bool IsMilestoneDangerAlertActive() const { return _milestoneDangerAlertActive; }

protected:
    void Awake() override;

private:
    void BindHandle(engine::Node& root, engine::Ref<SlipClockDigitHandle>& handle, const char* childName);
    void BindTimeSeparator(engine::Node& root);
    void SetAllInstant(char hT, char hO, char mT, char mO);
    void JoinDigitTween(SlipClockDigitHandle* handle, char from, char to);
    void InsertDigitTween(float atTime, SlipClockDigitHandle* handle, char from, char to);
    void ApplyMilestoneDangerAlertToDigits(float blinkHalfDuration);
    void BeginTimeSeparatorMilestoneAlert(glm::vec4 alertColor, float blinkHalfDuration);
    void EndTimeSeparatorMilestoneAlert();

    glm::vec4 _daySeparatorColor{1, 1, 1, 1};
    bool _daySeparatorColorCaptured = false;
    int _lastMinutesOfDay = -1;
    bool _lastTimeHidden = false;
    bool _hasDisplayedTime = false;
    bool _milestoneDangerAlertActive = false;
    glm::vec4 _savedSeparatorColor{1, 1, 1, 1};
    engine::tween::Tween _separatorMilestoneAlertTween;
    // The minute-ones slide waiting for its stagger.
    engine::tween::Tween _staggeredSlide;
};

} // namespace marlow
