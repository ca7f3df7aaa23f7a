// The seven-day challenge popup: day tabs with lock covers and badges, the quest list of the selected day, the score
// with its segmented bar and the milestone chests along it, a countdown to the event's end and a reward tooltip for
// the chests. Claiming a quest flies point icons to the tip of the bar, and the score then counts up.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dailylibs/sevenday/seven_day_challenge.h"
#include "engine/anim/tween.h"
#include "engine/render/batch.h"
#include "engine/scene/component.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Button;
class Image;
class Label;
class ListView;
class RectTransform;
class Slider;
} // namespace engine::ui

namespace marlow {

class PopupSevenDayChallenge;
struct SevenDayRewardConfig;

// One quest row.
class UI_SevenDayQuestCard : public engine::Component {
public:
    engine::Ref<engine::ui::Label> textDescription, textPoints, textProgress, textGo, textClaim, textDone;
    engine::Ref<engine::ui::Slider> progressSlider;
    // By QuestState value: only the one for the current state shows (Go at 1, Claim at 2, done at 3).
    std::vector<engine::Ref<engine::Node>> stateObjects;
    engine::Ref<engine::ui::Button> btnGo, btnClaim;
    engine::Ref<engine::ui::Image> pointIcon;

    const std::string& QuestId() const { return _questId; }
    SevenDayChallenge::QuestState State() const { return _state; }

    void SetData(PopupSevenDayChallenge* popup, const std::string& questId);
    void Refresh();
    void OnClickClaim();
    void OnClickGo();
    glm::vec3 ClaimFxPosition() const;
    engine::render::Region PointIconSprite() const;

protected:
    void Awake() override;

private:
    void WireButtons();

    engine::Ref<PopupSevenDayChallenge> _popup;
    std::string _questId;
    // One flag per button, because the card wires its two buttons separately. Both start false, so
    // neither counts as wired on a new card.
    bool _wiredGo = false, _wiredClaim = false;
    SevenDayChallenge::QuestState _state = SevenDayChallenge::QuestState::None;
};

// The list of one day's quests over a recycling list view.
class SevenDayQuestScroller : public engine::Component {
public:
    // The fallback height, used by a CardTemplate that names none and by a scroller before it has
    // taken one over. BuildQuests sets 190 instead.
    static constexpr float DefaultCellHeight = 160;
    // The order of the list's groups: what can be claimed first, what is done last.
    static constexpr SevenDayChallenge::QuestState StateOrder[] = {
        SevenDayChallenge::QuestState::Complete, SevenDayChallenge::QuestState::Running,
        SevenDayChallenge::QuestState::None, SevenDayChallenge::QuestState::Claimed};
    // The card template: how one card is built, and its height.
    struct CardTemplate {
        std::function<void(engine::Node&)> Build;
        float Height = DefaultCellHeight;
        // Only the builder decides whether a template counts as set: one with a height but no
        // Build still tests false.
        explicit operator bool() const { return static_cast<bool>(Build); }
    };
    engine::Ref<engine::ui::ListView> scroller;
    CardTemplate cellViewPrefab;

    void SetData(PopupSevenDayChallenge* popup, int day);
    void Refresh();
    // Hands out the scroller's own vector rather than a copy, so a caller that keeps the reference
    // sees the list change when the ids are rebuilt.
    const std::vector<std::string>& QuestIds() const { return _questIds; }
    // Complete first, then Running, None and Claimed; configured order within each.
    static void BuildIds(int day, std::vector<std::string>& out);

protected:
    void Awake() override;

private:
    engine::Ref<PopupSevenDayChallenge> _popup;
    std::vector<std::string> _questIds;
    std::vector<std::string> _sortBuffer;
    // Days count from 0, as the tabs do, so -1 matches no day.
    int _day = -1;
    float _cellHeight = DefaultCellHeight;
};

class UI_SevenDayMilestoneChest : public engine::Component {
public:
    static constexpr float PulseScale = 1.15f;
    static constexpr float PulseDuration = 0.6f;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Label> textScore;
    engine::Ref<engine::Node> tooltipPoint, claimedCheck, claimablePulse, claimableGlow;

    int Index() const { return _index; }
    void SetData(PopupSevenDayChallenge* popup, int index);
    void SetPulse(bool active);
    void SetGlow(bool active);
    void OnClick();
    // Read from the tween itself rather than from a flag of its own, so a pulse that has ended by
    // itself needs no bookkeeping here.
    bool IsPulsing() const { return !_pulseTween.Done(); }

protected:
    void Awake() override;
    // A chest that is switched off drops its pulse, so no tween goes on working on a hidden
    // picture.
    void OnDisable() override { SetPulse(false); }

private:
    engine::Ref<PopupSevenDayChallenge> _popup;
    // Position in the popup's milestoneChests, from 0; -1 stands for a chest that has not been
    // given its milestone.
    int _index = -1;
    engine::tween::Tween _pulseTween, _glowTween;
};

// The bubble that shows a milestone's rewards.
class UI_SevenDayRewardTooltip : public engine::Component {
public:
    // itemWidth counts a card together with the gap beside it. BuildTooltip sets 120 + 16 = 136
    // with a panelPadding of 40, so a panel for one reward is 40 + 136 = 176 wide.
    float itemWidth = 100, panelPadding = 0, edgeMargin = 16;
    engine::Ref<engine::ui::RectTransform> panel, content;
    engine::Ref<engine::Node> rewardCardTemplate;
    // Builds the same card as rewardCardTemplate on an empty node, for tooltips that need more
    // cards than the first one.
    std::function<void(engine::Node&)> rewardCardBuilder;

