// The battle HUD's panel for the main player's leader: health as text and as a bar with a trail, damage, armour,
// the squad's DPS, the in-run level and the XP bar. Gained experience fills the bar step by step, level by level,
// with a sound at each level-up, and callers can hold their next step until the fill has finished.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
namespace ui {
class Label;
class RectTransform;
class Slider;
} // namespace ui
} // namespace engine

namespace marlow {

class UnitBase;
class UI_HpBarDelayedFill;
class LevelInBattle;
class RoguelikeSystem;

// Where an XP fill starts and ends, and the need of every level on the way (the level-up rule's own need, so the
// last level's fill never plays a level-up that did not happen).
struct XpGainPlan {
    int startLevel = 1;
    float startXp = 0;
    int endLevel = 1;
    float endFraction = 0; // 0..1 within the end level
    float gain = 0;        // effective experience gained
    std::function<float(int level)> need;
};

// One step of the fill: the bar fills to `target` over `seconds`, then, for a level-up, shows `levelAfter` from 0.
struct XpFillStep {
    float target = 0;
    float seconds = 0;
    int levelAfter = 0; // 0: no level-up after this step
};

class UI_StatPlayer : public engine::Component {
public:
    engine::Ref<UnitBase> unitOwner;
    engine::Ref<engine::ui::Label> textHpCurrent;
    engine::Ref<engine::ui::Slider> sliderHP;
    engine::Ref<UI_HpBarDelayedFill> hpBarDelayedFill;
    engine::Ref<engine::ui::Label> textDamage, textArmor, textDps;
    engine::Ref<engine::ui::Slider> sliderXP;
    engine::Ref<engine::ui::Label> textLevel;
    engine::Ref<engine::ui::RectTransform> xpFlyTarget;
    float xpSliderTweenDuration = 0.25f; // seconds, the last step of a gain
    float xpLevelUpFillDuration = 0.2f;  // seconds, each step that reaches a level-up
    // The main player's in-run level is taken by Setup: its OnXpChange calls OnExperienceChanged and its OnLevelUp
    // OnLevelChanged.

    // Binds the panel to the leader; an earlier unit's subscriptions are released first.
    void Setup(UnitBase* unit);
    void RefreshAll();
    void RefreshHpVisual(bool instant);
    void RefreshDamageArmor();
    void RefreshDps();
    void OnLevelChanged();
    void OnExperienceChanged(float xpAmount);
    // Plays a fill from the plan; a second gain restarts from its own start, keeping the queued callbacks.
    void PlayXpGainAnimation(const XpGainPlan& plan);
    bool IsXpGainPresentationActive() const { return _xpGainAnimActive; }
    void RunWhenXpGainPresentationComplete(std::function<void()> onComplete);
    void SetXpBarVisible(bool visible);
    engine::ui::RectTransform* XpBarRect() const;
    engine::Node* HpGroup() const;
    glm::vec3 GetXpFlyTargetWorldPosition() const;
    static std::string FormatHp(UnitBase* unit);
    // "7.12" for 7.125: two decimals, ties to even.
    static std::string FormatArmor(float armor);
    static std::vector<XpFillStep> PlanXpFill(const XpGainPlan& plan, float levelUpSeconds, float lastSeconds);
    static std::string LevelText(int level);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Release();
    void OnStatChanged();
    void OnHealthChanged() { RefreshHpVisual(false); }
    // Clears the animation flag and calls every queued callback once.
    void FinishXpAnimation();
    void SetXpBar(float value);
    void SetLevelText(int level);
    // The level taken by Setup while its roguelike state still holds it; none otherwise.
    LevelInBattle* BoundLevel() const;

    engine::tween::Tween _xpSliderTween;
    bool _xpGainAnimActive = false;
    std::vector<std::function<void()>> _xpPresentationComplete;
    std::weak_ptr<RoguelikeSystem> _roguelike;
    LevelInBattle* _levelInBattle = nullptr;
};

} // namespace marlow