    // An entry may be empty, so the length of the list is not necessarily the number of rewards in
    // it; ShownCards gives the count of cards on show.
    void Show(const std::vector<std::optional<SevenDayRewardConfig>>& rewards, engine::Node& anchor);
    void Hide();
    void KeepPanelInside();
    int ShownCards() const;

protected:
    void Update() override;

private:
    std::vector<engine::Ref<engine::Node>> _items;
    uint64_t _openedFrame = 0;
};

class PopupSevenDayChallenge : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupSevenDayChallenge";

    engine::Ref<engine::ui::RectTransform> content;
    glm::vec2 contentDesignSize{1080, 1440};
    engine::Ref<engine::ui::Label> textTitle, textHint, textPoints, textTimer;
    glm::vec4 timerValueColor{0x8D / 255.0f, 0xF1 / 255.0f, 0x30 / 255.0f, 1};
    engine::Ref<engine::ui::Slider> progressSlider;
    // In milestone order, one for each configured milestone, filled by BuildScore. It stays empty
    // when the config has no milestones, so don't index it without a check.
    std::vector<engine::Ref<UI_SevenDayMilestoneChest>> milestoneChests;
    engine::Ref<SevenDayQuestScroller> questScroller;
    // Locks, tabs, labels and selected marks are parallel lists indexed by day from 0. BuildTabs
    // adds one entry to each per day, and a new list must keep that order.
    std::vector<engine::Ref<engine::Node>> dayLocks;
    std::vector<engine::Ref<engine::ui::Button>> dayTabs;
    std::vector<engine::Ref<engine::ui::Label>> dayTabLabels;
    std::vector<engine::Ref<engine::Node>> dayTabSelectedMarks;
    // Unlike the other tab lists, this one is not filled by BuildTabs, which only leaves the
    // builder, size and position that a badge needs.
    std::vector<engine::Ref<engine::Node>> dayTabNotiIcons;
    std::function<void(engine::Node&)> dayTabNotiIconPrefab;
    glm::vec2 dayTabNotiIconSize{40, 40};
    glm::vec2 dayTabNotiIconPosition{5, 12};
    std::string tabSelectedSprite, tabNormalSprite;
    glm::vec4 tabLabelSelectedColor{0x44 / 255.0f, 0x20 / 255.0f, 0, 1};
    glm::vec4 tabLabelNormalColor{0xF1 / 255.0f, 0xED / 255.0f, 0xE8 / 255.0f, 1};
    engine::Ref<engine::ui::Button> btnBack;
    std::function<void(engine::Node&)> rewardTooltipPrefab;
    engine::Ref<engine::ui::RectTransform> flyLayer, pointFlyTarget;
    int pointFlyIconCount = 4;
    float pointFlyIconSize = 70;
    float pointCounterDuration = 0.5f;

    void SetData();
    void RefreshUi();
    void SelectDay(int day);
    void OnDayTabClicked(int day);
    void ClaimQuestWithFx(UI_SevenDayQuestCard& card);
    void OnQuestGo(const std::string& questId);
    void ShowRewardTooltip(const std::vector<std::optional<SevenDayRewardConfig>>& rewards, engine::Node& anchor);
    void HideRewardTooltip();
    UI_SevenDayRewardTooltip* Tooltip() const { return _tooltip.Get(); }

    // Claimed points can be held back from the shown score while their icons fly. A hold should be
    // matched by a release of the same amount, because IsPointAnimating stays true for as long as
    // anything is held.
    void HoldPoints(int amount);
    void ReleasePoints(int amount, float duration);
    void AnimatePoints(float target, float duration);
    void ResetPointAnimation();
    void KillPointTween();
    // Both parts are needed: during the flight points are held but no tween may be running, and
    // after the release nothing is held while the score still counts up.
    bool IsPointAnimating() const { return _heldPoints > 0 || !_pointTween.Done(); }
    void SetShownPoints(float points);
    float ShownPoints() const { return _shownPoints; }
    int HeldPoints() const { return _heldPoints; }
    int SelectedDay() const { return _selectedDay; }
    // The slider counts segments, not points: BuildScore gives it the range 0 to the number of
    // segments. A score has to be converted here before it is set on the bar.
    static float GetSliderValue(float points);
    engine::Node* PointFlyTargetNode() const;
    glm::vec3 PointFlyTarget() const;
    // The fallback is the position to use when the tip of the bar can't be found, so the caller
    // must pass one that makes sense on screen.
    glm::vec3 GetFillTipPosition(glm::vec3 fallback) const;

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe(bool on);
    void FitContent();
    void RefreshProgress();
    void PlayPointFly(const engine::render::Region& icon, glm::vec3 start, int points);
    engine::ui::RectTransform& EnsureFlyLayer();

    engine::Ref<UI_SevenDayRewardTooltip> _tooltip;
    bool _subscribed = false;
    engine::ListenerToken _changedToken = 0;
    // The countdown last written to the label, in whole seconds; -1 differs from any time left, so
    // the first real value counts as a change.
    int64_t _shownTimerSeconds = -1;
    bool _shownTimerEnded = false;
    int _selectedDay = -1;
    // A float, because the score passes through fractions while it counts up; the held amount
    // below is a whole number of quest points.
    float _shownPoints = 0;
    float _targetPoints = 0;
    int _heldPoints = 0;
    engine::tween::Tween _pointTween;
};

} // namespace marlow
